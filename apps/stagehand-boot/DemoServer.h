// The demo's update server: serves a folder over HTTP on a free loopback port, on a thread of its
// own, until it is destroyed.
#pragma once

#include <memory>
#include <string>

class DemoServer {
public:
    // Starts serving the folder on 127.0.0.1; raises std::runtime_error when no port is free.
    explicit DemoServer(const std::string& folder);
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
