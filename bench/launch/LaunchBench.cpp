// Launch time of the game, headless: from starting the process to the end of a run of one frame that
// is drawn (a screenshot asks for its pixels), so process start, asset lookup, databases, the first
// scene and the first draw are all inside. Each run gets a fresh data folder, as a first start does.
//
//   bench_launch [runs] [executable]     (defaults: 21 runs, the build's fennaru-dungeon)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr double kTargetMilliseconds = 250.0;

/// Runs the game once; returns the wall time in milliseconds, or a negative value on failure.
double runOnce(const std::string& executable, const std::filesystem::path& scratch, int index) {
    std::filesystem::path data = scratch / ("data-" + std::to_string(index));
    std::filesystem::create_directories(data);
    std::string dataArg = data.string();
    std::string shot = (scratch / "first-frame.png").string();
    std::vector<std::string> args = {executable, "--headless", "--frames",     "1",
                                     "--data",   dataArg,      "--screenshot", shot};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1.0;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    std::string executable = argc > 2 ? argv[2] : FENNARU_GAME_EXECUTABLE;

    std::string pattern = (std::filesystem::temp_directory_path() / "fennaru-launch-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot make a scratch folder\n");
        return 1;
    }
    std::filesystem::path scratch = pattern;

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        double ms = runOnce(executable, scratch, i);
        if (ms < 0.0) {
            std::fprintf(stderr, "run %d of %s failed\n", i, executable.c_str());
            std::filesystem::remove_all(scratch);
            return 1;
        }
        times.push_back(ms);
    }
    std::filesystem::remove_all(scratch);

    std::sort(times.begin(), times.end());
    double median = times[times.size() / 2];
    std::printf("launch to first drawn frame, headless, fresh data folder: %d runs\n", runs);
    std::printf("  median %.1f ms, min %.1f ms, max %.1f ms (target %.0f ms: %s)\n", median, times.front(),
                times.back(), kTargetMilliseconds, median <= kTargetMilliseconds ? "met" : "MISSED");
    return 0;
}
