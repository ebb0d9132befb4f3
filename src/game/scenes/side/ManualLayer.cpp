/*
 * Shows a help popup that is built in two steps: init lays down the veil and takes the touches,
 * then show picks a page list and builds the panel. After that, turning a page changes only
 * pageIndex_: turnPage checks and moves it, and nextPage refreshes the title, text, picture,
 * counter and arrows from it. The page contents sit in a fixed table reached by ids that start at
 * 1, and each manual type is just an ordered list of such ids.
 */
#include "game/scenes/side/ManualLayer.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"

#include <string>

namespace {

constexpr engine::Color4B kVeilColour{0, 16, 0, 240};
constexpr float kPanelHeightShare = 0.75f;
constexpr float kFrameInset = 30.0f;
constexpr float kMargin = 10.0f;
constexpr float kTitleSize = 36.0f;
constexpr float kTextSizeJapanese = 30.0f;
constexpr float kTextSizeOther = 24.0f;
constexpr float kCounterSize = 28.0f;
constexpr float kPictureHeightShare = 0.14f;
// Negative because offsets count upwards from the panel's centre: the arrow row lies a third of
// the frame's height below it.
constexpr float kArrowHeightShare = -0.33f;
constexpr int kArrowZ = 10;
constexpr int kCrossZ = 9;

struct ManualPage {
    const char* titleKey;
    const char* textKey;
    const char* picture; ///< page 4 holds a %s for "jp" or "en"
};

/// Pages by id; index 0 is page 1. The keys are spelt as the string table spells them ("EAUIP").
constexpr ManualPage kPages[ManualLayer::kPageCount] = {
    {"MANUAL_GAME_TITLE", "MANUAL_GAME_DETAIL", "manual_00.png"},
    {"MANUAL_CLEAR_TITLE", "MANUAL_CLEAR_DETAIL", "manual_01.png"},
    {"MANUAL_SKILL_TITLE", "MANUAL_SKILL_DETAIL", "manual_02.png"},
    {"MANUAL_EAUIP_TITLE", "MANUAL_EAUIP_DETAIL", "manual_03_%s.png"},
    {"MANUAL_SMITH_TITLE", "MANUAL_SMITH_DETAIL", "manual_04.png"},
    {"MANUAL_ICON_TITLE", "MANUAL_ITEM_DETAIL_ICON_1", "manual_06.png"},
    {"MANUAL_ICON_TITLE", "MANUAL_ITEM_DETAIL_ICON_2", "manual_07.png"},
    {"MANUAL_ICON_TITLE", "MANUAL_ITEM_DETAIL_ICON_3", "manual_08.png"},
    {"MANUAL_ICON_TITLE", "MANUAL_ITEM_DETAIL_ICON_4", "manual_09.png"},
    {"MANUAL_ICON_TITLE", "MANUAL_ITEM_DETAIL_ICON_5", "manual_10.png"},
    {"MANUAL_ATTRIBUTE_TITLE", "MANUAL_ITEM_DETAIL_ICON_6", "manual_11.png"},
    {"MANUAL_ATTRIBUTE_TITLE", "MANUAL_ITEM_DETAIL_ICON_7", "manual_12.png"},
    {"MANUAL_EAUIP_TITLE", "MANUAL_EAUIP_DETAIL_2", "manual_13.png"},
    {"MANUAL_GACHA_TITLE", "MANUAL_GACHA_DETAIL_1", "manual_14.png"},
    {"MANUAL_GACHA_TITLE", "MANUAL_GACHA_DETAIL_2", "manual_15.png"},
};

// Turns an id into a table row: id 13 reads kPages[12]. The ids do not follow the picture numbers,
// as id 5 shows manual_04.png. An id outside the table falls back to the first row, so the
// reference returned is valid for every input.
const ManualPage& pageById(int id) {
    if (id < 1 || id > ManualLayer::kPageCount) {
        ENGINE_LOG_WARN("manual", "page %d is not in the manual: page 1 is shown", id);
        return kPages[0];
    }
    return kPages[id - 1];
}

std::string pictureFile(const ManualPage& page) {
    std::string file = page.picture;
    // The slot is filled by a plain text replacement of its two characters, giving
    // manual_03_jp.png or manual_03_en.png. Names without a slot come back unchanged, so a further
    // page can be split by language through the table alone.
    const size_t slot = file.find("%s");
    if (slot != std::string::npos) {
        file.replace(slot, 2, UiSupport::isJapanese() ? "jp" : "en");
    }
    return file;
}

TZButton* makeButton(const char* name, const char* normal, const char* pressed) {
    TZButton* button = TZButton::create();
    button->setName(name);
    button->loadTextures(normal, pressed, "");
    return button;
}

// The label starts empty and nextPage fills it. The result can be null, which is why callers test
// it before placing it and nextPage tests it again before writing.
engine::Label* makeLabel(const char* name, float size) {
    engine::Label* label = engine::Label::createWithTTF("", UiSupport::kFont, size);
    if (label) {
        label->setName(name);
    }
    return label;
}

} // namespace

