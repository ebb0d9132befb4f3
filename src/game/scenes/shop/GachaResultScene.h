#pragma once

#include "engine/core/LayerColor.h"
#include "engine/core/Ref.h"
#include "game/talk/TalkLayerDelegate.h"

#include <string>

namespace engine {
class EventListenerTouchOneByOne;
class Scene;
} // namespace engine

/// The gacha result: the drawn item large on its rarity's background with its title and rarity
/// name. Any touch leaves for the gacha menu, except while the talk of a first duplicate is open.
/// Writes nothing to the save. Main thread only.
class GachaResultScene : public engine::LayerColor, public TalkLayerDelegate {
public:
    static constexpr int kDuplicateTalkId = 103;

    static engine::Scene* createScene(const std::string& title, const std::string& picture,
                                      const std::string& plusText, int itemKind, int rarity, int parent,
                                      bool duplicate, int itemId, int gachaKind);
    static GachaResultScene* create();
    bool init() override;

    void setParam(const std::string& title, const std::string& picture, const std::string& plusText,
                  int itemKind, int rarity, int parent, bool duplicate, int itemId, int gachaKind);
    void setup();
    /// Buttons on or off; off also drops the tap-to-leave listener, on adds one when there is none.
    void setLayerTouchEnable(bool enable);
    /// The talk has ended: touches come back 100 ms later.
    void callbackTalkLayer(int talkId) override;
    /// The plus of one roll, from the draw's table.
    static int getPlus();

    bool hasLeaveListener() const { return leaveListener_ != nullptr; }

protected:
    GachaResultScene() = default;
    ~GachaResultScene() override;

private:
    void addBackground();
    void addItemPicture();
    void addTexts();
    void addLeaveListener(bool swallow, engine::Node* priorityNode);
    void dropLeaveListener();
    void openDuplicateTalk();
    void leave();

    std::string title_;
    std::string picture_;
    std::string plusText_; ///< kept, never shown
    int itemKind_ = 0;
    int rarity_ = 0;
    int parent_ = 0;
    bool duplicate_ = false;
    int itemId_ = 0;
    int gachaKind_ = 0;
    bool leaving_ = false;
    engine::Node* itemPicture_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> leaveListener_;
};
