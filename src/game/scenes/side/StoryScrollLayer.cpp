/*
 * Plays a story from one configuration on three timelines that startEpilogue() sets going
 * together. The pan runs on the picture column, and its end calls showStage(); the pages run on
 * the label, each starting the next, and stop at the last without leaving the story. The delayed
 * music runs on the layer itself. A skip stops the pan and calls the same showStage(), where the
 * subclass calls beginLeaving() before it switches scenes.
 */
#include "game/scenes/side/StoryScrollLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/FadeIn.h"
#include "engine/core/actions/FadeOut.h"
#include "engine/core/actions/MoveBy.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/LocalizedString.h"
#include "game/app/UiSupport.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kStoryFont = "font_1_kokumr_1.00_rls.ttf";
constexpr float kColumnHeight = 7000.0f;
constexpr float kLabelWidthShare = 0.825f;
constexpr float kLabelHeightShare = 0.5f;
constexpr int kLabelZ = 1;
constexpr float kSkipWidth = 120.0f;
constexpr float kSkipHeightShare = 0.07f;
constexpr uint8_t kSkipOpacity = 220;
constexpr float kSkipIconScale = 1.5f;

} // namespace

bool StoryScrollLayer::initStory(const StoryConfig& config) {
    if (!engine::Layer::init()) {
        return false;
    }
    // The copy holds pointers to the strings, not their text, so the strings must outlive the
    // layer: the music name is read again when the story starts.
    config_ = config;
    engine::AudioEngine::getInstance()->preloadBackgroundMusic(config_.music);
    scrollDistance_ = kScrollDistance;
    addPictures();
    addStoryLabel();
    skipButton_ = addSkipButton(this, [this] { skip(); });
    return true;
}

void StoryScrollLayer::addPictures() {
    const engine::Size win = UiSupport::winSize();
    column_ = engine::Node::create();
    column_->setName("pictureColumn");
    column_->setPosition(win.width / 2.0f, config_.columnY);
    column_->setContentSize(engine::Size(win.width, kColumnHeight));
    addChild(column_, 0);
    for (int k = 1; k <= kPictureCount; ++k) {
        const std::string file = config_.picturePrefix + std::to_string(k) + ".png";
        engine::Sprite* picture = engine::Sprite::create();
        UiSupport::replaceImage(picture, file);
        picture->setAnchorPoint({0.5f, 1.0f});
        // With a spacing of 1000 the six tops lie at 0, -1000 and so on to -5000, so a pan of 5000
        // lifts the last picture's top to where the first one began.
        picture->setPosition(0.0f, -config_.pictureSpacing * static_cast<float>(k - 1));
        column_->addChild(picture);
    }
}

void StoryScrollLayer::addStoryLabel() {
    const engine::Size win = UiSupport::winSize();
    storyLabel_ = engine::Label::createWithTTF(
        LocalizedString(config_.firstTextKey), kStoryFont, config_.fontSize,
        engine::Size(kLabelWidthShare * win.width, kLabelHeightShare * win.height),
        engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    // Without a label the story goes on with pictures and music; showStory() makes the same check.
    if (!storyLabel_) {
        return;
    }
    storyLabel_->setName("storyLabel");
    storyLabel_->setAnchorPoint({0.5f, 0.5f});
    storyLabel_->setPosition(win.width / 2.0f, win.height / 2.0f);
    storyLabel_->setTextColor(engine::Color4B{255, 255, 255, 255});
    storyLabel_->enableOutline(engine::Color4B{0, 0, 0, 255}, config_.outlineWidth);
    // Starts clear, so the first text stays unseen until showStory() fades it in.
    storyLabel_->setOpacity(0);
    addChild(storyLabel_, kLabelZ);
}

engine::Button* StoryScrollLayer::addSkipButton(engine::Node* parent, std::function<void()> onSkip) {
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    engine::Button* button = engine::Button::create("common_icon_frame.png");
    button->setName("skipButton");
    button->setScale9Enabled(true);
    button->setContentSize(engine::Size(kSkipWidth * a, kSkipHeightShare * win.height));
    button->setAnchorPoint({1.0f, 1.0f});
    button->setPosition(win.width, win.height);
    button->setOpacity(kSkipOpacity);
    UiSupport::onRelease(button, std::move(onSkip));
    parent->addChild(button, 0);

    engine::Sprite* icon = engine::Sprite::create();
    icon->setName("skipIcon");
    UiSupport::replaceImage(icon, "icon_skip.png");
    UiSupport::useNearestFilter(icon);
    icon->setScale(kSkipIconScale);
    const engine::Size size = button->getContentSize();
    // The icon is a child of the parent, not of the button, so the button's centre is worked out
    // again from the corner: a 120 x 70 button in a 640 x 1000 window gives (580, 965).
    icon->setPosition(win.width - size.width / 2.0f, win.height - size.height / 2.0f);
    parent->addChild(icon, 0);
    return button;
}

// Needs a successful initStory() first, as the column is used unchecked.
void StoryScrollLayer::startEpilogue() {
    started_ = true;
    // Runs on the column, so that skip() can stop it there. The end comes 85 + 1.5 = 86.5 s after
    // the start, whatever page is showing.
    column_->runAction(engine::Sequence::create(
        {engine::MoveBy::create(kPanSeconds, engine::Vec2(0.0f, config_.panDistance)),
         engine::DelayTime::create(kEndDelay), engine::CallFunc::create([this] { showStage(); })}));
    page_ = 0;
    showStory(page_);
    const char* music = config_.music;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kMusicDelay), engine::CallFunc::create([this, music] {
             // A skip in this very frame already left the story.
             if (!leaving_) {
                 engine::AudioEngine::getInstance()->playBackgroundMusic(music, false);
             }
         })}));
}

void StoryScrollLayer::showStory(int page) {
    page_ = page;
    if (!storyLabel_) {
        return;
    }
    storyLabel_->setString(LocalizedString(pageKey(page).c_str(), ""));
    // The second FadeIn fills the hold time on a label the first has already brought up. With 6.3,
    // 2 and 2 seconds a page takes 10.3 s.
    storyLabel_->runAction(engine::Sequence::create(
        {engine::FadeIn::create(config_.fadeInSeconds), engine::FadeIn::create(config_.holdSeconds),
         engine::FadeOut::create(config_.fadeOutSeconds), engine::CallFunc::create([this] {
             // Pages count from 0, so of nine pages, page 8 is the last and starts no other.
             if (page_ + 1 < config_.pageCount) {
                 showStory(page_ + 1);
             }
         })}));
}

void StoryScrollLayer::skip() {
    UiSupport::playEffect("click.mp3");
    // Otherwise the end of the pan could call showStage() a second time before the scene is
    // replaced.
    column_->stopAllActions();
    showStage();
}

// Reaches the actions run on this layer alone; those on the column and the label are not stopped
// here, which is why skip() stops the pan itself.
void StoryScrollLayer::beginLeaving() {
    leaving_ = true;
    // The scene switch comes at the end of the frame; the delayed music must not start before it.
    stopAllActions();
}
