#include "engine/runner/AppRunner.h"

#include "engine/audio/AudioDump.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/IdAudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/NullPlatform.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/TaskQueue.h"
#include "engine/net/CurlHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/WindowPlatform.h"
#include "engine/runner/TreeDumper.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>

namespace engine {

namespace {

constexpr const char* kTag = "runner";
constexpr int kMaxCatchUpPasses = 4;
// The Director's pass, in double for the wall-clock accumulator.
constexpr double kFrameSeconds = Director::kFrameSeconds;
constexpr int kScriptTouchId = 0;

std::optional<uint64_t> g_seed;
/// Passes the running runner has counted (script frames), for the dumps; nullopt outside a run.
std::optional<int64_t> g_framesRun;

bool isFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

/// A file named on the command line: relative to the working folder, not to the asset root.
/// `error` says why it cannot be read (a folder, missing, unreadable).
std::string readWholeFile(const std::string& path, std::string& error) {
    if (isFolder(path)) {
        error = "it is a folder";
        return "";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return "";
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "read error";
        return "";
    }
    error.clear();
    return text;
}

/// The folder an output file goes into must exist ("" or "." for the working folder).
bool outputFolderUsable(const std::string& file, std::string& error) {
    if (isFolder(file)) {
        error = "it is a folder";
        return false;
    }
    size_t slash = file.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : file.substr(0, slash == 0 ? 1 : slash);
    if (!isFolder(folder)) {
        error = "the folder " + folder + " does not exist";
        return false;
    }
    return true;
}

/// Set from a signal handler; the frame loop ends at the next frame boundary when it is set.
volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void requestStop(int) {
    g_stopRequested = 1;
}

/// SIGINT and SIGTERM end the run as a closed window does, while the guard lives; the handlers
/// that were there before come back when it goes.
class StopSignalGuard {
public:
    StopSignalGuard() {
        g_stopRequested = 0;
        struct sigaction action {};
        action.sa_handler = requestStop;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &previousInterrupt_);
        ::sigaction(SIGTERM, &action, &previousTerminate_);
    }
    ~StopSignalGuard() {
        ::sigaction(SIGINT, &previousInterrupt_, nullptr);
        ::sigaction(SIGTERM, &previousTerminate_, nullptr);
    }
    StopSignalGuard(const StopSignalGuard&) = delete;
    StopSignalGuard& operator=(const StopSignalGuard&) = delete;

private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
};

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

/// Modules the runner starts and stops around a run.
struct AppRunner::Services {
    /// HTTP replies handed to the main loop, and those of them already run there (any thread counts).
    std::shared_ptr<std::atomic<int64_t>> httpRepliesPosted = std::make_shared<std::atomic<int64_t>>(0);
    std::shared_ptr<std::atomic<int64_t>> httpRepliesRun = std::make_shared<std::atomic<int64_t>>(0);
};

AppRunner::AppRunner(const AppIdentity& identity) {
    AppIdentity::setCurrent(identity);
    options_ = RunnerOptions(); // the defaults of this identity
    imageSaver_ = [](const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
        Image image{width, height, rgba};
        std::string error;
        if (!ImageCodec::save(image, path, 90, error)) {
            ENGINE_LOG_ERROR(kTag, "cannot save %s: %s", path.c_str(), error.c_str());
            return false;
        }
        return true;
    };
}

AppRunner::~AppRunner() {
    tearDown();
}

std::optional<uint64_t> AppRunner::seed() {
    return g_seed;
}

bool AppRunner::parseArguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return parseArguments(args);
}

bool AppRunner::parseArguments(const std::vector<std::string>& args) {
    auto result = options_.parse(args);
    if (!result.ok) {
        ENGINE_LOG_ERROR(kTag, "%s", result.error.c_str());
        std::fputs(RunnerOptions::usage().c_str(), stderr);
        std::fputs(extraUsage_.c_str(), stderr);
        return false;
    }
    if (options_.showHelp) {
        parsed_ = true;
        return true; // run() prints the usage and does nothing else
    }
    if (!options_.headlessAsked && !hasDisplay()) {
        ENGINE_LOG_INFO(kTag, "no display: running headless");
        options_.headless = true;
    }
    parsed_ = true;
    return true;
}

