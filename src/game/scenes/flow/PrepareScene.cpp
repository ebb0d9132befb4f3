/*
 * Builds the screen between choosing a stage and playing it: heroine preview, status, worn
 * equipment, skill slots and the buttons that lead on. createScene makes the layer, sets where it
 * was opened from and only then calls setup, which builds from the title downwards; the blocks in
 * the middle hang from the top edge of the player window. The heroine, gold, worn ids and new-item
 * ids read during the build are reused later by the collection, forge and share handlers. Talks,
 * the manual and the forge popup report back through callbacks that restore touch and volume or
 * store the new level.
 */
#include "game/scenes/flow/PrepareScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "engine/core/TemplateFiller.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/MoveTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/GameApplication.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/LocalizedString.h"
#include "game/app/RandomSource.h"
#include "game/app/SocialShare.h"
#include "game/app/TZButton.h"
#include "game/app/TZMathUtils.h"
#include "game/app/TZStringUtils.h"
#include "game/app/UiSupport.h"
#include "game/data/ArtsController.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventoryProtectorController.h"
#include "game/data/InventorySkillController.h"
#include "game/data/ProtectorController.h"
#include "game/data/SkillController.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/StageClearController.h"
#include "game/data/TemporaryItemController.h"
#include "game/data/UserDataController.h"
#include "game/host/HostServices.h"
#include "game/scenes/collection/CollectionType.h"
#include "game/scenes/collection/ItemCollectionViewLayer.h"
#include "game/scenes/collection/PicturebookSelectScene.h"
#include "game/scenes/collection/SmithPopupLayer.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/scenes/flow/FlowMarks.h"
#include "game/scenes/shop/GachaScene.h"
#include "game/scenes/side/ManualLayer.h"
#include "game/scenes/side/MapViewerScreen.h"
#include "game/stage/StageScene.h"
#include "game/stage/actors/MoveType.h"
#include "game/stage/actors/PlayerObject.h"
#include "game/stage/actors/PlayerStatus.h"
#include "game/talk/TalkEventObject.h"
#include "game/talk/TalkLayer.h"

#include <optional>

namespace {

constexpr const char* kTag = "prepare";
constexpr engine::Color4B kBackgroundColour{0, 16, 0, 255};
constexpr engine::Color3B kGoldColour{247, 245, 74};
// Number of the talk offered while exactly one skill slot is in use.
constexpr int kSkillTalk = 3;
// Number of the talk whose end leads straight into the stage instead of back to this screen.
constexpr int kFirstTalk = 1;
constexpr int kTalkZ = 99;
constexpr int kManualZ = 900;
constexpr int kBadgeTag = 100;
constexpr int kBadgeCountTag = 101;
constexpr float kTalkMusicVolume = 0.1f;
constexpr float kWalkInSeconds = 0.3f;
constexpr float kReenableSeconds = 0.1f;
constexpr float kSkillIconScale = 2.3f;
constexpr float kIconScale = 1.25f;
constexpr float kGoScale = 1.25f;
// From this world on the slots are narrower and a centre slot is added, whatever the number of
// skill slots in use.
constexpr int kThreeSlotWorld = 3;

// Holds the share picture's crop outside the screen object, so it outlives a single preparation
// screen. It is empty until the first build measures it and again after a reset. As a local static
// it is made on first use.
std::optional<PrepareScene::CropRect>& outfitCropRectSlot() {
    static std::optional<PrepareScene::CropRect> rect;
    return rect;
}

engine::Label* makeLabel(const std::string& text, float size) {
    return engine::Label::createWithTTF(text, UiSupport::kFont, size);
}

/// A label anchored by `anchor` at `position`, added to `parent`; null when the font failed.
engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 anchor,
                        engine::Vec2 position, int z = 0) {
    engine::Label* label = makeLabel(text, size);
    if (!label) {
        return nullptr;
    }
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label, z);
    return label;
}

// A missing node counts as height 0, so the layout sums still work when a picture or font did not
// load.
float heightOf(const engine::Node* node) {
    return node ? node->getContentSize().height : 0.0f;
}

// The picture is stretched to `size` by nine-slice scaling. `position` is where the anchor lands,
// not the centre: with {0.5, 1.0} the button hangs down from that point.
TZButton* makeNineSliceButton(const char* picture, engine::Size size, engine::Vec2 anchor,
                              engine::Vec2 position) {
    TZButton* button = TZButton::create();
    button->loadTextures(picture, "", "");
    button->setScale9Enabled(true);
    button->setContentSize(size);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    return button;
}

// Null when the picture cannot be loaded, which callers must test. The nearest filter keeps pixel
// art hard-edged when it is enlarged.
engine::Sprite* makeIcon(const std::string& picture, float scale) {
    engine::Sprite* icon = engine::Sprite::create(picture);
    if (icon) {
        UiSupport::useNearestFilter(icon);
        icon->setScale(scale);
    }
    return icon;
}

void switchTo(engine::Scene* scene) {
    engine::Director::getInstance()->replaceScene(scene);
}

// 1 tells the next createScene that the selection music is already running, 0 makes it start the
// track again. The flush puts the value on disk before the scene changes.
void storeSelectMusicFlag(int value) {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setIntegerForKey(PrepareScene::kSelectMusicKey, value);
    store->flush();
}

void lowerMusicForTalk() {
    // A player who has turned music off, with a setting of 0, must not hear it come on at a tenth
    // during a talk.
    if (GameApplication::getInstance()->getIsMusic() > 0.0f) {
        engine::AudioEngine::getInstance()->setBackgroundMusicVolume(kTalkMusicVolume);
    }
}

