// The dated log file: opened once per process, written line by line under one lock.
#include "diagnostics/LogWriter.h"

#include "diagnostics/FileErrorText.h"
#include "platform/core/Debug.h"
#include "platform/core/DescriptorWrite.h"
#include "platform/services/Culture.h"
#include "platform/services/Device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

std::mutex LogWriter::m_locker;

namespace {

std::mutex instanceLock;
std::shared_ptr<LogWriter> instance;

// Set while this thread reports a failed write: the report comes back through the log hook to
// the remote reporter, which would write it here again, and fail again, without end.
thread_local bool reportingFailure = false;

struct ReportScope {
    ReportScope() { reportingFailure = true; }
    ~ReportScope() { reportingFailure = false; }
};

std::string Today()
{
    std::tm local = Engine::Culture::ToLocalTime(std::chrono::system_clock::now());
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

} // namespace

std::shared_ptr<LogWriter> LogWriter::getInstance()
{
    std::shared_ptr<LogWriter> created;
    {
        std::lock_guard<std::mutex> guard(instanceLock);
        if (instance) return instance;
        Engine::Device& device = Engine::Device::Current();
        instance = std::make_shared<LogWriter>(device.WritableDataDirectory(),
                                               Engine::PlatformIdName(device.Platform()));
        created = instance;
    }
    // logged outside the lock: the log hook may ask for the instance again
    if (!created->OpenError().empty()) Engine::Debug::LogError(created->OpenError());
    return created;
}

void LogWriter::resetInstance()
{
    std::shared_ptr<LogWriter> old;
    {
        std::lock_guard<std::mutex> guard(instanceLock);
        old.swap(instance);
    }
    if (old) old->Release();
}

LogWriter::LogWriter(const std::string& writableDataDirectory, const std::string& platformName)
    : m_logDirectoryName(writableDataDirectory + "/log/")
{
    m_logWriter = [this](const std::string& msg) { WriteMsg(msg); };
    std::string name = m_logFileName;
    name.replace(name.find("{0}"), 3, Today());
    name.replace(name.find("{1}"), 3, platformName);
    m_logFilePath = m_logDirectoryName + name;

    std::error_code error;
    std::filesystem::create_directories(m_logDirectoryName, error);
    if (error) {
        m_openError = Diagnostics::FileErrorText(error.value(), m_logDirectoryName);
        return;
    }
    // open or create, at the start and without truncating: a second run of the day writes over
    // the first from its first byte
    m_fs = ::open(m_logFilePath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (m_fs < 0) {
        m_openError = Diagnostics::FileErrorText(errno, m_logFilePath);
        return;
    }
    m_sw.emplace();
}

LogWriter::~LogWriter() { Release(); }

void LogWriter::WriteLog(const std::string& msg) { m_logWriter(msg); }

void LogWriter::WriteMsg(const std::string& msg)
{
    if (reportingFailure) return;
    std::string failure;
    {
        std::lock_guard<std::mutex> guard(m_locker);
        if (!m_sw) return;
        failure = WriteLocked(msg);
        // a failing disk fails every line after the first alike; each report is mirrored by
        // datagram and sent to the error server, so the file's failure is reported once
        if (failure.empty() || m_failureReported) return;
        m_failureReported = true;
    }
    ReportScope scope;
    Engine::Debug::LogError(failure);
}

std::string LogWriter::WriteLocked(const std::string& msg)
{
    if (m_sw->closed) return "Cannot write to a closed TextWriter.";
    std::string line = msg;
    line += '\n';
    if (int error = Engine::WriteFully(m_fs, line.data(), line.size()))
        return Diagnostics::FileErrorText(error, m_logFilePath);
    return "";
}

void LogWriter::Release()
{
    std::lock_guard<std::mutex> guard(m_locker);
    if (m_sw) m_sw->closed = true;
    if (m_fs >= 0) {
        ::close(m_fs);
        m_fs = -1;
    }
}