std::unique_ptr<Platform> AppRunner::makePlatform() {
    if (platformFactory_) {
        if (auto platform = platformFactory_(options_)) {
            return platform;
        }
        ENGINE_LOG_WARN(kTag, "the platform factory made nothing; using the built-in choice");
    }
    if (!options_.headless) {
        WindowPlatform::Options window;
        window.frameWidth = options_.width;
        window.frameHeight = options_.height;
        window.zoom = options_.windowZoom;
        if (auto platform = WindowPlatform::create(window)) {
            return platform;
        }
        ENGINE_LOG_WARN(kTag, "no window could be opened; running headless");
        options_.headless = true;
    }
    if (auto platform = HeadlessPlatform::create(options_.width, options_.height)) {
        return platform;
    }
    ENGINE_LOG_WARN(kTag, "no off-screen renderer could be made; running without pixels");
    return std::make_unique<NullPlatform>(
        Size(static_cast<float>(options_.width), static_cast<float>(options_.height)));
}

bool AppRunner::loadScript() {
    script_.clear();
    nextEvent_ = 0;
    if (options_.scriptFile.empty()) {
        return true;
    }
    std::string error;
    std::string text = readWholeFile(options_.scriptFile, error);
    if (!error.empty()) {
        ENGINE_LOG_ERROR(kTag, "cannot read the script %s: %s", options_.scriptFile.c_str(), error.c_str());
        return false;
    }
    auto parsed = InputScript::parse(text);
    if (!parsed.ok) {
        ENGINE_LOG_ERROR(kTag, "script %s: %s", options_.scriptFile.c_str(), parsed.error.c_str());
        return false;
    }
    script_ = std::move(parsed.events);
    if (options_.frames) {
        for (const ScriptEvent& event : script_) {
            if (event.frame >= *options_.frames) {
                ENGINE_LOG_WARN(kTag,
                                "script line %d is for frame %lld, after the last frame; it will not run",
                                event.line, static_cast<long long>(event.frame));
            }
        }
    }
    return true;
}

bool AppRunner::outputFilesUsable() const {
    std::vector<std::string> outputs = {options_.dumpTreeFile, options_.screenshotFile};
    for (const ScriptEvent& event : script_) {
        if (event.kind == ScriptEvent::Kind::Screenshot || event.kind == ScriptEvent::Kind::Dump) {
            outputs.push_back(event.argument);
        }
    }
    for (const std::string& file : outputs) {
        std::string error;
        if (!file.empty() && !outputFolderUsable(file, error)) {
            ENGINE_LOG_ERROR(kTag, "cannot write %s: %s", file.c_str(), error.c_str());
            return false;
        }
    }
    return true;
}

void AppRunner::setUpFiles() {
    FileUtils* files = FileUtils::getInstance();
    // Folders named on the command line are made absolute once, so that every path found under them is
    // absolute too and means the same file wherever it is used.
    std::string assets = FileUtils::absolutePath(options_.assetDir);
    if (assets.empty()) {
        for (const std::string& root : defaultAssetRoots_) {
            if (isFolder(root)) {
                assets = root;
                break;
            }
        }
        if (assets.empty()) {
            ENGINE_LOG_WARN(kTag, "no asset folder found; use --assets DIR");
        }
    } else if (!isFolder(assets)) {
        ENGINE_LOG_WARN(kTag, "the asset folder %s does not exist", assets.c_str());
    }
    files->setAssetRoot(assets);
    if (!options_.dataDir.empty()) {
        files->setWritablePath(FileUtils::absolutePath(options_.dataDir));
    }
    ENGINE_LOG_INFO(kTag, "assets %s, data %s", assets.c_str(), files->getWritablePath().c_str());
}

