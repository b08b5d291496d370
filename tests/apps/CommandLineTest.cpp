// The programs' command-line rules: strict decimal numbers (no rounding, hex, octal, spaces,
// infinities), ranges, and the exit codes and error lines of help and bad arguments.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Runs argument lists through a small app and checks what comes out. ParseWith builds a new app
// for each call, captures both output streams while parsing and returns the exit code, the error
// text and the option values in an Outcome. The tests then go through tables of accepted and
// refused arguments, so a new rule usually needs just another row.
struct Outcome {
    std::optional<int> exitCode; // none: the program goes on
    std::string error;
    std::map<std::string, double> values;
};

// Parses `args` (after the program's name) into an app with two whole-number options and a decimal one.
Outcome ParseWith(std::vector<std::string> args)
{
    CLI::App app("test program", "prog");
    // The options start at 42, which no accepted case expects, so a value that was never stored
    // cannot pass for a parsed one.
    std::int64_t whole = 42, big = 42;
    double decimal = 42;
    Stagehand::Apps::AddWholeNumber(app, "--whole", whole, "a whole number", std::int64_t{-100}, std::int64_t{65535});
    Stagehand::Apps::AddWholeNumber(app, "--big", big, "a whole number without a practical limit", std::int64_t{0},
                                    std::numeric_limits<std::int64_t>::max());
    Stagehand::Apps::AddNumber(app, "--decimal", decimal, "a decimal number", -1.0, 1e6);
    // The insertion comes before the pointers are taken, because it can move the strings and leave
    // earlier c_str() results dangling.
    args.insert(args.begin(), "prog");
    std::vector<const char*> argv;
    for (const auto& arg : args) argv.push_back(arg.c_str());
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    Outcome outcome;
    outcome.exitCode = Stagehand::Apps::Parse(app, static_cast<int>(argv.size()), argv.data());
    // Reading the text also ends the capture. The help output is dropped here so that it stays out
    // of the test log.
    testing::internal::GetCapturedStdout();
    outcome.error = testing::internal::GetCapturedStderr();
    // Whole numbers are compared as doubles. The largest 64-bit value rounds to 2^63 here, and the
    // literal in the case table rounds the same way, so the two still compare equal.
    outcome.values = {
        {"--whole", static_cast<double>(whole)}, {"--big", static_cast<double>(big)}, {"--decimal", decimal}};
    return outcome;
}

} // namespace

TEST(CommandLine, NumbersAreTakenOnlyAsPlainDecimalText)
{
    struct Case {
        const char* option;
        const char* text;
        std::optional<double> value; // none: refused
    };
    // Several refused rows sit just past a limit: 65536 and -101 are one outside -100 to 65535,
    // and 9223372036854775808 is one above the 64-bit maximum. "010" must give 10, not the octal
    // 8.
    const std::vector<Case> cases = {
        {"--whole", "7777", 7777},
        {"--whole", "010", 10},
        {"--whole", "-7", -7},
        {"--whole", "0", 0},
        {"--whole", "000", 0},
        {"--whole", "1.5", {}},
        {"--whole", "0x1E61", {}},
        {"--whole", " 7777", {}},
        {"--whole", "7777 ", {}},
        {"--whole", "+7", {}},
        {"--whole", "1e3", {}},
        {"--whole", "", {}},
        {"--whole", "65536", {}},
        {"--whole", "-101", {}},
        {"--whole", "99999999999999999999", {}},
        {"--big", "9223372036854775808", {}},
        {"--big", "9223372036854775807", 9223372036854775807.0},
        {"--decimal", "1.5", 1.5},
        {"--decimal", ".5", 0.5},
        {"--decimal", "2.", 2},
        {"--decimal", "1e3", 1000},
        {"--decimal", "-0.25", -0.25},
        {"--decimal", "0x10", {}},
        {"--decimal", "inf", {}},
        {"--decimal", "nan", {}},
        {"--decimal", " 1", {}},
        {"--decimal", "1,5", {}},
        {"--decimal", ".", {}},
        {"--decimal", "2e7", {}},
    };
    for (const auto& c : cases) {
        Outcome outcome = ParseWith({c.option, c.text});
        double got = outcome.values[c.option];
        if (c.value) {
            // This asks whether there is an exit code at all, so even an exit with 0 would fail an
            // accepted case.
            EXPECT_FALSE(outcome.exitCode) << c.option << " '" << c.text << "': " << outcome.error;
            EXPECT_EQ(got, *c.value) << c.option << " '" << c.text << "'";
        } else {
            EXPECT_EQ(outcome.exitCode, 2) << c.option << " '" << c.text << "'";
            // A reverse search limited to position 0 finds the prefix only at the very start of
            // the text.
            EXPECT_EQ(outcome.error.rfind(std::string("prog: ") + c.option + ":", 0), 0u) << outcome.error;
        }
    }
}

TEST(CommandLine, HelpEndsWithZeroAndOtherMistakesWithTwo)
{
    EXPECT_EQ(ParseWith({"--help"}).exitCode, 0);
    // The three mistakes are an unknown option, an option without its value and an argument that
    // belongs to no option.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--colour"}, {"--whole"}, {"stray"}}) {
        Outcome outcome = ParseWith(bad);
        EXPECT_EQ(outcome.exitCode, 2) << bad[0];
        EXPECT_EQ(outcome.error.rfind("prog: ", 0), 0u) << outcome.error;
        EXPECT_NE(outcome.error.find("(see prog --help)"), std::string::npos) << outcome.error;
    }
}
