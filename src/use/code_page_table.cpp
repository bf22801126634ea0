#include "use/code_page_table.h"

#include "document/hex.h"
#include "document/table_model.h"
#include "text/code_page_kind.h"
#include "text/codepage.h"

#include <unicode/uchar.h>

#include <array>

namespace tabrix {

namespace {

void setError(std::string* error, std::string message)
{
    if (error != nullptr)
        *error = std::move(message);
}

// What a table cell may hold: one character that is neither a control nor private use.
bool isTableCharacter(std::u16string_view text)
{
    UChar32 c = 0;
    if (text.size() == 1)
        c = text[0];
    else if (text.size() == 2 && U16_IS_LEAD(text[0]) && U16_IS_TRAIL(text[1]))
        c = U16_GET_SUPPLEMENTARY(text[0], text[1]);
    else
        return false;
    const int8_t category = u_charType(c);
    return category != U_CONTROL_CHAR && category != U_PRIVATE_USE_CHAR && category != U_SURROGATE
        && category != U_UNASSIGNED;
}

// The character of the code when it decodes to one and the code page writes it back as the code.
std::u16string characterOf(std::uint16_t codePage, const std::string& code)
{
    std::u16string text = decodeBytes(codePage, code);
    if (!isTableCharacter(text) || encodeText(codePage, text) != code)
        text.clear();
    return text;
}

} // namespace

bool generateCodePageTable(std::uint16_t codePage, TableModel& table, std::string* error)
{
    switch (codePageKind(codePage)) {
    case CodePageKind::Unicode:
        setError(error, "code page " + std::to_string(codePage)
                            + " is a Unicode encoding: every character has a code, so there is no table to generate");
        return false;
    case CodePageKind::ShiftStates:
        setError(error, "code page " + std::to_string(codePage)
                            + " has shift states: what a byte means depends on the bytes before it, which a table cannot say");
        return false;
    case CodePageKind::Unknown:
        setError(error, "code page " + std::to_string(codePage) + " cannot be converted here");
        return false;
    case CodePageKind::Bytes:
        break;
    }

    TArrayOfWideString captions;
    auto addBlock = [&](std::u16string caption, const std::array<std::u16string, 256>& cells) {
        const int g = table.AddGrid();
        for (int c = 0; c < TGrid::kCells; ++c) {
            if (!cells[static_cast<std::size_t>(c)].empty())
                table.grid(g).setCell(c, cells[static_cast<std::size_t>(c)]);
        }
        captions.push_back(std::move(caption));
    };

    std::array<std::u16string, 256> cells;
    bool any = false;
    for (int b = 0; b < 256; ++b) {
        cells[static_cast<std::size_t>(b)] = characterOf(codePage, std::string(1, static_cast<char>(b)));
        any = any || !cells[static_cast<std::size_t>(b)].empty();
    }
    if (any)
        addBlock(u"**", cells);

    // A byte leads a block when some pair it begins is one character; bytes that are characters
    // themselves lead none, since the pair then decodes to two.
    for (int lead = 0; lead < 256; ++lead) {
        any = false;
        std::string code(2, static_cast<char>(lead));
        for (int trail = 0; trail < 256; ++trail) {
            code[1] = static_cast<char>(trail);
            cells[static_cast<std::size_t>(trail)] = characterOf(codePage, code);
            any = any || !cells[static_cast<std::size_t>(trail)].empty();
        }
        if (any)
            addBlock(hexByte(lead) + u"**", cells);
    }
    table.AppendTabs(std::move(captions));
    return true;
}

} // namespace tabrix
