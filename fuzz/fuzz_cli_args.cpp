// libFuzzer target: the tabrix-cli commands that read files (decode, encode, dump, convert, check,
// fill, relsearch, find) and codepages, with any arguments, any table and any data or text file.
// Properties:
// - nothing crashes, reads out of bounds, overflows or throws (ASan, UBSan);
// - the exit status is one the command documents: 0, 2 for bad arguments or a file problem,
//   3 (encode, convert, fill, relsearch --fill) when a character cannot be written, 1 (check) when
//   it reports, 1 (relsearch, find) when nothing is found, 3 (find) for a text the table cannot
//   write, 4 (relsearch --fill) when cells hold other texts;
// - a command that does not succeed (check: that reports) leaves the folder as it was: no new
//   file, the inputs unchanged.
//
// Input: bits 0-2 of byte 0 pick the command (0 decode, 1 encode, 2 dump, 3 convert, 4 check,
// 5 fill, 6 codepages, 7 the searches: bit 3 picks relsearch (0) or find (1); generate is left out:
// it reads only a code page number, and writing a whole code page each time would leave few
// executions for the readers); bytes 1-2 (little-endian) are
// the length of the table, which follows and is the file "t"; the 2 bytes after it give the
// length of the file "d" that follows them; the rest is the arguments, separated by NUL bytes.
// Every file lives in a folder of its own and the arguments may name no other: one holding a "/"
// makes the input unused.

#include "cli/commands.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "cli arguments: %s\n", what);
    std::abort();
}

void writeFile(const fs::path& file, std::string_view bytes)
{
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads a length-prefixed piece of the input; short inputs give what is there.
std::string_view piece(std::string_view& input)
{
    if (input.size() < 2)
        return input.substr(input.size());
    const std::size_t size = std::min<std::size_t>(static_cast<unsigned char>(input[0]) | static_cast<unsigned char>(input[1]) << 8,
                                                   input.size() - 2);
    const std::string_view bytes = input.substr(2, size);
    input.remove_prefix(2 + size);
    return bytes;
}

// The folder's regular files and their bytes.
std::map<std::string, std::string> folderFiles(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

struct Command {
    int (*run)(const tabrix::cli::Args&);
    int problemStatus;   // the statuses besides 0 and 2 that the command may give, or 0
    int otherStatus = 0;
    int lastStatus = 0;
};

constexpr Command kCommands[] = {
    {tabrix::cli::decode, 0}, {tabrix::cli::encode, 3}, {tabrix::cli::dump, 0},      {tabrix::cli::convert, 3},
    {tabrix::cli::check, 1},  {tabrix::cli::fill, 3},   {tabrix::cli::codepages, 0},
};
constexpr Command kSearches[] = {{tabrix::cli::relsearch, 1, 3, 4}, {tabrix::cli::find, 1, 3}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A folder in memory where there is one: encode --out flushes its file to disk.
    static const fs::path folder = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path())
                                   / ("tabrix-fuzz-cli-" + std::to_string(::getpid()));
    static std::ostringstream out;
    static std::ostringstream err;
    if (size < 1)
        return 0;
    const Command& command = (data[0] & 7) == 7 ? kSearches[(data[0] >> 3) & 1] : kCommands[data[0] & 7];
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view table = piece(input);
    const std::string_view file = piece(input);
    tabrix::cli::Args args;
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        args.emplace_back(input.substr(start, end - start));
        if (args.back().find('/') != std::string::npos || args.back() == "..")
            return -1;   // outside the folder: not an input for this target
        start = end + 1;
    }

    fs::remove_all(folder);
    fs::create_directory(folder);
    writeFile(folder / "t", table);
    writeFile(folder / "d", file);
    const std::map<std::string, std::string> before = {{"t", std::string(table)}, {"d", std::string(file)}};
    const fs::path workingFolder = fs::current_path();
    fs::current_path(folder);
    std::streambuf* const cout = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const cerr = std::cerr.rdbuf(err.rdbuf());
    int status = -1;
    try {
        status = command.run(args);
    } catch (...) {
        fail("an exception left the command");
    }
    std::cout.rdbuf(cout);
    std::cerr.rdbuf(cerr);
    std::cout.clear();
    out.str({});
    err.str({});
    fs::current_path(workingFolder);

    if (status != 0 && status != 2 && status != command.problemStatus && status != command.otherStatus
        && status != command.lastStatus)
        fail("unexpected exit status");
    if (status != 0 && folderFiles(folder) != before)
        fail("a failed command changed the folder");
    return 0;
}
