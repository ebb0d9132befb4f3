#pragma once

#include <map>
#include <string>

#include "engine/core/Application.h"
#include "game/app/ChallengeStageInfo.h"

/// The game's one application object: the shared state every screen reads through its accessors.
class GameApplication : public engine::Application {
public:
    /// One row of a lottery list.
    struct GachaData {
        int itemId = 0;     ///< weapon or armour id
        std::string label;  ///< release or performer tag; nothing reads it
        int spare1 = 0;     ///< 2 on every row; nothing reads it
        int itemKind = 0;   ///< 1 weapon, 2 armour
        int spare2 = 0;     ///< 0 on every row; nothing reads it
    };

    /// Row counts of the four rarity lists of one lottery.
    struct GachaLevel {
        int countR = 0;
        int countHR = 0;
        int countSR = 0;
        int countUR = 0;
    };

    /// One row of the random-box drop table.
    struct DropData {
        int group = 0;    ///< drop group 1 or 2 (a random box's item id)
        int itemKind = 0; ///< 1 weapon, 2 armour, 3 money, 4 relic
        int itemId = 0;   ///< 0 for money
        int rate = 0;     ///< chance in percent within the group
        int count = 0;    ///< 1 on every row; nothing reads it
        int moneyMin = 0;
        int moneyMax = 0;
    };

    GameApplication();
    ~GameApplication() override;

    /// The current application as a GameApplication (null before one exists).
    static GameApplication* getInstance();

    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;

    virtual float getPosAdjust() const { return posAdjust; }
    virtual void setPosAdjust(float value) { posAdjust = value; }
    virtual float getIsMusic() const { return isMusic; }
    virtual void setIsMusic(float value) { isMusic = value; }
    virtual bool getIsJapanese() const { return isJapanese; }
    virtual void setIsJapanese(bool value) { isJapanese = value; }
    virtual ChallengeStageInfo getCurrentChallengeStageInfo() const { return currentChallengeStageInfo; }
    virtual void setCurrentChallengeStageInfo(ChallengeStageInfo info) { currentChallengeStageInfo = info; }

    /// Fills the lottery lists, their row counts and the drop table (done once by the launch).
    void buildLotteryTables();

    // The lottery lists and the drop table, read directly by the gacha draw and the treasure box.
    std::map<int, GachaData> ultraRareGachaList;
    std::map<int, GachaData> superRareGachaList;
    std::map<int, GachaData> highRareGachaList;
    std::map<int, GachaData> rareGachaList;
    std::map<int, GachaLevel> gachaLevels;
    std::map<int, GachaData> specialGachaList;
    std::map<int, GachaLevel> specialGachaLevels;
    std::map<int, DropData> dropTable;

protected:
    float posAdjust = 1.0f;
    float isMusic = 1.0f;
    bool isJapanese = true;
    ChallengeStageInfo currentChallengeStageInfo;
};
