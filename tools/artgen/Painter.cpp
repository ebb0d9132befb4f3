/*
 * Turns a picture recipe into pixels. Painter::paint() makes a canvas of the recipe's size, looks
 * the shape name up in a table and runs the matching shape function, which reads its options by
 * key from the recipe and draws back to front, later calls covering earlier ones. Shape functions
 * share helpers for colours, labels, frames and symbols, and those with variants draw their
 * choices from a generator seeded by the recipe, so the same recipe gives the same choices. Sizes
 * are mostly fractions of the canvas in integer arithmetic, with minimums that keep small pictures
 * visible.
 */
#include "Painter.h"

#include "PixelFont.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace artgen {

namespace {

const Color kInk{255, 255, 255, 255};
const Color kOutline{24, 20, 32, 255};
// Used as an eraser: Canvas::set() overwrites the alpha too, so filling with this colour punches a
// hole.
const Color kClear{0, 0, 0, 0};

/// Small deterministic generator (xorshift32) fed by the recipe's seed.
class Dice {
public:
    // A zero state would stay zero through the shifts and xors, so seed 0 is swapped for a fixed
    // nonzero value.
    explicit Dice(std::uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Both ends are included, so range(0, 3) yields 0, 1, 2 or 3; lo must not exceed hi. Each call
    // advances the state, so adding, removing or reordering draws in a shape function changes the
    // later choices of existing pictures.
    int range(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1));
    }

private:
    std::uint32_t state_;
};

// Colours come in two layers: the "hue" number, or fallbackHue, gives a base colour with the
// shape's own saturation and value, and that base is in turn the fallback for the colour stored
// under key. A recipe can thus recolour a picture by hue alone or set the exact colour.
Color hueColor(const PictureRecipe& s, const std::string& key, float sat, float val, int fallbackHue) {
    Color base = Color::fromHsv(static_cast<float>(s.number("hue", fallbackHue)), sat, val);
    return s.color(key, base);
}

// Draws nothing without a "label" text, so shape functions call it without testing first. They
// call it last, which keeps the writing on top.
void label(Canvas& c, const PictureRecipe& s, int cy, int maxScale) {
    std::string text = s.text("label");
    if (!text.empty()) {
        PixelFont::drawCentred(c, text, c.width() / 2, cy, c.width() - 4, maxScale, s.color("ink", kInk),
                               kOutline);
    }
}

// One scale step for 12 pixels of the shorter side: a 48 x 96 canvas gives 4, and anything under
// 24 gives 1.
int defaultLabelScale(const Canvas& c) {
    return std::max(1, std::min(c.width(), c.height()) / 12);
}

// Frame with a dark rim, a light bevel and a flat fill: stretches cleanly as a 9-slice
// because the rim lies inside the outer thirds.
void frame(Canvas& c, const PictureRecipe& s, int defaultHue) {
    int w = c.width(), h = c.height();
    // The default border is a tenth of the shorter side, at least 2. For a side of 40, t is 4:
    // pixel 0 is the dark rim, 1 to 3 the bevel, and the inside starts at 4 with the highlight
    // row.
    int t = s.number("border", std::max(2, std::min(w, h) / 10));
    Color fill = hueColor(s, "fill", 0.55f, 0.45f, defaultHue);
    Color edge = s.color("edge", fill.shaded(1.8f));
    // Done after the edge colour is derived from the fill, since shaded() keeps alpha and the
    // default bevel would otherwise vanish as well. The highlight row is shaded from the fill
    // later, so it does turn clear.
    if (s.text("transparent") == "1") {
        fill.a = 0;
    }
    c.fillRect(1, 1, w - 2, h - 2, fill);
    c.strokeRect(0, 0, w, h, 1, kOutline);
    c.strokeRect(1, 1, w - 2, h - 2, std::max(1, t - 1), edge);
    c.fillRect(t, t, w - 2 * t, 1, fill.shaded(1.35f));
}

void shapeSolid(Canvas& c, const PictureRecipe& s) {
    c.fillRect(0, 0, c.width(), c.height(), hueColor(s, "fill", 0.5f, 0.6f, 210));
    // The border needs an "edge" entry in the recipe; without one the fill runs to the canvas
    // edge.
    if (s.text("edge") != "") {
        c.strokeRect(0, 0, c.width(), c.height(), 1, s.color("edge", kOutline));
    }
    label(c, s, c.height() / 2, defaultLabelScale(c));
}

void shapeFrame(Canvas& c, const PictureRecipe& s) {
    frame(c, s, 220);
    label(c, s, c.height() / 2, defaultLabelScale(c));
}

