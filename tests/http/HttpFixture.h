// What the HTTP client's tests share: a loopback server, a scratch folder for file:// reads, and
// bounded waits for requests to finish (the worker runs in real time; every wait has a limit).
#pragma once

#include "platform/http/Http.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace HttpTest {

// Every byte value once, so that a text-mode or truncating path shows.
inline std::vector<uint8_t> AllByteValues()
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(i));
    bytes.push_back(0);
    return bytes;
}

// Pumps completions on this (the main) thread until the request is done; false after the limit.
template <class Request>
bool Complete(const std::shared_ptr<Request>& request, double seconds = 15)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!request->IsDone()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        Engine::Http::WaitForCompleted(0.05);
        Engine::Http::PumpCompleted();
    }
    return true;
}

// Checks a condition that another thread makes true, until it holds or the limit passes.
inline bool Eventually(const std::function<bool()>& condition, double seconds = 15)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class HttpTestBase : public ::testing::Test {
protected:
    TestHttpServer server;
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("stagehand-http-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes a file in the scratch folder and returns its file:// URL.
    std::string FileUrl(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return "file://" + (folder / name).string();
    }
    std::string MissingFileUrl() const { return "file://" + (folder / "absent.bin").string(); }
};

} // namespace HttpTest