void restoreMusicVolume() {
    // The setting is itself the volume, so this puts back the player's own level and not a fixed
    // one.
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(
        GameApplication::getInstance()->getIsMusic());
}

/// The centre of a node's top edge in its parent's space.
engine::Vec2 topCentre(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return {box.midX(), box.maxY()};
}

} // namespace

// ---- creation ----------------------------------------------------------------------------------

engine::Scene* PrepareScene::createScene() {
    return createScene(false);
}

engine::Scene* PrepareScene::createScene(bool fromPictureBook) {
    engine::Scene* scene = engine::Scene::create();
    PrepareScene* layer = create();
    if (!layer) {
        ENGINE_LOG_ERROR(kTag, "the preparation screen could not be made: an empty screen opens");
        return scene;
    }
    // Has to be set before setup, which reads it to choose the title, leave out the map button and
    // the go button, and keep the item buttons without handlers. create() takes no arguments,
    // which is why the build is a separate step and not part of init.
    layer->fromPictureBook = fromPictureBook;
    {
        // One connection per file for the dozen reads of the build.
        SqlConnectionScope connections;
        layer->setup();
    }
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // A track that is already running is left alone, so it does not jump back to its beginning
    // when this screen opens.
    if (store->getIntegerForKey(kSelectMusicKey, 0) != 1) {
        engine::AudioEngine::getInstance()->playBackgroundMusic(kSelectMusic, true);
        storeSelectMusicFlag(1);
    }
    scene->addChild(layer);
    return scene;
}

PrepareScene* PrepareScene::create() {
    auto* layer = new PrepareScene();
    return engine::finishCreate(layer, layer->init());
}

// Sets up only the plain layer. The coloured background and the contents follow in setup, once the
// way in is known.
bool PrepareScene::init() {
    return engine::Layer::init();
}

// ---- building ----------------------------------------------------------------------------------

bool PrepareScene::setup() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kBackgroundColour, win.width, win.height)) {
        return false;
    }
    // Also while a talk is open: the talk takes touches, not keys.
    UiSupport::onBackKey(this, [this] { onBackTouched(); });
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_PREPARE);
    // Kept for the collection screen and the gold row; backscreenFeedback reads it again after a
    // forge.
    money = UserDataController::getMoney();

    backButton = TZButton::create();
    backButton->setName("backButton");
    backButton->loadTextures("btn_back.png", "", "");
    backButton->setAnchorPoint({0.0f, 1.0f});
    backButton->setPosition(0.0f, win.height);
    UiSupport::onRelease(backButton, [this] { onBackTouched(); });
    addChild(backButton);

    if (engine::Sprite* frame = engine::Sprite::create("stage_title_frame.png")) {
        frame->setPosition(win.width / 2.0f, win.height - 0.4f * heightOf(frame));
        addChild(frame);
    }
    if (!fromPictureBook) {
        addMapButtonIfCleared();
    }
    // addTitle fills both values and the player window is hung from them, so the title has to come
    // first. With the second line at 890 and 40 high, the window's top edge is at 890 - 1.25 × 40
    // = 840.
    float line2Y = 0.0f;
    float line2Height = 0.0f;
    addTitle(line2Y, line2Height);

    // The blocks share one grid. The window is a third of the width wide around the quarter line,
    // so it runs from 1/12 to 5/12, exactly where the status frame begins; that frame ends at
    // 11/12. On a width of 600 these edges are 50, 250 and 550.
    playerWindow = makeNineSliceButton("window_frame_2.png", {win.width / 3.0f, win.height / 4.0f},
                                       {0.5f, 1.0f}, {win.width / 4.0f, line2Y - 1.25f * line2Height});
    playerWindow->setName("playerWindow");
    // Stays off until the heroine has walked in; enablePlayerWindow turns it on at the end of her
    // move. A tap before that would start another action in the middle of the walk.
    playerWindow->setTouchEnabled(false);
    UiSupport::onRelease(playerWindow, [this] { changePlayerAction(); });
    addChild(playerWindow);
    const float top = playerWindow->getPositionY();

    addHeroine(top);
    addStatus(top);
    addEquipmentRows(top);
    addSkillSlots(top);
    addNewMarks();
    addBottomBar();
    // Comes after the slots and the bottom bar, since the talk switches off buttons that those
    // steps make and the tap hints are placed on them.
    if (skillCount == 1) {
        offerSkillTalk();
    }
    scheduleUpdate();
    // The end of this talk opens a stage, so it is not offered to a player who came from the
    // picture book.
    if (!fromPictureBook) {
        offerFirstTalk();
    }
    return true;
}

void PrepareScene::addTitle(float& line2Y, float& line2Height) {
    const engine::Size win = UiSupport::winSize();
    const float f = UiSupport::layoutFactor();
    const ChallengeStageInfo challenge = GameApplication::getInstance()->getCurrentChallengeStageInfo();
    // From the picture book there is no stage to name: a fixed caption fills the first line and a
    // full-width space the second. The space still gives a label with a line height, which the
    // placing of everything below depends on.
    const std::string line1 = fromPictureBook ? LocalizedString("PBOOK_PREPARE", "") : challenge.dungeonName;
    const std::string line2 =
        fromPictureBook
            ? "\u3000"
            : TZStringUtils::getStageTitleName(challenge.dungeonId, challenge.stageId, challenge.stageName);
    engine::Label* first = makeLabel(line1, 38.0f * f);
    float line1Y = win.height;
    float line1Height = 0.0f;
    if (first) {
        line1Height = heightOf(first);
        line1Y = win.height - 1.2f * line1Height;
        first->setName("dungeonNameLabel");
        first->setPosition(win.width / 2.0f, line1Y);
        addChild(first);
    }
    line2Y = line1Y - line1Height;
    if (engine::Label* second = makeLabel(line2, 32.0f * f)) {
        line2Height = heightOf(second);
        second->setName("stageNameLabel");
        second->setPosition(win.width / 2.0f, line2Y);
        addChild(second);
    }
}

