#pragma once
// A command's command line: its options declared once and read by CLI11, its help printed from those
// declarations, and every wrong argument reported in tabrix-cli's own words ("tabrix-cli COMMAND:
// message", the usage after it where the command shows one, exit status 2).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CLI {
class App;
}

namespace tabrix::cli {

using Args = std::vector<std::string>;

// What `tabrix-cli --help` lists and what the command's help and usage say.
struct CommandHelp {
    std::string_view name;
    // The usage after "tabrix-cli ": one line in the help; a "\n" is where the usage after an error
    // breaks it, the next line indented under the first option.
    std::string_view synopsis;
    std::string_view summary;        // one sentence
    bool usageAfterErrors = true;    // false: an error is one line
    std::string_view usage = {};     // the usage after an error when it is not the synopsis
};

// An option as a command declares it: what its help lists, and what the manual page and the shell
// completion are made from.
struct DeclaredOption {
    std::string name;     // "--codepage"
    std::string values;   // "N", "IN OUT"; empty for a flag
    std::string help;
    int count = 0;        // the values it takes; 0 for a flag
};

// A wrong argument, thrown by what reads an option's value: the message, and whether the usage follows.
struct ArgumentError {
    std::string message;
    bool usage = false;
};

class CommandLine {
public:
    explicit CommandLine(const CommandHelp& help);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    using Take = std::function<void(const std::string&)>;

    // The options, in the order the help lists them. Each is taken as it comes, so that the first
    // wrong argument is the one reported. `missing` is what an option at the end without its value
    // says; by default "missing value after NAME" and the usage.
    void flag(std::string_view name, std::string_view help, std::function<void()> take);
    void flag(std::string_view name, std::string_view help, bool& set);
    void option(std::string_view name, std::string_view value, std::string_view help, Take take,
                ArgumentError missing = {});
    void option(std::string_view name, std::string_view value, std::string_view help, std::string& into);
    void option(std::string_view name, std::string_view value, std::string_view help, std::optional<std::string>& into);
    // An option of two values ("--fill IN OUT").
    void option(std::string_view name, std::string_view values, std::string_view help,
                std::function<void(const std::string&, const std::string&)> take, ArgumentError missing);

    // The arguments that are not options: any number (one beginning with "--" is an unknown option),
    // or at most one that is not empty; without either, none.
    void operands(std::vector<std::string>& list);
    void operand(std::string& one);

    // Reads the arguments. Nothing when the command goes on; otherwise the exit status, its help
    // (for --help or -h anywhere) or its error printed.
    [[nodiscard]] std::optional<int> parse(const Args& args);

    // Prints "tabrix-cli COMMAND: message" (and the usage) on standard error; returns 2.
    int fail(const std::string& message) const;
    int failWithUsage(const std::string& message) const;
    int fail(const ArgumentError& error) const;

    // "usage: tabrix-cli ..." with its line breaks.
    [[nodiscard]] std::string usage() const;

    // The options in the order the help lists them, --help last.
    [[nodiscard]] std::vector<DeclaredOption> declared() const;

private:
    void addOption(std::string_view name, std::string_view values, std::string_view help, int count,
                   std::function<void(const Args&)> take, ArgumentError missing);
    [[nodiscard]] ArgumentError unexpected(const std::string& arg) const;
    [[nodiscard]] std::optional<ArgumentError> takeOperands();
    void printHelp() const;

    const CommandHelp& m_help;
    std::unique_ptr<CLI::App> m_app;
    Take m_operand;
    int m_mostValues = 1;
};

// The options the command `run` declares, read without running it: while this asks, a command's
// parse gives them here and ends the command before it reads any argument.
[[nodiscard]] std::vector<DeclaredOption> declaredOptions(int (*run)(const Args&));

// Names and texts in two aligned columns, one line each, as the helps list them.
void printColumns(std::ostream& out, const std::vector<std::pair<std::string, std::string>>& rows);

// A code page number as typed on the command line: decimal, 0 to 65535.
[[nodiscard]] bool parseCodePageArgument(const std::string& text, std::uint16_t& codePage);

// Whether files can be read and written in the code page: the byte code pages, UTF-16 and UTF-32.
[[nodiscard]] bool canConvert(std::uint16_t codePage);

// A code page files can be read and written in; "unknown code page 'VALUE'" otherwise.
[[nodiscard]] std::uint16_t convertibleCodePage(const std::string& value);

// A byte count or position: decimal, or hexadecimal after "0x".
[[nodiscard]] std::optional<std::uint64_t> parseByteCount(const std::string& text);

// The byte position given to `option`; "OPTION takes a byte offset, not 'VALUE'" otherwise.
[[nodiscard]] std::uint64_t byteOffset(std::string_view option, const std::string& value);

} // namespace tabrix::cli
