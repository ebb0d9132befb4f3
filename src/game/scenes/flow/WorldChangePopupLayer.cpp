/*
 * Lets the player pick a world and confirm it, then applies the choice and replaces the title.
 * setup builds the window from top to bottom, with each element's height worked out from the one
 * above. A press stores the world in selectedWorld and opens a dialog; its answer arrives in
 * comPopupFeedback, which reads that field. From there the path leads to a new title, either
 * directly or through the introduction talk, whose end is reported to callbackTalkLayer.
 */
#include "game/scenes/flow/WorldChangePopupLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/TemplateFiller.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/AppConstant.h"
#include "game/app/ComPopupLayer.h"
#include "game/app/GameApplication.h"
#include "game/app/LocalizedString.h"
#include "game/app/UiSupport.h"
#include "game/data/TalkManageController.h"
#include "game/data/UserDataController.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/talk/TalkLayer.h"

namespace {

constexpr uint8_t kVeilOpacity = 230;
constexpr float kMargin = 30.0f;
constexpr float kTitleSize = 38.0f;
constexpr float kRuleInset = 24.0f;
constexpr float kRuleRadius = 2.0f;
constexpr float kButtonHeight = 100.0f;
constexpr float kButtonTitleSize = 30.0f;
constexpr float kMarkerSize = 32.0f;
constexpr int kMarkerBlinksPerSecond = 2;
constexpr float kTalkMusicVolume = 0.1f;
constexpr int kTalkZ = 99;
constexpr engine::Color3B kLockedTitleColour{30, 30, 30};
/// Keeps the brackets of an uncleared world as wide as with a star.
constexpr const char* kIdeographicSpace = "\u3000";

std::string worldName(int world) {
    return AppConstant::getWorldName(static_cast<AppConstant::WorldType>(world));
}

// The value serves twice: above 0 it means that music is on, and it is also the volume restored
// after the talk. Without an application it counts as full volume.
float musicSetting() {
    GameApplication* app = GameApplication::getInstance();
    return app ? app->getIsMusic() : 1.0f;
}

} // namespace

// create gives just the dark veil, and the window needs setup as well. Calling create alone leaves
// container_ null.
WorldChangePopupLayer* WorldChangePopupLayer::createLayer(int clearedWorlds) {
    WorldChangePopupLayer* layer = create();
    if (layer) {
        layer->setup(clearedWorlds);
    }
    return layer;
}

WorldChangePopupLayer* WorldChangePopupLayer::create() {
    auto* layer = new WorldChangePopupLayer();
    return engine::finishCreate(layer, layer->init());
}

bool WorldChangePopupLayer::init() {
    if (!engine::LayerColor::init()) {
        return false;
    }
    setOpacity(kVeilOpacity);
    return true;
}

