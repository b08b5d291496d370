// The remote reporter: error reports over HTTP, the dated log file and UDP log datagrams.
#include "diagnostics/RemoteLogSender.h"

#include "diagnostics/LogPacket.h"
#include "diagnostics/LogWriter.h"
#include "diagnostics/UrlEscape.h"
#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"
#include "platform/http/DownloadRequest.h"
#include "platform/modules/FrameworkModules.h"
#include "platform/services/Culture.h"
#include "platform/services/Device.h"
#include "platform/transport/UdpSocket.h"

// Sends each log message to up to three outlets: an HTTP report, the log file and a UDP datagram.
// OnEnable takes the shared writer and installs the hook, OnLog then decides per message which
// outlets apply, and OnDisable removes the hook and closes the socket. Reports also need
// updateURL, run once Parameters is assigned, because it fills the static template and tags that
// ReportUrl combines.
ENGINE_REGISTER_COMPONENT(Engine::PluginModule, RemoteLogSender);

namespace {

// The template with each "{n}" replaced by values[n], in one pass, so that a value can never
// fill a placeholder itself.
std::string FillTemplate(const std::string& pattern, const std::string (&values)[4])
{
    std::string out;
    out.reserve(pattern.size() + 64);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '0' && pattern[i + 1] <= '3' &&
            pattern[i + 2] == '}') {
            out += values[pattern[i + 1] - '0'];
            // Skips the digit and the closing brace; the loop's own step passes the third
            // character. Anything else, such as "{7}" or a lone brace, is copied as it stands.
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string Param(const std::string& key)
{
    // Until Parameters is assigned, a parameter reads as empty, just like an absent one, so
    // callers need no check of their own.
    auto& source = RemoteLogSender::Parameters;
    return source ? source->getParam(key) : std::string();
}

bool HasParam(const std::string& key)
{
    auto& source = RemoteLogSender::Parameters;
    return source && source->hasParam(key);
}

} // namespace

// Defined here rather than in the header, where UdpSocket is only declared: the unique_ptr member
// needs the complete type to destroy it.
RemoteLogSender::RemoteLogSender() = default;

// A copy takes no socket, writer or hook of the original.
RemoteLogSender::RemoteLogSender(const RemoteLogSender& other) : Component(other), lastSendStr(other.lastSendStr) {}

RemoteLogSender::~RemoteLogSender() { StopListening(); }

void RemoteLogSender::updateURL()
{
    platform = Param("platform");
    url = Param("admin_ip") + ReportPath;
    // Cleared first so that a repeated call keeps no old tag. Both parts must be present:
    // packversion 1 and resversion 20 give "(1.20)", one alone gives nothing.
    version = "";
    if (HasParam("packversion") && HasParam("resversion"))
        version = "(" + Param("packversion") + "." + Param("resversion") + ")";
    keystr = Engine::Device::Current().Settings().GetString(ReportKeySetting, DefaultReportKey);
}

void RemoteLogSender::OnEnable()
{
    // Fetched before the hook goes in, so that the first message delivered already finds the
    // writer.
    m_logWriter = LogWriter::getInstance();
    // Without this, enabling twice would leave two hooks and handle each message twice.
    StopListening();
    Engine::Ref<RemoteLogSender> self(this);
    m_hookId = Engine::Debug::AddLogHook(
        [self](const std::string& message, const std::string& stack, Engine::LogType type) {
            if (RemoteLogSender* sender = self.Get()) sender->OnLog(message, stack, type);
        });
    Engine::Debug::Log("RemoteLogSender Enable");
}

void RemoteLogSender::OnDisable()
{
    // Unhooking comes before closing, since a message handled afterwards could make SendDatagram
    // open a new socket.
    StopListening();
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (udpClient) udpClient->Close();
        udpClient.reset();
    }
    Engine::Debug::Log("RemoteLogSender Disable");
}

void RemoteLogSender::StopListening()
{
    if (m_hookId == 0) return;
    Engine::Debug::RemoveLogHook(m_hookId);
    m_hookId = 0;
}

void RemoteLogSender::OnLog(const std::string& logString, const std::string& stackTrace, Engine::LogType type)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);

    bool reportable = type == Engine::LogType::Error || type == Engine::LogType::Exception ||
                      logString.find("Exception") != std::string::npos;
    // Only the last reported text is compared, so A, A, B, A passes three reports on. Text and
    // count are updated before the send, so that the same message logged again during it is not
    // reported twice.
    if (totalErrorSend < MaxReports && reportable && logString != lastSendStr) {
        lastSendStr = logString;
        ++totalErrorSend;
        SendServerError(logString + stackTrace);
    }

    if (IsLogToFile && m_logWriter) {
        std::string line = Engine::Culture::FormatLocalNow();
        line += ':';
        line += logString;
        if (type != Engine::LogType::Log) {
            line += '\n';
            line += stackTrace;
        }
        m_logWriter->WriteLog(line);
    }

    if (SendUDP) SendDatagram(logString, stackTrace, type);
}

std::string RemoteLogSender::ReportUrl(const std::string& error)
{
    Engine::Device& device = Engine::Device::Current();
    // The order must match {0} to {3} in ReportPath. Each value is escaped by itself, so that an
    // "&" or "=" in an error text cannot split the query.
    const std::string values[4] = {
        Diagnostics::EscapeDataString(username),
        Diagnostics::EscapeDataString(device.DeviceModel() + device.OperatingSystem() + version + ":" + error),
        Diagnostics::EscapeDataString(keystr),
        Diagnostics::EscapeDataString(platform),
    };
    return FillTemplate(url, values);
}

void RemoteLogSender::SendServerError(const std::string& error)
{
    // url is empty only until updateURL has run, as that appends ReportPath even to an empty
    // address.
    if (username.empty() || url.empty()) return;
    // fire and forget: a request nobody keeps runs to its end, and its answer is not read
    Engine::Http::DownloadRequest::Start(ReportUrl(error));
}

void RemoteLogSender::SendDatagram(const std::string& logString, const std::string& stackTrace, Engine::LogType type)
{
    // The range is checked before the cast to 16 bits, which would turn 65537 into port 1.
    if (IpAddress.empty() || Port < 0 || Port > 65535) return;
    try {
        if (!udpClient) {
            // The socket stays local until Open has returned. If Open throws, udpClient remains
            // null and the next message tries again.
            auto socket = std::make_unique<Engine::Transport::UdpSocket>();
            socket->Open(0);
            udpClient = std::move(socket);
        }
        udpClient->SendTo(IpAddress, static_cast<std::uint16_t>(Port),
                          LogPacket(logString, stackTrace, type).ToByteArray());
    } catch (const std::exception&) {
        // dropped on purpose: logging it would come back here
    }
}
