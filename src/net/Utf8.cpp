// UTF-8 decoding with replacement; see Utf8.h.
#include "net/Utf8.h"

#include <cstring>

namespace General {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of a well-formed sequence starting at bytes[i], or 0 when the sequence starting there
// is ill-formed; `consumed` is then the length of its maximal subpart (at least 1).
size_t SequenceLength(std::span<const uint8_t> bytes, size_t i, size_t& consumed)
{
    const uint8_t lead = bytes[i];
    size_t length;
    uint8_t low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // no overlong forms
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;  // no overlong forms
        if (lead == 0xF4) high = 0x8F; // nothing above U+10FFFF
    } else {
        consumed = 1;
        return 0;
    }
    size_t k = 1;
    for (; k < length; ++k) {
        if (i + k >= bytes.size()) break;
        const uint8_t b = bytes[i + k];
        const uint8_t lo = k == 1 ? low : 0x80;
        const uint8_t hi = k == 1 ? high : 0xBF;
        if (b < lo || b > hi) break;
    }
    if (k == length) return length;
    consumed = k;
    return 0;
}

} // namespace

std::string DecodeUtf8Lossy(std::span<const uint8_t> bytes)
{
    std::string out;
    size_t runStart = 0; // start of the valid bytes not yet copied out
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        if (bytes[i] < 0x80) {
            // plain ASCII, the common case, is skipped eight bytes at a time
            uint64_t word;
            while (i + 8 <= n && (std::memcpy(&word, bytes.data() + i, 8), (word & 0x8080808080808080ull) == 0)) i += 8;
            if (i < n && bytes[i] < 0x80) ++i;
            continue;
        }
        size_t consumed = 0;
        const size_t length = SequenceLength(bytes, i, consumed);
        if (length != 0) {
            i += length;
            continue;
        }
        if (out.empty()) out.reserve(n + 2);
        out.append(reinterpret_cast<const char*>(bytes.data()) + runStart, i - runStart);
        out.append(kReplacement, 3);
        i += consumed;
        runStart = i;
    }
    if (runStart == 0) return std::string(reinterpret_cast<const char*>(bytes.data()), n);
    out.append(reinterpret_cast<const char*>(bytes.data()) + runStart, n - runStart);
    return out;
}

} // namespace General