// Draws one named symbol around (cx, cy), with r as its rough half size; an unknown name draws
// nothing. Callers draw a symbol twice to get a shadow, so the result must depend on the arguments
// alone. "ring" and "retry" erase their middle to full transparency, which also removes any
// backing painted there before.
void drawSymbol(Canvas& c, const std::string& symbol, int cx, int cy, int r, Color ink) {
    if (symbol == "left" || symbol == "right") {
        // d mirrors the triangle. With r = 8, "right" has its tip at cx + 8 and its base at cx -
        // 4; "left" swaps the signs.
        int d = symbol == "right" ? 1 : -1;
        c.fillTriangle(cx + d * r, cy, cx - d * r / 2, cy - r, cx - d * r / 2, cy + r, ink);
    } else if (symbol == "up" || symbol == "down") {
        int d = symbol == "down" ? 1 : -1;
        c.fillTriangle(cx, cy + d * r, cx - r, cy - d * r / 2, cx + r, cy - d * r / 2, ink);
    } else if (symbol == "cross") {
        // Three copies shifted sideways by one pixel make the one-pixel lines of Canvas::line()
        // thick enough to read.
        for (int k = -1; k <= 1; ++k) {
            c.line(cx - r + k, cy - r, cx + r + k, cy + r, ink);
            c.line(cx - r + k, cy + r, cx + r + k, cy - r, ink);
        }
    } else if (symbol == "plus") {
        c.fillRect(cx - r, cy - r / 4, 2 * r + 1, r / 2 + 1, ink);
        c.fillRect(cx - r / 4, cy - r, r / 2 + 1, 2 * r + 1, ink);
    } else if (symbol == "minus") {
        c.fillRect(cx - r, cy - r / 4, 2 * r + 1, r / 2 + 1, ink);
    } else if (symbol == "star") {
        // Two overlapping triangles, one pointing up and one down. For r = 10 the first reaches
        // from cy - 10 to cy + 8 and the second from cy - 3 to cy + 5.
        c.fillTriangle(cx, cy - r, cx - r * 6 / 10, cy + r * 8 / 10, cx + r * 6 / 10, cy + r * 8 / 10, ink);
        c.fillTriangle(cx - r, cy - r * 3 / 10, cx + r, cy - r * 3 / 10, cx, cy + r * 5 / 10, ink);
    } else if (symbol == "heart") {
        c.fillEllipse(cx - r / 2, cy - r / 4, r / 2, r / 2, ink);
        c.fillEllipse(cx + r / 2, cy - r / 4, r / 2, r / 2, ink);
        c.fillTriangle(cx - r, cy - r / 8, cx + r, cy - r / 8, cx, cy + r, ink);
    } else if (symbol == "play") {
        c.fillTriangle(cx - r / 2, cy - r, cx - r / 2, cy + r, cx + r, cy, ink);
    } else if (symbol == "pause") {
        c.fillRect(cx - r * 3 / 4, cy - r, r / 2, 2 * r, ink);
        c.fillRect(cx + r / 4, cy - r, r / 2, 2 * r, ink);
    } else if (symbol == "stop") {
        c.fillRect(cx - r * 3 / 4, cy - r * 3 / 4, r * 3 / 2, r * 3 / 2, ink);
    } else if (symbol == "ring") {
        c.fillEllipse(cx, cy, r, r, ink);
        c.fillEllipse(cx, cy, r * 2 / 3, r * 2 / 3, kClear);
    } else if (symbol == "dot") {
        c.fillEllipse(cx, cy, r, r, ink);
    } else if (symbol == "key") {
        c.fillEllipse(cx - r / 2, cy, r / 2, r / 2, ink);
        c.fillRect(cx - r / 2, cy - r / 8, r * 3 / 2, r / 4 + 1, ink);
        c.fillRect(cx + r * 3 / 4, cy, r / 6 + 1, r / 2, ink);
    } else if (symbol == "retry") {
        c.fillEllipse(cx, cy, r, r, ink);
        c.fillEllipse(cx, cy, r * 2 / 3, r * 2 / 3, kClear);
        // Opens the ring by clearing its upper right quarter. The arrowhead must follow, because
        // it reaches into the cleared area.
        c.fillRect(cx, cy - r, r + 1, r, kClear);
        c.fillTriangle(cx, cy - r - r / 3, cx, cy - r / 3, cx + r / 2, cy - r * 2 / 3, ink);
    } else if (symbol == "map") {
        c.fillRect(cx - r, cy - r * 3 / 4, 2 * r, r * 3 / 2, ink);
        c.line(cx - r / 3, cy - r * 3 / 4, cx - r / 3, cy + r * 3 / 4, kOutline);
        c.line(cx + r / 3, cy - r * 3 / 4, cx + r / 3, cy + r * 3 / 4, kOutline);
    } else if (symbol == "book") {
        c.fillRect(cx - r, cy - r * 3 / 4, 2 * r, r * 3 / 2, ink);
        c.fillRect(cx - 1, cy - r * 3 / 4, 2, r * 3 / 2, kOutline);
    } else if (symbol == "gear") {
        c.fillEllipse(cx, cy, r * 3 / 4, r * 3 / 4, ink);
        c.fillRect(cx - r / 5, cy - r, r * 2 / 5 + 1, 2 * r + 1, ink);
        c.fillRect(cx - r, cy - r / 5, 2 * r + 1, r * 2 / 5 + 1, ink);
        c.fillEllipse(cx, cy, r / 3, r / 3, kOutline);
    } else if (symbol == "crown") {
        c.fillRect(cx - r, cy, 2 * r, r / 2, ink);
        c.fillTriangle(cx - r, cy, cx - r, cy - r, cx - r / 3, cy, ink);
        c.fillTriangle(cx - r / 2, cy, cx, cy - r, cx + r / 2, cy, ink);
        c.fillTriangle(cx + r / 3, cy, cx + r, cy - r, cx + r, cy, ink);
    } else if (symbol == "bag") {
        c.fillEllipse(cx, cy + r / 4, r * 3 / 4, r * 3 / 4, ink);
        c.fillRect(cx - r / 4, cy - r, r / 2, r / 2, ink);
    } else if (symbol == "bird") {
        c.fillEllipse(cx, cy, r * 3 / 4, r / 2, ink);
        c.fillTriangle(cx - r / 2, cy, cx, cy - r, cx + r / 4, cy, ink);
    } else if (symbol == "note") {
        c.fillEllipse(cx - r / 3, cy + r / 2, r / 3, r / 4, ink);
        c.fillRect(cx, cy - r, r / 6 + 1, r * 3 / 2, ink);
        c.fillRect(cx, cy - r, r / 2, r / 5 + 1, ink);
    } else if (symbol == "drop") {
        c.fillEllipse(cx, cy + r / 4, r * 2 / 3, r * 2 / 3, ink);
        c.fillTriangle(cx - r * 2 / 3, cy + r / 4, cx + r * 2 / 3, cy + r / 4, cx, cy - r, ink);
    } else if (symbol == "sweat") {
        c.fillEllipse(cx, cy + r / 3, r / 3, r / 3, ink);
        c.fillTriangle(cx - r / 3, cy + r / 3, cx + r / 3, cy + r / 3, cx, cy - r / 3, ink);
    } else if (symbol == "anger") {
        for (int q = 0; q < 4; ++q) {
            // q walks over the four corners: even is left, odd is right, the first two are above
            // and the last two below. Each corner gets a small plus sign half of r away from the
            // centre.
            int dx = (q % 2 == 0 ? -1 : 1) * r / 2, dy = (q < 2 ? -1 : 1) * r / 2;
            c.fillRect(cx + dx - r / 4, cy + dy - r / 10, r / 2, r / 5 + 1, ink);
            c.fillRect(cx + dx - r / 10, cy + dy - r / 4, r / 5 + 1, r / 2, ink);
        }
    } else if (symbol == "spiral") {
        // Two full turns in steps of 6 degrees, 120 dots in all. The radius grows with the angle,
        // so after the first turn, at 360, it is half of r.
        for (int a = 0; a < 720; a += 6) {
            float rad = static_cast<float>(a) * std::numbers::pi_v<float> / 180.0f;
            float rr = static_cast<float>(r) * static_cast<float>(a) / 720.0f;
            c.fillRect(cx + static_cast<int>(std::lround(std::cos(rad) * rr)),
                       cy + static_cast<int>(std::lround(std::sin(rad) * rr)), 2, 2, ink);
        }
    }
}