void PrepareScene::addMapButtonIfCleared() {
    const ChallengeStageInfo challenge = GameApplication::getInstance()->getCurrentChallengeStageInfo();
    const StageClearData next = StageClearController::getCurrentStageData(challenge.worldId);
    // Compares dungeon first and stage second against the next stage still open in the same world.
    // If that is stage 2 of dungeon 3, then dungeon 2 stage 5 and dungeon 3 stage 1 count as
    // cleared, while dungeon 3 stage 2 does not and gets no map button.
    const bool clearedBefore = challenge.dungeonId < next.dungeonId ||
                               (challenge.dungeonId == next.dungeonId && challenge.stageId < next.stageId);
    if (!clearedBefore) {
        return;
    }
    const engine::Size win = UiSupport::winSize();
    mapButton = engine::Button::create("twitter_button_base.png");
    mapButton->setName("mapButton");
    mapButton->setScale9Enabled(true);
    mapButton->setContentSize({0.1f * win.height, 0.1f * win.height});
    mapButton->setAnchorPoint({1.0f, 1.0f});
    mapButton->setPosition(win.width, win.height);
    UiSupport::onRelease(mapButton, [this] { onMapTouched(); });
    addChild(mapButton, 2);
    if (engine::Sprite* icon = makeIcon("icon_map.png", kIconScale)) {
        const engine::Size size = icon->getContentSize();
        icon->setAnchorPoint({1.0f, 1.0f});
        icon->setPosition(win.width - size.width / 2.0f, win.height - size.height / 2.0f);
        addChild(icon, 3);
    }
}

void PrepareScene::addHeroine(float top) {
    const engine::Size win = UiSupport::winSize();
    const float f = UiSupport::layoutFactor();
    // She starts left of the window's edge, at minus a third of its width, and the move below
    // brings her to the centre line of the player window.
    playerObject = PlayerObject::create(AppConstant::DISPLAY_SCENE_PREPARE, 0, 0, false,
                                        {-win.width / 3.0f, top - win.height / 6.0f}, true, false);
    if (!playerObject) {
        // The screen stays usable without her: the status shows zeros, the slots stay empty, and
        // the preview and item handlers return early.
        ENGINE_LOG_ERROR(kTag, "the heroine could not be made: the preview stays empty");
        return;
    }
    addChild(playerObject.get(), 1);
    if (engine::Sprite* pet = playerObject->getSheep()) {
        pet->setPositionY(-50.0f * f);
    }
    // changePlayerAction steps on by one before it acts, so this value decides which action she
    // walks in with. It has to be set before that call.
    actionIndex = 5;
    changePlayerAction();
    playerObject->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kWalkInSeconds, {win.width / 4.0f, playerObject->getPositionY()}),
         engine::CallFunc::create([this] { enablePlayerWindow(); })}));
}

void PrepareScene::addStatus(float top) {
    const engine::Size win = UiSupport::winSize();
    const float f = UiSupport::layoutFactor();
    auto* frame = engine::Scale9Sprite::create("status_frame.png");
    if (frame) {
        frame->setContentSize({win.width / 2.0f, win.height / 4.0f});
        frame->setAnchorPoint({0.0f, 1.0f});
        frame->setPosition(5.0f * win.width / 12.0f, top);
        addChild(frame);
    }
    const float captionRight = 37.0f * win.width / 60.0f;
    const float size = 28.0f * f;
    // This label is only measured and not added to the layer. Captions end at captionRight and
    // numbers begin half the width of "Lv:" further right: on a width of 600 with a caption 40
    // wide, at 370 and 390.
    engine::Label* probe = makeLabel("Lv:", size);
    const float valueLeft = captionRight + (probe ? probe->getContentSize().width : 0.0f) / 2.0f;
    // The rows step by the font size, the line height of the pixel font the block was drawn for: a
    // fallback font's taller line box would set "G:" on "ATK:".
    const float lineHeight = size;
    const bool hasHeroine = playerObject.get() != nullptr;
    // Reads a number from the heroine through a getter, or 0 without her, so the rows are laid out
    // the same in both cases.
    auto value = [&](int (PlayerObject::*getter)() const) {
        return hasHeroine ? (playerObject.get()->*getter)() : 0;
    };
    // Shows what is still missing to the next level, not the threshold: 500 needed with 420 gained
    // gives 80.
    const int nextExp = value(&PlayerObject::getNextExp) - value(&PlayerObject::getCurrentExp);

    auto addRow = [&](const char* caption, float y, int number, const char* name) {
        engine::Label* captionLabel = addLabel(this, caption, size, {1.0f, 0.5f}, {captionRight, y});
        (void)captionLabel;
        engine::Label* valueLabel =
            addLabel(this, engine::formatString("%d", number), size, {0.0f, 0.5f}, {valueLeft, y});
        if (valueLabel) {
            valueLabel->setName(name);
        }
        return valueLabel;
    };
    // The rows count down from the frame's top, while the gold row counts up from its bottom. With
    // a top of 840, a line height of 28 and a window height of 1000, they lie at 791, 763, 721,
    // 693 and 665, and the gold at 632.
    const float lvY = top - 1.75f * lineHeight;
    const float nextY = lvY - lineHeight;
    const float hpY = nextY - 1.5f * lineHeight;
    const float atkY = hpY - lineHeight;
    const float defY = atkY - lineHeight;
    const float goldY = (top - win.height / 4.0f) + 1.5f * lineHeight;
    addRow("Lv:", lvY, value(&PlayerObject::getLevel), "levelText");
    addRow("Next:", nextY, nextExp, "nextText");
    addRow("HP:", hpY, value(&PlayerObject::getMaxHp), "hpText");
    // This label and the defence and gold ones are kept as members because backscreenFeedback
    // rewrites them after a forge. They are null when the font failed, so it tests them first.
    powerText = addRow("ATK:", atkY, value(&PlayerObject::getPower), "powerText");
    defenseText = addRow("DEF:", defY, value(&PlayerObject::getDefense), "defenseText");
    if (engine::Label* gold = addLabel(this, "G:", size, {1.0f, 0.5f}, {captionRight, goldY})) {
        gold->setColor(kGoldColour);
    }
    moneyText = addLabel(this, engine::formatString("%d", money), size, {0.0f, 0.5f}, {valueLeft, goldY});
    if (moneyText) {
        moneyText->setName("moneyText");
    }
}

