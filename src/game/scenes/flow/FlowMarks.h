#pragma once

namespace engine {
class Label;
} // namespace engine

/// The blinking marks of the flow screens: the red "new" marks with a white outline and the
/// preparation screen's "TAP" hints. Each is a new label (autoreleased), null when the font failed,
/// already blinking; the caller places and adds it. Main thread only.
class FlowMarks {
public:
    /// `text` at int(18 × f) points, red with a white outline of int(2 × f), two blinks a second.
    static engine::Label* createNewMark(const char* text);
    /// "TAP" at int(28 × f) points, red with a white outline of int(2 × f), one blink in 1.5 s.
    static engine::Label* createTapMark();
};
