#pragma once

/// Hands a text and a picture file to the device's sharing.
class SocialShare {
public:
    static void postWithImage(const char* text, const char* imagePath);
    /// The four floats are the rectangle of the picture to post, as the caller measured it, passed on
    /// unchanged and in this order.
    static void postWithImageSize(const char* text, const char* imagePath, float x, float y, float width,
                                  float height);
};

namespace helper::socialshare {
void callStaticVoidMethodWithStringAndString(const char* name, const char* text, const char* imagePath);
void callPostWithImageSize(const char* name, const char* text, const char* imagePath, float x, float y,
                           float width, float height);
} // namespace helper::socialshare
