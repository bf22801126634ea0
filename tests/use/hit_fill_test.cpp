#include "use/hit_fill.h"

#include "document/table_document.h"
#include "use/table_codes.h"

#include <gtest/gtest.h>

#include <map>

namespace tabrix {
namespace {

const CharacterOrder kLatin = CharacterOrder::latin();

// The letters a hit with these bases implies (the search is tested on its own).
std::vector<ImpliedLetter> lettersOf(ValueEncoding encoding, std::vector<std::optional<std::int64_t>> bases)
{
    RelativeHit hit;
    hit.encoding = encoding;
    hit.bases = std::move(bases);
    return impliedLetters(hit, kLatin);
}

// The table as code -> text, the codes as a table writes them.
std::map<std::u16string, std::u16string> entries(const TableDocument& document)
{
    std::map<std::u16string, std::u16string> result;
    for (const TableCode& code : collectTableCodes(document.table()).codes)
        result[codeHex(code.bytes)] = code.text;
    return result;
}

TEST(HitFillTest, LettersGoIntoNewBlocksAsOneStep)
{
    TableDocument document;
    const HitFillOutcome outcome = FillTableFromHit(document, lettersOf({8, false}, {0x80, 0x9A, std::nullopt}), OtherTexts::Stop);
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ(outcome.tabsAdded, 1);
    EXPECT_EQ(outcome.cellsWritten, 52);
    EXPECT_EQ(document.table().tabCaptions(), (TArrayOfWideString{u"**"}));
    auto table = entries(document);
    EXPECT_EQ(table[u"80"], u"A");
    EXPECT_EQ(table[u"B3"], u"z");
    EXPECT_EQ(table.size(), 52u);
    EXPECT_TRUE(document.modified());
    EXPECT_EQ(document.history().undoName(), kFillFromHitStep);
    EXPECT_EQ(document.history().stepCount(), 1u);

    document.undo();
    EXPECT_EQ(document.table().tabCount(), 0);
    EXPECT_FALSE(document.modified());
    document.redo();
    EXPECT_EQ(entries(document), table);
}

TEST(HitFillTest, SixteenBitCodesTakeTheBlockWhoseVaryingByteChanges)
{
    // Little-endian: a..p at 01F0..01FF are "F001".."FF01", q..z cross into "**02".
    TableDocument little;
    HitFillOutcome outcome = FillTableFromHit(little, lettersOf({16, true}, {std::nullopt, 0x01F0, std::nullopt}), OtherTexts::Stop);
    EXPECT_EQ(outcome.tabsAdded, 2);
    EXPECT_EQ(little.table().tabCaptions(), (TArrayOfWideString{u"**01", u"**02"}));
    EXPECT_EQ(entries(little)[u"F001"], u"a");
    EXPECT_EQ(entries(little)[u"0902"], u"z");
    EXPECT_EQ(little.history().stepCount(), 1u);   // two tabs and two blocks, one step
    little.undo();
    EXPECT_EQ(little.table().tabCount(), 0);

    TableDocument big;
    outcome = FillTableFromHit(big, lettersOf({16, false}, {std::nullopt, 0x8250, std::nullopt}), OtherTexts::Stop);
    EXPECT_EQ(big.table().tabCaptions(), (TArrayOfWideString{u"82**"}));
    EXPECT_EQ(entries(big)[u"8250"], u"a");

    // A block that already holds the codes in the other form takes them: no code is defined twice.
    TableDocument existing;
    existing.newTable();
    ASSERT_TRUE(existing.addTableBlocks({u"20", {}, false}).changed);
    outcome = FillTableFromHit(existing, lettersOf({16, true}, {0x0120, std::nullopt, std::nullopt}), OtherTexts::Stop);
    EXPECT_EQ(outcome.tabsAdded, 1);   // "20**" holds 2001; the other letters go to "**01"
    EXPECT_EQ(existing.table().tabCaptions(), (TArrayOfWideString{u"20**", u"**01"}));
    EXPECT_EQ(existing.table().grid(0).cell(0x01), u"A");
    EXPECT_EQ(existing.table().grid(1).cell(0x20), u"");
    EXPECT_EQ(existing.table().grid(1).cell(0x21), u"B");
}

TEST(HitFillTest, CellsHoldingOtherTextsAreListedAndKeptUnlessConfirmed)
{
    TableDocument document;
    ASSERT_TRUE(document.addTableBlocks({}).changed);
    document.changeCells(u"Edit Cell", 0, [](TGrid& block) {
        block.setCell(0x41, u"A");    // agrees with the hit
        block.setCell(0x42, u"\u00DF");   // does not
    });
    document.markSaved();
    const std::vector<ImpliedLetter> letters = lettersOf({8, false}, {0x41, std::nullopt, std::nullopt});

    HitFillOutcome outcome = FillTableFromHit(document, letters, OtherTexts::Stop);
    EXPECT_FALSE(outcome.changed);
    ASSERT_EQ(outcome.conflicts.size(), 1u);
    EXPECT_EQ(outcome.conflicts[0].code, u"42");
    EXPECT_EQ(outcome.conflicts[0].has, u"\u00DF");
    EXPECT_EQ(outcome.conflicts[0].wants, u"B");
    EXPECT_EQ(document.table().grid(0).cell(0x43), u"");
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(document.history().stepCount(), 2u);

    // Keeping them fills the free cells alone, as one step that Undo takes back whole.
    outcome = FillTableFromHit(document, letters, OtherTexts::Keep);
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ(outcome.conflicts.size(), 1u);
    EXPECT_EQ(outcome.cellsWritten, 24);   // neither A, there already, nor the kept 42
    EXPECT_EQ(document.table().grid(0).cell(0x42), u"\u00DF");
    EXPECT_EQ(document.table().grid(0).cell(0x43), u"C");
    EXPECT_TRUE(document.modified());
    document.undo();
    EXPECT_EQ(document.table().grid(0).cell(0x43), u"");
    EXPECT_FALSE(document.modified());

    outcome = FillTableFromHit(document, letters, OtherTexts::Replace);
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ(outcome.cellsWritten, 25);   // A was there already
    EXPECT_EQ(document.table().grid(0).cell(0x42), u"B");
    EXPECT_TRUE(document.modified());

    // Filling again changes nothing and takes no step.
    const std::size_t steps = document.history().stepCount();
    outcome = FillTableFromHit(document, letters, OtherTexts::Stop);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(document.history().stepCount(), steps);
}

} // namespace
} // namespace tabrix
