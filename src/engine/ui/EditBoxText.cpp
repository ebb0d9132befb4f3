/*
 * Sanitises text, filters it by mode and then cuts it by code points, in that order, so dropped
 * characters do not use up the length.
 */
#include "engine/ui/EditBoxText.h"

#include "engine/ui/Utf8Text.h"

namespace engine {

std::string EditBoxText::filtered(std::string_view text, bool atStart) const {
    std::string clean = Utf8Text::sanitized(text);
    if (mode_ == InputMode::ANY) {
        return clean;
    }
    // Numeric: digits, with one optional sign at the very start of the whole text.
    std::string digits;
    for (char c : clean) {
        // A sign passes while nothing has been kept yet and the whole text starts here: "a-5"
        // gives "-5", "+-5" gives "+5", and "-" typed after "12" is dropped.
        bool first = atStart && digits.empty();
        if ((c >= '0' && c <= '9') || (first && (c == '-' || c == '+'))) {
            digits += c;
        }
    }
    return digits;
}

std::string EditBoxText::limited(std::string text) const {
    if (maxLength_ <= 0) {
        return text;
    }
    return Utf8Text::truncated(text, static_cast<size_t>(maxLength_));
}

void EditBoxText::setText(std::string_view text) {
    text_ = limited(filtered(text, true));
}

bool EditBoxText::insert(std::string_view typed) {
    std::string next = limited(text_ + filtered(typed, text_.empty()));
    // At the limit the cut gives back the old text, so this reports no change.
    if (next == text_) {
        return false;
    }
    text_ = std::move(next);
    return true;
}

bool EditBoxText::deleteBackward() {
    if (text_.empty()) {
        return false;
    }
    text_ = Utf8Text::withoutLastCodePoint(text_);
    return true;
}

} // namespace engine
