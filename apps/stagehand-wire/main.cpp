// stagehand-wire: a tool for debugging the wire protocol. "encode TYPE" turns one JSON object on
// standard input into the hex of TYPE's encoding; "decode TYPE HEX" prints the message as JSON.
#include <exception>
#include <iostream>
#include <iterator>
#include <string>

#include "../common/CommandLine.h"
#include "MessageJson.h"

namespace {

const char* const Description =
    "A tool for debugging the wire protocol. encode prints the lowercase hex of TYPE's encoding of the JSON\n"
    "object on standard input; decode prints the message that HEX encodes as one JSON object. Keys are the\n"
    "field names. On encode an optional field given is stored through its Set method, and a given \"__tag__\"\n"
    "replaces the tag afterwards; on decode the output holds \"__tag__\" and the fields whose bit is set\n"
    "(every field of a message without a presence byte). Byte arrays are arrays of integers, nested messages\n"
    "nested objects; PtMessagePackage has \"MessageId\" and, with content, \"Content\". Floats print so that\n"
    "they read back to the same bits (\"NaN\", \"Infinity\", \"-Infinity\", or \"0x\" and the 8 hex digits of\n"
    "the bits where JSON has no number).";

// Takes the type names from the codec table, so a type added there shows up in the help without a
// change here.
std::string Footer()
{
    std::string footer = "exit codes: 0 done, 1 bad input (JSON or HEX that makes no message of TYPE; the error on\n"
                         "            standard error), 2 usage errors (an unknown command, type or option, a\n"
                         "            missing or extra argument)\n\nTYPE is one of:\n";
    for (const auto& name : WireTool::TypeNames()) footer += "  " + name + "\n";
    // Drops the newline after the last name; the fixed text above means the string is never empty.
    footer.pop_back();
    return footer;
}

// Accepts digits of either case and nothing else, so spaces or a leading 0x are errors. Empty text
// gives an empty vector.
std::vector<uint8_t> ParseHex(const std::string& text)
{
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Has to come before the loop, which reads two characters at a time and counts on the second
    // being there.
    if (text.size() % 2 != 0) throw WireTool::JsonInputError("HEX must have an even number of hex digits");
    std::vector<uint8_t> out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0) throw WireTool::JsonInputError("HEX holds a character that is not a hex digit");
        // The first digit is the upper half of the byte: af gives 10 << 4 | 15, which is 175.
        out.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return out;
}

// Writes two digits for each byte, keeping leading zeros, so 10 becomes 0a and ParseHex can read
// the result back.
std::string ToHex(const std::vector<uint8_t>& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app(Description, "stagehand-wire");
    app.require_subcommand(1);
    // CLI11 takes an empty result as acceptance and other text as the error message, so a wrong
    // type is refused during parsing, before standard input is read.
    const CLI::Validator knownType(
        [](std::string& name) -> std::string {
            return WireTool::IsKnownType(name) ? "" : "unknown message type " + name + " (see the list in --help)";
        },
        "");
    // Both subcommands write to the same type variable, which works because exactly one of them is
    // required.
    std::string type, hex;
    CLI::App* encode = app.add_subcommand("encode",
                                          "prints the hex of TYPE's encoding of the JSON object on standard input");
    encode->add_option("TYPE", type, "the message type")->required()->check(knownType);
    CLI::App* decode = app.add_subcommand("decode", "prints the message of TYPE that HEX encodes as one JSON object");
    decode->add_option("TYPE", type, "the message type")->required()->check(knownType);
    decode->add_option("HEX", hex, "the encoding, two hex digits a byte")->required();
    app.footer(Footer());
    // Runs before the parser so that a mistyped command gets this specific message. Words starting
    // with a dash are left to the parser, so --help still works.
    if (argc > 1 && argv[1][0] != '-' && std::string(argv[1]) != "encode" && std::string(argv[1]) != "decode")
        return Stagehand::Apps::BadArguments(app, std::string("unknown command ") + argv[1] + " (encode or decode)");
    // A value here is the exit code of a run that is already over; without one, parsing succeeded
    // and the work begins.
    if (auto done = Stagehand::Apps::Parse(app, argc, argv)) return *done;

    try {
        if (encode->parsed()) {
            // Reads to the end of input, so the object may span several lines; the extra
            // parentheses keep this from being read as a function declaration.
            const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
            WireTool::Json object;
            // Caught separately to say that the text is not JSON at all, which includes empty
            // input. Valid JSON that is no object, such as [1], gets past this and is refused by
            // EncodeJson.
            try {
                object = WireTool::Json::parse(input);
            } catch (const WireTool::Json::parse_error& e) {
                std::cerr << "stagehand-wire: the input is not one JSON object: " << e.what() << "\n";
                return 1;
            }
            std::cout << ToHex(WireTool::EncodeJson(type, object)) << "\n";
        } else {
            const auto bytes = ParseHex(hex);
            // The text is complete before anything is written, so a failure leaves standard output
            // empty. dump itself throws on a string that is not valid UTF-8, which also ends in
            // the handler below with exit code 1.
            std::cout << WireTool::DecodeToJson(type, bytes).dump() << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "stagehand-wire: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
