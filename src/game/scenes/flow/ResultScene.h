#pragma once

#include "engine/core/LayerColor.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "game/app/ChallengeStageInfo.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventoryOopartsController.h"
#include "game/data/InventoryProtectorController.h"
#include "game/scenes/flow/RewordListData.h"
#include "game/stage/MoneyData.h"
#include "game/stage/RunResultValues.h"

#include <string>
#include <vector>

namespace engine {
class Scene;
class Sprite;
class TableView;
} // namespace engine
class CompleteBox;

/// The screen after a stage's goal: the stage's names, a clear animation, the run's findings in a
/// reward table, the box completion gauge and the RETRY, NEXT and share buttons. It only reads: the
/// findings come as arguments and the stage is the current ChallengeStageInfo. Main thread only.
class ResultScene : public engine::LayerColor,
                    public engine::TableViewDataSource,
                    public engine::TableViewDelegate {
public:
    /// The result screen of the current stage (autoreleased). Rates are box completion rates (0..1)
    /// before and after the run; `rateBefore` and `flag` are not read. May roll the rare-stage offer.
    static engine::Scene* createScene(float rateBefore, float rateAfter, std::vector<int> skillIds,
                                      std::vector<InventoryArtsData> arts,
                                      std::vector<InventoryProtectorData> protectors,
                                      std::vector<MoneyData> money, std::vector<InventoryOopartsData> ooparts,
                                      bool flag);
    /// The same with `flag` false (the credits' form).
    static engine::Scene* createScene(float rateBefore, float rateAfter, std::vector<int> skillIds,
                                      std::vector<InventoryArtsData> arts,
                                      std::vector<InventoryProtectorData> protectors,
                                      std::vector<MoneyData> money,
                                      std::vector<InventoryOopartsData> ooparts);
    /// Null when the colour layer cannot be made.
    static ResultScene* create();
    bool init() override;

    /// Builds the screen's contents from the run's findings.
    void setup(float rateBefore, float rateAfter, const std::vector<int>& skillIds,
               const std::vector<InventoryArtsData>& arts,
               const std::vector<InventoryProtectorData>& protectors, const std::vector<MoneyData>& money,
               const std::vector<InventoryOopartsData>& ooparts);

    /// The gauge's percentage of a rate: int(rate × 100) in single precision, so 0.7 gives 70.
    static int ratePercent(float rate);
    /// The share text of a finished stage (message, then the two store links).
    static std::string resultShareText(int dungeonId, int stageId, float rateAfter);

    // Table data source and delegate.
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    const std::vector<RewordListData>& getRewordList() const { return rewordList; }
    int getRowHeight() const { return rowHeight; }
    engine::TableView* getTableView() const { return tableView; }
    CompleteBox* getCompleteBox() const { return completeBox; }

    /// What the stage handed over, as it was given (the screen itself reads only its rows).
    const RunResultValues& getValues() const { return values_; }
    /// The stage's flag for the interstitial (every fourth result screen); nothing here shows one.
    bool getShowInterstitial() const { return showInterstitial_; }

protected:
    ResultScene() = default;

private:
    RunResultValues values_;
    bool showInterstitial_ = false;
    void buildRewordList(const std::vector<int>& skillIds, const std::vector<InventoryArtsData>& arts,
                         const std::vector<InventoryProtectorData>& protectors,
                         const std::vector<MoneyData>& money,
                         const std::vector<InventoryOopartsData>& ooparts);
    void showClearEffect();
    void onNextTouched();
    void onRetryTouched();
    static void onTweetTouched(const ChallengeStageInfo& challenge, float rateAfter);
    static void postResultTweet(bool succeeded, const std::string& path, int dungeonId, int stageId,
                                float rateAfter);
    static void rollRareStage(engine::Scene* scene, const ChallengeStageInfo& challenge);

    std::vector<RewordListData> rewordList;
    int rowHeight = 0;
    engine::TableView* tableView = nullptr; ///< a child; the tree owns it
    CompleteBox* completeBox = nullptr;     ///< a child; the tree owns it
    engine::Sprite* clearLine = nullptr;    ///< a child; the tree owns it
};