void AppRunner::setUpServices(Director& director) {
    services_ = std::make_unique<Services>();
    std::shared_ptr<TaskQueue> queue = director.getTaskQueueHandle();
    auto poster = [queue](std::function<void()> task) { queue->post(std::move(task)); };
    AudioEngine::getInstance()->setBackend(AudioEngine::openBackend(options_.headless, poster));
    // The clock and the audio engine move on at the end of each pass (the Director's last phase).
    director.addPassTick([](float) { Clock::getInstance()->advanceFrames(1); });
    director.addPassTick([](float dt) { AudioEngine::getInstance()->update(dt); });
    director.addPassTick([](float dt) {
        if (IdAudioEngine* ids = IdAudioEngine::getInstanceIfExists()) {
            ids->update(dt);
        }
    });
    DumpSections::add("audio", [](JsonWriter& writer) { writeAudioDump(writer); });
    if (hostProvider_) {
        hostProvider_->start(poster);
        hostStarted_ = true;
        HostProvider* host = hostProvider_.get();
        DumpSections::add("host", [host](JsonWriter& writer) { host->writeDump(writer); });
    }
    auto posted = services_->httpRepliesPosted;
    auto ran = services_->httpRepliesRun;
    HttpPoster countingPoster = [queue, posted, ran](std::function<void()> task) {
        posted->fetch_add(1);
        queue->post([task = std::move(task), ran] {
            ran->fetch_add(1);
            task();
        });
    };
    HttpClient::setInstance(
        std::make_unique<HttpClient>(std::make_unique<CurlHttpTransport>(), countingPoster));
}

void AppRunner::tearDown() {
    if (!platform_) {
        return; // nothing was started (or it was already torn down)
    }
    // The last capture's encoder finishes its file while the task queue and files still exist.
    ScreenCapture::waitForWorkers();
    // The scene goes first, so its teardown may still use every service.
    if (Director::getInstanceIfExists()) {
        Director::destroyInstance();
    }
    HttpClient::destroyInstance();
    if (hostStarted_) {
        hostProvider_->stop();
        hostStarted_ = false;
    }
    AudioEngine::destroyInstance();
    IdAudioEngine::destroyInstance();
    DumpSections::clear();
    services_.reset();
    platform_.reset();
}

