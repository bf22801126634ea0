// libFuzzer target: the searches in game data on any bytes. Checks that nothing crashes or reads
// out of bounds, that the relative search finds exactly the offsets where checking every offset
// finds the word, that every hit of the search through the table is an encoding of the text at
// its offset, and that filling a table from a hit is one step that Undo takes back.
//
// Input: byte 0: bits 0-1 the values (8 bits, 16 big-endian, 16 little-endian, all three), bit 2
// an order given as text instead of Latin; byte 1 the length of the word's bytes, byte 2 the
// length of the table file (or of the order's text); then the word (UTF-8), the table file (or the
// order), then the data.

#include "document/table_document.h"
#include "document/table_reader.h"
#include "use/encoded_search.h"
#include "use/hit_fill.h"
#include "use/hit_letters.h"
#include "use/relative_search.h"
#include "use/table_codes.h"
#include "text/utf.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void fail(const char* property)
{
    std::fprintf(stderr, "property failed: %s\n", property);
    std::abort();
}

bool matchesAt(std::string_view data, std::size_t o, const tabrix::RelativeWord& word, tabrix::ValueEncoding encoding)
{
    const std::size_t unit = static_cast<std::size_t>(encoding.width / 8);
    if (o + word.letters.size() * unit > data.size())
        return false;
    bool haveBase = false;
    std::int64_t base = 0;
    for (std::size_t j = 0; j < word.letters.size(); ++j) {
        if (word.letters[j].alphabet != word.keyAlphabet)
            continue;
        const auto* p = reinterpret_cast<const unsigned char*>(data.data() + o + j * unit);
        const std::int64_t value = unit == 1 ? p[0] : encoding.littleEndian ? (p[1] << 8 | p[0]) : (p[0] << 8 | p[1]);
        if (haveBase && value - word.letters[j].index != base)
            return false;
        base = value - word.letters[j].index;
        haveBase = true;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::size_t wordSize = std::min<std::size_t>(data[1], size - 3);
    const std::size_t tableSize = std::min<std::size_t>(data[2], size - 3 - wordSize);
    const auto* bytes = reinterpret_cast<const char*>(data + 3);
    const std::string_view wordBytes(bytes, wordSize);
    const std::string_view tableBytes(bytes + wordSize, tableSize);
    const std::string_view game(bytes + wordSize + tableSize, size - 3 - wordSize - tableSize);
    const std::u16string wordText = tabrix::fromUtf8(wordBytes);

    // The search through the table: each hit is the text written with the table's codes.
    tabrix::TableModel table;
    tabrix::TableFile file;
    tabrix::DecodeTableFile(tableBytes, 0, file);
    tabrix::ReadTableLines(table, file.lines);
    tabrix::EncodedTextSearch encoded;
    if (encoded.prepare(tabrix::collectTableCodes(table), wordText)) {
        encoded.run(game, 0, game.size(), [&](const tabrix::EncodedHit& hit) {
            if (hit.bytes.empty() || game.substr(hit.offset, hit.bytes.size()) != hit.bytes)
                fail("a table hit stands in the data");
            return true;
        });
    }

    tabrix::CharacterOrder order = tabrix::CharacterOrder::latin();
    if ((data[0] & 4) != 0 && !tabrix::CharacterOrder::fromText(tabrix::fromUtf8(tableBytes), u"order", order))
        return 0;
    tabrix::RelativeWord word;
    if (!tabrix::parseRelativeWord(wordText, order, word))
        return 0;
    static const std::vector<tabrix::ValueEncoding> kChoices[] = {
        {{8, false}}, {{16, false}}, {{16, true}}, {{8, false}, {16, false}, {16, true}}};
    tabrix::RelativeSearchOptions options;
    options.encodings = kChoices[data[0] & 3];
    std::vector<tabrix::RelativeHit> hits;
    tabrix::relativeSearch(game, order, word, options, [&](const tabrix::RelativeHit& hit) {
        hits.push_back(hit);
        return true;
    });
    tabrix::sortHits(hits);
    std::size_t k = 0;
    for (std::size_t o = 0; o < game.size(); ++o) {
        for (const tabrix::ValueEncoding encoding : options.encodings) {   // 8 bits, then big-endian
            if (!matchesAt(game, o, word, encoding))
                continue;
            if (k >= hits.size() || hits[k].offset != o || hits[k].encoding != encoding)
                fail("the relative search finds what checking every offset finds");
            ++k;
        }
    }
    if (k != hits.size())
        fail("the relative search finds nothing else");

    if (!hits.empty()) {
        tabrix::TableDocument document;
        const tabrix::HitFillOutcome outcome =
            tabrix::FillTableFromHit(document, tabrix::impliedLetters(hits.front(), order), tabrix::OtherTexts::Stop);
        if (outcome.changed && document.history().stepCount() != 1)
            fail("a fill from a hit is one step");
        document.undo();
        if (document.table().tabCount() != 0 || document.modified())
            fail("Undo takes the fill back");
    }
    return 0;
}
