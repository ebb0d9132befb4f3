#pragma once

#include "engine/core/Ref.h"
#include "engine/core/actions/Action.h"

namespace engine {

/// Keeps the followed node at the centre of the window by moving the node that runs this action
/// (a camera for a layer holding a map): every step the follower is placed at
/// (half the window size − the followed node's position in the follower's space). No bounds: the
/// follower moves however far the followed node goes. Ends when the followed node leaves the
/// running scene; stop and run a new one to restart following.
class Follow : public Action {
public:
    /// The followed node is retained by the action. Null: logged, null.
    static Follow* create(Node* followed);

    /// Follows the same node.
    Follow* clone() const override;
    bool isDone() const override;
    void step(float dt) override;

    Node* getFollowedNode() const { return followed_; }

protected:
    explicit Follow(Node* followed);

private:
    Node* followed_ = nullptr;
    /// Keeps the followed node alive as long as this action exists.
    RefPtr<Ref> followedHold_;
};

} // namespace engine
