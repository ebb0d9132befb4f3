#include "engine/core/actions/OrbitFlip.h"

#include "engine/core/Node.h"

#include <cmath>
#include <numbers>
#include <unordered_map>

namespace engine {

namespace {

/// Nodes currently shown turned: the scale X they have unturned, and the scale X the turn set (if
/// someone else changed the scale since, that value wins as the new unturned scale). Weak handles
/// tell a live node from a dead one that left its address behind.
struct TurnState {
    WeakPtr<Node> node;
    float baseScaleX = 1.0f;
    float appliedScaleX = 1.0f;
};

std::unordered_map<const Node*, TurnState>& turnedNodes() {
    static std::unordered_map<const Node*, TurnState> nodes;
    return nodes;
}

float unturnedScaleX(const Node* node) {
    auto& nodes = turnedNodes();
    auto it = nodes.find(node);
    if (it == nodes.end()) {
        return node->getScaleX();
    }
    const TurnState& state = it->second;
    if (state.node.get() != node || state.appliedScaleX != node->getScaleX()) {
        float current = node->getScaleX();
        nodes.erase(it);
        return current;
    }
    return state.baseScaleX;
}

void rememberTurn(Node* node, float baseScaleX, float appliedScaleX, bool turned) {
    auto& nodes = turnedNodes();
    if (!turned) {
        nodes.erase(node);
        return;
    }
    // Drop entries of nodes that have died meanwhile so the table stays small.
    std::erase_if(nodes, [](const auto& entry) { return entry.second.node.get() == nullptr; });
    nodes[node] = TurnState{WeakPtr<Node>(node), baseScaleX, appliedScaleX};
}

} // namespace

OrbitFlip::OrbitFlip(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                     float angleX, float deltaAngleX)
    : radius_(radius), deltaRadius_(deltaRadius), angleZ_(angleZ), deltaAngleZ_(deltaAngleZ), angleX_(angleX),
      deltaAngleX_(deltaAngleX) {
    initWithDuration(duration);
}

OrbitFlip* OrbitFlip::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                             float angleX, float deltaAngleX) {
    return autoreleased(
        new OrbitFlip(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX));
}

OrbitFlip* OrbitFlip::clone() const {
    return create(duration_, radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_, deltaAngleX_);
}

OrbitFlip* OrbitFlip::reverse() const {
    return create(duration_, radius_ + deltaRadius_, -deltaRadius_, angleZ_ + deltaAngleZ_, -deltaAngleZ_,
                  angleX_ + deltaAngleX_, -deltaAngleX_);
}

float OrbitFlip::horizontalFactor(float degrees) {
    return static_cast<float>(std::cos(static_cast<double>(degrees) * std::numbers::pi / 180.0));
}

void OrbitFlip::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    baseScaleX_ = unturnedScaleX(target);
    lastFactor_ = 1.0f;
    reachedEnd_ = false;
}

void OrbitFlip::applyFactor(float factor) {
    lastFactor_ = factor;
    float scaleX = baseScaleX_ * factor;
    target_->setScaleX(scaleX);
    rememberTurn(target_, baseScaleX_, scaleX, factor != 1.0f);
}

void OrbitFlip::update(float t) {
    if (!target_) {
        return;
    }
    reachedEnd_ = t >= 1.0f;
    float angle = t >= 1.0f ? angleZ_ + deltaAngleZ_ : angleZ_ + deltaAngleZ_ * t;
    applyFactor(horizontalFactor(angle));
}

void OrbitFlip::stop() {
    if (target_ && !reachedEnd_) {
        applyFactor(lastFactor_ < 0.0f ? -1.0f : 1.0f);
    }
    ActionInterval::stop();
}

} // namespace engine
