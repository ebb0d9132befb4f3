#pragma once

#include <chrono>
#include <functional>
#include <httplib.h>
#include <string>
#include <thread>

/// A real HTTP server on 127.0.0.1 for tests, on a free port and its own thread. Handlers go on
/// routes() before start(); stop() (also run by the destructor) stops and joins the server, so no
/// handler runs after it returned. Replies go out with TCP_NODELAY: head and body are two writes,
/// and without it each reply would wait on a delayed ACK.
class LoopbackHttpServer {
public:
    LoopbackHttpServer() { server_.set_tcp_nodelay(true); }
    ~LoopbackHttpServer() { stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& routes() { return server_; }

    /// Binds a free loopback port and serves; false when the server did not come up within 3 s.
    bool start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            return false;
        }
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        return waitFor([this] { return server_.is_running(); }, 3.0);
    }

    void stop() {
        server_.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    int port() const { return port_; }
    /// The server's base address, "http://127.0.0.1:<port>", followed by `path`.
    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    /// Polls `done` every 5 ms (wall clock) until it holds or `seconds` passed.
    static bool waitFor(const std::function<bool()>& done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};
