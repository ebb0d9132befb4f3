#pragma once

#include "engine/core/LayerColor.h"
#include "engine/core/Ref.h"
#include "game/scenes/collection/SmithType.h"
#include "game/scenes/side/ManualLayerDelegate.h"
#include "game/talk/ModalTouchListener.h"
#include "game/talk/TalkLayerDelegate.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Label;
class Node;
class Scene;
} // namespace engine
class PlayerObject;
class SmithPopupLayer;
class TalkLayer;
class TZButton;

/// The screen between choosing a stage and playing it: the heroine acting out her moves in a
/// preview window, her status, the worn weapon and armour with their forge buttons, the skill
/// slots, and the go, share and gacha buttons. Opened from the picture book it is a read-only view
/// of the outfit. It plays the current ChallengeStageInfo. Main thread only.
class PrepareScene : public engine::LayerColor, public TalkLayerDelegate, public ManualLayerDelegate {
public:
    /// 1 while the selection music plays; the go and gacha buttons store 0.
    static constexpr const char* kSelectMusicKey = "USER_DEFAULT_DUNGEONSELECT_BGM";
    static constexpr const char* kSelectMusic = "selected.mp3";
    static constexpr const char* kShareFile = "fennaru_dungeon_screenshot.jpg";
    /// Preview actions, in the order a tap on the window steps through them.
    enum PreviewAction : int { Run = 0, Attack = 1, Hit = 2, Tumble = 3, Dead = 4 };

    /// The rectangle of the outfit share's picture in points: the preview window's size, its left
    /// edge and the distance from the screen's top to its top edge.
    struct CropRect {
        float width = 0.0f;
        float height = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
    };

    /// The preparation screen of the current stage (autoreleased).
    static engine::Scene* createScene();
    /// `fromPictureBook`: the read-only form opened by the picture book.
    static engine::Scene* createScene(bool fromPictureBook);
    static PrepareScene* create();
    bool init() override;

    /// Builds the screen; false, with nothing built, when the colour layer cannot be set up.
    bool setup();

    /// The preview window's handler: the next preview action.
    void changePlayerAction();
    /// A name or slot button: the collection grid of its kind (by the button's tag).
    void changeItem(engine::Node* sender);
    /// A forge button: the forge popup for the worn weapon (tag 0) or armour (tag 1).
    void smithItem(engine::Node* sender);
    /// The forge popup has stored the reduced gold after a paid upgrade to `level`: rewrite the
    /// status and store the level.
    void backscreenFeedback(SmithType type, int level);
    /// The last forge report (0 before any).
    int getLastForgeLevel() const { return lastForgeLevel_; }
    SmithType getLastForgeType() const { return lastForgeType_; }
    /// Every TZButton child on or off; on also claims the touches nothing above took.
    void setLayerTouchEnable(bool enable);

    void callbackTalkLayer(int talkId) override;
    void callbackManualLayer() override;
    void update(float dt) override;

    /// The share's crop rectangle: computed on the first build of the process, reused after that.
    static const CropRect& getOutfitCropRect();
    /// Forgets the crop rectangle so that the next build measures it again (tests).
    static void resetOutfitCropRect();
    /// The outfit share's text: the message with the armour and weapon names, then the store links.
    static std::string outfitShareText(const std::string& protectorName, const std::string& artsName);

    bool isFromPictureBook() const { return fromPictureBook; }
    PlayerObject* getPlayerObject() const { return playerObject.get(); }
    int getActionIndex() const { return actionIndex; }
    int getMoney() const { return money; }
    TZButton* getPlayerWindow() const { return playerWindow; }
    TZButton* getArtsButton() const { return artsButton; }
    TZButton* getProtectorButton() const { return protectorButton; }
    TZButton* getArtsSmithButton() const { return artsSmithButton; }
    TZButton* getProtectorSmithButton() const { return protectorSmithButton; }
    TZButton* getLeftSkillButton() const { return leftSkillButton; }
    TZButton* getRightSkillButton() const { return rightSkillButton; }
    engine::Button* getCenterSkillButton() const { return centerSkillButton; }
    engine::Button* getMapButton() const { return mapButton; }
    TZButton* getGoButton() const { return goButton.get(); }
    TZButton* getShareButton() const { return shareButton; }
    TZButton* getGachaButton() const { return gachaButton; }
    TZButton* getBackButton() const { return backButton; }
    engine::Label* getPowerText() const { return powerText; }
    engine::Label* getDefenseText() const { return defenseText; }
    engine::Label* getMoneyText() const { return moneyText; }
    SmithPopupLayer* getSmithPopup() const { return smithPopup; }
    bool hasTouchBlocker() const { return touchBlocker.isEnabled(); }

protected:
    PrepareScene() = default;

private:
    // Building, in screen order.
    void addTitle(float& line2Y, float& line2Height);
    void addMapButtonIfCleared();
    void addHeroine(float top);
    void addStatus(float top);
    void addEquipmentRows(float top);
    void addSkillSlots(float top);
    void addNewMarks();
    void addBottomBar();
    void offerSkillTalk();
    void offerFirstTalk();
    void openTalk(TalkLayer* talk);
    void addTapMarks();

    void onBackTouched();
    void onMapTouched();
    void onGoStageTouched();
    void onGachaTouched();
    void onTweetTouched();
    void enablePlayerWindow();
    void reenableTouchAfterTalk();
    static void postOutfitTweet(bool succeeded, const std::string& path, const std::string& protectorName,
                                const std::string& artsName, CropRect crop);
    static void measureOutfitCropRect(TZButton* window);

    bool fromPictureBook = false;
    engine::RefPtr<PlayerObject> playerObject;
    int actionIndex = 0;
    TZButton* playerWindow = nullptr;
    TZButton* artsButton = nullptr;
    TZButton* protectorButton = nullptr;
    TZButton* artsSmithButton = nullptr;
    TZButton* protectorSmithButton = nullptr;
    TZButton* leftSkillButton = nullptr;
    TZButton* rightSkillButton = nullptr;
    engine::Button* centerSkillButton = nullptr; ///< plain button: setLayerTouchEnable leaves it alone
    engine::Button* mapButton = nullptr;         ///< plain button: setLayerTouchEnable leaves it alone
    /// Held here: in the read-only form it is made but never added.
    engine::RefPtr<TZButton> goButton;
    TZButton* shareButton = nullptr;
    TZButton* gachaButton = nullptr;
    TZButton* backButton = nullptr;
    int money = 0;
    std::vector<int> newArtsIds;
    std::vector<int> newProtectorIds;
    std::vector<int> newSkillIds;
    ModalTouchListener touchBlocker{this}; ///< on only after a talk has closed
    int equippedArtsId = 0;
    int equippedProtectorId = 0;
    int skillCount = 0;
    engine::Label* powerText = nullptr;
    engine::Label* defenseText = nullptr;
    engine::Label* moneyText = nullptr;
    SmithPopupLayer* smithPopup = nullptr; ///< a child while open; the tree owns it
    int lastForgeLevel_ = 0;
    SmithType lastForgeType_ = SmithType::Arts;
};
