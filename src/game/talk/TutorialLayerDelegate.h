#pragma once

/// The tutorial window's listener. The window reports nothing; its HUD ends the pause itself.
class TutorialLayerDelegate {
public:
    virtual ~TutorialLayerDelegate() = default;
};
