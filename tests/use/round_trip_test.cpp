// decode(encode(text)) == text for texts made of a table's own texts, over generated tables that
// check finds free of ambiguities, written longest text first and in the fewest bytes.

#include "use/table_check.h"
#include "use/table_codes.h"
#include "use/table_decoder.h"
#include "use/table_encoder.h"
#include "text/utf.h"
#include "use_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace tabrix::testing {
namespace {

std::u16string hex(const std::string& bytes)
{
    return codeHex(bytes);
}

struct Generated {
    std::vector<std::u16string> lines;
    std::vector<std::u16string> pieces;   // what a text may be made of
};

// Codes drawn from a small byte space, so that some tables have codes beginning others.
Generated generateTable(std::mt19937& random)
{
    static const std::u16string kCharacters = u"abcdefxyz \u0416\u044F\u3042\u30AB\u6F22!?.,\U0001F600";
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    Generated table;
    std::set<std::string> used;
    const int count = pick(1, 40);
    for (int i = 0; i < count; ++i) {
        std::string code;
        const int length = pick(1, 4);
        for (int b = 0; b < length; ++b)
            code.push_back(static_cast<char>(b == 0 ? pick(0x80, 0x8F) : pick(0x40, 0x4F)));
        if (pick(0, 3) == 0)
            code = std::string(1, static_cast<char>(pick(0x20, 0x7E)));
        std::u16string text;
        for (int n = pick(1, 3); n > 0; --n) {
            const std::size_t at = static_cast<std::size_t>(pick(0, static_cast<int>(kCharacters.size()) - 1));
            const bool pair = kCharacters[at] >= 0xD800 && kCharacters[at] <= 0xDBFF;
            const std::size_t start = kCharacters[at] >= 0xDC00 && kCharacters[at] <= 0xDFFF ? at - 1 : at;
            text += kCharacters.substr(start, pair || start != at ? 2 : 1);
        }
        if (used.insert(code).second)
            table.pieces.push_back(text);
        table.lines.push_back(hex(code) + u"=" + text);
    }
    if (pick(0, 1) == 0) {
        table.lines.push_back(pick(0, 1) ? u"0D 0A" : u"0A");
        table.pieces.push_back(u"\n");
    }
    if (pick(0, 1) == 0) {
        table.lines.push_back(u"ends");
        table.lines.push_back(pick(0, 1) ? u"00" : u"FF FF");
        table.pieces.push_back(u"<END>\n");
    }
    return table;
}

bool isAmbiguous(const std::vector<Finding>& findings)
{
    return std::any_of(findings.begin(), findings.end(), [](const Finding& f) {
        return f.kind == FindingKind::PrefixCode || f.kind == FindingKind::ShadowedCode;
    });
}

TEST(DecodeEncodeRoundTrip, DecodeOfEncodeGivesTheTextBackForEveryUnambiguousTable)
{
    std::mt19937 random(20261215);
    int tested = 0;
    int skipped = 0;
    int shorter = 0;
    for (int t = 0; t < 400; ++t) {
        const Generated generated = generateTable(random);
        const auto table = tableOf(generated.lines, random() % 2 == 0);
        if (isAmbiguous(checkTable(*table))) {
            ++skipped;
            continue;
        }
        ++tested;
        const TableCodes codes = collectTableCodes(*table);
        const TableEncoder encoder(codes);
        const TableDecoder decoder(codes);
        for (int s = 0; s < 10; ++s) {
            std::u16string text;
            for (int n = static_cast<int>(random() % 12); n > 0; --n)
                text += generated.pieces[random() % generated.pieces.size()];
            const EncodeResult encoded = encoder.encode(text);
            ASSERT_TRUE(encoded.uncovered.empty()) << "table " << t << ": " << toUtf8(text);
            ASSERT_EQ(toUtf8(decoder.decode(encoded.bytes)), toUtf8(text)) << "table " << t << ", bytes "
                                                                            << hexOf(encoded.bytes);
            // The fewest bytes decode back as well, and are never more.
            const EncodeResult fewest = encoder.encode(text, EncodeMode::FewestBytes);
            ASSERT_EQ(toUtf8(decoder.decode(fewest.bytes)), toUtf8(text)) << "table " << t << ", bytes "
                                                                           << hexOf(fewest.bytes);
            ASSERT_LE(fewest.bytes.size(), encoded.bytes.size()) << "table " << t;
            shorter += fewest.bytes.size() < encoded.bytes.size() ? 1 : 0;
        }
    }
    // Both kinds of table must really occur, or the property says nothing.
    EXPECT_GT(tested, 100);
    EXPECT_GT(skipped, 50);
    EXPECT_GT(shorter, 0);
}

} // namespace
} // namespace tabrix::testing
