// The error log file "outLog.txt".
#include "diagnostics/OutLog.h"

#include "diagnostics/FileErrorText.h"
#include "platform/core/Debug.h"
#include "platform/core/DescriptorWrite.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/base/Exceptions.h"
#include "platform/modules/FrameworkModules.h"
#include "platform/services/Culture.h"
#include "platform/services/Device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

// Collects errors from the engine's log and appends them to a file. The log hook passes each
// message to HandleLog, which filters it and hands it to Log; Log adds the stamped line to a short
// history and to a queue, and OnUpdate or forceUpdate drains the queue. listenErrorAndWriteToFile
// has to run first, since it lifts the switch that makes the others return at once. The lists and
// switches are static, so all instances share them.
ENGINE_REGISTER_COMPONENT(Engine::PluginModule, OutLog);

namespace {

const char* const kFileName = "/outLog.txt";
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Appends one line to the file, starting a new file with the UTF-8 byte order mark.
void AppendLine(const std::string& path, const std::string& line)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) throw Engine::IOException(Diagnostics::FileErrorText(errno, path));
    struct stat info {};
    int error = ::fstat(fd, &info) == 0 ? 0 : errno;
    // Size zero, not the file's absence before the open, decides on the mark, so an existing empty
    // file gets one too. The -1 leaves out the literal's terminating zero.
    if (error == 0 && info.st_size == 0) error = Engine::WriteFully(fd, kByteOrderMark, sizeof kByteOrderMark - 1);
    const std::string text = line + "\n";
    if (error == 0) error = Engine::WriteFully(fd, text.data(), text.size());
    // The descriptor is closed whatever failed before, and the throw waits until after that. An
    // error from close counts only if no earlier step failed, so the first cause is the one
    // reported.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) throw Engine::IOException(Diagnostics::FileErrorText(error, path));
}

} // namespace

// m_hookId is left at 0 in the copy: the hook belongs to the original, and the copy's destructor
// must not remove it.
OutLog::OutLog(const OutLog& other)
    : Component(other), outpath(other.outpath), pos(other.pos), state(other.state), WindowSwitch(other.WindowSwitch)
{
}

OutLog::~OutLog() { StopListening(); }

void OutLog::OnFirstFrame() { listenErrorAndWriteToFile(true); }

void OutLog::listenErrorAndWriteToFile(bool writeToFile)
{
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    isNotPrintAndRecord = false;
    outpath = Engine::Device::Current().WritableDataDirectory() + kFileName;
    std::remove(outpath.c_str());
    isCanWriteFile = writeToFile;
    StopListening(); // a second call must not listen twice
    Engine::Ref<OutLog> self(this);
    m_hookId = Engine::Debug::AddLogHook(
        [self](const std::string& message, const std::string& stack, Engine::LogType type) {
            if (OutLog* log = self.Get()) log->HandleLog(message, stack, type);
        });
}

void OutLog::HandleLog(const std::string& logString, const std::string& stackTrace, Engine::LogType type)
{
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    if (isNotPrintAndRecord) return;
    if (type != Engine::LogType::Error && type != Engine::LogType::Exception) return;
    // Recording these would queue more lines for a file that cannot take them. The message itself
    // is not kept either, and output stays off until listenErrorAndWriteToFile is called again.
    if (logString.find("Disk full") != std::string::npos ||
        (logString.find("outLog.txt") != std::string::npos && logString.find("Access") != std::string::npos)) {
        mWriteTxt.clear();
        isCanWriteFile = false;
        return;
    }
    // Message and trace become two lines with their own stamps, so one error takes two of the
    // MaxLines places. Log takes s_lock again on this thread, which needs the recursive mutex.
    Log({logString});
    Log({stackTrace});
}

void OutLog::Log(const std::vector<std::string>& objs)
{
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    if (isNotPrintAndRecord || objs.empty()) return;
    if (!Engine::Device::Current().IsPlaying()) return;
    std::string line = Engine::Culture::FormatLocalNow();
    line += ':';
    line += objs[0];
    for (std::size_t i = 1; i < objs.size(); ++i) {
        line += ", ";
        line += objs[i];
    }
    if (mLines.size() >= MaxLines) mLines.erase(mLines.begin());
    mLines.push_back(line);
    // while file output is off nothing would ever write these out: they would only pile up
    if (isCanWriteFile) mWriteTxt.push_back(std::move(line));
}

void OutLog::OnUpdate()
{
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    if (isNotPrintAndRecord) return;
    WritePending(outpath);
}

void OutLog::forceUpdate()
{
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    if (isNotPrintAndRecord) return;
    // Static, so there is no instance whose outpath could be used; the path is built anew.
    WritePending(Engine::Device::Current().WritableDataDirectory() + kFileName);
}

void OutLog::WritePending(const std::string& path)
{
    if (!isCanWriteFile || mWriteTxt.empty()) return;
    // The loop runs over a copy because it erases from the queue as it goes. A line leaves the
    // queue only after its append returned: with A, B, C queued and B failing, A is gone while B
    // and C wait for the next call.
    const std::vector<std::string> snapshot = mWriteTxt;
    for (const std::string& line : snapshot) {
        AppendLine(path, line); // a failure ends this frame's write; the rest stays pending
        if (!mWriteTxt.empty()) mWriteTxt.erase(mWriteTxt.begin());
    }
}

void OutLog::OnDestroy()
{
    Engine::Debug::Log("OutLog销毁");
    StopListening();
}

void OutLog::StopListening()
{
    // Zero means no hook is held, so OnDestroy and the destructor can both call this.
    if (m_hookId == 0) return;
    Engine::Debug::RemoveLogHook(m_hookId);
    m_hookId = 0;
}
