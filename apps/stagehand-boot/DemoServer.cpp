// The demo's update server over cpp-httplib: static files of one folder, query strings (the
// boot's cache-busting suffix) ignored by the file lookup. It stops at once when destroyed.
#include "DemoServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <thread>

struct DemoServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

DemoServer::DemoServer(const std::string& folder) : state_(std::make_unique<State>())
{
    if (!state_->server.set_mount_point("/", folder)) throw std::runtime_error("cannot serve " + folder);
    // one request per connection: an idle kept-alive connection would hold the server's stop
    // for its whole keep-alive time after the hand-over; and no delay on small writes, so a
    // body never waits for the acknowledgement of its headers
    state_->server.set_keep_alive_max_count(1);
    state_->server.set_tcp_nodelay(true);
    state_->port = state_->server.bind_to_any_port("127.0.0.1");
    if (state_->port <= 0) throw std::runtime_error("no free loopback port for the demo server");
    state_->thread = std::thread([this] { state_->server.listen_after_bind(); });
    for (int i = 0; i < 500 && !state_->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

DemoServer::~DemoServer()
{
    state_->server.stop();
    if (state_->thread.joinable()) state_->thread.join();
}

std::string DemoServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(state_->port); }
