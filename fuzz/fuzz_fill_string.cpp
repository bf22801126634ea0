// libFuzzer target: any file loaded as a fill string, laid over an empty block, saved as a fill
// string and loaded again. Properties:
// - nothing crashes, reads out of bounds or overflows (ASan, UBSan);
// - the file loads, and its text is the file's lines joined: no CR, LF or NUL in it;
// - a fill of n characters a cell from cell 00 writes the first 255 characters of the text, n to a
//   cell, in cell order (a surrogate pair is one character, never split between cells), and no
//   cell receives a CR, LF or NUL;
// - the text saved as a fill string in UTF-16 LE, and in UTF-8 when it holds no lone surrogate
//   half, loads again unchanged.
//
// Input: byte 0 picks the code page the file is loaded in (0: detected; n: the catalogue's entry
// n - 1, modulo its size); byte 1 modulo 8 is the characters-per-cell count; the rest is the file.

#include "fuzz_code_page.h"
#include "commands/cell_fill.h"
#include "document/table_model.h"
#include "text/codepage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using namespace tabrix;
namespace fs = std::filesystem;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fill string: %s\n", what);
    std::abort();
}

bool breaksALine(std::u16string_view text)
{
    return text.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string_view::npos;
}

bool isPairAt(std::u16string_view text, std::size_t i)
{
    return i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
}

bool hasLoneSurrogate(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
        const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        else if (high || low)
            return true;
    }
    return false;
}

// The input file lives in memory; saved fill strings go to a folder in memory where there is one,
// since every save is flushed to disk.
struct Files {
    int input = -1;
    fs::path inputPath;
    fs::path saved;

    Files()
    {
        input = ::memfd_create("fill-string", 0);
        if (input < 0)
            fail("no memory file");
        inputPath = "/proc/self/fd/" + std::to_string(input);
        const fs::path folder = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        saved = folder / ("tabrix-fuzz-fill-" + std::to_string(::getpid()) + ".txt");
    }
    void write(std::string_view bytes) const
    {
        if (::ftruncate(input, 0) != 0 || ::pwrite(input, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
            fail("cannot write the memory file");
    }
};

void expectSavedAndLoadedAgain(const Files& files, const std::u16string& text, std::uint16_t codePage)
{
    std::string error;
    if (!SaveFillString(files.saved, text, codePage, false, &error))
        fail(error.c_str());
    std::u16string again;
    if (!LoadFillString(files.saved, 0, again, &error))
        fail(error.c_str());
    if (again != text)
        fail("the saved fill string loads as another text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Files files;
    if (size < 2)
        return 0;
    const std::uint16_t codePage = codePageOfByte(data[0]);
    const std::size_t count = data[1] % 8;
    files.write(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));

    std::u16string text = u"unchanged";
    std::string error;
    if (!LoadFillString(files.inputPath, codePage, text, &error))
        fail(error.c_str());
    if (breaksALine(text))
        fail("the text holds a line break or a NUL");

    // Fill from cell 00 with nothing selected, as a click on the first cell and Fill would.
    TGrid block;
    CellSet selected;
    int anchor = 0;
    const FillOutcome outcome = FillFromText({selected, anchor, 0}, block, u"", std::u16string(1, u'0' + count), text);
    // The cells as the text cut into pieces of `count` characters, at most 255 characters in all.
    std::size_t position = 0;
    std::size_t characters = 0;
    for (int c = 0; c < TGrid::kCells; ++c) {
        if (breaksALine(block.cell(c)))
            fail("a cell holds a line break or a NUL");
        const std::size_t start = position;
        for (std::size_t n = 0; n < count && characters < kMaxFillLength && position < text.size(); ++n, ++characters)
            position += isPairAt(text, position) ? 2 : 1;
        if (block.cell(c) != std::u16string_view(text).substr(start, position - start))
            fail("the cells do not hold the text's characters in order");
    }
    if (outcome.filled != !text.empty())
        fail("the fill ran on an empty text, or not on a text");

    expectSavedAndLoadedAgain(files, text, kUtf16Le);
    if (!hasLoneSurrogate(text))
        expectSavedAndLoadedAgain(files, text, kUtf8);
    return 0;
}
