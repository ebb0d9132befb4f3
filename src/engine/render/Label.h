#pragma once

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/render/FontMap.h"
#include "engine/render/Image.h"

#include <optional>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

/// A TrueType text node laid out by the engine.
///
/// Sizes are window points (the content scale does not touch them); the label's texture holds one
/// pixel per point. Layout: lines break at "\n" and wrap within the box width (or the maximum line
/// width) following TextLayout's rules; the line height is the font's line skip; each line is aligned
/// horizontally in the box and the block vertically. Content size: the box when dimensions are set
/// (a zero height takes the measured height), else the measured block plus twice the outline width.
/// Negative dimensions mean unbounded.
///
/// Fonts: the file through the search paths, else the font map (FontMap); in strict mode a missing
/// file makes the factories return null. Glyphs the font lacks come from the fallback face, else the
/// font's own replacement glyph (logged once per code point). Pixel faces render without
/// anti-aliasing; others are blended.
///
/// Drawing: the text is rendered once per change, in white, and tinted with the node colour, so
/// colour changes cost nothing; the outline is a second white mask tinted with the outline colour
/// and drawn under the text. Setting an unchanged value does nothing. Main thread only.
class Label : public Node {
public:
    /// Null when the font cannot be found in strict mode (or fails to open).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(0, 0),
                                TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    /// A system font name ("Arial Rounded MT Bold"), resolved through the font map; same behaviour.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(0, 0),
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);
    /// Strict fonts: factories return null instead of using the font map (for testing null paths).
    static void setStrictFonts(bool strict);
    static bool strictFonts();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// The box (points); width 0 = no box wrapping, height 0 = measured height.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    /// Wrap at this width without fixing the box (0 = none).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    /// Same as setColor (the text is tinted).
    void setTextColor(const Color4B& color);
    /// Outline of `width` points (integer) in `color`; width <= 0 removes it.
    void enableOutline(const Color4B& color, int width);
    void disableEffect() { enableOutline(outlineColor_, 0); }
    int getOutlineSize() const { return outline_; }
    float getFontSize() const { return float(fontSize_); }
    /// The face in use (empty path when none).
    const FontFace& getFontFace() const { return face_; }

    /// Lines after wrapping (UTF-8).
    std::vector<std::string> getLines() const;
    /// How many times the text texture has been rendered (tests check unchanged text costs nothing).
    long getRenderCount() const { return renderCount_; }
    /// Renders now if needed (draw does it otherwise) and returns the text mask (white + alpha).
    const Image& renderedImage();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDescription& description) const override;

protected:
    Label() = default;
    bool initWithFont(const std::string& text, const FontFace& face, float fontSize, const Size& dimensions,
                      TextHAlignment hAlign, TextVAlignment vAlign);

private:
    struct Run {
        TTF_Font* font;
        std::string utf8;
    };
    std::vector<Run> runsFor(const std::u32string& line, int outline) const;
    float measureLine(const std::u32string& line) const;
    void relayout();
    void renderImages();

    std::string text_;
    FontFace face_;
    int fontSize_ = 12;
    TTF_Font* font_ = nullptr;
    TTF_Font* fallback_ = nullptr;
    Size dimensions_;
    float maxLineWidth_ = 0.0f;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    int outline_ = 0;
    Color4B outlineColor_{0, 0, 0, 255};

    std::vector<std::u32string> lines_;
    std::vector<float> lineWidths_;
    float lineSkip_ = 0.0f;
    bool imagesDirty_ = true;
    Image textImage_;
    Image outlineImage_;
    RefPtr<Texture> textTexture_;
    RefPtr<Texture> outlineTexture_;
    const Renderer* textureOwner_ = nullptr;
    long renderCount_ = 0;
};

} // namespace engine
