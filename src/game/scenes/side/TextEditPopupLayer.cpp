/*
 * Builds a popup that changes the player's level or gold, or sends a typed code to a checker that
 * answers with an amount of gold. The type picks the texts, the starting value and the digit
 * limit, and setup lays them out around the middle of the window. The confirm button hands the
 * typed text to updateValue, which saves a number at once and closes, while a code waits for
 * callbackHotenCheck. Checkers can outlive the popup, so each way out detaches them first. Once
 * closed_ is set, further confirms and replies do nothing.
 */
#include "game/scenes/side/TextEditPopupLayer.h"

#include "engine/core/Log.h"
#include "engine/render/Color4F.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "game/app/TZMathUtils.h"
#include "game/app/UiSupport.h"
#include "game/data/UserDataController.h"
#include "game/scenes/side/EventCheckManager.h"

#include <cctype>

namespace {

constexpr engine::Color4B kVeilColour{0, 0, 0, 230};
constexpr float kFrameInset = 30.0f;
constexpr engine::Color3B kRed{255, 0, 0};

/// True when `text` starts (after blanks and a sign) with a digit: a number, in range or not.
bool startsWithNumber(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
}

// Takes a size that is already scaled and a position relative to the panel's origin. Returns null,
// with nothing added, when the label can't be made, so callers test the result before they adjust
// it.
engine::Label* addLabel(engine::Node* panel, const std::string& text, float size, engine::Vec2 position) {
    engine::Label* label = engine::Label::createWithTTF(text, UiSupport::kFont, size);
    if (label) {
        label->setPosition(position);
        panel->addChild(label);
    }
    return label;
}

} // namespace

// The per-type content of the popup. `value` is the number shown beside "before:", `initial` is
// what the edit box starts with, and `numeric` selects the keyboard mode.
struct TextEditPopupLayer::TypeText {
    const char* title;
    const char* note;
    int value;
    const char* secondLabel;
    bool numeric;
    int maxLength;
    std::string initial;
    const char* placeholder;
};

// The digit limit carries the upper end of each range: 4 digits stop at 9999 and 9 digits at
// 999999999, which still fits a 32-bit int. updateValue itself tests only the lower end, so a
// changed limit changes what can be saved.
TextEditPopupLayer::TypeText TextEditPopupLayer::textFor(TextEditPopupType type) {
    switch (type) {
    case TextEditPopupLevel: {
        const int level = UserDataController::getLevel();
        return {
            "レベル 設定", "※1-9999までの整数が設定可能です", level, "after:", true, 4, std::to_string(level),
            "入力領域"};
    }
    case TextEditPopupMoney: {
        const int money = UserDataController::getMoney();
        return {"金額 設定",
                "※0-999999999までの整数が設定可能です",
                money,
                "after:",
                true,
                9,
                std::to_string(money),
                "入力領域"};
    }
    // Shares its branch with the default, so an unknown type also behaves as a code entry, here
    // and in updateValue. The box starts empty, and an empty text is ignored on confirm.
    case Compensation:
    default:
        return {"補填",
                "※補填パスワードを入力してください。",
                UserDataController::getMoney(),
                "パスワード:",
                false,
                20,
                "",
                "パスワード"};
    }
}

// setup runs only after init has succeeded, because it adds its children to the initialised layer.
// It is meant to run once per popup: a second run would add another panel and repoint editBox_.
TextEditPopupLayer* TextEditPopupLayer::create(TextEditPopupType type) {
    auto* layer = new TextEditPopupLayer();
    if (!layer->init()) {
        return engine::finishCreate(layer, false);
    }
    layer->setup(type);
    return engine::finishCreate(layer, true);
}

// A checker holds this layer as its delegate and may still be waiting for a reply, so the link is
// cut before the layer goes.
TextEditPopupLayer::~TextEditPopupLayer() {
    detachPending();
}

bool TextEditPopupLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kVeilColour, win.width, win.height)) {
        return false;
    }
    touchListener_.enable();
    return true;
}

