/*
 * Turns a string into two white alpha masks, one for the glyphs and one for their outline, and
 * draws them as tinted quads. Setters that affect wrapping or size go through relayout, which
 * wraps and measures the text and sets the content size; rasterising waits until the masks are
 * asked for. The flag imagesDirty_ carries that pending work from the setters to renderImages.
 * Both measuring and rendering split a line into single-font runs through runsFor, so they agree
 * on which font supplies a character.
 */
#include "engine/render/Label.h"

#include "engine/core/Log.h"
#include "engine/core/NodeDescription.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

namespace {
constexpr const char* kTag = "label";
// Shared by all labels and read when one is created; changing it leaves existing labels as they
// are.
bool s_strictFonts = false;

/// Lays a rendered glyph run's coverage into a white mask at (x, y), keeping the larger alpha.
void blendMask(SDL_Surface* surface, Image& image, int x, int y) {
    // SDL_ttf returns palette surfaces for solid text and ARGB for blended text. RGBA32 puts the
    // bytes in R, G, B, A order on either endianness, so offset 3 below is alpha for both.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return;
    }
    SDL_LockSurface(rgba);
    for (int sy = 0; sy < rgba->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= image.height) {
            continue;
        }
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(sy) * size_t(rgba->pitch);
        for (int sx = 0; sx < rgba->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= image.width) {
                continue;
            }
            uint8_t a = row[sx * 4 + 3];
            uint8_t* d = image.rgba.data() + (size_t(dy) * size_t(image.width) + size_t(dx)) * 4;
            // Neighbouring outline runs overlap, so a plain write would let the transparent margin
            // of a later run erase the edge of an earlier one.
            d[3] = std::max(d[3], a);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

// Resizes the mask and makes it fully transparent but still white. Only alpha carries coverage:
// the vertex colour supplies the tint, and black in the transparent texels would darken glyph
// edges under linear filtering.
void clearMask(Image& image, int w, int h) {
    image.width = w;
    image.height = h;
    image.rgba.assign(size_t(w) * size_t(h) * 4, 255);
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 0;
    }
}
} // namespace

void Label::setStrictFonts(bool strict) {
    s_strictFonts = strict;
}
bool Label::strictFonts() {
    return s_strictFonts;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    std::optional<FontFace> face = FontLibrary::getInstance()->findFace(fontFile, s_strictFonts);
    if (!face) {
        if (!s_strictFonts) {
            ENGINE_LOG_WARN(kTag, "no font for '%s'; label not made", fontFile.c_str());
        }
        return nullptr;
    }
    auto* label = new Label();
    return finishCreate(label, label->initWithFont(text, *face, fontSize, dimensions, hAlign, vAlign));
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createWithTTF(text, fontName, fontSize, dimensions, hAlign, vAlign);
}

bool Label::initWithFont(const std::string& text, const FontFace& face, float fontSize,
                         const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    // A non-finite size becomes 1, other sizes round to the nearest whole point (12.5 gives 13),
    // and the result is then clamped to the library's range.
    int size = int(std::lround(std::isfinite(fontSize) ? fontSize : 1.0f));
    if (size < FontLibrary::kMinSize || size > FontLibrary::kMaxSize) {
        int clamped = std::clamp(size, FontLibrary::kMinSize, FontLibrary::kMaxSize);
        ENGINE_LOG_WARN(kTag, "font size %g clamped to %d", double(fontSize), clamped);
        size = clamped;
    }
    FontLibrary* fonts = FontLibrary::getInstance();
    face_ = face;
    fontSize_ = size;
    font_ = fonts->font(face, size);
    if (!font_) {
        return false;
    }
    if (std::optional<FontFace> fallback = FontMap::getInstance()->fallbackFace(face)) {
        fallback_ = fonts->font(*fallback, size);
    }
    // Must be set before relayout, which multiplies it by the line count to get the block height.
    lineSkip_ = float(TTF_FontLineSkip(font_));
    text_ = text;
    dimensions_ = {std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height)};
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    relayout();
    return true;
}

// ---- setters -------------------------------------------------------------------------------

void Label::setString(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    relayout();
}

// Negative and non-finite values are turned into 0 before the comparison, so going from 0 to -5
// counts as no change and costs no layout.
void Label::setDimensions(float width, float height) {
    Size d{std::isfinite(width) ? std::max(0.0f, width) : 0.0f,
           std::isfinite(height) ? std::max(0.0f, height) : 0.0f};
    if (d == dimensions_) {
        return;
    }
    dimensions_ = d;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    width = std::isfinite(width) ? std::max(0.0f, width) : 0.0f;
    if (width == maxLineWidth_) {
        return;
    }
    // Takes effect while the box width is 0; relayout prefers the box width when there is one.
    maxLineWidth_ = width;
    relayout();
}

void Label::setAlignment(TextHAlignment h) {
    setAlignment(h, vAlign_);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) {
        return;
    }
    hAlign_ = h;
    vAlign_ = v;
    // Alignment moves lines inside the box but changes neither the wrapping, the line widths nor
    // the content size, so a new rasterisation is enough.
    imagesDirty_ = true;
}