void PrepareScene::addEquipmentRows(float top) {
    const engine::Size win = UiSupport::winSize();
    const float f = UiSupport::layoutFactor();
    const engine::Size nameSize{2.0f * win.width / 3.0f, win.height / 8.0f};
    const engine::Size smithSize{win.width / 6.0f, win.height / 8.0f};
    const bool hasHeroine = playerObject.get() != nullptr;
    // Remembered for the forge: smithItem looks the item up by these ids and backscreenFeedback
    // stores the new level under them. 0 stands for nothing worn.
    equippedArtsId = hasHeroine ? playerObject->getArtsId() : 0;
    equippedProtectorId = hasHeroine ? playerObject->getProtectorId() : 0;

    // Builds one row: the wide name button from 1/12 to 3/4 of the window's width, then the forge
    // button up to 11/12. The tag goes on both buttons, 0 for the weapon and 1 for the armour, and
    // the release handlers tell the rows apart by it. The made buttons are returned through the
    // two reference parameters.
    auto addRow = [&](int tag, float rowTop, const std::string& itemName, const char* name,
                      const char* smithName, TZButton*& nameButton, TZButton*& smithButton) {
        nameButton = makeNineSliceButton("button_arts_name.png", nameSize, {0.5f, 1.0f},
                                         {5.0f * win.width / 12.0f, rowTop});
        nameButton->setName(name);
        nameButton->setTag(tag);
        if (!fromPictureBook) {
            // The handler runs long after addRow has returned, so it takes its own copy of the
            // pointer.
            TZButton* sender = nameButton;
            UiSupport::onRelease(nameButton, [this, sender] { changeItem(sender); });
        }
        addChild(nameButton);
        // The text starts 0.445 of the button's width left of its centre, which is 0.055 inside
        // the left edge: 22 points on a button 400 wide.
        addLabel(this, engine::formatString("E %s", itemName.c_str()), 36.0f * f, {0.0f, 0.5f},
                 {nameButton->getPositionX() - 0.445f * nameSize.width, rowTop - nameSize.height / 2.0f});

        smithButton = makeNineSliceButton("button_arts_name.png", smithSize, {0.5f, 1.0f},
                                          {5.0f * win.width / 6.0f, rowTop});
        smithButton->setName(smithName);
        smithButton->setTag(tag);
        if (!fromPictureBook) {
            TZButton* sender = smithButton;
            UiSupport::onRelease(smithButton, [this, sender] { smithItem(sender); });
        }
        addChild(smithButton);
        if (engine::Sprite* plus = engine::Sprite::create("plus.png")) {
            plus->setPosition(smithButton->getPositionX(), rowTop - smithSize.height / 2.0f);
            addChild(plus);
        }
    };
    // The weapon row begins where the player window ends, a quarter of the height below its top.
    // The armour row follows an eighth lower and the skill slots another eighth below that.
    addRow(0, top - win.height / 4.0f, hasHeroine ? playerObject->getArtsName() : std::string(), "artsButton",
           "artsSmithButton", artsButton, artsSmithButton);
    addRow(1, top - 3.0f * win.height / 8.0f, hasHeroine ? playerObject->getProtectorName() : std::string(),
           "protectorButton", "protectorSmithButton", protectorButton, protectorSmithButton);
}

