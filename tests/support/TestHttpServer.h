// A real HTTP server on a loopback port for tests (cpp-httplib in this process), with a
// behaviour per path that a test can change while the server runs: answer a text or exact bytes,
// answer with a status, stall without answering until released, send part of a body and stall,
// announce a body larger than what it sends, stream a body without end, or refuse every
// connection (the server stops listening and can start again on the same port).
//
// Use (the suite links it with `LIBS stagehand_test_http_server` in its stagehand_test_suite):
//   #include "support/TestHttpServer.h"
//   TestHttpServer server;                                   // listening on 127.0.0.1:<free port>
//   server.Text("/res_path.txt", "1|2|updateserver=x");      // 200 with that body
//   server.Bytes("/game.dll_MD5abc", bytes);                 // 200 with exactly these bytes
//   server.Status("/missing", 404);                          // 404 with a short body
//   server.Redirect("/old", "/new");                         // 302 to another path
//   server.Stall("/slow");                                   // held open until Release("/slow")
//   server.StallAfter("/half", body, 10);                    // sends 10 bytes, then holds
//   server.Announce("/huge", 1 << 30, "abc");                // announces 1 GiB, sends "abc", holds
//   server.Endless("/stream");                               // streams bytes until the client goes
//   std::string url = server.Url("/res_path.txt");           // "http://127.0.0.1:<port>/res_path.txt"
//   server.Refuse();  ...  server.Listen();                  // connections refused, then served again
//   server.Hits("/res_path.txt"); server.LastTarget("/x");   // how often, and with which query
//   server.BytesSent("/stream");                             // body bytes written for the path
// An unknown path answers 404. Stalled requests are released when the server goes, so a test
// that ends while a request is held never hangs. For two servers (a primary and a backup), make
// two instances.
#pragma once

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class TestHttpServer {
public:
    // What the server does with a request for one path.
    struct Behaviour {
        enum class Kind { Answer, Stall, StallAfter, Endless };
        Kind kind = Kind::Answer;
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        size_t stallAfterBytes = 0; // for StallAfter: bytes sent before holding
        size_t announcedBytes = 0;  // for StallAfter: the Content-Length, when not the body's
        std::string location;       // for a redirect: the Location header
    };

    // Starts listening on a free loopback port.
    TestHttpServer() { Listen(); }
    ~TestHttpServer() { Refuse(); }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // The port the server listens on (kept across Refuse and Listen).
    int Port() const { return port_; }
    // The http:// URL of a path on this server ("/a/b" or "a/b").
    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + (path.rfind('/', 0) == 0 ? "" : "/") + path;
    }

    // Answers 200 with the text.
    void Text(const std::string& path, const std::string& text, const std::string& contentType = "text/plain")
    {
        Behaviour b;
        b.body = text;
        b.contentType = contentType;
        Set(path, b);
    }
    // Answers 200 with exactly these bytes.
    void Bytes(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        Behaviour b;
        b.body.assign(bytes.begin(), bytes.end());
        b.contentType = "application/octet-stream";
        Set(path, b);
    }
    // Answers with the status and a body (by default a short text naming the status).
    void Status(const std::string& path, int status, const std::string& body = "")
    {
        Behaviour b;
        b.status = status;
        b.body = body.empty() ? "status " + std::to_string(status) : body;
        Set(path, b);
    }
    // Answers 302 pointing to another path of this server or to a full URL.
    void Redirect(const std::string& path, const std::string& target)
    {
        Behaviour b;
        b.status = 302;
        b.body = "moved";
        b.location = target.rfind("/", 0) == 0 ? Url(target) : target;
        Set(path, b);
    }
    // Holds every request for the path without answering until Release(path).
    void Stall(const std::string& path)
    {
        Behaviour b;
        b.kind = Behaviour::Kind::Stall;
        Set(path, b);
    }
    // Announces the whole body's length, sends its first bytes, then holds until Release(path),
    // after which the rest follows (a download in progress).
    void StallAfter(const std::string& path, const std::string& body, size_t bytesFirst)
    {
        Behaviour b;
        b.kind = Behaviour::Kind::StallAfter;
        b.body = body;
        b.contentType = "application/octet-stream";
        b.stallAfterBytes = bytesFirst < body.size() ? bytesFirst : body.size();
        Set(path, b);
    }
    // Announces a body of `announcedBytes` in its Content-Length, sends `first`, then holds until
    // Release(path) and closes the connection short (a server that lies about what follows).
    void Announce(const std::string& path, size_t announcedBytes, const std::string& first)
    {
        Behaviour b;
        b.kind = Behaviour::Kind::StallAfter;
        b.body = first;
        b.contentType = "application/octet-stream";
        b.stallAfterBytes = first.size();
        b.announcedBytes = announcedBytes;
        Set(path, b);
    }
    // Streams a chunked body that never ends, 64 KiB at a time, until the client goes away.
    void Endless(const std::string& path)
    {
        Behaviour b;
        b.kind = Behaviour::Kind::Endless;
        b.contentType = "application/octet-stream";
        Set(path, b);
    }
    // Sets any behaviour for a path.
    void Set(const std::string& path, const Behaviour& behaviour)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[Normalise(path)] = behaviour;
    }
    // Lets the requests held for the path so far go on: each then answers with the path's
    // behaviour at that moment (503 when that is still a stall; set a new behaviour first to
    // answer something else), and a StallAfter one sends the rest of its body. Requests that
    // come later are treated by the path's behaviour as usual.
    void Release(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++releases_[Normalise(path)];
        changed_.notify_all();
    }

    // How many requests for the path arrived (counted when they arrive, also when held).
    int Hits(const std::string& path) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = hits_.find(Normalise(path));
        return it == hits_.end() ? 0 : it->second;
    }
    // The path and query of the last request for the path ("/a?x=1"), or "" when none came.
    std::string LastTarget(const std::string& path) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = lastTarget_.find(Normalise(path));
        return it == lastTarget_.end() ? "" : it->second;
    }
    // How many body bytes the server has written for the path so far.
    size_t BytesSent(const std::string& path) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = bytesSent_.find(Normalise(path));
        return it == bytesSent_.end() ? 0 : it->second;
    }
    // Waits (bounded) until the path has been asked for at least `count` times.
    bool WaitForHits(const std::string& path, int count,
                     std::chrono::milliseconds limit = std::chrono::seconds(10)) const
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [&] {
            auto it = hits_.find(Normalise(path));
            return it != hits_.end() && it->second >= count;
        });
    }

    // Stops listening: new connections to the port are refused; held requests are released.
    void Refuse()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!server_) return;
            closing_ = true;
            changed_.notify_all();
        }
        server_->stop();
        if (thread_.joinable()) thread_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        server_.reset();
        closing_ = false;
    }
    // Listens again (on the same port once one was chosen).
    void Listen()
    {
        if (server_) return;
        auto server = std::make_unique<httplib::Server>();
        // one request per connection, so that stopping never waits for an idle kept-alive one;
        // no delay on small writes, so that a body never waits for the headers' acknowledgement
        server->set_keep_alive_max_count(1);
        server->set_tcp_nodelay(true);
        server->Get(".*",
                    [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); });
        if (port_ == 0) {
            port_ = server->bind_to_any_port("127.0.0.1");
            if (port_ <= 0) throw std::runtime_error("TestHttpServer: no free loopback port");
        } else if (!server->bind_to_port("127.0.0.1", port_)) {
            throw std::runtime_error("TestHttpServer: cannot listen again on port " + std::to_string(port_));
        }
        httplib::Server* raw = server.get();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            server_ = std::move(server);
        }
        thread_ = std::thread([raw] { raw->listen_after_bind(); });
        // the socket already accepts into its backlog; wait for the loop so that stop() reaches it
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!raw->is_running() && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    }

    // A loopback port that nothing listens on (bound, then closed again), for refused connections.
    static int UnusedPort()
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) throw std::runtime_error("TestHttpServer: no socket");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                           ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        ::close(fd);
        if (!bound) throw std::runtime_error("TestHttpServer: no free loopback port");
        return ntohs(address.sin_port);
    }

