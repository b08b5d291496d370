// The command lines of the programs, parsed by CLI11 with a few rules of our own on top: numbers
// are strict (a whole number is decimal digits only: no "1.5", no "0x1E61", no " 7777", and a
// leading zero does not make it octal; a number with a fraction is decimal too, never hex, an
// infinity or NaN), help goes to standard output with exit code 0, and a bad argument is one line
// on standard error, "<program>: <problem>", a pointer to --help, and exit code 2.
#pragma once

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <string>

namespace Stagehand::Apps {

// Passes only an optional '-' and decimal digits, and strips leading zeros so that CLI11's
// conversion (which reads "010" as octal and "0x" as hex) sees plain decimal.
inline CLI::Validator WholeNumber()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            static const std::regex whole("(-?)0*([0-9]+)");
            std::smatch parts;
            if (!std::regex_match(text, parts, whole)) return "wants a whole decimal number, not '" + text + "'";
            std::string sign = parts[1].str(), digits = parts[2].str(); // before text changes under parts
            text = sign + digits;
            // CLI11 would clamp what overflows to the largest value; no option needs more than this
            std::int64_t magnitude = 0;
            if (std::from_chars(digits.data(), digits.data() + digits.size(), magnitude).ec != std::errc())
                return "is too large: " + text;
            return "";
        },
        "", "whole number");
}

// Passes decimal numbers only: digits with an optional '-', fraction and exponent.
inline CLI::Validator DecimalNumber()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            static const std::regex decimal("-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][-+]?[0-9]+)?");
            return std::regex_match(text, decimal) ? "" : "wants a decimal number, not '" + text + "'";
        },
        "", "decimal number");
}

// Adds an option that takes a whole decimal number from low to high.
template <class Integer>
CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name, Integer& into, const std::string& description,
                            Integer low, Integer high)
{
    return app.add_option(name, into, description)->transform(WholeNumber())->check(CLI::Range(low, high));
}

// Adds an option that takes a decimal number from low to high.
inline CLI::Option* AddNumber(CLI::App& app, const std::string& name, double& into, const std::string& description,
                              double low, double high)
{
    return app.add_option(name, into, description)->check(DecimalNumber())->check(CLI::Range(low, high));
}

// Help as the programs write it: the usage line first, then what the program does, the options
// and the footer (exit codes and the like).
class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter() { label("Usage", "usage"); }
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override
    {
        if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
        std::string description = make_description(app);
        return make_usage(app, name) + (description.empty() ? "" : "\n" + description) + make_positionals(app) +
               make_groups(app, mode) + make_subcommands(app, mode) + "\n" + make_footer(app);
    }
};

// Reports a bad argument the way the parser does: "<program>: <problem>" and a pointer to the
// help on standard error. Returns the exit code for bad arguments, 2.
inline int BadArguments(const CLI::App& app, const std::string& problem)
{
    std::cerr << app.get_name() << ": " << problem << "\n(see " << app.get_name() << " --help)\n";
    return 2;
}

// Parses the command line into the app's options. The exit code to end with when that is all
// (0 after printing the help, 2 after reporting a bad argument); nothing when the program goes on.
inline std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv)
{
    auto formatter = std::make_shared<HelpFormatter>();
    app.formatter(formatter);
    for (CLI::App* command : app.get_subcommands({})) command->formatter(formatter);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help); // the help of the command named, on standard output
    } catch (const CLI::ParseError& error) {
        return BadArguments(app, error.what());
    }
    return std::nullopt;
}

} // namespace Stagehand::Apps