void shapeIcon(Canvas& c, const PictureRecipe& s) {
    int w = c.width(), h = c.height();
    std::string back = s.text("back", "none");
    Color fill = hueColor(s, "fill", 0.6f, 0.7f, 200);
    if (back == "circle") {
        // The dark disc is one pixel larger than the coloured one drawn over it, and the part left
        // showing is the rim. Any "back" other than circle or square leaves the background
        // transparent.
        c.fillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, kOutline);
        c.fillEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, fill);
    } else if (back == "square") {
        frame(c, s, 200);
    }
    // "size" is a percentage of the shorter side: 64 pixels with the default 34 gives a radius of
    // 21.
    int r = std::min(w, h) * s.number("size", 34) / 100;
    Color ink = s.color("ink", kInk);
    std::string symbol = s.text("symbol");
    if (!symbol.empty()) {
        // A dark copy one pixel down-right first: a drop shadow keeps the symbol readable.
        drawSymbol(c, symbol, w / 2 + 1, h / 2 + 1, r, kOutline);
        drawSymbol(c, symbol, w / 2, h / 2, r, ink);
    }
    // With a symbol the label moves to the lower edge and shrinks: at a height of 60 it is centred
    // on row 50 with a scale limit of 3. Without one it takes the middle at the usual scale.
    label(c, s, symbol.empty() ? h / 2 : h - h / 6,
          symbol.empty() ? defaultLabelScale(c) : std::max(1, h / 20));
}

void shapeGauge(Canvas& c, const PictureRecipe& s) {
    int w = c.width(), h = c.height();
    Color fill = hueColor(s, "fill", 0.8f, 0.85f, 120);
    // The gauge comes as two pictures: "frame" is the empty casing, with a dark rim, a light line
    // and a dark inside, and any other part is the bar itself.
    if (s.text("part") == "frame") {
        c.fillRect(0, 0, w, h, kOutline);
        c.fillRect(2, 2, w - 4, h - 4, Color{60, 56, 72, 255});
        c.strokeRect(1, 1, w - 2, h - 2, 1, Color{220, 220, 230, 255});
    } else {
        c.fillRect(0, 0, w, h, fill);
        // A light top third and a dark bottom quarter make the bar look round: at height 12, rows
        // 0 to 3 are light and 9 to 11 dark. The minimum of 1 keeps both bands on very thin bars.
        c.fillRect(0, 0, w, std::max(1, h / 3), fill.shaded(1.3f));
        c.fillRect(0, h - std::max(1, h / 4), w, std::max(1, h / 4), fill.shaded(0.7f));
    }
    label(c, s, h / 2, defaultLabelScale(c));
}

void shapeBackdrop(Canvas& c, const PictureRecipe& s) {
    int w = c.width(), h = c.height();
    Color top = hueColor(s, "fill", 0.5f, 0.55f, 230);
    Color bottom = s.color("fill2", top.shaded(0.45f));
    for (int y = 0; y < h; ++y) {
        // Runs from 0 on the first row to 1 on the last, so the two end colours are met exactly.
        // The maximum avoids dividing by zero on a picture one row high.
        float t = static_cast<float>(y) / static_cast<float>(std::max(1, h - 1));
        Color row{static_cast<std::uint8_t>(top.r + (bottom.r - top.r) * t),
                  static_cast<std::uint8_t>(top.g + (bottom.g - top.g) * t),
                  static_cast<std::uint8_t>(top.b + (bottom.b - top.b) * t), 255};
        c.fillRect(0, y, w, 1, row);
    }
    Dice dice(s.seed());
    // One speck for 6000 pixels: a 600 x 400 picture gets 40, and a small one may get none.
    int blocks = w * h / 6000;
    for (int i = 0; i < blocks; ++i) {
        int x = dice.range(0, w), y = dice.range(0, h), size = dice.range(2, 6);
        c.fillRect(x, y, size, size, top.shaded(1.4f));
    }
    // Stage spots of a dungeon map: "spots=x1:y1,x2:y2" in fractions of 1000 of the picture size.
    std::string spots = s.text("spots");
    int index = 1;
    for (std::size_t pos = 0; pos < spots.size();) {
        std::size_t comma = spots.find(',', pos);
        std::string item = spots.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        std::size_t colon = item.find(':');
        // Items without a colon are skipped and use up no number, so the spots drawn are numbered
        // from 1 without gaps.
        if (colon != std::string::npos) {
            int x = std::atoi(item.substr(0, colon).c_str()) * w / 1000;
            // Spot heights count from the bottom while canvas rows count from the top. On an 800 x
            // 600 picture "250:100" lands at x = 200, y = 540.
            int y = h - std::atoi(item.substr(colon + 1).c_str()) * h / 1000;
            c.fillEllipse(x, y, 18, 12, kOutline);
            c.fillEllipse(x, y, 16, 10, Color{240, 220, 120, 255});
            PixelFont::drawCentred(c, std::to_string(index), x, y, 30, 2, kInk, kOutline);
            ++index;
        }
        // Without a further comma the position jumps to the end of the text, which ends the loop.
        pos = comma == std::string::npos ? spots.size() : comma + 1;
    }
    label(c, s, s.number("labely", h / 2), std::max(2, w / 80));
}

