#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/side/ManualLayerDelegate.h"
#include "game/scenes/side/ManualType.h"
#include "game/talk/ModalTouchListener.h"

class TZButton;

/// Stand-in until the manual is built: a veil that swallows every touch, with one close button that
/// removes it and then tells its delegate. Main thread only.
class ManualLayer : public engine::LayerColor {
public:
    static ManualLayer* create();
    bool init() override;

    /// Shows the close button; `type` and the int are kept only to be checked.
    void show(ManualType type, int unused);
    ManualType getType() const { return type_; }

    virtual ManualLayerDelegate* getDelegate() const { return delegate_; }
    /// Not owned; told once after the close button removed the layer.
    virtual void setDelegate(ManualLayerDelegate* delegate) { delegate_ = delegate; }
    TZButton* getCloseButton() const { return closeButton_; }

protected:
    ManualLayer() : touchGuard_(this) {}

private:
    void close();

    ModalTouchListener touchGuard_;
    ManualLayerDelegate* delegate_ = nullptr;
    ManualType type_ = ManualAll;
    TZButton* closeButton_ = nullptr; ///< a child; the tree owns it
};
