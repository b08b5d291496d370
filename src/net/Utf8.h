// UTF-8 decoding for text read off the wire: valid text passes through unchanged, and every
// maximal invalid subsequence becomes one U+FFFD, so that what a peer sends can never yield
// malformed text inside the framework.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace General {

// The text of `bytes`, with each maximal invalid subsequence replaced by U+FFFD.
std::string DecodeUtf8Lossy(std::span<const uint8_t> bytes);

} // namespace General