ManualLayer* ManualLayer::create() {
    auto* layer = new ManualLayer();
    return engine::finishCreate(layer, layer->init());
}

engine::Scene* ManualLayer::createScene() {
    return UiSupport::sceneWithLayer<ManualLayer>();
}

// Leaves the panel unbuilt: until show runs, the layer is a bare veil that already blocks touches.
bool ManualLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kVeilColour, win.width, win.height)) {
        return false;
    }
    // Modal: nothing below the manual can be touched while it is up.
    touchListener_.enable();
    return true;
}

std::vector<int> ManualLayer::pagesFor(ManualType type) {
    switch (type) {
    case ManualAll:
        // Id 13 comes straight after 4 because both are equipment pages with the same title. The
        // order of this list is the reading order, not the order of the table.
        return {1, 2, 3, 4, 13, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15};
    case ManualStart:
        return {1, 2};
    case ManualPrepare:
        return {3, 4, 13, 5};
    case ManualSmith:
        return {5};
    case ManualItemDetail:
        return {6, 7, 8, 9, 10, 11, 12};
    case ManualGacha:
        return {14, 15};
    }
    // An empty list would leave the page display nothing to read.
    ENGINE_LOG_WARN("manual", "manual type %d is unknown: page 1 alone is offered", static_cast<int>(type));
    return {1};
}

// The order matters: addPanel reads margin_ to place the title, and nextPage needs both the page
// list and the widgets that addPanel makes.
void ManualLayer::show(ManualType type, int /*unused*/) {
    pageIndex_ = 0;
    margin_ = kMargin * UiSupport::layoutFactor();
    pageList_ = pagesFor(type);
    addPanel();
    nextPage();
}

void ManualLayer::addPanel() {
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();

    // Everything is placed from the window centre, the panel's origin.
    panel_ = engine::Node::create();
    panel_->setName("panel");
    panel_->setPosition(win.width / 2.0f, win.height / 2.0f);
    // The size draws nothing by itself; it is the measure from which the frame and the close
    // button are worked out. With a window 1000 high and a layout factor of 1, the panel is 750
    // high and the frame 720.
    panel_->setContentSize(engine::Size(win.width, kPanelHeightShare * win.height));
    addChild(panel_);
    const engine::Size panelSize = panel_->getContentSize();

    const engine::Size frameSize(panelSize.width - kFrameInset * a, panelSize.height - kFrameInset * a);
    if (auto* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setContentSize(frameSize);
        panel_->addChild(frame);
    }

    if ((titleLabel_ = makeLabel("title", kTitleSize * a))) {
        titleLabel_->setAnchorPoint({0.5f, 1.0f});
        // With that frame of 720 and a margin of 10, the title's top edge lies 330 above the
        // centre. The anchor at the top makes a taller title grow downwards, away from the frame's
        // border.
        titleLabel_->setPosition(0.0f, frameSize.height / 2.0f - 3.0f * margin_);
        panel_->addChild(titleLabel_);
    }

    closeButton_ = makeButton("closeButton", "btn_cancel.png", "");
    const engine::Size closeSize = closeButton_->getContentSize();
    // Half the panel less half the button puts the button's outer edges on the panel's top right
    // corner, slightly outside the smaller frame.
    closeButton_->setPosition(panelSize.width / 2.0f - closeSize.width / 2.0f,
                              panelSize.height / 2.0f - closeSize.height / 2.0f);
    UiSupport::onRelease(closeButton_, [this] { close(); });
    panel_->addChild(closeButton_);

    // The window's height places the picture, not the frame's.
    picture_ = engine::Sprite::create();
    picture_->setName("picture");
    picture_->setPosition(0.0f, kPictureHeightShare * win.height);
    panel_->addChild(picture_);

    const float textSize = (UiSupport::isJapanese() ? kTextSizeJapanese : kTextSizeOther) * a;
    if ((textLabel_ = makeLabel("text", textSize))) {
        textLabel_->setAnchorPoint({0.0f, 1.0f});
        textLabel_->setPosition(-0.445f * frameSize.width, 0.0f);
        // The text box runs from 0.445 of the frame's width left of the centre to 0.435 right of
        // it, and from the centre down to a quarter of the frame's height. That ends above the
        // arrow row at 0.33, so changing either share can make the two overlap.
        textLabel_->setDimensions(0.88f * frameSize.width, 0.25f * frameSize.height);
        textLabel_->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
        panel_->addChild(textLabel_);
    }

    addArrows(frameSize.width, frameSize.height);
}

