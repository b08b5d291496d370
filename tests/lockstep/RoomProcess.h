// Runs the sample room service, stagehand-room, as a process of its own on a free loopback port
// and reads what it writes, for tests that treat it as its users do.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LockstepTest {

// Runs stagehand-room on a free loopback port and reads its output.
class RoomProcess {
public:
    explicit RoomProcess(std::vector<std::string> args)
    {
        int out[2];
        if (pipe(out) != 0) return;
        m_Pid = fork();
        if (m_Pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(out[1], STDERR_FILENO);
            close(out[0]);
            // AddressSanitizer holds freed memory back before reusing it (256 MB by default),
            // which reads as growth; a small quarantine keeps the memory figures the service's own
            const char* sanitizer = std::getenv("ASAN_OPTIONS");
            std::string options = std::string(sanitizer != nullptr ? sanitizer : "") + ":quarantine_size_mb=4";
            setenv("ASAN_OPTIONS", options.c_str(), 1);
            std::vector<std::string> all{STAGEHAND_ROOM_BINARY, "--port",    "0", "--bind",
                                         "127.0.0.1",           "--seconds", "60"};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        m_Out = out[0];
    }
    // The service's process id (for its memory figures in /proc).
    pid_t Pid() const { return m_Pid; }
    ~RoomProcess()
    {
        Stop();
        if (m_Out >= 0) close(m_Out);
    }
    // Reads output until a line starts with prefix (five seconds at most); that line or "".
    std::string WaitForLine(const std::string& prefix)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            for (std::size_t end; (end = m_Buffer.find('\n', m_Scanned)) != std::string::npos;) {
                std::string line = m_Buffer.substr(m_Scanned, end - m_Scanned);
                m_Scanned = end + 1;
                if (line.rfind(prefix, 0) == 0) return line;
            }
            pollfd ready{m_Out, POLLIN, 0};
            if (poll(&ready, 1, 50) > 0) {
                char chunk[4096];
                ssize_t got = read(m_Out, chunk, sizeof chunk);
                if (got <= 0) break;
                m_Buffer.append(chunk, static_cast<std::size_t>(got));
            }
        }
        return "";
    }
    // Every line written after what WaitForLine has seen, up to the end of the output (the
    // service must have stopped).
    std::vector<std::string> RemainingLines()
    {
        char chunk[4096];
        for (ssize_t got; (got = read(m_Out, chunk, sizeof chunk)) > 0;)
            m_Buffer.append(chunk, static_cast<std::size_t>(got));
        std::vector<std::string> lines;
        for (std::size_t end; (end = m_Buffer.find('\n', m_Scanned)) != std::string::npos; m_Scanned = end + 1)
            lines.push_back(m_Buffer.substr(m_Scanned, end - m_Scanned));
        return lines;
    }
    // Asks the service to stop and waits for it; its exit code.
    int Stop()
    {
        if (m_Pid <= 0) return m_Exit;
        kill(m_Pid, SIGTERM);
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        m_Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return m_Exit;
    }

private:
    pid_t m_Pid = -1;
    int m_Out = -1;
    int m_Exit = -1;
    std::string m_Buffer;
    std::size_t m_Scanned = 0;
};

} // namespace LockstepTest
