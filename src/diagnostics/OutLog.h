// Records errors and exceptions from the engine's log into "outLog.txt" in the writable data
// directory: lines are kept in memory and written out once per frame. A full or refused storage
// turns file output off for the session.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/LogType.h"
#include "platform/math/Vector2.h"

#include <mutex>
#include <string>
#include <vector>

class OutLog : public Engine::Component {
    ENGINE_COMPONENT(OutLog, "OutLog")
public:
    // The most recent recorded lines kept in mLines.
    static constexpr std::size_t MaxLines = 21;

    // Pending lines may be written to the file.
    static inline bool isCanWriteFile = false;
    // Recording is off; every operation returns at once.
    static inline bool isNotPrintAndRecord = true;
    // The most recent recorded lines, at most MaxLines.
    static inline std::vector<std::string> mLines;
    // Recorded lines not yet written to the file, oldest first; only while file output is on.
    static inline std::vector<std::string> mWriteTxt;

    // Full path of "outLog.txt" (empty until recording starts).
    std::string outpath;
    // Carried for an on-screen view; not used.
    Engine::Vector2 pos;
    bool state = true;
    bool WindowSwitch = false;

    OutLog() = default;
    OutLog(const OutLog& other);
    ~OutLog() override;

    // Starts recording: deletes "outLog.txt", sets whether lines go to the file and listens to
    // the log.
    void listenErrorAndWriteToFile(bool writeToFile);
    // The log hook: records errors and exceptions, and turns file output off on a storage-full
    // or refused-access error.
    void HandleLog(const std::string& logString, const std::string& stackTrace, Engine::LogType type);
    // Records one line: time stamp + ":" + the first part, then ", " + each further part; it is
    // queued for the file only while file output is on.
    static void Log(const std::vector<std::string>& objs);
    // Writes the pending lines now (for instance before the application quits). What the write
    // throws reaches the caller.
    static void forceUpdate();

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // Appends each pending line to path, removing it once written; throws Engine::IOException.
    static void WritePending(const std::string& path);
    void StopListening();

    // The log hook runs on whichever thread logs (a service's poll thread too), while the lines
    // are written out on the main thread: the recorded lines and the switches are used under it.
    static inline std::recursive_mutex s_lock;

    int m_hookId = 0;
};