void Label::setTextColor(const Color4B& color) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
}

void Label::enableOutline(const Color4B& color, int width) {
    width = std::clamp(width, 0, 64);
    // Stored before the early return because the colour is applied at draw time: a new colour with
    // the same width needs no layout or rendering.
    outlineColor_ = color;
    if (width == outline_) {
        return;
    }
    outline_ = width;
    relayout();
}

// ---- layout --------------------------------------------------------------------------------

std::vector<Label::Run> Label::runsFor(const std::u32string& line, int outline) const {
    static std::set<char32_t> loggedMissing;
    FontLibrary* fonts = FontLibrary::getInstance();
    TTF_Font* primary = outline > 0 ? fonts->font(face_, fontSize_, outline) : font_;
    TTF_Font* fallback = nullptr;
    if (fallback_) {
        std::optional<FontFace> fallbackFace = FontMap::getInstance()->fallbackFace(face_);
        fallback = (outline > 0 && fallbackFace) ? fonts->font(*fallbackFace, fontSize_, outline) : fallback_;
    }
    std::vector<Run> runs;
    for (char32_t c : line) {
        TTF_Font* use = primary;
        // SDL_ttf's glyph query takes 16 bits, so code points above U+FFFF go to the primary font
        // without a lookup. The queries use the plain fonts even for an outline pass, so both
        // passes choose by the same coverage.
        if (c > 0xFFFF || !TTF_GlyphIsProvided(font_, Uint16(c))) {
            if (fallback && c <= 0xFFFF && TTF_GlyphIsProvided(fallback_, Uint16(c))) {
                use = fallback;
            } else if (loggedMissing.insert(c).second) {
                ENGINE_LOG_WARN(kTag, "no glyph for U+%04X; the font's replacement is drawn", unsigned(c));
            }
        }
        // A new run starts where the font changes: if the fallback supplies only the third of four
        // characters, the line becomes three runs.
        if (runs.empty() || runs.back().font != use) {
            runs.push_back({use, ""});
        }
        Utf8::append(runs.back().utf8, c);
    }
    return runs;
}

// Adds up the widths of the unoutlined runs, so the outline does not influence where lines wrap. A
// run without a font, or one SDL_ttf cannot measure, adds 0.
float Label::measureLine(const std::u32string& line) const {
    float width = 0.0f;
    for (const Run& run : runsFor(line, 0)) {
        int w = 0, h = 0;
        if (run.font && TTF_SizeUTF8(run.font, run.utf8.c_str(), &w, &h) == 0) {
            width += float(w);
        }
    }
    return width;
}

// Rebuilds lines_, lineWidths_ and the content size from the text, font, box and outline.
// lineWidths_ stays parallel to lines_, which renderImages relies on when it indexes both.
void Label::relayout() {
    imagesDirty_ = true;
    lines_.clear();
    lineWidths_.clear();
    if (!font_ || text_.empty()) {
        // An empty label keeps its box if it has a width; otherwise its size is zero.
        setContentSize(dimensions_.width > 0 ? Size(dimensions_.width, dimensions_.height) : Size());
        return;
    }
    float wrapWidth = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    lines_ = TextLayout::wrap(Utf8::decode(text_), wrapWidth,
                              [this](const std::u32string& run) { return measureLine(run); });
    float widest = 0.0f;
    for (const std::u32string& line : lines_) {
        lineWidths_.push_back(measureLine(line));
        widest = std::max(widest, lineWidths_.back());
    }
    float blockHeight = lineSkip_ * float(lines_.size());
    // Room for the outline on both sides. Two lines with a line skip of 20, a widest line of 50
    // and an outline of 2 give 54 by 44 without a box.
    float pad = 2.0f * float(outline_);
    if (dimensions_.width > 0) {
        setContentSize({dimensions_.width, dimensions_.height > 0 ? dimensions_.height : blockHeight + pad});
    } else {
        setContentSize({widest + pad, blockHeight + pad});
    }
}

std::vector<std::string> Label::getLines() const {
    std::vector<std::string> out;
    for (const std::u32string& line : lines_) {
        out.push_back(Utf8::encode(line));
    }
    return out;
}

// ---- rendering -----------------------------------------------------------------------------

