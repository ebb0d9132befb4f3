#pragma once

#include "engine/core/Ref.h"

namespace engine {
class Node;
}

/// One stage message window on screen: its age in play frames and its node (owned by the
/// manager's node tree, not by this record).
class MessageData : public engine::Ref {
public:
    /// Calls of isFinishViewr() a window lives: 150 play frames, 2.5 s.
    static constexpr int kLifeFrames = 150;

    static MessageData* create();

    virtual int getCurrentFps() const { return currentFps_; }
    virtual void setCurrentFps(int frames) { currentFps_ = frames; }
    virtual engine::Node* getWindowNode() const { return windowNode_; }
    virtual void setWindowNode(engine::Node* node) { windowNode_ = node; }

    /// Ages the window by one frame; true on the 150th call (its time is up).
    bool isFinishViewr();

protected:
    MessageData() = default;

private:
    int currentFps_ = 0;
    engine::Node* windowNode_ = nullptr;
};
