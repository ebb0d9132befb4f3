/*
 * Passes share requests to the host activity as static Java calls. The class methods supply the
 * Java method name, and the helpers pair it with a signature and pack the arguments.
 */
#include "game/app/SocialShare.h"

#include "game/app/HostActivity.h"

namespace helper::socialshare {

// The name is free but the signature is fixed to that of kPostWithImage, so `name` must be a Java
// method taking the same two texts.
void callStaticVoidMethodWithStringAndString(const char* name, const char* text, const char* imagePath) {
    HostActivity::callVoid(engine::JavaMethod{name, java_methods::kPostWithImage.signature},
                           {engine::JavaBridge::text(text), engine::JavaBridge::text(imagePath)});
}

void callPostWithImageSize(const char* name, const char* text, const char* imagePath, float x, float y,
                           float width, float height) {
    // The argument list must match the signature of kPostWithImageSize in number, type and order:
    // two texts, then four floats.
    HostActivity::callVoid(
        engine::JavaMethod{name, java_methods::kPostWithImageSize.signature},
        {engine::JavaBridge::text(text), engine::JavaBridge::text(imagePath), x, y, width, height});
}

} // namespace helper::socialshare

void SocialShare::postWithImage(const char* text, const char* imagePath) {
    helper::socialshare::callStaticVoidMethodWithStringAndString(java_methods::kPostWithImage.name, text,
                                                                 imagePath);
}

void SocialShare::postWithImageSize(const char* text, const char* imagePath, float x, float y, float width,
                                    float height) {
    helper::socialshare::callPostWithImageSize(java_methods::kPostWithImageSize.name, text, imagePath, x, y,
                                               width, height);
}
