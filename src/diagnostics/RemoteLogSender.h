// Listens to the engine's log and, for every message: reports the first errors of a run to the
// administration server with an HTTP GET, writes the message to the dated log file when file
// logging is on, and mirrors it as a UDP datagram to a developer's log listener when UDP logging
// is on. The switches and the listener's address come from the log setting of the boot.
#pragma once

#include "diagnostics/ParameterSource.h"
#include "platform/core/Component.h"
#include "platform/core/LogType.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Engine::Transport {
class UdpSocket;
}
class LogWriter;

class RemoteLogSender : public Engine::Component {
    ENGINE_COMPONENT(RemoteLogSender, "RemoteLogSender")
public:
    // The report path below the administration server's address ("admin_ip").
    static constexpr const char* ReportPath =
        "Api/Apiclienterror/addErrorInfo?username={0}&errorMsg={1}&key={2}&platform={3}";
    // At most this many reports per process.
    static constexpr std::uint32_t MaxReports = 10;
    // The settings-store key that gives the report key; keystr keeps DefaultReportKey without it.
    static constexpr const char* ReportKeySetting = "errorkey";
    static constexpr const char* DefaultReportKey = "2718";

    // Report URL template, set by updateURL.
    static inline std::string url;
    // Host name or address of the UDP log listener.
    static inline std::string IpAddress;
    // UDP port of the listener.
    static inline std::int32_t Port = 8888;
    // Write messages to the dated log file.
    static inline bool IsLogToFile = true;
    // Send messages as datagrams.
    static inline bool SendUDP = false;
    // Player name sent with reports; empty switches reporting off. Set by the game module.
    static inline std::string username = "unset";
    // Platform tag sent with reports.
    static inline std::string platform = "local";
    // Report key sent with every report: the setting "errorkey", read by updateURL. Never logged.
    static inline std::string keystr = DefaultReportKey;
    // Version tag inserted into reports.
    static inline std::string version;
    // Reports sent in this process.
    static inline std::uint32_t totalErrorSend = 0;
    // The configuration parameters; the boot assigns an adapter over its table before updateURL.
    static inline std::shared_ptr<IParameterSource> Parameters;

    // Message of the last report.
    std::string lastSendStr;

    RemoteLogSender();
    RemoteLogSender(const RemoteLogSender& other);
    ~RemoteLogSender() override;

    // Reads the platform tag, the report URL, the version tag and the report key from the
    // parameters and the settings store (once at boot).
    static void updateURL();
    // The log hook: report, file line and datagram, each when its condition holds.
    void OnLog(const std::string& logString, const std::string& stackTrace, Engine::LogType type);
    // Sends one report with the error text (nothing when username is empty). Every value in the
    // query is URL-escaped.
    static void SendServerError(const std::string& error);
    // The URL SendServerError requests for the error.
    static std::string ReportUrl(const std::string& error);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Sends the message as one datagram; a datagram that cannot be sent is dropped without a log
    // line, so that the failure cannot feed the log hook again.
    void SendDatagram(const std::string& logString, const std::string& stackTrace, Engine::LogType type);
    void StopListening();

    std::unique_ptr<Engine::Transport::UdpSocket> udpClient;
    std::shared_ptr<LogWriter> m_logWriter;
    int m_hookId = 0;
    // the log hook runs on whichever thread logs; a failed file write logs again on the same one
    std::recursive_mutex m_lock;
};
