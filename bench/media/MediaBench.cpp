// Prints timing figures for the media and host modules: effect plays, launch preloads, HTTP reply
// delivery, sequential loopback GETs, shutdown with transfers in flight, stand-in calls and the
// settings file. Run it from the build tree: build/<dir>/bench/media/media_bench
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/WavFixture.h"
#include "engine/core/Log.h"
#include "engine/core/TaskQueue.h"
#include "engine/net/CurlHttpTransport.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "game/host/DeploymentSettings.h"
#include "game/host/HostServices.h"
#include "game/host/JavaMethods.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <httplib.h>
#include <thread>
#include <unistd.h>

using namespace engine;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void report(const char* what, double value, const char* unit, double target) {
    std::printf("%-52s %10.3f %s  (target <= %g %s) %s\n", what, value, unit, target, unit,
                value <= target ? "ok" : "OVER");
}

void benchAudio(const fs::path& folder) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<std::string> effects;
    for (int i = 0; i < 10; ++i) {
        effects.push_back("se_" + std::to_string(i) + ".wav");
        test::writeToneWav((folder / effects.back()).string(), 0.3, 44100);
    }
    TaskQueue queue;
    auto mixer = MixerAudioBackend::open([&](std::function<void()> t) { queue.post(std::move(t)); });
    bool device = mixer != nullptr;
    AudioEngine audio(device ? std::unique_ptr<AudioBackend>(std::move(mixer))
                             : std::unique_ptr<AudioBackend>(std::make_unique<RecordingAudioBackend>()));
    audio.setPathResolver([&](const std::string& name) { return (folder / name).string(); });
    std::printf("audio backend: %s\n", audio.backend()->name());

    auto start = Clock::now();
    for (const std::string& e : effects) {
        audio.preloadEffect(e);
    }
    report("ten launch preloads (0.3 s effects)", microsecondsSince(start) / 1000.0, "ms", 100.0);

    constexpr int kPlays = 2000;
    start = Clock::now();
    for (int i = 0; i < kPlays; ++i) {
        audio.playEffect(effects[static_cast<size_t>(i % 10)]);
    }
    report("play a preloaded effect, main-thread time", microsecondsSince(start) / kPlays, "us", 50.0);
    audio.end();
}

/// A cpp-httplib server on 127.0.0.1 and a free port, on its own thread, for the life of the object.
class LoopbackServer {
public:
    explicit LoopbackServer(bool noDelay) {
        server_.set_tcp_nodelay(noDelay);
        server_.Get("/n", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("12\n", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 400 && !release_; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            res.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LoopbackServer() {
        release_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url(const char* page) const { return "http://127.0.0.1:" + std::to_string(port_) + page; }

private:
    httplib::Server server_;
    std::atomic<bool> release_{false};
    int port_ = 0;
    std::thread thread_;
};

/// Seconds for `count` GETs, each sent when the previous reply reached the main loop.
double sequentialGets(bool serverNoDelay, int count) {
    LoopbackServer server(serverNoDelay);
    TaskQueue queue;
    HttpClient client(std::make_unique<CurlHttpTransport>(),
                      [&](std::function<void()> t) { queue.post(std::move(t)); });
    auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        bool done = false;
        client.send({.url = server.url("/n")}, [&](const HttpResponse&) { done = true; });
        while (!done) {
            queue.drain();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    return microsecondsSince(start) / 1e6;
}

/// Seconds that HttpClient::shutdown takes with 20 slow transfers sent (8 of them running).
double shutdownWithTransfersInFlight() {
    LoopbackServer server(true);
    TaskQueue queue;
    HttpClient client(std::make_unique<CurlHttpTransport>(),
                      [&](std::function<void()> t) { queue.post(std::move(t)); });
    for (int i = 0; i < 20; ++i) {
        client.send({.url = server.url("/slow")}, [](const HttpResponse&) {});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto start = Clock::now();
    client.shutdown();
    return microsecondsSince(start) / 1e6;
}

void benchHttp() {
    // Delivery of a reply on the main loop (fake transport, so only the client's own path counts).
    {
        TaskQueue queue;
        auto owned = std::make_unique<FakeHttpTransport>();
        FakeHttpTransport* fake = owned.get();
        HttpClient client(std::move(owned), [&](std::function<void()> t) { queue.post(std::move(t)); });
        fake->respond("https://h.example.invalid/a", 200, "12\n");
        constexpr int kReplies = 2000;
        int calls = 0;
        for (int i = 0; i < kReplies; ++i) {
            client.send({.url = "https://h.example.invalid/a"}, [&](const HttpResponse&) { ++calls; });
        }
        auto start = Clock::now();
        queue.drain();
        report("deliver one HTTP reply on the main loop", microsecondsSince(start) / 1000.0 / kReplies, "ms",
               0.1);
    }

    // The server answers in two writes (head, then body). With Nagle's algorithm on (cpp-httplib's
    // default) the body waits for the ACK of the head, which the client delays by up to 40 ms: that
    // stall belongs to the server, so the figure is taken with TCP_NODELAY on, as production servers
    // run, and the other figure is printed beside it for comparison.
    std::printf("100 sequential loopback GETs, server with Nagle on    %10.3f s  (server-side stall, "
                "for comparison)\n",
                sequentialGets(false, 100));
    report("100 sequential loopback GETs", sequentialGets(true, 100), "s", 2.0);
    report("shutdown with 20 transfers in flight", shutdownWithTransfersInFlight(), "s", 1.0);
}

void benchHost(const fs::path& folder) {
    HostServices host(DeploymentSettings(), nullptr);
    const std::string& activity = host.settings().hostActivityClass;
    constexpr int kCalls = 100000;
    auto start = Clock::now();
    for (int i = 0; i < kCalls; ++i) {
        host.javaBridge().callStaticVoid(activity, java_methods::kSendScreen.name,
                                         java_methods::kSendScreen.signature, {std::string("タイトル")});
    }
    report("stand-in call with journal append", microsecondsSince(start) / kCalls, "us", 5.0);

    std::string text = DeploymentSettings().toJsonText();
    start = Clock::now();
    constexpr int kLoads = 200;
    for (int i = 0; i < kLoads; ++i) {
        DeploymentSettings::fromJsonText(text);
    }
    report("parse the settings file", microsecondsSince(start) / 1000.0 / kLoads, "ms", 5.0);
    (void)folder;
}

} // namespace

int main() {
    Log::setMinimumLevel(LogLevel::Warning);
    fs::path folder = fs::temp_directory_path() / ("fennaru_media_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    benchAudio(folder);
    benchHttp();
    benchHost(folder);
    fs::remove_all(folder);
    return 0;
}
