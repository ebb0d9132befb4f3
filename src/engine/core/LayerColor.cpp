/*
 * Fills a rectangle with one colour as two triangles. The create() overloads and init() lead to
 * initWithColor(), which stores the colour and alpha in the node, and draw() reads them back as
 * displayed values, so later setColor() or setOpacity() calls show in the next draw.
 */
#include "engine/core/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new LayerColor();
    return finishCreate(layer, layer->initWithColor(color, width, height));
}

LayerColor* LayerColor::create() {
    return create(Color4B(0, 0, 0, 0));
}

bool LayerColor::init() {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Calls Node::init() by name: init() is virtual and leads back here, so calling it instead
    // would recurse without end.
    if (!Node::init()) {
        return false;
    }
    setContentSize(Size(width, height));
    Node::setColor(Color3B(color.r, color.g, color.b));
    Node::setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    Color3B rgb = getDisplayedColor();
    Color4B color(rgb, getDisplayedOpacity());
    Vec2 p0 = nodeToWorld.apply({0.0f, 0.0f});
    Vec2 p1 = nodeToWorld.apply({size.width, 0.0f});
    Vec2 p2 = nodeToWorld.apply({size.width, size.height});
    Vec2 p3 = nodeToWorld.apply({0.0f, size.height});
    // The corners run anticlockwise from the lower left, and p0 and p2 are repeated because they
    // form the shared diagonal.
    const Vertex vertices[6] = {
        {p0, color, {0.0f, 1.0f}}, {p1, color, {1.0f, 1.0f}}, {p2, color, {1.0f, 0.0f}},
        {p0, color, {0.0f, 1.0f}}, {p2, color, {1.0f, 0.0f}}, {p3, color, {0.0f, 0.0f}},
    };
    renderer.drawTriangles(nullptr, vertices, 6);
}

} // namespace engine