// Must run once, after init. With p = 1, a window 1050 high and a title 40 high, the container is
// 600 high and the frame 570. The title is then at 285 - 60 = 225, the rule at 225 - 52 = 173, and
// the three buttons at 78, -72 and -222, all measured from the centre.
void WorldChangePopupLayer::setup(int clearedWorlds) {
    const engine::Size win = UiSupport::winSize();
    const float p = UiSupport::layoutFactor();

    // Modal: nothing below the popup can be touched while it is open.
    touchListener.enable();

    // Every element is placed from the screen centre, the container's origin.
    const float windowHeight = 4.0f * win.height / 7.0f;
    const float m = kMargin * p;
    container_ = engine::Node::create();
    container_->setName("window");
    container_->setPosition(win.width / 2.0f, win.height / 2.0f);
    container_->setContentSize(engine::Size(win.width, windowHeight));
    addChild(container_);

    // Stands in for the frame's height if its picture cannot be created, so the elements keep
    // their places.
    float frameHeight = windowHeight - m;
    if (auto* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setContentSize(engine::Size(win.width - m, windowHeight - m));
        container_->addChild(frame);
        frameHeight = frame->getContentSize().height;
    }

    // These defaults hold when the title label cannot be made: the rule then lies on the frame's
    // top edge and the buttons move up with it.
    float titleY = frameHeight / 2.0f;
    float titleHeight = 0.0f;
    if (auto* title = engine::Label::createWithTTF(LocalizedString("WORLD_CHANGE_TITLE", ""),
                                                   UiSupport::kFont, kTitleSize * p)) {
        titleHeight = title->getContentSize().height;
        titleY = frameHeight / 2.0f - 1.5f * titleHeight;
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(0.0f, titleY);
        container_->addChild(title);
    }

    const float ruleY = titleY - 1.3f * titleHeight;
    auto* rule = engine::DrawNode::create();
    // The frame ends 15 * p from each side of the screen and the rule 24 * p, so the line stops 9
    // * p inside the frame.
    rule->drawSegment(engine::Vec2(-win.width / 2.0f + kRuleInset * p, ruleY),
                      engine::Vec2(win.width / 2.0f - kRuleInset * p, ruleY), kRuleRadius,
                      engine::Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    container_->addChild(rule);

    const float buttonHeight = kButtonHeight * p;
    // World 1 has its star fixed in the text, because the title offers this popup only once at
    // least one world is cleared. World 2 gets one from a count of 2.
    const std::string secondMark = clearedWorlds > 1 ? "☆" : kIdeographicSpace;
    engine::Button* worlds[3] = {};
    worlds[0] = addWorldButton(1, ruleY - 0.95f * buttonHeight, "W1: " + worldName(1) + " [☆]");
    worlds[1] = addWorldButton(2, worlds[0]->getPositionY() - 1.5f * buttonHeight,
                               "W2: " + worldName(2) + " [" + secondMark + "]");
    worlds[2] = addWorldButton(3, worlds[1]->getPositionY() - 1.5f * buttonHeight, "W3: Coming Soon");
    worlds[2]->setTitleColor(kLockedTitleColour);
    worlds[2]->setEnabled(false);

    // Needs the finished buttons, since it reads the position of one of them.
    addCurrentWorldMarker(worlds);
    addCancelButton();
}

// Adds to container_, so setup must have made it first, and y counts from the centre of the
// screen. The world number is copied into the handler, which lets all three buttons share
// onWorldTouched.
engine::Button* WorldChangePopupLayer::addWorldButton(int world, float y, const std::string& title) {
    const engine::Size win = UiSupport::winSize();
    const float p = UiSupport::layoutFactor();
    auto* button = engine::Button::create("common_button.png");
    button->setName("world" + std::to_string(world) + "Button");
    button->setScale9Enabled(true);
    button->setContentSize(engine::Size(2.0f * win.width / 3.0f, kButtonHeight * p));
    button->setPosition(0.0f, y);
    button->setTitleFontName(UiSupport::kFont);
    button->setTitleFontSize(kButtonTitleSize * p);
    button->setTitleText(title);
    UiSupport::onRelease(button, [this, world] { onWorldTouched(world); });
    container_->addChild(button);
    return button;
}

void WorldChangePopupLayer::addCurrentWorldMarker(engine::Button* const worlds[3]) {
    const int current = UserDataController::getWorld();
    // A stored world outside 1 to 3 puts the marker at world 1 instead of reading past the array.
    // World 2 picks worlds[1].
    engine::Button* at = (current >= 1 && current <= 3) ? worlds[current - 1] : worlds[0];
    auto* marker =
        engine::Label::createWithTTF("▶", UiSupport::kFont, kMarkerSize * UiSupport::layoutFactor());
    if (!marker) {
        return;
    }
    marker->setName("worldMarker");
    marker->setAnchorPoint({0.5f, 0.5f});
    // For a window 600 wide the button is 400 wide, so the marker sits 160 left of its centre.
    marker->setPosition(at->getPositionX() - 0.4f * at->getContentSize().width, at->getPositionY());
    container_->addChild(marker);
    UiSupport::blinkForever(marker, kMarkerBlinksPerSecond);
}

void WorldChangePopupLayer::addCancelButton() {
    const engine::Size win = UiSupport::winSize();
    auto* cancel = engine::Button::create("btn_cancel.png");
    cancel->setName("cancelButton");
    // Its top-right corner at (W/2, 2H/7) from the centre: half a margin beyond the window's corner.
    const engine::Size size = cancel->getContentSize();
    cancel->setPosition(win.width / 2.0f - size.width / 2.0f, 2.0f * win.height / 7.0f - size.height / 2.0f);
    UiSupport::onRelease(cancel, [this] { onCancelTouched(); });
    container_->addChild(cancel);
}

void WorldChangePopupLayer::onWorldTouched(int world) {
    UiSupport::playEffect("click.mp3");
    // Kept before the answer is known, because comPopupFeedback receives just yes or no. After a
    // refusal the field stays set, but nothing is stored until a later press is confirmed.
    selectedWorld = world;
    // World 2 looks up WORLD_CHANGE_WORLD2_MES, so each world that can be pressed needs its own
    // text under such a key.
    const std::string key = "WORLD_CHANGE_WORLD" + std::to_string(world) + "_MES";
    const std::string message =
        engine::TemplateFiller::fill(LocalizedString(key.c_str()), {worldName(world)});
    if (ComPopupLayer* dialog = ComPopupLayer::create(ComPopupType::ConfirmChange, message)) {
        dialog->setName("confirmDialog");
        dialog->setDelegate(this);
        addChild(dialog, 1);
    }
}

void WorldChangePopupLayer::onCancelTouched() {
    UiSupport::playEffect("cancel.mp3");
    // The end of the squash may come after the popup has gone, for example when the scene was
    // replaced meanwhile. The weak pointer then yields null and nothing is removed.
    engine::WeakPtr<WorldChangePopupLayer> self(this);
    UiSupport::squashThen(container_, kCloseSquashSeconds, [self] {
        if (WorldChangePopupLayer* popup = self.get()) {
            popup->removeFromParent();
        }
    });
}

// Stores the world, the dungeon index and the character before any new scene is built, because the
// title reads the current world while it builds itself. The introduction is the same talk
// whichever world was chosen; what decides is the count of the chosen world.
void WorldChangePopupLayer::comPopupFeedback(bool ok) {
    if (!ok) {
        return;
    }
    UserDataController::updateWorld(selectedWorld);
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setIntegerForKey(DungeonSelectScene::kDungeonIndexKey, 1);
    store->flush();
    UserDataController::updateCharacter(selectedWorld == 2 ? 2 : 0);

    if (!TalkManageController::getCount(selectedWorld)) {
        if (TalkLayer* talk = TalkLayer::create(kIntroductionTalkWorld, kIntroductionTalkId)) {
            // Lowered only while music is on. With the setting at 0, a volume of 0.1 would make
            // silent music audible.
            if (musicSetting() > 0.0f) {
                engine::AudioEngine::getInstance()->setBackgroundMusicVolume(kTalkMusicVolume);
            }
            talk->setDelegate(this);
            addChild(talk, kTalkZ);
            // The title must wait for the talk: callbackTalkLayer opens it. If the talk cannot be
            // created, control falls through and the title opens at once.
            return;
        }
    }
    openTitle();
}

void WorldChangePopupLayer::callbackTalkLayer(int talkId) {
    (void)talkId;
    // Restores the setting and not a fixed level, so music that was switched off stays at 0.
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(musicSetting());
    openTitle();
}

// Replacing the scene takes this popup away with the old title. The new one counts the cleared
// worlds and reads the current world again.
void WorldChangePopupLayer::openTitle() {
    engine::Director::getInstance()->replaceScene(TitleScene::createScene(false));
}
