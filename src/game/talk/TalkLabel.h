#pragma once

#include "engine/render/Label.h"

#include <string>

class TalkLabelDelegate;

/// The font of a typewriter label: a TrueType file through the search paths and a size in points.
struct TalkFontConfig {
    std::string fontFile;
    float fontSize = 12.0f;
};

/// A TrueType label that types a line one character (one UTF-8 sequence) per tick of its repeating
/// timer "textTimer", tells its delegate when the whole line shows, and can then show a blinking
/// "▼" in its parent to say that another line follows.
///
/// The label is anchored at its centre and keeps the top-left corner of its box 6 points right of
/// and below its base position while it types. The mark is a child of the label's parent (tag 500),
/// so the label must have a parent before a line ends. The delegate is not owned. Main thread only.
class TalkLabel : public engine::Label {
public:
    static constexpr const char* kTimerKey = "textTimer";
    static constexpr int kMarkTag = 500;
    static constexpr const char* kMarkText = "▼";

    /// An autoreleased label with vertical alignment top; null when the font file does not exist or
    /// cannot be opened (even without the engine's strict font mode).
    static TalkLabel* createWithTTF(const TalkFontConfig& font, const std::string& text,
                                    engine::TextHAlignment alignment, int maxLineWidth);

    virtual TalkLabelDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(TalkLabelDelegate* delegate) { delegate_ = delegate; }

    /// Starts typing `line`, one character every `secondsPerChar` seconds; the previous text stays
    /// until the first tick. With `showMark` the "▼" follows the finished line.
    void setStringWithRunText(const std::string& line, float secondsPerChar, bool showMark);
    /// True when the whole line shows (nothing else happens); otherwise shows it whole at once,
    /// reports the end and answers false.
    bool isNextText();
    /// Reports the end of the line to the delegate and shows the mark when asked for.
    void showNextTextAssist();
    /// Removes the mark from the parent, with its actions.
    void clearAssist();
    /// Stores the base position (parent points) and moves the label there.
    void setOriginalPosition(engine::Vec2 position);

    /// Bytes of the line shown so far, and the whole line.
    int getShownBytes() const { return shownBytes_; }
    const std::string& getLine() const { return line_; }

    /// Byte length of the UTF-8 character whose lead byte is `lead` (1 to 4; continuation bytes
    /// count as 2, 0xF8 and up as 4).
    static int characterLength(unsigned char lead);

protected:
    TalkLabel() = default;

private:
    void typeNextCharacter();
    void placeFromBase();
    bool isLineWhole() const { return shownBytes_ >= int(line_.size()); }

    TalkLabelDelegate* delegate_ = nullptr;
    int shownBytes_ = 0;
    std::string line_;
    engine::Vec2 basePosition_;
    bool showMark_ = false;
};