void TextEditPopupLayer::setup(TextEditPopupType type) {
    type_ = type;
    const TypeText text = textFor(type);
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();

    // The panel's origin sits at the middle of the window and the children are placed around it,
    // so negative coordinates lie to the left or below.
    engine::Node* panel = engine::Node::create();
    panel->setName("panel");
    panel->setPosition(win.width / 2.0f, win.height / 2.0f);
    panel->setContentSize(engine::Size(win.width, win.height / 7.0f * 4.0f));
    addChild(panel);
    const engine::Size frame(panel->getContentSize().width - kFrameInset * a,
                             panel->getContentSize().height - kFrameInset * a);
    if (auto* sprite = engine::Scale9Sprite::create("window_frame.png")) {
        sprite->setContentSize(frame);
        panel->addChild(sprite);
    }

    engine::Label* title = addLabel(panel, text.title, 38.0f * a, {0.0f, 0.0f});
    const float titleHeight = title ? title->getContentSize().height : 0.0f;
    // The title and the rule hang from the frame's upper edge by multiples of the title's height.
    // With a frame 600 high and a title 40 high, the title is at 300 - 60 = 240 and the rule at
    // 240 - 52 = 188. Without a title the height counts as 0 and the rule falls on the edge
    // itself.
    const float titleY = frame.height / 2.0f - 1.5f * titleHeight;
    if (title) {
        title->setPositionY(titleY);
    }
    engine::DrawNode* line = engine::DrawNode::create();
    const float lineY = titleY - 1.3f * titleHeight;
    line->drawSegment({-win.width / 2.0f + 24.0f * a, lineY}, {win.width / 2.0f - 24.0f * a, lineY}, 2.0f,
                      engine::Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    panel->addChild(line);

    // Captions are anchored at their right edge on labelX and grow to the left, while values are
    // centred on valueX. For a frame 720 wide these are -120 and 60.
    const float labelX = -frame.width / 6.0f;
    const float valueX = frame.width / 12.0f;
    if (engine::Label* before = addLabel(panel, "before:", 28.0f * a, {labelX, frame.height / 8.0f})) {
        before->setAnchorPoint({1.0f, 0.5f});
    }
    addLabel(panel, std::to_string(text.value), 36.0f * a, {valueX, frame.height / 8.0f});
    engine::Label* second = addLabel(panel, text.secondLabel, 28.0f * a, {labelX, -frame.height / 12.0f});
    // The edit box takes its height from this caption, so the font size stands in when the label
    // is missing.
    const float secondHeight = second ? second->getContentSize().height : 28.0f * a;
    if (second) {
        second->setAnchorPoint({1.0f, 0.5f});
    }

    editBox_ = engine::EditBox::create(engine::Size(frame.width / 3.0f, 2.5f * secondHeight),
                                       "common_gauge_meter.png");
    editBox_->setName("editBox");
    // Centred on its point, as the value above it and the label beside it are.
    editBox_->setAnchorPoint({0.5f, 0.5f});
    editBox_->setPosition(valueX, -frame.height / 12.0f);
    editBox_->setFontName(UiSupport::kFont);
    editBox_->setFontSize(static_cast<int>(28.0f * a));
    editBox_->setFontColor(kRed);
    editBox_->setReturnType(engine::EditBox::ReturnType::DONE);
    editBox_->setInputMode(text.numeric ? engine::EditBox::InputMode::NUMERIC
                                        : engine::EditBox::InputMode::ANY);
    editBox_->setMaxLength(text.maxLength);
    editBox_->setPlaceHolder(text.placeholder);
    editBox_->setText(text.initial);
    panel->addChild(editBox_);

    // The note sits two thirds of the box's height below the box's centre. For a box 60 high that
    // is 40 down, 10 below its lower edge.
    if (engine::Label* note =
            addLabel(panel, text.note, 21.0f * a,
                     {0.0f, editBox_->getPositionY() - editBox_->getContentSize().height / 1.5f})) {
        note->setColor(kRed);
    }
    addConfirmButton(panel, frame.height, a);
    addCloseButton(panel);
}

void TextEditPopupLayer::addConfirmButton(engine::Node* panel, float frameHeight, float a) {
    const engine::Size win = UiSupport::winSize();
    engine::Button* confirm = engine::Button::create("stage_select.png", "stage_select_selected.png");
    confirm->setName("confirmButton");
    confirm->setScale9Enabled(true);
    confirm->setContentSize(engine::Size(2.0f / 3.0f * win.width, 160.0f * a));
    // Seven twelfths of the height above the frame's lower edge leaves a twelfth of it free under
    // a centred button: at a scale of 1, 93.3 - 80 = 13.3.
    confirm->setPosition(0.0f, -frameHeight / 2.0f + 7.0f / 12.0f * confirm->getContentSize().height);
    confirm->setTitleFontName(UiSupport::kFont);
    confirm->setTitleFontSize(32.0f * a);
    confirm->setTitleText("確定");
    // The text is read at the moment of release, so the latest edit counts.
    UiSupport::onRelease(confirm, [this] {
        UiSupport::playEffect("click.mp3");
        updateValue(editBox_->getText());
    });
    panel->addChild(confirm);
}

void TextEditPopupLayer::addCloseButton(engine::Node* panel) {
    const engine::Size win = UiSupport::winSize();
    engine::Button* close = engine::Button::create("btn_cancel.png");
    close->setName("closeButton");
    const engine::Size size = close->getContentSize();
    close->setPosition(win.width / 2.0f - size.width / 2.0f,
                       panel->getContentSize().height / 2.0f - size.height / 2.0f);
    UiSupport::onRelease(close, [this, panel] {
        UiSupport::playEffect("cancel.mp3");
        // A reply that arrives while the window folds reaches nobody.
        detachPending();
        // The layer stays alive while the panel folds, and the confirm button with it. The flag
        // makes updateValue ignore a tap in that time.
        closed_ = true;
        UiSupport::squashThen(panel, 0.05f, [this] { removeFromParent(); });
    });
    panel->addChild(close);
}

void TextEditPopupLayer::updateValue(const std::string& text) {
    if (text.empty() || closed_) {
        return;
    }
    std::optional<int> number = EventCheckManager::readNumber(text);
    // Codes are exempt from this test: one made of many digits, such as "99999999999", doesn't fit
    // an int but must still reach the checker as text.
    if (!number && startsWithNumber(text) && type_ != Compensation) {
        ENGINE_LOG_INFO("entry", "the number typed is outside the int range: nothing changes");
        return;
    }
    const int n = number.value_or(0);
    switch (type_) {
    case TextEditPopupLevel:
        // A level of 0 or less saves nothing and leaves the popup open for another try. A valid
        // one is stored together with the experience value worked out for it, so the two stay in
        // step.
        if (n >= 1) {
            UserDataController::updateLevelWithExp(n, TZMathUtils::getNextExp(n));
            close();
        }
        break;
    case TextEditPopupMoney:
        if (n >= 0) {
            UserDataController::updateMoney(n);
            close();
        }
        break;
    case Compensation:
    default: {
        std::shared_ptr<EventCheckManager> checker = EventCheckManager::create();
        // The delegate and the pending entry are set before the request starts, so even a reply
        // given during the call finds both in place. The popup stays open meanwhile, and another
        // confirm adds another checker.
        checker->setDelegate(this);
        pending_.push_back(checker);
        checker->getHotenMoney(text);
        break;
    }
    }
}

// Every reply that arrives while the popup is open closes it, whether or not gold is granted. An
// amount of 0 passes silently, 500 is added to the gold, and -1 only leaves a warning in the log.
void TextEditPopupLayer::callbackHotenCheck(int amount) {
    if (closed_) {
        return;
    }
    if (amount >= 1 && amount <= kMaxGrant) {
        UserDataController::addMoney(amount);
    } else if (amount != 0) {
        ENGINE_LOG_WARN("entry", "a code reply of %d gold is outside 1..%d: nothing granted", amount,
                        kMaxGrant);
    }
    close();
}

// Checkers that are already gone fail to lock and are skipped. Safe to repeat, since the list is
// empty afterwards.
void TextEditPopupLayer::detachPending() {
    for (const std::weak_ptr<EventCheckManager>& weak : pending_) {
        if (std::shared_ptr<EventCheckManager> checker = weak.lock()) {
            checker->setDelegate(nullptr);
        }
    }
    pending_.clear();
}

void TextEditPopupLayer::close() {
    // Later answers of other confirms are dropped: one grant per popup.
    detachPending();
    closed_ = true;
    // Comes last because the removal may release the layer, and no member may be touched after
    // that.
    removeFromParent();
}
