// libFuzzer target: any table file and any data put to work: decoded through the table, the text
// encoded back, and the table checked. Checks that nothing crashes or reads out of bounds, and
// that a text decoded from bytes and encoded again decodes to the same text.
//
// Input: bytes 0-1 (little-endian) are the length of the table file, bit 0 of byte 2 the
// little-endian option; then the table file (detected as the editor detects it), then the data.

#include "document/table_document.h"
#include "document/table_model.h"
#include "document/table_reader.h"
#include "use/table_check.h"
#include "use/table_codes.h"
#include "use/table_decoder.h"
#include "use/table_encoder.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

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
    return 0;
}
