#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Label;

/// A push button: normal, pressed and disabled pictures, an optional title, press zoom.
///
/// Pictures come from files or sheet frames; "" means none and a normal picture alone works. They
/// can be loaded after an empty create(). Without nine-slice mode the content size is the normal
/// picture's; with it, setContentSize() stretches every state's picture to the size.
///
/// Looks: not enabled or not bright shows the disabled picture, or the normal one tinted grey when
/// none was loaded; held and inside shows the pressed picture when there is one. Press zoom, when on,
/// multiplies the pictures' and title's scale by (1 + zoom) while held; the button node's own scale
/// is left alone, so hit tests stay on its rectangle. The button cascades opacity and colour to its
/// children, so the title and added icons follow it.
class Button : public Widget {
public:
    enum class TextureResType { LOCAL, PLIST };
    /// The grey multiplied into the normal picture when a disabled look is needed and none is loaded.
    static constexpr Color3B kDisabledTint{128, 128, 128};
    static constexpr float kDefaultZoomScale = 0.1f;

    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    /// Nine-slice mode: the pictures are remade as nine-slice pictures that stretch to the content
    /// size with their corners kept (a button without a size yet takes the normal picture's).
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    /// The nine-slice centre rectangle in picture points (zero: the centre third).
    void setCapInsets(const Rect& capInsets);
    /// In nine-slice mode the size every picture is stretched to; otherwise ignored (the normal
    /// picture decides).
    void setContentSize(const Size& size) override;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    /// A TTF file through the search paths.
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const { return titleColor_; }
    /// The title label, made on first use of a title setter; null before.
    Label* getTitleRenderer() const { return title_; }

    /// Press zoom on or off (off by default); `zoom` is the fraction added while held.
    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return pressedAction_; }
    void setZoomScale(float zoom) { zoom_ = zoom; }
    float getZoomScale() const { return zoom_; }

    /// The node holding the pictures and title (scaled by press zoom).
    Node* getFace() const { return face_; }
    Node* getRendererNormal() const { return normal_; }
    Node* getRendererClicked() const { return pressed_; }
    Node* getRendererDisabled() const { return disabled_; }
    /// Which picture shows now: "normal", "pressed", "disabled" or "tinted".
    const char* currentLook() const;

    void describe(NodeDescription& description) const override;

protected:
    Button() = default;

    void onPressStateChanged() override;
    void onLookChanged() override;

private:
    struct PictureSource {
        std::string name;
        TextureResType type = TextureResType::LOCAL;
    };

    Node* makePicture(Node* old, const PictureSource& source);
    void reloadPictures();
    void fitPicture(Node* picture);
    void layoutFace();
    void updateLook();
    void ensureTitle();

    Node* face_ = nullptr;
    Node* normal_ = nullptr;
    Node* pressed_ = nullptr;
    Node* disabled_ = nullptr;
    Label* title_ = nullptr;
    PictureSource normalSource_;
    PictureSource pressedSource_;
    PictureSource disabledSource_;
    Rect capInsets_;
    std::string titleFont_;
    float titleFontSize_ = 14.0f;
    Color3B titleColor_ = Color3B::white();
    bool scale9_ = false;
    bool pressedAction_ = false;
    float zoom_ = kDefaultZoomScale;
};

} // namespace engine
