#pragma once

#include "engine/core/Node.h"

#include <string>

namespace engine {
class Sprite;
} // namespace engine

/// A treasure box on the stage map. At creation it decides what it holds (a skill, weapon, armour,
/// gold, a relic, or a row drawn from the drop table for a random box); the first touch opens it and
/// its item rises out of it (2.0 s). The node stays at the map's origin; its pictures stand on the
/// map. Every random number is a fresh draw of the game's random source. Main thread only.
class BoxObject : public engine::Node {
public:
    /// Item kinds a box holds.
    static constexpr int kKindSkill = 0;
    static constexpr int kKindWeapon = 1;
    static constexpr int kKindArmour = 2;
    static constexpr int kKindMoney = 3;
    static constexpr int kKindRelic = 4;
    static constexpr int kKindRandom = 5;

    /// The box `boxId` of `kind` and `itemId` (for a random box the drop group) at `position` (map
    /// points), gold rolled in [moneyMin, moneyMax) times `moneyRate`; without the new mark when
    /// `openedBefore`. The stage sheet must be loaded. Autoreleased: the stage keeps it in its list.
    static BoxObject* create(int worldId, float moneyRate, int boxId, int kind, int itemId,
                             engine::Vec2 position, int moneyMin, int moneyMax, bool openedBefore);
    void setup(int worldId, float moneyRate, int boxId, int kind, int itemId, engine::Vec2 position,
               int moneyMin, int moneyMax, bool openedBefore);

    /// True exactly once: on the first rectangle that meets the box picture (touching edges count),
    /// which opens the box.
    bool isCollision(const engine::Rect& rect);
    /// A fresh roll of a found weapon's or armour's enhancement, 0 to 10, by the world.
    int getPlus() const;
    /// Shows the box opened with its item and name, without animation (the map viewers).
    void openBox();

    virtual int getBoxId() const { return boxId; }
    virtual void setBoxId(int value) { boxId = value; }
    virtual int getKind() const { return kind; }
    virtual void setKind(int value) { kind = value; }
    virtual int getItemId() const { return itemId; }
    virtual void setItemId(int value) { itemId = value; }
    virtual int getMoney() const { return money; }
    virtual void setMoney(int value) { money = value; }
    virtual bool getIsRandom() const { return isRandom; }
    virtual void setIsRandom(bool value) { isRandom = value; }
    /// The item's name in the current language, or the gold as digits.
    virtual std::string getItemName() const { return itemName; }
    /// The item's picture file.
    virtual std::string getFileName() const { return fileName; }
    virtual int getWorldId() const { return worldId; }

    engine::Sprite* getBoxSprite() const { return boxSprite; }
    /// The blinking new mark, null when the box was opened in an earlier run or has opened now.
    engine::Sprite* getNewMarkSprite() const { return newMarkSprite; }
    bool getIsOpened() const { return isOpened; }

protected:
    BoxObject() = default;

private:
    void setItem(int itemKind, int id);
    int rollMoney(int moneyMin, int moneyMax, float moneyRate) const;
    void setMoneyContent(int moneyMin, int moneyMax, float moneyRate);
    void drawRandomContent(float moneyRate);
    std::string openedFrameName() const;
    engine::Sprite* addItemPicture(engine::Vec2 position);

    int boxId = 0;
    int kind = 0;
    int itemId = 0;
    int money = 0;
    bool isRandom = false;
    std::string itemName;
    std::string fileName;
    int worldId = 0;
    engine::Sprite* boxSprite = nullptr; ///< a child; the tree owns it
    bool isOpened = false;
    engine::Sprite* newMarkSprite = nullptr; ///< a child while shown; the tree owns it
};
