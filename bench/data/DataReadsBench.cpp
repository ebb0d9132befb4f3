// The common reads of the data layer, each opening and closing its own connections (the picture-book
// read reuses its inner ones), against copies of the built seeds; and the string-table splitter. Run:
// build/<dir>/bench/data/bench_data

#include "engine/core/FileUtils.h"
#include "game/app/GameApplication.h"
#include "game/app/LocalizedString.h"
#include "game/data/ArtsController.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/SqlHelper.h"
#include "game/data/StageController.h"
#include "game/data/UserDataController.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void prepareFiles() {
    static bool prepared = false;
    if (prepared) {
        return;
    }
    prepared = true;
    static GameApplication app;
    const std::string folder = (std::filesystem::temp_directory_path() / "fennaru-bench-data").string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetRoot(FENNARU_BENCH_ASSET_DIR);
    files->addSearchPath("DB");
    files->setWritablePath(folder);
    SqlHelper::getInstance();
    // A save that owns a part of the catalogue, so the inventory merge finds rows.
    for (int id = 2; id <= 60; ++id) {
        InventoryArtsController::insert(id);
    }
}

void BM_GetUserData(benchmark::State& state) {
    prepareFiles();
    for (auto _ : state) {
        benchmark::DoNotOptimize(UserDataController::getUserData());
    }
}
BENCHMARK(BM_GetUserData)->Unit(benchmark::kMicrosecond);

void BM_GetArtsWholeCatalogue(benchmark::State& state) {
    prepareFiles();
    const std::vector<ItemCollectionData> all = ArtsController::getAllItemCollection();
    for (auto _ : state) {
        for (const ItemCollectionData& row : all) {
            benchmark::DoNotOptimize(ArtsController::getArts(row.id));
        }
    }
    state.counters["weapons"] = static_cast<double>(all.size());
}
BENCHMARK(BM_GetArtsWholeCatalogue)->Unit(benchmark::kMillisecond);

// The same reads by a caller that holds a scope around them: both files are opened once per pass.
void BM_GetArtsWholeCatalogueInOneScope(benchmark::State& state) {
    prepareFiles();
    const std::vector<ItemCollectionData> all = ArtsController::getAllItemCollection();
    for (auto _ : state) {
        SqlConnectionScope scope;
        for (const ItemCollectionData& row : all) {
            benchmark::DoNotOptimize(ArtsController::getArts(row.id));
        }
    }
    state.counters["weapons"] = static_cast<double>(all.size());
}
BENCHMARK(BM_GetArtsWholeCatalogueInOneScope)->Unit(benchmark::kMillisecond);

void BM_GetAllItemCollectionArts(benchmark::State& state) {
    prepareFiles();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ArtsController::getAllItemCollection());
    }
}
BENCHMARK(BM_GetAllItemCollectionArts)->Unit(benchmark::kMillisecond);

void BM_GetAllStage(benchmark::State& state) {
    prepareFiles();
    for (auto _ : state) {
        benchmark::DoNotOptimize(StageController::getAllStage(1, 3, "tower"));
    }
}
BENCHMARK(BM_GetAllStage)->Unit(benchmark::kMicrosecond);

// The string-table splitter on a hostile line: 1 MB and 4 MB of ';'. Linear: 4 MB costs about four
// times 1 MB (a splitter that erased each piece from the front took 6.7 s and 101 s).
void BM_SplitLineOfDelimiters(benchmark::State& state) {
    const std::string line(size_t(state.range(0)) << 20, ';');
    for (auto _ : state) {
        benchmark::DoNotOptimize(split(line, ";"));
    }
}
BENCHMARK(BM_SplitLineOfDelimiters)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
