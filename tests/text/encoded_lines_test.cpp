#include "text/code_page_catalogue.h"
#include "text/codepage.h"
#include "text/encoded_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabrix {
namespace {

// Saving converts a chunk at a time; for every code page the bytes must be those of converting
// the whole text at once, even when chunks are a few characters long.
TEST(EncodedLines, ChunkedConversionEqualsWholeTextInEveryCodePage)
{
    const std::vector<std::u16string> lines = {
        u"41=A", u"8140=\u3042\u65E5\u672C", u"", u"C0=\u0416\u0436 text", u"9F=\u00E9\u00FC\u20AC",
        u"E0=\u05D0\u0627\u0E01\uAC00", u"F0=\U0001F600", u"ends", u"0D 0A",
    };
    std::u16string whole;
    for (const std::u16string& line : lines)
        whole.append(line).append(u"\r\n");

    std::vector<std::uint16_t> codePages(CandidateCodePages.begin(), CandidateCodePages.end());
    codePages.insert(codePages.end(), {kUtf16Le, kUtf16Be, kUtf8, kUtf7});
    for (const std::uint16_t codePage : codePages) {
        if (codePage != kUtf16Le && codePage != kUtf16Be && !IsValidCodePage(codePage))
            continue;
        std::string expected = encodeText(codePage, whole);
        if (codePage == kUtf16Le)
            expected.insert(0, "\xFF\xFE");
        else if (codePage == kUtf16Be)
            expected.insert(0, "\xFE\xFF");
        else if (codePage == kUtf8)
            expected.insert(0, "\xEF\xBB\xBF");
        else
            expected.insert(0, "cp" + std::to_string(codePage) + "\r\n");

        EncodedLines bytes(codePage, true, 5);
        for (const std::u16string& line : lines)
            bytes.addLine(line);
        EXPECT_EQ(bytes.finish(), expected) << "code page " << codePage;
    }
}

} // namespace
} // namespace tabrix