private:
    static std::string Normalise(const std::string& path) { return path.rfind('/', 0) == 0 ? path : "/" + path; }

    void Serve(const httplib::Request& request, httplib::Response& response)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const std::string path = request.path;
        ++hits_[path];
        lastTarget_[path] = request.target;
        changed_.notify_all();
        auto it = routes_.find(path);
        if (it == routes_.end()) {
            response.status = 404;
            response.set_content("no such path", "text/plain");
            return;
        }
        const int releasesBefore = releases_[path];
        auto heldUntilReleased = [&] {
            changed_.wait(lock, [&] { return closing_ || releases_[path] != releasesBefore; });
        };
        Behaviour behaviour = it->second;
        if (behaviour.kind == Behaviour::Kind::Stall) {
            heldUntilReleased();
            if (closing_) {
                response.status = 503;
                return;
            }
            behaviour = routes_[path];
            if (behaviour.kind != Behaviour::Kind::Answer) {
                response.status = 503;
                response.set_content("released", "text/plain");
                return;
            }
        }
        if (behaviour.kind == Behaviour::Kind::StallAfter) {
            // the body goes out through a provider so that its first part leaves before the hold
            auto shared = std::make_shared<Behaviour>(behaviour);
            const size_t announced = shared->announcedBytes ? shared->announcedBytes : shared->body.size();
            response.status = 200;
            response.set_content_provider(
                announced, shared->contentType,
                [this, shared, path, releasesBefore](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset == 0 && shared->stallAfterBytes > 0) {
                        CountSent(path, shared->stallAfterBytes);
                        sink.write(shared->body.data(), shared->stallAfterBytes);
                        return true;
                    }
                    std::unique_lock<std::mutex> hold(mutex_);
                    changed_.wait(hold, [&] { return closing_ || releases_[path] != releasesBefore; });
                    if (closing_ || offset >= shared->body.size()) return false; // nothing more to send
                    bytesSent_[path] += shared->body.size() - offset;
                    hold.unlock();
                    sink.write(shared->body.data() + offset, shared->body.size() - offset);
                    return true;
                });
            return;
        }
        if (behaviour.kind == Behaviour::Kind::Endless) {
            response.status = 200;
            response.set_chunked_content_provider(behaviour.contentType, [this, path](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'x');
                {
                    std::lock_guard<std::mutex> guard(mutex_);
                    if (closing_) return false;
                }
                if (!sink.write(chunk.data(), chunk.size())) return false; // the client went away
                CountSent(path, chunk.size());
                return true;
            });
            return;
        }
        bytesSent_[path] += behaviour.body.size();
        response.status = behaviour.status;
        if (!behaviour.location.empty()) response.set_header("Location", behaviour.location);
        response.set_content(behaviour.body, behaviour.contentType.c_str());
    }

    void CountSent(const std::string& path, size_t bytes)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        bytesSent_[path] += bytes;
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool closing_ = false;
    std::map<std::string, Behaviour> routes_;
    std::map<std::string, int> hits_;
    std::map<std::string, int> releases_;
    std::map<std::string, std::string> lastTarget_;
    std::map<std::string, size_t> bytesSent_;
};
