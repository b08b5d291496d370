// Cuts length-prefixed frames (int32 little-endian payload length, then the payload) out of a
// byte stream that arrives in arbitrary chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class ByteArrayBuffer {
public:
    // Appends a received chunk and reads a pending length prefix once one is complete. Raises
    // once the stream has shown a negative length (it cannot be framed any more) until clear().
    void pushByteArray(std::span<const uint8_t> ba);
    // The payloads of all frames now complete, in stream order, or none when not one is complete.
    // Zero-length frames come out as empty arrays.
    std::optional<std::vector<std::vector<uint8_t>>> split();
    // Drops everything received and any pending length, including a broken stream's state.
    void clear();

private:
    // Reads a length prefix at `position` unless one is pending; answers whether the frame's
    // payload is then wholly in the buffer.
    bool readLength(size_t position);
    size_t Unconsumed() const { return buffer.size() - afterLength; }
    [[noreturn]] void FailBroken() const;

    size_t afterLength = 0;      // first byte of `buffer` not yet consumed
    std::vector<uint8_t> buffer; // received bytes; consumed ones are dropped from the front
    int32_t length = 0;          // payload length of the pending frame
    bool hasLength = false;      // a prefix has been read and its payload is awaited
    bool broken = false;         // a negative length was read
};
