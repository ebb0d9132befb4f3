#pragma once

#include "engine/ui/Button.h"

/// The game's button: the engine button with a disabled state that changes look and touch handling
/// in one call, and an index by which one call-back can tell many buttons apart.
class TZButton : public engine::Button {
public:
    /// An empty enabled button with index 0; pictures, title and call-backs are set afterwards.
    static TZButton* create();

    /// Stores the flag, shows the disabled (or normal) look and turns touches off (or on).
    void setDisabled(bool disabled);

    /// The flag alone: neither look nor touch handling change.
    virtual bool getIsDisabled() const { return isDisabled_; }
    virtual void setIsDisabled(bool disabled) { isDisabled_ = disabled; }
    virtual int getIndex() const { return index_; }
    virtual void setIndex(int index) { index_ = index; }

protected:
    TZButton() = default;

private:
    bool isDisabled_ = false;
    int index_ = 0;
};