struct HeroColors {
    Color skin{250, 214, 180, 255};
    Color hair;
    Color body;
    Color trim;
};

// The heroine, facing right, feet on the bottom rows. Poses differ in outline at a glance:
// upright, lunging with the arm out, bent back, curled up, lying flat.
void shapeHeroine(Canvas& c, const PictureRecipe& s) {
    int w = c.width(), h = c.height();
    HeroColors col;
    bool secondLook = s.text("look") == "2";
    col.hair = s.color("hair", secondLook ? Color{240, 240, 250, 255} : Color{150, 80, 40, 255});
    col.body = hueColor(s, "fill", 0.65f, 0.8f, 200);
    col.trim = col.body.shaded(0.6f);
    std::string pose = s.text("pose", "stand");
    // The figure is drawn on a canvas of its own so that the outline pass below can tell its
    // pixels from the clear ones around it.
    Canvas fig(w, h);
    // The body is measured in these units, so it scales with the width: 32 pixels give 2. The hair
    // reaches 17 units above the feet line, 34 rows at that width, and parts above the canvas are
    // cut off.
    int u = std::max(1, w / 16); // body unit
    int cx = w / 2;
    int feet = h - 2;
    // Draws the upright figure shared by three poses. lean moves the head by its full amount and
    // the trunk and arm by half, while the feet stay put, which bends the body. armOut lengthens
    // the arm in units: 3 doubles it from 3 to 6. Order matters, since the armour hides the top of
    // the legs, the hair covers the head and the arm lies over the armour.
    auto person = [&](int lean, int armOut, bool hurt) {
        int headY = feet - 13 * u;
        int hx = cx + lean;
        fig.fillRect(cx - 3 * u, feet - 2 * u, 2 * u, 2 * u, kOutline); // boots
        fig.fillRect(cx + u, feet - 2 * u, 2 * u, 2 * u, kOutline);
        fig.fillRect(cx - 3 * u, feet - 5 * u, 2 * u, 3 * u, col.skin); // legs
        fig.fillRect(cx + u, feet - 5 * u, 2 * u, 3 * u, col.skin);
        fig.fillRect(cx - 4 * u + lean / 2, feet - 10 * u, 8 * u, 6 * u, col.body); // armour
        fig.fillRect(cx - 4 * u + lean / 2, feet - 5 * u, 8 * u, u, col.trim);
        fig.fillRect(hx - 3 * u, headY - 3 * u, 6 * u, 6 * u, col.skin); // head
        fig.fillRect(hx - 3 * u, headY - 4 * u, 6 * u, 2 * u, col.hair);
        fig.fillRect(hx - 4 * u, headY - 3 * u, 2 * u, 6 * u, col.hair); // hair at the back
        if (secondLook) {
            fig.fillRect(hx - 5 * u, headY - 5 * u, 2 * u, 2 * u, Color{230, 60, 110, 255}); // ribbon
        }
        Color eye = hurt ? Color{200, 30, 30, 255} : kOutline;
        fig.fillRect(hx + u, headY - u, u, hurt ? u : 2 * u, eye);
        fig.fillRect(cx + 2 * u + lean / 2, feet - 9 * u, (3 + armOut) * u, u * 2, col.skin); // arm
    };
    if (pose == "attack") {
        person(2 * u, 3, false);
    } else if (pose == "damage") {
        person(-2 * u, 0, true);
        // A red stroke in the upper left corner marks the hit, on the side the body is bent
        // towards.
        fig.line(1, 1, 4 * u, 4 * u, Color{255, 80, 80, 255});
    } else if (pose == "tumble") {
        fig.fillEllipse(cx, feet - 6 * u, 6 * u, 6 * u, col.body);
        fig.fillEllipse(cx + 2 * u, feet - 8 * u, 3 * u, 3 * u, col.skin);
        fig.fillRect(cx - 4 * u, feet - 12 * u, 5 * u, 2 * u, col.hair);
        fig.line(cx - 6 * u, feet - 6 * u, cx + 6 * u, feet - 6 * u, col.trim);
    } else if (pose == "dead") {
        fig.fillRect(cx - 7 * u, feet - 4 * u, 10 * u, 4 * u, col.body);
        fig.fillRect(cx + 3 * u, feet - 5 * u, 5 * u, 5 * u, col.skin);
        fig.fillRect(cx + 3 * u, feet - 6 * u, 5 * u, 2 * u, col.hair);
        fig.fillRect(cx + 5 * u, feet - 3 * u, u, u, kOutline);
    } else {
        // Any pose name not handled above ends up here and stands upright.
        person(0, 0, false);
    }
    // Outline: every clear pixel next to the figure turns dark, which reads well on any backdrop.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Reads fig but writes to c. Writing the dark pixels into fig would make them count as
            // figure for the next test, and the outline would spread across the picture. Only the
            // four direct neighbours count, and those off the canvas read as clear.
            if (fig.at(x, y).a == 0 &&
                (fig.at(x - 1, y).a || fig.at(x + 1, y).a || fig.at(x, y - 1).a || fig.at(x, y + 1).a)) {
                c.set(x, y, kOutline);
            }
        }
    }
    // The copy skips clear pixels, so the outline just drawn survives around the figure.
    c.blit(fig, 0, 0);
}