void Label::renderImages() {
    // Cleared before the early return below, so an empty label is not rendered again on every
    // draw.
    imagesDirty_ = false;
    ++renderCount_;
    const Size& content = getContentSize();
    int w = int(std::ceil(content.width)), h = int(std::ceil(content.height));
    clearMask(textImage_, w, h);
    clearMask(outlineImage_, outline_ > 0 ? w : 0, outline_ > 0 ? h : 0);
    if (w <= 0 || h <= 0 || lines_.empty()) {
        return;
    }
    float o = float(outline_);
    float blockHeight = lineSkip_ * float(lines_.size());
    // Offset of the first line from the top edge. With a measured height the three alignments
    // agree: a block of 20 and an outline of 2 give a height of 24, and each yields 2. They differ
    // once the box height is set, and a block taller than the box is clipped by blendMask.
    float top = o;
    if (vAlign_ == TextVAlignment::Center) {
        top = (float(h) - blockHeight) * 0.5f;
    } else if (vAlign_ == TextVAlignment::Bottom) {
        top = float(h) - blockHeight - o;
    }
    bool pixel = FontLibrary::isPixelFace(face_);
    SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines_.size(); ++i) {
        float x = o;
        if (hAlign_ == TextHAlignment::Center) {
            x = (float(w) - lineWidths_[i]) * 0.5f;
        } else if (hAlign_ == TextHAlignment::Right) {
            x = float(w) - lineWidths_[i] - o;
        }
        // Glyph surfaces land on whole pixels, so fractional offsets from centring or the line
        // skip are rounded down here.
        int lineX = int(std::floor(x)), lineY = int(std::floor(top + lineSkip_ * float(i)));
        // Outline pass first: the outline variant of each run sits `outline` up and left.
        for (int pass = (outline_ > 0 ? 0 : 1); pass < 2; ++pass) {
            bool outlinePass = pass == 0;
            int penX = lineX;
            std::vector<Run> fillRuns = runsFor(lines_[i], 0);
            std::vector<Run> passRuns = outlinePass ? runsFor(lines_[i], outline_) : fillRuns;
            for (size_t r = 0; r < passRuns.size(); ++r) {
                const Run& run = passRuns[r];
                SDL_Surface* surface = nullptr;
                if (run.font && !run.utf8.empty()) {
                    surface = pixel ? TTF_RenderUTF8_Solid(run.font, run.utf8.c_str(), white)
                                    : TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), white);
                }
                if (surface) {
                    int dx = outlinePass ? penX - outline_ : penX,
                        dy = outlinePass ? lineY - outline_ : lineY;
                    blendMask(surface, outlinePass ? outlineImage_ : textImage_, dx, dy);
                    SDL_FreeSurface(surface);
                }
                // The pen advances by the unoutlined width in both passes. Outlined runs are
                // wider, so advancing by their own width would push later runs of the outline away
                // from the text they surround.
                int rw = 0, rh = 0;
                if (r < fillRuns.size() && fillRuns[r].font) {
                    TTF_SizeUTF8(fillRuns[r].font, fillRuns[r].utf8.c_str(), &rw, &rh);
                }
                penX += rw;
            }
        }
    }
}

const Image& Label::renderedImage() {
    if (imagesDirty_) {
        renderImages();
    }
    return textImage_;
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Textures belong to the renderer that made them, so a different renderer gets new ones, built
    // from the kept masks without rasterising again.
    if (imagesDirty_ || textureOwner_ != &renderer) {
        if (imagesDirty_) {
            renderImages();
        }
        textTexture_ = textImage_.empty() ? nullptr
                                          : renderer.createTexture(textImage_.width, textImage_.height,
                                                                   textImage_.rgba.data(), "");
        outlineTexture_ = outlineImage_.empty()
                              ? nullptr
                              : renderer.createTexture(outlineImage_.width, outlineImage_.height,
                                                       outlineImage_.rgba.data(), "");
        textureOwner_ = &renderer;
    }
    if (!textTexture_) {
        return;
    }
    float h = float(textImage_.height), w = float(textImage_.width);
    // The mask height is the content height rounded up, and the quad hangs from the top edge to
    // keep one texel per point. A content height of 20.5 gives a mask of 21 and y0 = -0.5.
    float y0 = getContentSize().height - h;
    Vec2 bl = nodeToWorld.apply({0, y0}), br = nodeToWorld.apply({w, y0});
    Vec2 tl = nodeToWorld.apply({0, y0 + h}), tr = nodeToWorld.apply({w, y0 + h});
    uint8_t opacity = getDisplayedOpacity();
    auto drawMask = [&](const Texture* texture, Color4B color) {
        // Node y points up while mask rows run top first, so the bottom corners take v = 1 and the
        // top corners v = 0.
        const Vertex v[6] = {{bl, color, {0, 1}}, {br, color, {1, 1}}, {tr, color, {1, 0}},
                             {bl, color, {0, 1}}, {tr, color, {1, 0}}, {tl, color, {0, 0}}};
        renderer.drawTriangles(texture, v, 6);
    };
    if (outlineTexture_) {
        Color4B c = outlineColor_;
        // The outline keeps its own alpha and fades with the node: alpha 128 at opacity 128 gives
        // 64. It takes no tint from the node colour.
        c.a = uint8_t(unsigned(c.a) * opacity / 255u);
        drawMask(outlineTexture_.get(), c);
    }
    drawMask(textTexture_.get(), Color4B(getDisplayedColor(), opacity));
}

void Label::describe(NodeDescription& description) const {
    Node::describe(description);
    description.add("text", text_);
}

} // namespace engine
