// Running the boot host (or the demo script) as a user would: its output piped, its exit code,
// TMPDIR pointed into a test's folder; or started in the background with its output read line
// by line, so that a test can look at the window while the program runs and then end it.
#pragma once

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace HostProcess {

struct Finished {
    std::string output;
    int code = -1;
};

// Runs the shell command to its end with standard error in its output.
inline Finished Run(const std::string& command)
{
    Finished run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A program running in the background, its standard output and error read through a pipe.
class Background {
public:
    explicit Background(const std::vector<std::string>& arguments)
    {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> argv;
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = ::fdopen(fds[0], "r");
    }
    ~Background()
    {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        if (out_) std::fclose(out_);
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Reads lines until one contains the text (true) or the output ends (false); everything read
    // is kept in Output().
    bool ReadUntil(const std::string& text)
    {
        char line[4096];
        while (out_ && std::fgets(line, sizeof line, out_)) {
            output_ += line;
            if (std::string(line).find(text) != std::string::npos) return true;
        }
        return false;
    }
    const std::string& Output() const { return output_; }
    // Asks the program to end (SIGTERM), as a desktop closing its window would.
    void Terminate()
    {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    // Waits for the end; the exit code, or -1 after a signal.
    int Wait()
    {
        if (reaped_ || pid_ <= 0) return code_;
        char rest[4096];
        while (out_ && std::fgets(rest, sizeof rest, out_)) output_ += rest;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return code_;
    }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    std::string output_;
    int code_ = -1;
    bool reaped_ = false;
};

} // namespace HostProcess
