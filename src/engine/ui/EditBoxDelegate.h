#pragma once

#include <string>

namespace engine {

class EditBox;

/// Hears an edit box's editing. Not owned by the box.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {
        (void)box;
        (void)text;
    }
    virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
    /// Return pressed ("done"); editing has ended.
    virtual void editBoxReturn(EditBox* box) { (void)box; }
};

} // namespace engine