// A monster: a blob with eyes, whose outline (horns, legs, wings) comes from the seed and whose
// colour comes from the hue, so two monsters of one dungeon never look alike.
void shapeMonster(Canvas& c, const PictureRecipe& s) {
    int w = c.width(), h = c.height();
    Dice dice(s.seed());
    // The hue is drawn as an argument, so the generator advances even when the recipe fixes the
    // colour. Recolouring a monster therefore leaves its body kind and size as they were.
    Color body = hueColor(s, "fill", 0.7f, 0.85f, dice.range(0, 359));
    std::string pose = s.text("pose", "stand");
    int frame = s.number("frame", 0);
    // Odd frames sit lower by a 24th of the height, at least one pixel, so alternating two frames
    // gives a bobbing motion.
    int bob = (frame % 2) * std::max(1, h / 24);
    int lunge = pose == "attack" ? w / 8 : 0;
    int bodyKind = dice.range(0, 3);
    // Half width and half height as percentages of the canvas: at a width of 64, rx lies between
    // 19 and 28.
    int rx = w * dice.range(30, 44) / 100, ry = h * dice.range(26, 38) / 100;
    // The underside of the body rests a tenth of the height above the bottom, which leaves room
    // for legs; the bob shifts it down from there.
    int cx = w / 2 + lunge, cy = h - ry - h / 10 + bob;
    if (pose == "damage") {
        // A hit turns the body white. The draws from the generator are not affected by the pose,
        // so the monster keeps its outline in each of its pictures.
        body = Color{255, 255, 255, 255};
    }
    Canvas fig(w, h);
    if (bodyKind == 1) { // walker: legs
        // Legs and wings come before the body, which then covers where they join. The leg height
        // is worked out to end exactly at the bottom row, whatever the bob.
        fig.fillRect(cx - rx / 2, cy + ry / 2, std::max(2, w / 10), h - cy - ry / 2, body.shaded(0.6f));
        fig.fillRect(cx + rx / 3, cy + ry / 2, std::max(2, w / 10), h - cy - ry / 2, body.shaded(0.6f));
    } else if (bodyKind == 2) { // flyer: wings
        // Wing tips go up in even frames and down in odd ones, in step with the bob.
        int wing = (frame % 2 == 0) ? -ry / 2 : ry / 3;
        fig.fillTriangle(cx, cy, cx - rx - w / 8, cy + wing - ry, cx - rx / 2, cy + ry / 2,
                         body.shaded(0.75f));
        fig.fillTriangle(cx, cy, cx + rx + w / 8, cy + wing - ry, cx + rx / 2, cy + ry / 2,
                         body.shaded(0.75f));
    }
    fig.fillEllipse(cx, cy, rx, ry, body);
    fig.fillEllipse(cx - rx / 4, cy - ry / 3, rx / 3, ry / 4, body.shaded(1.25f));
    // Kind 3 has horns in any case, and the || then skips the draw; the other kinds depend on it.
    // As this is the last draw, skipping it shifts no later choice.
    if (bodyKind == 3 || dice.range(0, 1) == 1) { // horns
        fig.fillTriangle(cx - rx / 2, cy - ry + 1, cx - rx / 4, cy - ry - h / 8, cx - rx / 8, cy - ry + 2,
                         Color{240, 230, 200, 255});
        fig.fillTriangle(cx + rx / 2, cy - ry + 1, cx + rx / 4, cy - ry - h / 8, cx + rx / 8, cy - ry + 2,
                         Color{240, 230, 200, 255});
    }
    int eye = std::max(1, w / 12);
    int eyeY = cy - ry / 4;
    Color eyeInk = pose == "damage" ? Color{200, 0, 0, 255} : kOutline;
    // Both eyes sit right of the centre, so the monster faces right. At a width of 48, eye is 4: a
    // white square of 5 pixels whose pupil starts 2 pixels in and is 3 wide, touching the right
    // side.
    fig.fillRect(cx + rx / 5, eyeY, eye + 1, eye + 1, Color{255, 255, 255, 255});
    fig.fillRect(cx + rx / 5 + eye / 2, eyeY, std::max(1, eye / 2 + 1), eye + 1, eyeInk);
    fig.fillRect(cx + rx / 2, eyeY, eye + 1, eye + 1, Color{255, 255, 255, 255});
    fig.fillRect(cx + rx / 2 + eye / 2, eyeY, std::max(1, eye / 2 + 1), eye + 1, eyeInk);
    if (pose == "attack") {
        fig.fillEllipse(cx + rx / 2, cy + ry / 3, rx / 4, ry / 4, Color{120, 0, 20, 255});
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The same outline pass as in shapeHeroine(), again reading fig and writing c so that
            // the dark line stays one pixel wide.
            if (fig.at(x, y).a == 0 &&
                (fig.at(x - 1, y).a || fig.at(x + 1, y).a || fig.at(x, y - 1).a || fig.at(x, y + 1).a)) {
                c.set(x, y, kOutline);
            }
        }
    }
    c.blit(fig, 0, 0);
    label(c, s, h / 6, std::max(1, w / 36));
}

