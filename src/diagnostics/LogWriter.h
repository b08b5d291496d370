// The process-wide writer of the dated log file "log/log_<yyyyMMdd>_<platform>.txt" in the
// writable data directory, fed line by line by the remote reporter when file logging is on.
// Writes are serialised by one lock, so other threads may use it too.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Diagnostics {
// The UTF-8 line writer over the open log file (no byte order mark); closed once released.
struct TextWriter {
    bool closed = false;
};
} // namespace Diagnostics

class LogWriter {
public:
    // The instance, created on first call for the current device.
    static std::shared_ptr<LogWriter> getInstance();
    // Releases and forgets the instance, so that the next getInstance opens the file anew (a
    // change of device; tests).
    static void resetInstance();

    // Opens today's file below writableDataDirectory + "/log/", named after the platform. A file
    // of the same day is written over from its start. A failure to open leaves the writer inert
    // and its message in OpenError().
    LogWriter(const std::string& writableDataDirectory, const std::string& platformName);
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    // Writes msg as one line.
    void WriteLog(const std::string& msg);
    // Writes msg and a line end and flushes; a failure loses the line, and the first one is
    // logged as an error (later ones of the same file are not).
    void WriteMsg(const std::string& msg);
    // Closes the file; later writes fail (and the first failure is reported).
    void Release();

    // The log directory (ends with "/").
    const std::string& LogPath() const { return m_logDirectoryName; }
    // The full path of the dated file.
    const std::string& FilePath() const { return m_logFilePath; }
    // Why the file could not be opened ("" when it is open or was released).
    const std::string& OpenError() const { return m_openError; }

private:
    // Writes under the lock; the failure text, or "" on success.
    std::string WriteLocked(const std::string& msg);

    std::string m_logDirectoryName;
    std::string m_logFileName = "log_{0}_{1}.txt";
    std::string m_logFilePath;
    int m_fs = -1;
    std::optional<Diagnostics::TextWriter> m_sw;
    std::function<void(const std::string&)> m_logWriter;
    std::string m_openError;
    bool m_failureReported = false; // guarded by m_locker

    static std::mutex m_locker;
};
