// The envelope of every message on the transport: a message id, whether content follows, and
// the content (a catalogue message's encoding or parameters packed by BuildParams).
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "net/RequestMessageId.h"
#include "net/ResponseMessageId.h"

namespace Net {

class PtMessagePackage {
public:
    uint16_t MessageId = 0;         // a RequestMessageId or ResponseMessageId value
    bool HasContent = false;        // set by Content(value), Build and Read
    std::shared_ptr<void> ExtraObj; // attached locally; never written to the wire

    // The attached content, or none.
    const std::optional<std::vector<uint8_t>>& Content() const { return m_Content; }
    // Attaches the content and sets HasContent; assigning none changes nothing.
    void Content(std::optional<std::vector<uint8_t>> value);

    // A new envelope with that id and no content.
    static PtMessagePackage Build(uint16_t messageId);
    // A new envelope with that id and, when given, the content (an empty array counts as given).
    static PtMessagePackage Build(uint16_t messageId, std::optional<std::vector<uint8_t>> content);
    static PtMessagePackage Build(ServiceImpl::RequestMessageId messageId)
    {
        return Build(static_cast<uint16_t>(messageId));
    }
    static PtMessagePackage Build(ServiceImpl::ResponseMessageId messageId)
    {
        return Build(static_cast<uint16_t>(messageId));
    }
    static PtMessagePackage Build(ServiceImpl::RequestMessageId messageId, std::optional<std::vector<uint8_t>> content)
    {
        return Build(static_cast<uint16_t>(messageId), std::move(content));
    }
    static PtMessagePackage Build(ServiceImpl::ResponseMessageId messageId, std::optional<std::vector<uint8_t>> content)
    {
        return Build(static_cast<uint16_t>(messageId), std::move(content));
    }

    // Packs the parameters one after another with no marker or count, each in the form its type
    // selects (int32_t, uint32_t, float, bool, int64_t, uint64_t, int16_t, uint16_t, uint8_t,
    // string, byte array, tested in that order); always has content, empty for no parameters.
    static PtMessagePackage BuildParams(uint16_t messageId, const std::vector<std::any>& pars);

    // The wire form: MessageId (uint16), HasContent (bool), the content as a byte block when set.
    static std::vector<uint8_t> Write(const PtMessagePackage& package);
    // A new envelope decoded from bytes; bytes after the envelope are ignored.
    static PtMessagePackage Read(std::span<const uint8_t> bytes);

    // Drops the content and ExtraObj and resets the id, leaving an empty envelope.
    void Dispose();

private:
    std::optional<std::vector<uint8_t>> m_Content;
};

} // namespace Net