void PrepareScene::addSkillSlots(float top) {
    const engine::Size win = UiSupport::winSize();
    const ChallengeStageInfo challenge = GameApplication::getInstance()->getCurrentChallengeStageInfo();
    skillCount = InventorySkillController::getUseCont();
    const bool threeSlots = challenge.worldId >= kThreeSlotWorld;
    const float slotTop = top - win.height / 2.0f;
    // With two slots each takes 5/12 of the width: the left one from 1/12 to the middle, the right
    // one from the middle to 11/12, in line with the rows above.
    const float width = threeSlots ? 5.0f * win.width / 18.0f : 5.0f * win.width / 12.0f;
    const engine::Size size{width, win.height / 8.0f};
    const bool hasHeroine = playerObject.get() != nullptr;

    auto fillSlot = [&](engine::Button* slot, int skillId) {
        // -1 marks a slot with no skill in it. That is a normal state, so it is not logged, unlike
        // an id for which no skill data is found.
        if (skillId == -1) {
            return;
        }
        const SkillData skill = SkillController::getSkill(skillId);
        if (skill.fileName.empty()) {
            ENGINE_LOG_WARN(kTag, "skill %d has no master row: its slot stays empty", skillId);
            return;
        }
        if (engine::Sprite* icon = makeIcon(skill.fileName, kSkillIconScale)) {
            // The icon becomes a child of the slot, so its position is measured from the slot's
            // corner and not from the window's.
            icon->setPosition(size.width / 2.0f, size.height / 2.0f);
            slot->addChild(icon);
        }
    };
    // From the picture book the slots show their skills but do not respond, like the equipment
    // rows.
    auto wire = [this](engine::Button* slot) {
        if (!fromPictureBook) {
            UiSupport::onRelease(slot, [this, slot] { changeItem(slot); });
        }
    };
    // The slots open from the right: one in use gives the right button alone, two add the left.
    // Code that works with one slot, such as the tap hints and the new mark, therefore uses the
    // right one.
    if (skillCount >= 2) {
        leftSkillButton =
            makeNineSliceButton("button_skill_name.png", size, {0.0f, 1.0f}, {win.width / 12.0f, slotTop});
        leftSkillButton->setName("leftSkillButton");
        // The tag is the collection type itself, which changeItem casts back. It treats 2 to 4 as
        // skills, so the three slot types must stay in that range.
        leftSkillButton->setTag(static_cast<int>(CollectionType::SkillLeft));
        wire(leftSkillButton);
        fillSlot(leftSkillButton, hasHeroine ? playerObject->getLeftSkillId() : -1);
        addChild(leftSkillButton);
    }
    if (skillCount >= 1) {
        const float x = threeSlots ? 31.0f * win.width / 60.0f : win.width / 2.0f;
        rightSkillButton = makeNineSliceButton("button_skill_name.png", size, {0.0f, 1.0f}, {x, slotTop});
        rightSkillButton->setName("rightSkillButton");
        rightSkillButton->setTag(static_cast<int>(CollectionType::SkillRight));
        wire(rightSkillButton);
        fillSlot(rightSkillButton, hasHeroine ? playerObject->getRightSkillId() : -1);
        addChild(rightSkillButton);
    }
    // Depends on the world and not on skillCount, so the centre button can be there in a world
    // where fewer skill slots are in use.
    if (threeSlots) {
        centerSkillButton = engine::Button::create("button_skill_name.png");
        centerSkillButton->setScale9Enabled(true);
        centerSkillButton->setContentSize(size);
        centerSkillButton->setAnchorPoint({0.0f, 1.0f});
        centerSkillButton->setPosition(3.0f * win.width / 10.0f, slotTop);
        centerSkillButton->setName("centerSkillButton");
        centerSkillButton->setTag(static_cast<int>(CollectionType::SkillCenter));
        wire(centerSkillButton);
        fillSlot(centerSkillButton, hasHeroine ? playerObject->getCenterSkillId() : -1);
        addChild(centerSkillButton);
    }
}

// The three lists are kept after the marks are placed: changeItem passes the matching one to the
// collection screen. This step needs the item and skill buttons to be in place already.
void PrepareScene::addNewMarks() {
    newArtsIds = TemporaryItemController::getTargetTemp(TemporaryItemType::Arts);
    newProtectorIds = TemporaryItemController::getTargetTemp(TemporaryItemType::Protector);
    newSkillIds = TemporaryItemController::getTargetTemp(TemporaryItemType::Skill);
    auto markOn = [this](const engine::Node* button) {
        engine::Label* mark = FlowMarks::createNewMark("NEW");
        if (!mark) {
            return;
        }
        // The mark is a child of the layer and not of the button, so the button's box in the
        // layer's space gives its top left corner.
        const engine::Rect box = button->getBoundingBox();
        mark->setName("newMark");
        mark->setAnchorPoint({0.0f, 1.0f});
        mark->setPosition(box.minX(), box.maxY());
        addChild(mark, 1);
    };
    if (!newArtsIds.empty()) {
        markOn(artsButton);
    }
    if (!newProtectorIds.empty()) {
        markOn(protectorButton);
    }
    if (!newSkillIds.empty() && skillCount >= 1) {
        // A single mark stands for all new skills and goes on the leftmost of the left and right
        // slots: with one slot in use that is the right button, since the left one was not made.
        markOn(skillCount == 1 ? rightSkillButton : leftSkillButton);
    }
}

void PrepareScene::addBottomBar() {
    const engine::Size win = UiSupport::winSize();
    const float f = UiSupport::layoutFactor();
    goButton = TZButton::create();
    goButton->setName("goButton");
    goButton->loadTextures("btn_go_stage.png", "btn_go_stage_selected.png", "");
    goButton->setScale(kGoScale);
    const float goHeight = goButton->getContentSize().height;
    goButton->setPosition(win.width / 2.0f, 0.825f * goHeight);
    // From the picture book the button is made but neither wired nor added. It is still needed,
    // because the share and gacha buttons take their height from its position and size.
    if (!fromPictureBook) {
        UiSupport::onRelease(goButton.get(), [this] { onGoStageTouched(); });
        addChild(goButton.get());
    }

    const float side = 0.1f * win.height;
    // The gacha button uses the same corner mirrored at the middle of the window. On 600 by 1000
    // the side is 100 and the corner's x is 25, so share covers 25 to 125 and gacha 475 to 575.
    const engine::Vec2 shareCorner{win.width / 4.0f - 1.25f * side,
                                   goButton->getPositionY() - 0.4f * goHeight};
    shareButton = makeNineSliceButton("twitter_button_base.png", {side, side}, {0.0f, 0.0f}, shareCorner);
    shareButton->setName("shareButton");
    // Measured on the first build and then kept for later screens until it is reset. The player
    // window must already have its final place and size.
    if (!outfitCropRectSlot()) {
        measureOutfitCropRect(playerWindow);
    }
    UiSupport::onRelease(shareButton, [this] { onTweetTouched(); });
    addChild(shareButton);
    if (engine::Sprite* icon = makeIcon("icon_twitter.png", kIconScale)) {
        icon->setPosition(side / 2.0f, side / 2.0f);
        shareButton->addChild(icon, 1);
    }

    gachaButton = makeNineSliceButton("twitter_button_base.png", {side, side}, {1.0f, 0.0f},
                                      {win.width - shareCorner.x, shareCorner.y});
    gachaButton->setName("gachaButton");
    UiSupport::onRelease(gachaButton, [this] { onGachaTouched(); });
    addChild(gachaButton);
    if (engine::Sprite* icon = makeIcon("icon_gacha.png", kIconScale)) {
        icon->setPosition(side / 2.0f, side / 2.0f);
        gachaButton->addChild(icon, 1);
    }
    const int tickets = UserDataController::getGachaTicket();
    // Without tickets there is no badge at all, rather than one showing 0. The badge is centred on
    // the button's top edge, flush with its right side, and the number is drawn one level above it
    // at the same point.
    if (tickets > 0) {
        engine::Sprite* badge = engine::Sprite::create("badge.png");
        if (badge) {
            UiSupport::useNearestFilter(badge);
            badge->setTag(kBadgeTag);
            badge->setPosition(side - badge->getContentSize().width / 2.0f, side);
            gachaButton->addChild(badge, 1);
            if (engine::Label* count = makeLabel(engine::formatString("%d", tickets), 28.0f * f)) {
                count->setTag(kBadgeCountTag);
                count->setPosition(badge->getPosition());
                gachaButton->addChild(count, 2);
            }
        }
    }
}

