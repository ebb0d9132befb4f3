/*
 * Types a line by setting ever longer byte prefixes of line_ as the label's text. The timer drives
 * typeNextCharacter until shownBytes_ reaches the line's length, and isNextText jumps there at
 * once. Both ways end in showNextTextAssist, which tells the delegate and may add the mark to the
 * parent. Since the mark is not the label's own child, a new line has to clear it there first.
 */
#include "game/talk/TalkLabel.h"

#include "engine/render/FontLibrary.h"
#include "game/app/UiSupport.h"
#include "game/talk/TalkLabelDelegate.h"

#include <optional>

namespace {

/// Half the default system-font size of a TrueType label: the typed text's box sits this far right
/// of and below the base position.
constexpr float kTextOffset = 6.0f;
/// The mark's size in points, the same on every screen.
constexpr float kMarkSize = 28.0f;
constexpr float kMarkHeightFactor = 2.15f;
constexpr int kMarkZ = 100;

} // namespace

TalkLabel* TalkLabel::createWithTTF(const TalkFontConfig& font, const std::string& text,
                                    engine::TextHAlignment alignment, int maxLineWidth) {
    std::optional<engine::FontFace> face =
        engine::FontLibrary::getInstance()->findFace(font.fontFile, engine::Label::strictFonts());
    if (!face) {
        return nullptr;
    }
    auto* label = new TalkLabel();
    const bool made = label->initWithFont(text, *face, font.fontSize, engine::Size(0, 0), alignment,
                                          engine::TextVAlignment::Top);
    if (made) {
        label->setMaxLineWidth(float(maxLineWidth));
    }
    return engine::finishCreate(label, made);
}

int TalkLabel::characterLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead < 0xE0) {
        return 2;
    }
    if (lead < 0xF0) {
        return 3;
    }
    return 4;
}

void TalkLabel::setStringWithRunText(const std::string& line, float secondsPerChar, bool showMark) {
    clearAssist();
    showMark_ = showMark;
    shownBytes_ = 0;
    line_ = line;
    schedule([this](float) { typeNextCharacter(); }, secondsPerChar, kTimerKey);
}

void TalkLabel::typeNextCharacter() {
    // The end is noticed one tick after the last character: a line of three characters reports on
    // the fourth tick, an empty line on the first.
    if (isLineWhole()) {
        unschedule(kTimerKey);
        showNextTextAssist();
        return;
    }
    // A cut last character (a lead byte claiming more bytes than remain) ends at the line's end.
    const int length = characterLength(static_cast<unsigned char>(line_[size_t(shownBytes_)]));
    // Counts bytes, not characters: "aé" takes it to 1 and then to 3, so the prefix does not split
    // a well-formed character.
    shownBytes_ = std::min(shownBytes_ + length, int(line_.size()));
    setString(line_.substr(0, size_t(shownBytes_)));
    placeFromBase();
}

void TalkLabel::placeFromBase() {
    const engine::Size size = getContentSize();
    // The centre shifts by half the box as the text grows, which holds the top-left corner still.
    // A box of 100 × 20 with its base at (50, 200) gets its centre at (106, 184).
    setPosition(basePosition_.x + kTextOffset + size.width / 2.0f,
                basePosition_.y - size.height / 2.0f - kTextOffset);
}

bool TalkLabel::isNextText() {
    if (isLineWhole()) {
        return true;
    }
    unschedule(kTimerKey);
    removeAllChildren();
    // Marks the line as whole before the end is reported, so a further call, even from the
    // delegate, answers true and does not report again.
    shownBytes_ = int(line_.size());
    setString(line_);
    showNextTextAssist();
    return false;
}

void TalkLabel::showNextTextAssist() {
    // The delegate hears of the end even when no mark is wanted or the label has no parent.
    if (delegate_) {
        delegate_->callbackTalkLabel(TalkMessageEffectEnd);
    }
    engine::Node* parent = getParent();
    if (!showMark_ || !parent) {
        return;
    }
    engine::Label* mark =
        engine::Label::createWithTTF(kMarkText, UiSupport::kFont, kMarkSize, engine::Size(0, 0),
                                     engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    if (!mark) {
        return;
    }
    const engine::Size markSize = mark->getContentSize();
    mark->setPosition(getDimensions().width - markSize.width / 2.0f, kMarkHeightFactor * markSize.height);
    UiSupport::blinkForever(mark, 1);
    parent->addChild(mark, kMarkZ, kMarkTag);
}

void TalkLabel::clearAssist() {
    if (engine::Node* parent = getParent()) {
        parent->removeChildByTag(kMarkTag, true);
    }
}

void TalkLabel::setOriginalPosition(engine::Vec2 position) {
    basePosition_ = position;
    setPosition(position);
}
