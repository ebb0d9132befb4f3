#pragma once

/// Hears the answer of a ComPopupLayer: true from the confirming button, false from the close button.
/// Called at most once per dialog.
class ComPopupLayerDelegate {
public:
    virtual ~ComPopupLayerDelegate() = default;
    virtual void comPopupFeedback(bool ok) { (void)ok; }
};