void PrepareScene::measureOutfitCropRect(TZButton* window) {
    const engine::Size win = UiSupport::winSize();
    const engine::Rect box = window->getBoundingBox();
    // Layer space counts y from the bottom, the crop counts it from the top. For a window 1000
    // high and a box from 590 up to 840, y is 1000 - 590 - 250 = 160, the distance from the
    // window's top to the box.
    outfitCropRectSlot() =
        CropRect{box.size.width, box.size.height, box.minX(), win.height - box.minY() - box.size.height};
}

const PrepareScene::CropRect& PrepareScene::getOutfitCropRect() {
    static const CropRect none;
    // Before a measurement this gives a default rectangle instead of failing. The reference points
    // into the shared slot, so a caller that needs the values after a reset must copy them.
    return outfitCropRectSlot() ? *outfitCropRectSlot() : none;
}

void PrepareScene::resetOutfitCropRect() {
    outfitCropRectSlot().reset();
}

// ---- talks -------------------------------------------------------------------------------------

void PrepareScene::offerSkillTalk() {
    const ChallengeStageInfo challenge = GameApplication::getInstance()->getCurrentChallengeStageInfo();
    // The player gets either the talk or the tap hints in one build, not both. A null talk means
    // there is none to show, and the hints follow.
    if (TalkLayer* talk = TalkEventObject::checkTalkEvent(challenge.worldId, kSkillTalk)) {
        for (TZButton* button :
             {artsButton, protectorButton, rightSkillButton, goButton.get(), shareButton, gachaButton}) {
            if (button) {
                button->setEnabled(false);
            }
        }
        openTalk(talk);
    }
    addTapMarks();
}

void PrepareScene::addTapMarks() {
    const float f = UiSupport::layoutFactor();
    for (const engine::Node* button :
         {static_cast<engine::Node*>(artsButton), static_cast<engine::Node*>(protectorButton),
          static_cast<engine::Node*>(rightSkillButton)}) {
        engine::Label* mark = FlowMarks::createTapMark();
        // Skips a missing button or label without giving up the rest, so one failure does not cost
        // the other hints.
        if (!button || !mark) {
            continue;
        }
        const engine::Vec2 topMiddle = topCentre(button);
        mark->setName("tapMark");
        // The hint hangs 30 layout points below the top edge of its button, centred across it.
        mark->setPosition(topMiddle.x, topMiddle.y - 30.0f * f);
        addChild(mark, 0);
    }
}

void PrepareScene::offerFirstTalk() {
    // Asks with world 0, whereas the skill talk asks with the world of the current challenge.
    if (TalkLayer* talk = TalkEventObject::checkTalkEvent(0, kFirstTalk)) {
        openTalk(talk);
    }
}

void PrepareScene::openTalk(TalkLayer* talk) {
    // Volume and touch are both changed here and both brought back by the callbacks, so the
    // delegate must be set or the screen would stay quiet and locked. The buttons are switched off
    // before the talk becomes a child of this layer.
    lowerMusicForTalk();
    setLayerTouchEnable(false);
    talk->setDelegate(this);
    addChild(talk, kTalkZ);
}

void PrepareScene::callbackTalkLayer(int talkId) {
    const ChallengeStageInfo challenge = GameApplication::getInstance()->getCurrentChallengeStageInfo();
    // The manual follows a talk only in world 1 with one skill slot in use. It lies above the talk
    // level, and the volume then stays low until callbackManualLayer reports that it was closed.
    const bool opensManual = challenge.worldId == 1 && InventorySkillController::getUseCont() == 1;
    if (opensManual) {
        if (ManualLayer* manual = ManualLayer::create()) {
            manual->show(ManualPrepare, 0);
            manual->setDelegate(this);
            addChild(manual, kManualZ);
        }
    }
    // The first talk leaves this screen, so there is no touch to give back: the music stops and
    // the stage replaces the scene.
    if (talkId == kFirstTalk) {
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
        switchTo(StageScene::createScene());
        return;
    }
    // Without a manual nothing else would bring the music back from the talk's tenth.
    if (!opensManual) {
        restoreMusicVolume();
    }
    // Touch comes back a tenth of a second after the talk has ended, not within the callback
    // itself.
    scheduleOnce([this](float) { reenableTouchAfterTalk(); }, kReenableSeconds, "reenableTouchAfterTalk");
}

