#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The text model behind a single-line edit box: input mode filter, a maximum length in code
/// points, and valid UTF-8 only. Independent of drawing and input so it can be tested alone.
class EditBoxText {
public:
    enum class InputMode { ANY, NUMERIC };

    void setInputMode(InputMode mode) { mode_ = mode; }
    InputMode getInputMode() const { return mode_; }
    /// In code points; <= 0 means unlimited.
    void setMaxLength(int maxLength) { maxLength_ = maxLength; }
    int getMaxLength() const { return maxLength_; }

    /// Replaces the text: invalid UTF-8 dropped, filtered by mode, cut at the maximum.
    void setText(std::string_view text);
    const std::string& getText() const { return text_; }
    bool empty() const { return text_.empty(); }

    /// Appends typed text the same way; returns true when the text changed.
    bool insert(std::string_view typed);
    /// Deletes the last code point; returns true when the text changed.
    bool deleteBackward();

private:
    std::string filtered(std::string_view text, bool atStart) const;
    std::string limited(std::string text) const;

    std::string text_;
    InputMode mode_ = InputMode::ANY;
    int maxLength_ = 0;
};

} // namespace engine