void AppRunner::waitForHttp() {
    HttpClient* client = HttpClient::getInstance();
    if (!client || !services_) {
        return;
    }
    // In flight: requests the client still waits for, less those whose reply already sits in the
    // task queue for the coming pass. The replies are delivered by that pass's posted-task phase.
    auto inFlight = [&] {
        int64_t queued = services_->httpRepliesPosted->load() - services_->httpRepliesRun->load();
        return static_cast<int64_t>(client->pendingCount()) - queued;
    };
    const auto limit = std::chrono::duration<double>(HttpRequest::kDefaultTotalTimeoutSeconds + 1.0);
    const auto start = std::chrono::steady_clock::now();
    while (inFlight() > 0) {
        if (std::chrono::steady_clock::now() - start > limit) {
            ENGINE_LOG_WARN(kTag, "wait-http: requests still in flight after the time-out; going on");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void AppRunner::feedEvent(Director& director, const ScriptEvent& event) {
    using Kind = ScriptEvent::Kind;
    switch (event.kind) {
    case Kind::Down:
        director.touchesBegan({TouchPoint{kScriptTouchId, event.point}});
        break;
    case Kind::Move:
        director.touchesMoved({TouchPoint{kScriptTouchId, event.point}});
        break;
    case Kind::Up:
        director.touchesEnded({TouchPoint{kScriptTouchId, event.point}});
        break;
    case Kind::Tap:
        director.touchesBegan({TouchPoint{kScriptTouchId, event.point}});
        director.touchesEnded({TouchPoint{kScriptTouchId, event.point}});
        break;
    case Kind::TapPath: {
        Node* node = TreeDumper::findByPath(director.getRunningScene(), event.argument);
        if (!node) {
            ENGINE_LOG_ERROR(kTag, "script line %d: no node at %s", event.line, event.argument.c_str());
            break;
        }
        Vec2 centre = TreeDumper::worldCentre(*node);
        director.touchesBegan({TouchPoint{kScriptTouchId, centre}});
        director.touchesEnded({TouchPoint{kScriptTouchId, centre}});
        break;
    }
    case Kind::Back:
    case Kind::Key: {
        KeyCode key = event.kind == Kind::Back ? KeyCode::Back : event.key;
        director.keyPressed(key);
        director.keyReleased(key);
        break;
    }
    case Kind::Text:
        director.textInput(event.argument);
        break;
    case Kind::Background:
        // The platform reports a change of state once, however many window events caused it.
        if (!inBackground_) {
            inBackground_ = true;
            director.enteredBackground();
        }
        break;
    case Kind::Foreground:
        if (inBackground_) {
            inBackground_ = false;
            director.enteredForeground();
        }
        break;
    case Kind::Screenshot:
        if (!saveScreenshot(director, event.argument)) {
            failed_ = true;
        }
        break;
    case Kind::Dump:
        if (!writeDump(event.argument)) {
            failed_ = true;
        }
        break;
    case Kind::WaitHttp:
        waitForHttp();
        break;
    }
}

void AppRunner::runFrame(Director& director) {
    // Input first: the script's lines for this frame, queued for the pass's input phase. Its
    // screenshots and dumps wait until the pass has run: they show the state after frame F.
    std::vector<const ScriptEvent*> captures;
    while (nextEvent_ < script_.size() && script_[nextEvent_].frame <= frame_) {
        const ScriptEvent& event = script_[nextEvent_++];
        if (event.kind == ScriptEvent::Kind::Screenshot || event.kind == ScriptEvent::Kind::Dump) {
            captures.push_back(&event);
        } else {
            feedEvent(director, event);
        }
    }
    director.mainLoopPass(Director::kFrameSeconds);
    ++frame_;
    g_framesRun = frame_;
    for (const ScriptEvent* capture : captures) {
        feedEvent(director, *capture);
    }
}

bool AppRunner::saveScreenshot(Director& director, const std::string& path) {
    Renderer* renderer = director.getRenderer();
    if (!renderer) {
        ENGINE_LOG_ERROR(kTag, "screenshot %s: this platform has no renderer", path.c_str());
        return true; // nothing the run did wrong: the platform cannot draw
    }
    director.drawScene();
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    if (!renderer->readPixels(nullptr, width, height, rgba)) {
        ENGINE_LOG_ERROR(kTag, "screenshot %s: the renderer cannot read its pixels", path.c_str());
        return true;
    }
    if (!imageSaver_) {
        ENGINE_LOG_ERROR(kTag, "screenshot %s: no image writer is built in", path.c_str());
        return true;
    }
    if (!imageSaver_(path, width, height, rgba)) {
        ENGINE_LOG_ERROR(kTag, "screenshot %s could not be written", path.c_str());
        return false;
    }
    return true;
}

std::string AppRunner::dumpDocument() {
    Director* director = Director::getInstanceIfExists();
    JsonWriter writer;
    writer.beginObject();
    // The passes the script counted: they go on while the app is in the background, when the
    // Director's own count stands still.
    unsigned long long frame = g_framesRun ? static_cast<unsigned long long>(*g_framesRun)
                                           : (director ? director->getTotalFrames() : 0);
    writer.field("frame", frame);
    writer.key("app");
    writer.beginObject();
    DumpSections::writeAll(writer);
    writer.endObject();
    writer.key("scene");
    Scene* scene = director ? director->getRunningScene() : nullptr;
    if (scene) {
        TreeDumper::write(*scene, writer);
    } else {
        writer.nullValue();
    }
    writer.endObject();
    return writer.str();
}

bool AppRunner::writeDump(const std::string& path) {
    if (!FileUtils::writeFileAtomically(path, dumpDocument())) {
        ENGINE_LOG_ERROR(kTag, "cannot write the tree dump %s", path.c_str());
        return false;
    }
    return true;
}

bool AppRunner::writeOutputsAtExit(Director& director) {
    bool ok = true;
    if (!options_.screenshotFile.empty()) {
        ok = saveScreenshot(director, options_.screenshotFile) && ok;
    }
    if (!options_.dumpTreeFile.empty()) {
        ok = writeDump(options_.dumpTreeFile) && ok;
    }
    return ok;
}

int AppRunner::run(Application& app) {
    if (!parsed_ && !parseArguments(std::vector<std::string>())) {
        return 2;
    }
    if (options_.showHelp) {
        std::fputs(RunnerOptions::usage().c_str(), stdout);
        std::fputs(extraUsage_.c_str(), stdout);
        return 0;
    }
    if (!loadScript() || !outputFilesUsable()) {
        return 2;
    }
    // From here a stop signal ends the run at the next frame boundary, also one sent during launch.
    StopSignalGuard stopSignals;
    g_seed = options_.seed;
    g_framesRun = 0;
    failed_ = false;
    frame_ = 0;
    inBackground_ = false;

    // Files, clock and language before anything of the game runs.
    setUpFiles();
    Clock::destroyInstance();
    Clock::getInstance()->setStartUnixSeconds(
        options_.nowUnixSeconds ? *options_.nowUnixSeconds : static_cast<int64_t>(std::time(nullptr)));
    if (!options_.language.empty()) {
        app.setLanguageCode(options_.language);
    }

    // Platform and engine.
    platform_ = makePlatform();
    Director* director = Director::createInstance(*platform_);
    // Headless frames are drawn only when their pixels are asked for.
    director->setDrawEachPass(!options_.headless);
    setUpServices(*director);

    if (!app.launch()) {
        ENGINE_LOG_ERROR(kTag, "the application failed to launch");
        tearDown();
        return 1;
    }

    // The frame loop. A platform that is not real-time runs passes back to back when the run has a
    // frame count; without one it is paced on the wall clock like a window, so an idle headless run
    // does not spin a core.
    const bool paced = platform_->isRealTime() || !options_.frames;
    auto wallNow = [&] { return platform_->isRealTime() ? platform_->wallSeconds() : steadySeconds(); };
    double last = wallNow();
    double accumulator = 0.0;
    while (!(options_.frames && frame_ >= *options_.frames)) {
        if (g_stopRequested) {
            ENGINE_LOG_INFO(kTag, "stop signal: ending the run");
            break;
        }
        if (!platform_->pollEvents(*director)) {
            break; // the window was closed
        }
        if (!paced) {
            runFrame(*director);
            // Passes here do not follow the wall clock, so a screen capture still encoding on its
            // worker would complete after an unknown number of them (or never, when the run ends
            // first). Waiting for it keeps the run repeatable: its completion runs in the next pass.
            ScreenCapture::waitForWorkers();
            if (director->isDrawEachPass()) {
                platform_->present();
            }
            continue;
        }
        double now = wallNow();
        accumulator += now - last;
        last = now;
        int passes = 0;
        // A stop signal ends the catch-up too: the run stops at the first frame boundary after it.
        while (accumulator >= kFrameSeconds && passes < kMaxCatchUpPasses && !g_stopRequested &&
               !(options_.frames && frame_ >= *options_.frames)) {
            runFrame(*director);
            accumulator -= kFrameSeconds;
            ++passes;
        }
        if (passes > 0 && director->isDrawEachPass()) {
            platform_->present(); // once per wakeup: with vsync each present waits for the display
        }
        if (passes == kMaxCatchUpPasses) {
            accumulator = 0.0; // too far behind: drop the backlog rather than spiral
        } else if (passes == 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds - accumulator));
        }
    }

    bool outputsOk = writeOutputsAtExit(*director);
    // Settings set without a flush are kept, however the run ended.
    KeyValueStore::getInstance()->flush();
    tearDown();
    if (failed_ || !outputsOk) {
        return 2;
    }
    return 0;
}

} // namespace engine