void PrepareScene::reenableTouchAfterTalk() {
    setLayerTouchEnable(true);
}

void PrepareScene::callbackManualLayer() {
    // Completes what callbackTalkLayer left open when it showed the manual: the music returns to
    // the player's level here.
    restoreMusicVolume();
    // These are the three buttons that carry the tap hints. One that was not made is passed over.
    for (TZButton* button : {artsButton, protectorButton, rightSkillButton}) {
        if (button) {
            button->setEnabled(true);
        }
    }
}

void PrepareScene::setLayerTouchEnable(bool enable) {
    // Works on the TZButton children the layer has at the moment of the call, so a button added
    // later is not affected by an earlier call.
    for (TZButton* button : getChildrenOfType<TZButton>()) {
        button->setEnabled(enable);
    }
    // Claims what the elements above did not take.
    if (enable) {
        touchBlocker.enable();
    } else {
        touchBlocker.disable();
    }
}

// ---- preview -----------------------------------------------------------------------------------

void PrepareScene::changePlayerAction() {
    if (!playerObject) {
        return;
    }
    // Each tap moves one action on, and after Dead the preview begins again with Run.
    actionIndex = actionIndex + 1 > Dead ? Run : actionIndex + 1;
    PlayerObject* heroine = playerObject.get();
    switch (actionIndex) {
    case Run:
        heroine->startMoveAction();
        break;
    case Attack:
        // The attack is given a point 100 to the right of where she stands now.
        heroine->startAttackAction(heroine->getPositionX() + 100.0f);
        break;
    case Hit:
        // The first argument is drawn anew for each hit and lies between 0 and 99.
        heroine->startHitAction(static_cast<int>(RandomSource::next() % 100u), 100, 100, 100, 0, false);
        break;
    case Tumble:
        heroine->startTumbleAction(false, PLAYER_STATUS_TUMBLE, MOVE_TYPE_RIGHT, false, false);
        break;
    default:
        heroine->startDeadAction();
        break;
    }
}

void PrepareScene::update(float) {
    if (!playerObject) {
        return;
    }
    // Attack and tumble are driven frame by frame from here. The other actions get no call per
    // frame, so after their start in changePlayerAction this method leaves them alone.
    if (actionIndex == Attack) {
        playerObject->attackAnimation();
    } else if (actionIndex == Tumble) {
        playerObject->tumbleAnimation();
    }
}

void PrepareScene::enablePlayerWindow() {
    playerWindow->setTouchEnabled(true);
}

// ---- equipment and forge -----------------------------------------------------------------------

void PrepareScene::changeItem(engine::Node* sender) {
    UiSupport::playEffect("click.mp3");
    PlayerObject* heroine = playerObject.get();
    // Without a heroine there are no worn ids to pass on, so the press makes its sound and the
    // screen stays.
    if (!heroine) {
        return;
    }
    // The tag chooses what the collection screen receives. Tag 1 gives the armour with its
    // defence; tag 3 gives the left, right and centre skill ids in that order, with a value of 0
    // and the new skills. A null sender or a tag outside 0 to 4 is handled as the weapon, and the
    // tag is then set to 0 so that the cast below matches.
    int tag = sender ? sender->getTag() : 0;
    std::vector<int> ids;
    int value = 0;
    const std::vector<int>* newIds = &newArtsIds;
    if (tag == 1) {
        ids = {heroine->getProtectorId()};
        value = heroine->getDefense();
        newIds = &newProtectorIds;
    } else if (tag >= 2 && tag <= 4) {
        ids = {heroine->getLeftSkillId(), heroine->getRightSkillId(), heroine->getCenterSkillId()};
        newIds = &newSkillIds;
    } else {
        tag = 0;
        ids = {heroine->getArtsId()};
        value = heroine->getPower();
    }
    switchTo(ItemCollectionViewLayer::createScene(static_cast<CollectionType>(tag), money, ids, value,
                                                  *newIds, false, fromPictureBook, 0));
}

void PrepareScene::smithItem(engine::Node* sender) {
    UiSupport::playEffect("click.mp3");
    // The armour row's forge button carries tag 1; anything else, a null sender included, means
    // the weapon.
    const bool armour = sender && sender->getTag() == 1;
    std::string name;
    int level = 0;
    int total = 0;
    int rarity = 0;
    int maxLevel = 0;
    bool owned = false;
    if (armour) {
        const ProtectorData protector = ProtectorController::getProtector(equippedProtectorId);
        // Two things must hold: the item has a master row and the player's inventory has one for
        // the same id. An id of 0 in either result is read as not found.
        owned = protector.id != 0 &&
                InventoryProtectorController::getInventoryProtectorData(equippedProtectorId).protectorId != 0;
        name = protector.name;
        level = protector.defenseLevel;
        total = TZMathUtils::getTotalParameter(protector.defense, protector.plus, protector.defenseLevel);
        rarity = protector.rarity;
        maxLevel = protector.maxLevel;
    } else {
        const ArtsData arts = ArtsController::getArts(equippedArtsId);
        owned = arts.id != 0 && InventoryArtsController::getInventoryArtsData(equippedArtsId).artsId != 0;
        name = arts.name;
        level = arts.powerLevel;
        total = TZMathUtils::getTotalParameter(arts.power, arts.plus, arts.powerLevel);
        rarity = arts.rarity;
        maxLevel = arts.maxLevel;
    }
    // No gold may be taken for a level that could not be stored.
    if (!owned) {
        ENGINE_LOG_WARN(kTag, "the worn %s %d has no master row or is not owned: no forge opens",
                        armour ? "armour" : "weapon", armour ? equippedProtectorId : equippedArtsId);
        return;
    }
    smithPopup = SmithPopupLayer::create();
    if (!smithPopup) {
        return;
    }
    addChild(smithPopup, kTalkZ);
    smithPopup->setPrepareFlg();
    // The popup gets plain values and not the item itself. The outcome returns through
    // backscreenFeedback with the type and the new level.
    smithPopup->showPopup(armour ? SmithType::Protector : SmithType::Arts, name, level, total, rarity,
                          maxLevel);
}

