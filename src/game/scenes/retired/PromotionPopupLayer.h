#pragma once

#include "engine/core/LayerColor.h"

#include <string>

namespace engine {
class Sprite;
} // namespace engine

/// The promotion notice: a window with a large banner and a close button. A touch on the banner opens
/// the gacha menu of the promotion's kind. It blocks no touch: the screen beneath stays usable. Main
/// thread only.
class PromotionPopupLayer : public engine::LayerColor {
public:
    /// A new popup built for gacha kind `kind` (0 the normal gacha).
    static PromotionPopupLayer* create(int kind);
    /// A new popup with nothing built.
    static PromotionPopupLayer* create();
    bool init() override;
    virtual bool init(int kind);
    /// Builds the window for gacha kind `kind`.
    void setup(int kind);

    /// The banner picture of `kind`.
    static std::string bannerFile(int kind);
    engine::Sprite* getBanner() const { return banner_; }

protected:
    PromotionPopupLayer() = default;

private:
    void addBannerListener(int kind);
    void addCloseButton(engine::Node* panel, float frameHeight);

    engine::Sprite* banner_ = nullptr;
};
