#pragma once

#include "engine/core/LayerColor.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class EventListenerTouchOneByOne;
class Scene;
class Sprite;
} // namespace engine

/// The gacha draw: the item is drawn and written to the inventory while the screen is built, then
/// a box grows by one rarity level per tap until it matches the item, and the next tap opens the
/// result. Main thread only.
class GachaAnimeScene : public engine::LayerColor {
public:
    static constexpr int kBoxTag = 100;
    static constexpr int kFirstBoxLevel = 3;

    /// What one draw gave.
    struct Draw {
        int itemKind = 0; ///< 1 weapon, 2 armour, anything else writes nothing
        int itemId = 0;
        int plus = 0; ///< the rolled plus shown in the title
        bool duplicate = false;
        int rarity = 0;
        std::string title;
        std::string picture;
        std::string plusText;
    };

    /// A scene holding the screen of a draw of `drawType` (0 gold, 1 ticket, 2 premium) from gacha
    /// `kind`; `parent` is handed back to the menu (1 when it was opened from the preparation screen).
    static engine::Scene* createScene(int kind, int parent, int drawType);
    static GachaAnimeScene* create();
    bool init() override;

    /// Draws one item of gacha `kind` with `drawType`, writes it to the inventory and builds the box.
    void setup(int kind, int drawType);
    /// Rolls the whole draw and stores the item; no node is touched.
    static Draw drawItem(int kind, int drawType);
    /// One roll of 0..999 turned into a plus.
    static int getPlus();
    /// The plus of roll `v` (0..999): 10 for the rarest rolls, 0 from 100 on.
    static int plusForRoll(int v);

    /// Steps the box with a jump and swaps its picture to `file`.
    void replaceImage(engine::Sprite* sprite, const std::string& file);

    const Draw& getDraw() const { return draw_; }
    int getParentTypeGacha() const { return parentTypeGacha_; }
    void setParentTypeGacha(int parent) { parentTypeGacha_ = parent; }
    int getBoxLevel() const { return boxLevel_; }

protected:
    GachaAnimeScene() = default;
    ~GachaAnimeScene() override;

private:
    void addBox();
    void onBoxTouched();
    void openResult();

    Draw draw_;
    int gachaKind_ = 0;
    int parentTypeGacha_ = 0;
    int boxLevel_ = kFirstBoxLevel;
    bool leaving_ = false;
    engine::Sprite* box_ = nullptr;
    engine::Vec2 restPosition_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> boxListener_;
};
