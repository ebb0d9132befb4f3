#pragma once

#include "engine/core/LayerColor.h"
#include "game/talk/ModalTouchListener.h"
#include "game/talk/TalkLayerDelegate.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Scene;
class ScrollView;
} // namespace engine

class TZButton;

/// The talks the player has already seen, one row each in id order; a tap replays the talk over the
/// list (recorded again under world 0). While a talk runs the rows are off; they come back 100 ms after
/// it ends. Back (button or key, also during a talk) returns to the picture book. Main thread only.
class BoardCollectionViewLayer : public engine::LayerColor, public TalkLayerDelegate {
public:
    static constexpr int kTalkZ = 99;
    static constexpr float kRowsBackSeconds = 0.1f;
    static constexpr const char* kRowsBackTimer = "boardRowsBack";

    static engine::Scene* createScene();
    static BoardCollectionViewLayer* create();
    bool init() override;
    void setup();

    void callbackTalkLayer(int talkId) override;
    /// Rows on or off; off also drops the screen's claim-all listener, on restores it.
    void setLayerTouchEnable(bool on);

    /// The rows kept, in order.
    const std::vector<TZButton*>& getRows() const { return rows_; }
    engine::ScrollView* getList() const { return list_; }

protected:
    BoardCollectionViewLayer() : touchListener_(this) {}

private:
    void onRowTouched(int talkId);
    static void goBack();

    engine::ScrollView* list_ = nullptr;
    std::map<int, std::string> talkMap_;
    std::vector<TZButton*> rows_;
    ModalTouchListener touchListener_;
};