// Takes the result of a forge: shows the new attack or defence, stores the level and reads the
// gold again. A type other than weapon or armour refreshes just the gold.
void PrepareScene::backscreenFeedback(SmithType type, int level) {
    lastForgeType_ = type;
    lastForgeLevel_ = level;
    SqlConnectionScope connections;
    const int heroineLevel = playerObject ? playerObject->getLevel() : 0;
    if (type == SmithType::Arts) {
        const InventoryArtsData owned = InventoryArtsController::getInventoryArtsData(equippedArtsId);
        const ArtsData arts = ArtsController::getArts(equippedArtsId);
        // Uses the level passed in and not a stored one, because the inventory is updated a few
        // lines further down.
        const int total = TZMathUtils::getTotalParameter(arts.power, level, owned.plus);
        if (powerText) {
            // One point is added for each ten full levels of the heroine, by whole-number
            // division: at level 37 a total of 120 is shown as 123. A missing label skips the
            // display, but the level is stored all the same.
            powerText->setString(engine::formatString("%d", total + heroineLevel / 10));
        }
        InventoryArtsController::updatePowerLevel(arts.id, level);
    } else if (type == SmithType::Protector) {
        const InventoryProtectorData owned =
            InventoryProtectorController::getInventoryProtectorData(equippedProtectorId);
        const ProtectorData protector = ProtectorController::getProtector(equippedProtectorId);
        const int total = TZMathUtils::getTotalParameter(protector.defense, level, owned.plus);
        if (defenseText) {
            defenseText->setString(engine::formatString("%d", total + heroineLevel / 10));
        }
        InventoryProtectorController::updateDefenseLevel(protector.id, level);
    }
    // Read back from the user data rather than worked out here, so this screen does not need to
    // know what the forge cost.
    money = UserDataController::getMoney();
    if (moneyText) {
        moneyText->setString(engine::formatString("%d", money));
    }
}

// ---- routes ------------------------------------------------------------------------------------

void PrepareScene::onBackTouched() {
    UiSupport::playEffect("cancel.mp3");
    // Goes back to the screen this one was opened from. The selection music is not stopped on the
    // way.
    switchTo(fromPictureBook ? PicturebookSelectScene::createScene() : DungeonSelectScene::createScene());
}

void PrepareScene::onMapTouched() {
    UiSupport::playEffect("click.mp3");
    switchTo(MapViewerScreen::createScene());
}

void PrepareScene::onGoStageTouched() {
    // The music ends here and the flag drops to 0, so the next preparation screen knows that it
    // has to start the track again.
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    UiSupport::playEffect("click.mp3");
    storeSelectMusicFlag(0);
    switchTo(StageScene::createScene());
}

void PrepareScene::onGachaTouched() {
    UiSupport::playEffect("click.mp3");
    // With the flag at 0 the preparation screen starts its own track again when it is next built.
    storeSelectMusicFlag(0);
    switchTo(GachaScene::createScene(0, true));
}

// ---- share -------------------------------------------------------------------------------------

void PrepareScene::onTweetTouched() {
    UiSupport::playEffect("click.mp3");
    // The capture completes a frame later, maybe after this screen is gone: carry the names now.
    const std::string protectorName = playerObject ? playerObject->getProtectorName() : std::string();
    const std::string artsName = playerObject ? playerObject->getArtsName() : std::string();
    // A copy, because the getter returns a reference into the shared slot, which may be reset or
    // measured again before the capture completes.
    const CropRect crop = getOutfitCropRect();
    engine::ScreenCapture::captureToFile(
        kShareFile, [protectorName, artsName, crop](bool succeeded, const std::string& path) {
            postOutfitTweet(succeeded, path, protectorName, artsName, crop);
        });
    GoogleAnalytics::sendEvent(ANALYTICS_CATEGORY_BUTTON, "", ANALYTICS_BUTTON_LABEL_SHARE_PREPARE);
}

std::string PrepareScene::outfitShareText(const std::string& protectorName, const std::string& artsName) {
    const DeploymentSettings& settings = HostServices::getInstance()->settings();
    // The armour's name fills the first place in the message and the weapon's the second; a
    // translated text has to be written for that order.
    const std::string message = engine::TemplateFiller::fill(LocalizedString("SOCIALSHARE_STATUS_MESSAGE"),
                                                             {protectorName, artsName});
    // The iOS link depends on whether the game runs in Japanese, while the Android link is the
    // same for everyone.
    const std::string& iosLink = GameApplication::getInstance()->getIsJapanese() ? settings.shareLinkIosJapan
                                                                                 : settings.shareLinkIosOther;
    return message + "\niOS:" + iosLink + "\nAndroid:" + settings.shareLinkAndroid;
}

void PrepareScene::postOutfitTweet(bool succeeded, const std::string& path, const std::string& protectorName,
                                   const std::string& artsName, CropRect crop) {
    // Without a picture nothing is posted, not even the text alone.
    if (!succeeded) {
        ENGINE_LOG_WARN(kTag, "the outfit capture failed: nothing is shared");
        return;
    }
    // Held in a local variable because the call below gets a bare character pointer into it, which
    // must stay valid until that call returns.
    const std::string text = outfitShareText(protectorName, artsName);
    SocialShare::postWithImageSize(text.c_str(), path.c_str(), crop.x, crop.y, crop.width, crop.height);
}
