// libFuzzer target: `tabrix-cli decode` and `tabrix-cli encode` with any arguments, any table and
// any data or text file. Properties:
// - nothing crashes, reads out of bounds, overflows or throws (ASan, UBSan);
// - the exit status is 0, or 2 for bad arguments or a file problem, or (encode) 3 when a character
//   has no code;
// - an encode that fails writes no --out file.
//
// Input: bit 0 of byte 0 picks the command (0 decode, 1 encode); bytes 1-2 (little-endian) are the
// length of the table, which follows and is the file "t"; bytes after it 2 more give the length
// of the file "d" that follows them; the rest is the arguments, separated by NUL bytes. Every file
// lives in a folder of its own and the arguments may name no other: one holding a "/" makes the
// input unused.

#include "cli/commands.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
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
    const bool encode = (data[0] & 1) != 0;
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view table = piece(input);
    const std::string_view file = piece(input);
    tabrix::cli::Args args;
    std::string outFile;
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        args.emplace_back(input.substr(start, end - start));
        if (args.back().find('/') != std::string::npos || args.back() == "..")
            return -1;   // outside the folder: not an input for this target
        if (args.size() >= 2 && args[args.size() - 2] == "--out")
            outFile = args.back();
        start = end + 1;
    }

    fs::remove_all(folder);
    fs::create_directory(folder);
    writeFile(folder / "t", table);
    writeFile(folder / "d", file);
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    std::streambuf* const cout = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const cerr = std::cerr.rdbuf(err.rdbuf());
    int status = -1;
    try {
        status = encode ? tabrix::cli::encode(args) : tabrix::cli::decode(args);
    } catch (...) {
        fail("an exception left the command");
    }
    std::cout.rdbuf(cout);
    std::cerr.rdbuf(cerr);
    std::cout.clear();
    out.str({});
    err.str({});
    fs::current_path(before);

    if (status != 0 && status != 2 && !(encode && status == 3))
        fail("unexpected exit status");
    // The out file may have been one of the inputs, or a folder; only a new file counts.
    std::error_code noFile;
    if (encode && status != 0 && !outFile.empty() && outFile != "t" && outFile != "d" && outFile != "."
        && fs::is_regular_file(folder / outFile, noFile))
        fail("a failed encode wrote its --out file");
    return 0;
}