void shapeBox(Canvas& c, const PictureRecipe& s) {
    int w = c.width(), h = c.height();
    Color wood = hueColor(s, "fill", 0.6f, 0.65f, 30);
    bool opened = s.text("state") == "opened";
    int lidH = h / 3;
    int bodyTop = h / 3;
    c.fillRect(1, bodyTop, w - 2, h - bodyTop - 1, wood);
    c.strokeRect(1, bodyTop, w - 2, h - bodyTop - 1, 1, kOutline);
    c.fillRect(w / 2 - 1, bodyTop, 3, h - bodyTop - 1, Color{240, 200, 60, 255});
    // At a height of 30 the body starts at row 10. The open lid is a strip over rows 0 to 5,
    // leaving a clear gap above a dark slot in the body. The closed lid fills rows 0 to 9, and its
    // border shares row 10 with the body.
    if (opened) {
        c.fillRect(2, bodyTop + 1, w - 4, 2, kOutline);
        c.fillRect(1, 0, w - 2, lidH / 2 + 1, wood.shaded(0.8f));
        c.strokeRect(1, 0, w - 2, lidH / 2 + 1, 1, kOutline);
    } else {
        c.fillRect(1, bodyTop - lidH, w - 2, lidH, wood.shaded(1.2f));
        c.strokeRect(1, bodyTop - lidH, w - 2, lidH + 1, 1, kOutline);
        c.fillRect(w / 2 - 2, bodyTop - 2, 5, 4, Color{240, 200, 60, 255});
    }
    label(c, s, bodyTop + (h - bodyTop) / 2, 1);
}

// Item pictures: weapons, armour, skill orbs and relic gems; the seed picks the variant.
void shapeItem(Canvas& c, const PictureRecipe& s) {
    int w = c.width(), h = c.height();
    Dice dice(s.seed());
    Color main = hueColor(s, "fill", 0.6f, 0.85f, dice.range(0, 359));
    std::string kind = s.text("kind", "weapon");
    int u = std::max(1, w / 16);
    if (kind == "weapon") {
        // Drawn for weapons alone and after the hue, so a fixed colour does not change the
        // variant. Variant 0 has no branch below and stays a plain blade with a guard.
        int variant = dice.range(0, 3);
        // Diagonal blade or shaft from the lower left grip to the upper right tip.
        for (int i = 0; i < w - 4 * u; ++i) {
            // Climbs one row for each column, so the tip meets the upper right corner on square
            // canvases. At 32 x 32, u is 2: x runs from 4 to 27, y from 28 to 5, and the first 8
            // steps are the grip.
            int x = 2 * u + i, y = h - 2 * u - i;
            Color part =
                i < 4 * u ? Color{110, 70, 40, 255} : (variant == 2 ? Color{140, 100, 60, 255} : main);
            c.fillRect(x, y - u, 2 * u, 2 * u, part);
        }
        c.fillRect(4 * u, h - 8 * u, 4 * u, u, Color{220, 190, 60, 255}); // guard
        if (variant == 1) {                                               // axe head
            c.fillTriangle(w - 6 * u, 2 * u, w - u, 7 * u, w - 9 * u, 8 * u, main.shaded(1.2f));
        } else if (variant == 2) { // staff orb
            c.fillEllipse(w - 4 * u, 4 * u, 3 * u, 3 * u, main);
        } else if (variant == 3) { // spear tip
            c.fillTriangle(w - u, u, w - 6 * u, 3 * u, w - 3 * u, 6 * u, main.shaded(1.3f));
        }
    } else if (kind == "armour") {
        // The trunk comes first, then shoulders, neck opening and belt on top of it. The border is
        // drawn last and follows the trunk, crossing the shoulders.
        c.fillRect(w / 4, h / 4, w / 2, h * 2 / 3, main);
        c.fillRect(w / 8, h / 4, w / 4, h / 4, main.shaded(0.8f));
        c.fillRect(w * 5 / 8, h / 4, w / 4, h / 4, main.shaded(0.8f));
        c.fillRect(w * 3 / 8, h / 4, w / 4, h / 10 + 1, Color{250, 214, 180, 255});
        c.fillRect(w / 4, h * 3 / 4, w / 2, u + 1, main.shaded(0.55f));
        c.strokeRect(w / 4, h / 4, w / 2, h * 2 / 3, 1, kOutline);
    } else if (kind == "skill") {
        c.fillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, kOutline);
        c.fillEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, main);
        // A lighter spot up and to the left of the centre makes the flat disc look like a ball.
        c.fillEllipse(w / 2 - w / 6, h / 2 - h / 6, w / 8, h / 8, main.shaded(1.5f));
    } else { // relic
        // Two triangles meet at half height to form a gem, the upper one lighter. Any kind other
        // than the three above is drawn this way.
        c.fillTriangle(w / 2, 1, 2, h / 2, w - 3, h / 2, main.shaded(1.2f));
        c.fillTriangle(w / 2, h - 2, 2, h / 2, w - 3, h / 2, main.shaded(0.8f));
        c.line(2, h / 2, w / 2, 1, kOutline);
        c.line(w - 3, h / 2, w / 2, 1, kOutline);
        c.line(2, h / 2, w / 2, h - 2, kOutline);
        c.line(w - 3, h / 2, w / 2, h - 2, kOutline);
    }
    label(c, s, h - 4, 1);
}

