#pragma once
// The sub-commands of tabrix-cli. Each takes its own arguments (after the command name) and
// returns the process exit status: 0 success, 2 bad arguments or a file problem (the searches: 1 when
// nothing was found).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix::cli {

using Args = std::vector<std::string>;

// What `tabrix-cli COMMAND --help` prints. Each command declares its help beside its code; main
// adds the line for --help itself.
struct OptionHelp {
    std::string_view name;       // "--codepage N"
    std::string_view text;       // one line
};
struct CommandHelp {
    std::string_view synopsis;   // the usage line after "tabrix-cli "
    std::string_view summary;    // one sentence
    std::span<const OptionHelp> options;
};

extern const CommandHelp dumpHelp;
extern const CommandHelp codepagesHelp;
extern const CommandHelp convertHelp;
extern const CommandHelp decodeHelp;
extern const CommandHelp encodeHelp;
extern const CommandHelp generateHelp;
extern const CommandHelp checkHelp;
extern const CommandHelp fillHelp;
extern const CommandHelp relsearchHelp;
extern const CommandHelp findHelp;

int dump(const Args& args);
int codepages(const Args& args);
int convert(const Args& args);
int decode(const Args& args);
int encode(const Args& args);
int generate(const Args& args);
int check(const Args& args);
int fill(const Args& args);
int relsearch(const Args& args);
int find(const Args& args);

// A code page number as typed on the command line: decimal, 0 to 65535.
[[nodiscard]] bool parseCodePageArgument(const std::string& text, std::uint16_t& codePage);

// Whether files can be read and written in the code page: the byte code pages, UTF-16 and UTF-32.
[[nodiscard]] bool canConvert(std::uint16_t codePage);

} // namespace tabrix::cli
