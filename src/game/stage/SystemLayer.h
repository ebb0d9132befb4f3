#pragma once

#include "engine/core/Layer.h"

#include <string>

/// The stage's HUD layer. For now only the calls its overlays make back into it: the tutorial
/// window and the in-stage talk overlay end their pause through these. The gauges, buttons and
/// message windows come with the HUD itself.
class SystemLayer : public engine::Layer {
public:
    static SystemLayer* create();

    /// Pauses (`on`) or resumes the engine for the tutorial window showing `text`.
    virtual void pauseGameTutorial(bool on, const std::string& text);
    /// Ends the tutorial pause; the tutorial window calls this on its parent.
    virtual void resumeTutorial();
    /// Ends the pause of the in-stage talk overlay; that overlay calls this on its parent.
    virtual void resumeTalk();

protected:
    SystemLayer() = default;
};