// A face or standing picture of a talk character: head, hair and an expression mark.
void shapePerson(Canvas& c, const PictureRecipe& s) {
    int w = c.width(), h = c.height();
    Dice dice(s.seed());
    // Two separate draws, so hair and clothes normally differ in hue. A "hue" entry replaces both,
    // and then they differ in saturation and brightness alone unless "hair" or "fill" is given.
    Color hair = hueColor(s, "hair", 0.55f, 0.55f, dice.range(0, 359));
    Color cloth = hueColor(s, "fill", 0.5f, 0.7f, dice.range(0, 359));
    Color skin{250, 214, 180, 255};
    int headR = std::min(w, h) / 4;
    int hx = w / 2, hy = headR + h / 10;
    // Shoulders first: a block three head radii wide from the chin to the bottom. The face, drawn
    // afterwards, covers its top edge where they touch.
    c.fillRect(w / 2 - headR * 3 / 2, hy + headR, headR * 3, h - hy - headR, cloth);
    c.fillEllipse(hx, hy, headR + 2, headR + 2, kOutline);
    c.fillEllipse(hx, hy, headR, headR, skin);
    // A flat ellipse from the top of the head down to its middle, where the eyes begin.
    c.fillEllipse(hx, hy - headR / 2, headR, headR / 2, hair);
    int e = std::max(1, headR / 5);
    int emote = s.number("emote", 0);
    Color eye = kOutline;
    // Emote 2 narrows the eyes and emote 1 widens the mouth. With a head radius of 20 the eyes are
    // 8 pixels tall, or 3 when narrowed, and the mouth is 10 wide, or 20.
    c.fillRect(hx - headR / 2, hy, e, emote == 2 ? e / 2 + 1 : e * 2, eye);
    c.fillRect(hx + headR / 2 - e, hy, e, emote == 2 ? e / 2 + 1 : e * 2, eye);
    int mouthW = emote == 1 ? headR : headR / 2;
    c.fillRect(hx - mouthW / 2, hy + headR / 2, mouthW, std::max(1, e / 2), Color{160, 40, 40, 255});
    label(c, s, h - h / 8, std::max(1, w / 40));
}

// A dungeon tileset: one strip of square tiles in a fixed order (see MapCompiler's tile ids).
void shapeTiles(Canvas& c, const PictureRecipe& s) {
    // The height sets the tile size, so the canvas has to be 11 times as wide as high to hold the
    // strip; 32 needs 352. Tiles past the right edge are cut off. The positions match the MapTile
    // ids in MapSource.h, so both must change together.
    int t = c.height();
    Color ground = hueColor(s, "fill", 0.45f, 0.55f, 30);
    Color wall = s.color("wall", ground.shaded(0.6f));
    auto at = [&](int index) { return index * t; };
    // 0 ground
    c.fillRect(at(0), 0, t, t, ground);
    c.fillRect(at(0), 0, t, t / 6, ground.shaded(1.4f));
    // 1 wall
    c.fillRect(at(1), 0, t, t, wall);
    for (int y = 0; y < t; y += t / 4) {
        c.fillRect(at(1), y, t, 1, wall.shaded(0.6f));
        // The upright joint moves by half a tile on alternate courses, which gives a brick
        // pattern: for a tile of 32 it is at column 0 for y = 0 and at 16 for y = 8.
        c.fillRect(at(1) + ((y / (t / 4)) % 2) * t / 2, y, 1, t / 4, wall.shaded(0.6f));
    }
    // 2 step rising to the right, 3 rising to the left
    for (int k = 0; k < 4; ++k) {
        // Four columns of growing height: for a tile of 32 they are 8, 16, 24 and 32 pixels. The
        // second fill uses 3 - k to place the same columns in mirrored order.
        int sh = (k + 1) * t / 4;
        c.fillRect(at(2) + k * t / 4, t - sh, t / 4, sh, ground.shaded(1.1f));
        c.fillRect(at(3) + (3 - k) * t / 4, t - sh, t / 4, sh, ground.shaded(1.1f));
    }
    // 4 exit: a door of light
    c.fillRect(at(4), 0, t, t, Color{40, 30, 20, 255});
    c.fillRect(at(4) + t / 4, t / 6, t / 2, t - t / 6, Color{255, 240, 150, 255});
    PixelFont::drawCentred(c, "EXIT", at(4) + t / 2, t / 2, t, 1, kOutline, Color{255, 240, 150, 255});
    // 5 water, 6 waterfall
    c.fillRect(at(5), 0, t, t, Color{60, 120, 220, 120});
    c.fillRect(at(5), 0, t, 2, Color{200, 230, 255, 170});
    c.fillRect(at(6), 0, t, t, Color{90, 150, 240, 150});
    for (int x = 2; x < t; x += 6) {
        c.fillRect(at(6) + x, 0, 2, t, Color{230, 240, 255, 190});
    }
    // 7 and 8: one-way drop marks (ground look with an arrow)
    for (int k = 7; k <= 8; ++k) {
        c.fillRect(at(k), 0, t, t, ground.shaded(0.85f));
        // The two marks differ just in the arrow's colour, as both show ground that can be dropped
        // through.
        drawSymbol(c, "down", at(k) + t / 2, t / 2, t / 4,
                   k == 7 ? Color{255, 220, 120, 255} : Color{120, 220, 255, 255});
    }
    // 9 decoration: a plant or torch on a clear tile
    c.fillRect(at(9) + t / 2 - 1, t / 2, 3, t / 2, Color{90, 60, 30, 255});
    c.fillEllipse(at(9) + t / 2, t / 2, t / 5, t / 4, Color{250, 170, 40, 255});
    // 10 data-only marker (hidden layers)
    c.fillRect(at(10), 0, t, t, Color{255, 0, 255, 96});
}

void shapeCloud(Canvas& c, const PictureRecipe& s) {
    int w = c.width(), h = c.height();
    Color white = s.color("fill", Color{250, 250, 255, 230});
    // The three ellipses overlap, but pixels are replaced and not blended, so the half-clear white
    // has the same strength everywhere.
    c.fillEllipse(w / 3, h * 3 / 5, w / 4, h / 3, white);
    c.fillEllipse(w / 2, h / 2, w / 4, h / 2 - 1, white);
    c.fillEllipse(w * 2 / 3, h * 3 / 5, w / 4, h / 3, white);
}

void shapeSparkle(Canvas& c, const PictureRecipe& s) {
    int w = c.width(), h = c.height();
    Color ink = hueColor(s, "fill", 0.3f, 1.0f, 55);
    drawSymbol(c, "star", w / 2, h / 2, std::min(w, h) / 2 - 1, ink);
    c.fillEllipse(w / 2, h / 2, std::max(1, w / 8), std::max(1, h / 8), Color{255, 255, 255, 255});
}