void ManualLayer::addArrows(float frameWidth, float frameHeight) {
    const float a = UiSupport::layoutFactor();
    const float y = kArrowHeightShare * frameHeight;

    previousArrow_ =
        makeButton("previousArrow", "btn_dungeon_change_left.png", "btn_dungeon_change_left_selected.png");
    // Half the arrow's own width is added so that its left edge, not its middle, meets the frame's
    // left edge. The next arrow mirrors this on the right.
    previousArrow_->setPosition(previousArrow_->getContentSize().width / 2.0f - frameWidth / 2.0f, y);
    UiSupport::onRelease(previousArrow_, [this] { turnPage(-1); });
    panel_->addChild(previousArrow_, kArrowZ);

    nextArrow_ =
        makeButton("nextArrow", "btn_dungeon_change_right.png", "btn_dungeon_change_right_selected.png");
    const float nextX = frameWidth / 2.0f - nextArrow_->getContentSize().width / 2.0f;
    nextArrow_->setPosition(nextX, y);
    UiSupport::onRelease(nextArrow_, [this] { turnPage(+1); });
    panel_->addChild(nextArrow_, kArrowZ);

    // Under the next arrow: it takes touches only where that arrow is hidden.
    closeCross_ =
        makeButton("closeCross", "btn_dungeon_chang_crows.png", "btn_dungeon_chang_crows_selected.png");
    closeCross_->setPosition(nextX, y);
    UiSupport::onRelease(closeCross_, [this] { close(); });
    panel_->addChild(closeCross_, kCrossZ);

    if ((counterLabel_ = makeLabel("counter", kCounterSize * a))) {
        counterLabel_->setPosition(0.0f, y);
        panel_->addChild(counterLabel_);
    }
}

// Steps past either end are dropped before the sound is played, so a click is heard only when the
// page really changes.
void ManualLayer::turnPage(int step) {
    const int target = pageIndex_ + step;
    if (target < 0 || target >= static_cast<int>(pageList_.size())) {
        return;
    }
    UiSupport::playEffect("click.mp3");
    pageIndex_ = target;
    nextPage();
}

void ManualLayer::nextPage() {
    // The panel test stands for all the widgets: addPanel creates the arrows together with it, so
    // they can be used below without tests of their own.
    if (pageList_.empty() || !panel_) {
        return;
    }
    const int count = static_cast<int>(pageList_.size());
    previousArrow_->setVisible(pageIndex_ >= 1);
    // On the last page the arrow goes and the closing cross beneath it shows through. For the
    // preparation list, index 2 is page id 13 with the counter at 3/4 and both arrows visible; a
    // list of one page hides both and reads 1/1.
    nextArrow_->setVisible(pageIndex_ + 1 < count);

    const ManualPage& page = pageById(pageList_[static_cast<size_t>(pageIndex_)]);
    if (counterLabel_) {
        counterLabel_->setString(std::to_string(pageIndex_ + 1) + "/" + std::to_string(count));
    }
    if (titleLabel_) {
        titleLabel_->setString(LocalizedString(page.titleKey, ""));
    }
    if (textLabel_) {
        textLabel_->setString(LocalizedString(page.textKey, ""));
    }
    replaceImage(picture_, pictureFile(page).c_str());
}

void ManualLayer::replaceImage(engine::Sprite* sprite, const char* file) {
    UiSupport::replaceImage(sprite, file);
}

void ManualLayer::close() {
    UiSupport::playEffect("cancel.mp3");
    // The parent may hold the last reference: keep the layer alive until the delegate has heard.
    engine::RefPtr<ManualLayer> keep(this);
    // The pointer is taken out of the member before anything is told, so a second close during the
    // callback finds null and the delegate hears once. By the time it hears, the layer has already
    // left its parent.
    ManualLayerDelegate* delegate = delegate_;
    delegate_ = nullptr;
    removeFromParent();
    if (delegate) {
        delegate->callbackManualLayer();
    }
}
