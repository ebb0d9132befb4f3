/*
 * Creates plain or nine-slice pictures behind a common Node pointer. The other two methods find
 * the kind again by dynamic_cast, so a caller need not remember which one it asked for.
 */
#include "engine/ui/UiPicture.h"

#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"

namespace engine {

Node* UiPicture::create(const std::string& name, bool fromFrame, bool nineSlice, const Rect& capInsets) {
    if (name.empty()) {
        return nullptr;
    }
    Node* picture = nullptr;
    if (nineSlice) {
        picture = fromFrame ? Scale9Sprite::createWithSpriteFrameName(name, capInsets)
                            : Scale9Sprite::create(name, capInsets);
    } else {
        picture = fromFrame ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    }
    if (picture) {
        // fit places the picture at (0, 0) and relies on this corner anchor to cover the rectangle
        // from there.
        picture->setAnchorPoint({0.0f, 0.0f});
    }
    return picture;
}

Size UiPicture::originalSize(const Node* picture) {
    if (const auto* nine = dynamic_cast<const Scale9Sprite*>(picture)) {
        return nine->getOriginalSize();
    }
    return picture ? picture->getContentSize() : Size();
}

void UiPicture::fit(Node* picture, Size size, bool stretch) {
    if (!picture) {
        return;
    }
    picture->setPosition(0.0f, 0.0f);
    if (auto* nine = dynamic_cast<Scale9Sprite*>(picture)) {
        // The preferred size does the stretching here, so a scale left on the node would multiply
        // it.
        nine->setScale(1.0f);
        nine->setPreferredSize(stretch ? size : nine->getOriginalSize());
        return;
    }
    Size own = picture->getContentSize();
    // The size test prevents a division by zero. A 50 x 20 picture fitted to 100 x 60 gets scales
    // 2 and 3.
    if (stretch && own.width > 0.0f && own.height > 0.0f) {
        picture->setScale(size.width / own.width, size.height / own.height);
    } else {
        picture->setScale(1.0f);
    }
}

} // namespace engine