void shapeFloor(Canvas& c, const PictureRecipe& s) {
    int t = c.width();
    Color fill = hueColor(s, "fill", 0.7f, 0.7f, 280);
    // The upper half stays clear and holds the label; the floor itself fills the lower half under
    // a light top edge. The width is taken as the tile size.
    c.fillRect(0, t / 2, t, t / 2, fill);
    c.fillRect(0, t / 2, t, 2, fill.shaded(1.5f));
    Dice dice(s.seed());
    for (int i = 0; i < 4; ++i) {
        c.fillEllipse(dice.range(3, t - 4), dice.range(t / 2 + 3, t - 3), 2, 2, fill.shaded(1.4f));
    }
    if (s.text("piece") == "end") {
        c.fillRect(t - 3, t / 2, 3, t / 2, kOutline);
    }
    label(c, s, t / 4, 1);
}

void shapeWalkway(Canvas& c, const PictureRecipe& s) {
    int t = c.width();
    c.fillRect(0, 0, t, t, Color{90, 90, 100, 255});
    c.strokeRect(0, 0, t, t, 2, Color{40, 40, 48, 255});
    int phase = s.number("frame", 0) * t / 4;
    for (int k = -1; k < 2; ++k) {
        // Arrows stand half a tile apart and move a quarter tile each frame. For a tile of 32 they
        // start at -8, 8 and 24 in frame 0 and at 0, 16 and 32 in frame 1. The one starting left
        // of the canvas slides in as the others leave.
        int x = k * t / 2 + phase + t / 4;
        c.fillTriangle(x, t / 4, x + t / 4, t / 2, x, t * 3 / 4, Color{250, 210, 60, 255});
    }
}

void shapeDoor(Canvas& c, const PictureRecipe& s) {
    int w = c.width(), h = c.height();
    Color fill = hueColor(s, "fill", 0.6f, 0.5f, 25);
    c.fillRect(0, 0, w, h, kOutline);
    c.fillRect(2, 2, w - 4, h - 4, fill);
    // A darker line down the middle splits the door into two leaves, and the key symbol is then
    // drawn across it.
    c.fillRect(w / 2 - 1, 2, 2, h - 4, fill.shaded(0.6f));
    drawSymbol(c, "key", w / 2, h / 2, w / 4, Color{250, 210, 60, 255});
}

void shapeSymbolOnly(Canvas& c, const PictureRecipe& s) {
    int w = c.width(), h = c.height();
    Color ink = hueColor(s, "fill", 0.7f, 0.95f, 50);
    // Keeps the symbol inside the canvas: a side of 32 gives radius 15 around 16, so columns 1 to
    // 31. The shadow, one pixel further, may lose its last column.
    int r = std::min(w, h) / 2 - 1;
    drawSymbol(c, s.text("symbol", "dot"), w / 2 + 1, h / 2 + 1, r, kOutline);
    drawSymbol(c, s.text("symbol", "dot"), w / 2, h / 2, r, ink);
    label(c, s, h / 2, std::max(1, std::min(w, h) / 10));
}

void shapeText(Canvas& c, const PictureRecipe& s) {
    // The canvas is otherwise left transparent, so the picture is the writing alone.
    label(c, s, c.height() / 2, s.number("scale", defaultLabelScale(c)));
}

void shapeRadial(Canvas& c, const PictureRecipe& s) {
    int w = c.width(), h = c.height();
    Color fill = hueColor(s, "fill", 0.6f, 0.9f, 40);
    c.fillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, kOutline);
    // Two pixels less in each radius than the dark disc below, which leaves a rim of that width.
    c.fillEllipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3, fill);
}

void shapeChecker(Canvas& c, const PictureRecipe& s) {
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            c.set(x, y, ((x / 4 + y / 4) % 2) ? Color{255, 0, 255, 255} : Color{0, 0, 0, 255});
        }
    }
    PixelFont::drawCentred(c, s.name.substr(0, 3), c.width() / 2, c.height() / 2, c.width(), 2, kInk,
                           kOutline);
}

using ShapeFn = std::function<void(Canvas&, const PictureRecipe&)>;

const std::map<std::string, ShapeFn>& shapeTable() {
    // Built on the first call and shared afterwards. A new shape needs an entry here, and paint()
    // and shapes() then both know it.
    static const std::map<std::string, ShapeFn> table = {
        {"solid", shapeSolid},     {"frame", shapeFrame},       {"icon", shapeIcon},
        {"gauge", shapeGauge},     {"backdrop", shapeBackdrop}, {"heroine", shapeHeroine},
        {"monster", shapeMonster}, {"box", shapeBox},           {"item", shapeItem},
        {"person", shapePerson},   {"tiles", shapeTiles},       {"cloud", shapeCloud},
        {"sparkle", shapeSparkle}, {"floor", shapeFloor},       {"walkway", shapeWalkway},
        {"door", shapeDoor},       {"symbol", shapeSymbolOnly}, {"text", shapeText},
        {"radial", shapeRadial},   {"checker", shapeChecker},
    };
    return table;
}

} // namespace

// Returns a picture even for an unknown shape; ok, which may be null, is how a caller learns that
// the name was not found.
Canvas Painter::paint(const PictureRecipe& recipe, bool* ok) {
    Canvas canvas(recipe.width, recipe.height);
    const auto& table = shapeTable();
    auto it = table.find(recipe.shape);
    if (ok != nullptr) {
        *ok = it != table.end();
    }
    if (it == table.end()) {
        shapeChecker(canvas, recipe);
    } else {
        it->second(canvas, recipe);
    }
    return canvas;
}

std::vector<std::string> Painter::shapes() {
    std::vector<std::string> names;
    // The table is an ordered map, so the names come out sorted.
    for (const auto& entry : shapeTable()) {
        names.push_back(entry.first);
    }
    return names;
}

} // namespace artgen
