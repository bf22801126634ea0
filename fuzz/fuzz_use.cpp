// libFuzzer target: any table file and any data put to work: decoded through the table, the text
// encoded back, and the table checked. Checks that nothing crashes or reads out of bounds, and
// that whatever decoding writes, encoding can write.
//
// The same table bytes also describe a set of tables with other dialects' special codes (end
// tokens, line breaks, control codes, table switches by every count rule, into each other and to
// unknown tables): the data decoded through it and encoded back gives the data's own bytes
// ("decode-encode identity" on failure). The set is one no text can be read two ways in: one-byte
// codes, each text held once in the whole set, labels in brackets.
//
// Input: bytes 0-1 (little-endian) are the length of the table file, bit 0 of byte 2 the
// little-endian option; then the table file (detected as the editor detects it), then the data.
// Read as a set of tables, the table file's first byte gives the number of tables (1 to 3) and
// every four bytes after it a code: its table, its byte, its kind and an argument.

#include "document/table_document.h"
#include "document/table_model.h"
#include "document/table_reader.h"
#include "use/table_check.h"
#include "use/table_codes.h"
#include "use/table_decoder.h"
#include "use/table_encoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

std::u16string numbered(char16_t kind, int n)
{
    std::u16string text{u'[', kind};
    for (const char c : std::to_string(n))
        text.push_back(static_cast<char16_t>(c));
    return text + u"]";
}

tabrix::TableSet specialSet(std::string_view definition)
{
    using namespace tabrix;
    TableSet set;
    const int tables = definition.empty() ? 1 : 1 + static_cast<unsigned char>(definition[0]) % 3;
    for (int t = 0; t < tables; ++t) {
        TableCodes& codes = set.tables.emplace_back();
        codes.dollarEscapes = true;
        if (t > 0)
            codes.id = numbered(u't', t);
    }
    std::vector<std::set<unsigned char>> used(static_cast<std::size_t>(tables));
    bool emptyEnd = false;
    bool emptyBreak = false;
    int n = 0;
    for (std::size_t at = 1; at + 4 <= definition.size() && n < 1000; at += 4, ++n) {
        const auto table = static_cast<std::size_t>(static_cast<unsigned char>(definition[at]) % tables);
        const auto byte = static_cast<unsigned char>(definition[at + 1]);
        const auto kind = static_cast<unsigned char>(definition[at + 2]) % 8;
        const auto argument = static_cast<unsigned char>(definition[at + 3]);
        if (!used[table].insert(byte).second)
            continue;
        TableCodes& codes = set.tables[table];
        const std::string bytes(1, static_cast<char>(byte));
        SpecialTableCode code{SpecialKind::End, bytes, u"", 0, u""};
        switch (kind) {
        case 4:
            code.text = emptyEnd ? numbered(u'E', n) : u"";
            emptyEnd = true;
            break;
        case 5:
            code.kind = SpecialKind::LineBreak;
            code.text = emptyBreak ? numbered(u'B', n) : u"";
            emptyBreak = true;
            break;
        case 6:
            code.kind = SpecialKind::Control;
            code.text = (argument & 0x80) != 0 ? u"" : numbered(u'C', n);
            code.parameters = argument % 3;
            break;
        case 7: {
            code.kind = SpecialKind::Switch;
            code.parameters = argument % 5 == 0 ? kSwitchUntilNoMatch : argument % 5 == 1 ? kSwitchUntilAgain : argument % 5 - 1;
            const int target = (argument >> 3) % (tables + 1);
            code.target = target == tables ? u"[none]" : set.tables[static_cast<std::size_t>(target)].id;
            break;
        }
        default:
            codes.codes.push_back({bytes, std::u16string(1, static_cast<char16_t>(0x100 + n))});
            continue;
        }
        codes.specials.push_back(std::move(code));
    }
    return set;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::size_t tableSize = std::min<std::size_t>(data[0] | data[1] << 8, size - 3);
    const std::string_view tableBytes(reinterpret_cast<const char*>(data + 3), tableSize);
    const std::string_view gameBytes(reinterpret_cast<const char*>(data + 3 + tableSize), size - 3 - tableSize);

    tabrix::TableModel table;
    table.options.littleEndian = (data[2] & 1) != 0;
    tabrix::TableFile file;
    tabrix::DecodeTableFile(tableBytes, 0, file);
    tabrix::ReadTableLines(table, file.lines);
    (void)tabrix::checkTable(table, &file);

    const tabrix::TableCodes codes = tabrix::collectTableCodes(table);
    const tabrix::TableDecoder decoder(codes);
    const tabrix::TableEncoder encoder(codes);
    const std::u16string text = decoder.decode(gameBytes);
    const tabrix::EncodeResult encoded = encoder.encode(text);
    // Whatever decoding wrote, encoding can write: every piece is a code's text or markup.
    if (!encoded.uncovered.empty())
        std::abort();

    const tabrix::TableSet set = specialSet(tableBytes);
    const std::u16string special = tabrix::TableDecoder(set).decode(gameBytes);
    const tabrix::EncodeResult back = tabrix::TableEncoder(set).encode(special);
    if (!back.uncovered.empty() || back.bytes != gameBytes) {
        std::fprintf(stderr, "decode-encode identity: %zu data bytes came back as %zu, %zu uncovered\n",
                     gameBytes.size(), back.bytes.size(), back.uncovered.size());
        std::abort();
    }
    return 0;
}
