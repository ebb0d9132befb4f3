// Prints the cost of settings store flushes as a volume slider drag makes them: one changed float
// and a flush per frame, 60 a second, into a real folder on this disk (fsync included).
// Usage: bench_storage [FOLDER]   (default: a fresh folder under the system temporary folder)

#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kFlushes = 600; // ten seconds of dragging
constexpr double kBudgetMs = 5.0;

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    std::string folder;
    if (argc > 1) {
        folder = argv[1];
    } else {
        std::string pattern = (std::filesystem::temp_directory_path() / "fennaru-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data()) ? pattern : "/tmp";
    }
    engine::FileUtils::getInstance()->setWritablePath(folder);
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // A store as big as the game's: its handful of keys.
    store->setIntegerForKey("USER_DEFAULT_DUNGEON_INDEX", 3);
    store->setIntegerForKey("USER_DEFAULT_DUNGEONSELECT_BGM", 1);
    store->setIntegerForKey("RESULT_VIEW_FIRST", 12);
    store->setIntegerForKey("LOGIN_DAYS", 5);
    store->setInt64ForKey("LAST_LOGIN_DAY", 19876);
    store->flush();

    std::vector<double> times;
    times.reserve(kFlushes);
    long writesBefore = store->writeCount();
    for (int i = 0; i < kFlushes; ++i) {
        store->setFloatForKey("USER_DEFAULT_IS_MUSIC", static_cast<float>(i % 101) / 100.0f + 0.001f);
        auto start = std::chrono::steady_clock::now();
        bool ok = store->flush();
        times.push_back(millisecondsSince(start));
        if (!ok) {
            std::fprintf(stderr, "flush failed in %s\n", folder.c_str());
            return 1;
        }
    }
    long writes = store->writeCount() - writesBefore;

    // Idle: nothing changed, so a flush must not touch the disk.
    long idleBefore = store->writeCount();
    auto idleStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kFlushes; ++i) {
        store->flush();
    }
    double idleTotal = millisecondsSince(idleStart);
    long idleWrites = store->writeCount() - idleBefore;

    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double t : times) {
        sum += t;
    }
    double mean = sum / static_cast<double>(times.size());
    double p99 = sorted[static_cast<size_t>(static_cast<double>(sorted.size()) * 0.99)];
    double worst = sorted.back();
    std::printf("store flush (changed value, fsync + rename), %d flushes in %s\n", kFlushes, folder.c_str());
    std::printf("  mean %.3f ms  median %.3f ms  p99 %.3f ms  max %.3f ms  (budget %.1f ms each)\n", mean,
                sorted[sorted.size() / 2], p99, worst, kBudgetMs);
    std::printf("  file writes: %ld of %d flushes\n", writes, kFlushes);
    std::printf("unchanged flush: %ld writes in %d flushes, %.4f ms each\n", idleWrites, kFlushes,
                idleTotal / kFlushes);
    std::printf("%s\n", (p99 < kBudgetMs && idleWrites == 0) ? "PASS" : "FAIL");

    engine::KeyValueStore::destroyInstance();
    if (argc <= 1) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return 0;
}
