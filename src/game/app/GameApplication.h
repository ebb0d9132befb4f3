#pragma once

#include "engine/core/Application.h"
#include "engine/core/Geometry.h"
#include "game/app/ChallengeStageInfo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
} // namespace engine

/// The game's one application object: the launch routine, the device events and the shared state
/// every screen reads through its accessors (layout factor, volume, language flag, current stage,
/// the kept boss screenshot, the lottery tables). It lives as long as the process. Main thread only.
class GameApplication : public engine::Application {
public:
    /// The 640 x 1136 portrait design every screen lays out in.
    static constexpr float kDesignWidth = 640.0f;
    static constexpr float kDesignHeight = 1136.0f;
    /// Key-value store key of the sound volume (0..1).
    static constexpr const char* kIsMusicKey = "USER_DEFAULT_IS_MUSIC";
    /// Custom event sent when the app goes to the background; a stage opens its pause menu on it.
    static constexpr const char* kForegroundStageEvent = "EVENT_FOREGROUND_STAGE";
    static constexpr const char* kCommonSheet = "texture_stage_common.plist";
    static constexpr const char* kCommonSheetTexture = "texture_stage_common.png";

    /// The zoom from the design to a frame: the content scale (picture pixels per point) and the
    /// layout factor posAdjust, its inverse.
    struct Layout {
        float contentScale = 1.0f;
        float posAdjust = 1.0f;
    };
    /// The largest uniform zoom at which the whole design fits a frame of `frame` pixels.
    static Layout layoutFor(engine::Size frame);
    /// The asset folders the launch appends to the search paths, in order (language folder excluded).
    static const std::vector<std::string>& assetFolders();
    /// The language folder holding the string table.
    static const char* languageFolder(bool japanese);
    /// The effects the launch preloads, in order.
    static const std::vector<std::string>& preloadedEffects();

    /// One row of a lottery list.
    struct GachaData {
        int itemId = 0;    ///< weapon or armour id
        std::string label; ///< release or performer tag; nothing reads it
        int spare1 = 0;    ///< 2 on every row; nothing reads it
        int itemKind = 0;  ///< 1 weapon, 2 armour
        int spare2 = 0;    ///< 0 on every row; nothing reads it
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

    /// The launch: layout, language, search paths, volume, preloaded effects, the common sheet, the
    /// databases, the first screen (the opening before any talk was recorded, else the title), the
    /// store and ad managers and the lottery tables. Missing files are logged. Returns false, with one
    /// error line, when the asset root lacks the seed databases or the string table, when the
    /// databases cannot be made usable (SqlHelper::isReady), or when a start scene was asked for that
    /// does not exist.
    bool launch() override;
    /// Tells a playing stage (it pauses), stops the frame loop, pauses the sound and flushes the
    /// key-value store, so values written without a flush survive the app being killed.
    void enterBackground() override;
    /// Restarts the frame loop and resumes the sound; a paused stage stays paused.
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
    /// What a random box of drop `group` becomes: one roll of 0..99 from the game's random source,
    /// then the first row of the group, in key order, whose running sum of rates exceeds it. The
    /// key of that row in `dropTable`, or 0 when the group has no row for the roll.
    int drawDropKey(int group) const;

    /// Test tooling (--start-scene): after the launch's own first screen, replace it by the screen
    /// of this name (see StartScenes). "" (the default) keeps the game's choice.
    void setStartSceneName(const std::string& name) { startSceneName_ = name; }
    const std::string& getStartSceneName() const { return startSceneName_; }

    // The boss screenshot, kept until the result screen shows it.
    /// Posts the capture to the main loop and returns at once; it runs on the next pass.
    void saveScreenshot();
    /// Renders the running scene off-screen and keeps the band the result screen shows (replacing
    /// a kept one). Nothing changes when no off-screen picture can be made (logged).
    void captureScreenshot();
    /// The kept sprite (not added to any scene), or null.
    engine::Sprite* getScreenshot() const { return screenshot; }
    /// Lets go of the kept sprite; nothing when none is kept.
    void removeScreenshot();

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
    engine::Sprite* screenshot = nullptr; ///< one reference held while not null

private:
    // Launch phases.
    void setUpLayout();
    void setUpSearchPaths();
    /// False (one error line) when the asset root lacks what no screen can do without.
    bool checkAssetPack() const;
    void setUpSound();
    void loadCommonSheet();
    void runFirstScene();
    bool applyStartScene();

    std::string startSceneName_;
    bool launched_ = false;
    /// Posted captures hold a weak handle to this, so one that outlives the object does nothing.
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
};
