// Wire messages to and from JSON objects whose keys are the field names: the tool's view of the
// catalogue.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace WireTool {

using Json = nlohmann::ordered_json;

// Input that does not describe a message (wrong key, type or range); its text says which.
class JsonInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message types the tool knows, in the order --help lists them.
const std::vector<std::string>& TypeNames();
// True when `type` is one of TypeNames().
bool IsKnownType(const std::string& type);
// The wire bytes of the message of `type` described by `object`.
std::vector<uint8_t> EncodeJson(const std::string& type, const Json& object);
// The message of `type` decoded from `bytes`, as a JSON object.
Json DecodeToJson(const std::string& type, std::span<const uint8_t> bytes);

} // namespace WireTool
