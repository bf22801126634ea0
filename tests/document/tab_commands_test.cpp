#include "document/tab_commands.h"

#include "document/hex.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace tabrix {
namespace {

using Captions = std::vector<std::u16string>;

std::string utf8(std::u16string_view text)
{
    return {text.begin(), text.end()};   // the captions and messages here are ASCII
}

// Builds a table with these tabs. Cell 00 of each block holds its caption, so a test can see
// that every block tab still shows its own block.
void build(TableModel& table, const Captions& captions, int current = 0)
{
    TArrayOfWideString batch;
    for (const std::u16string& caption : captions) {
        const int index = static_cast<int>(batch.size());
        if (caption == kLexmoraCaption) {
            table.SetLexmoraTab(false, index);
        } else if (caption == kExtraListCaption) {
            table.SetExtraListTab(false, index);
        } else {
            table.grid(table.AddGrid()).setCell(0, caption);
        }
        batch.push_back(caption);
    }
    table.AppendTabs(batch);
    if (!captions.empty())
        table.setCurrentTab(current);
}

// The invariants every view relies on, and (with markers) the blocks still behind their own tabs.
void expectConsistent(const TableModel& table, bool markers = true)
{
    const int lexmora = table.LexmoraTabIndex();
    const int extra = table.ExtraListTabIndex();
    const int specials = (lexmora != -1) + (extra != -1);
    ASSERT_EQ(static_cast<int>(table.Grids().size()), table.tabCount() - specials);
    if (lexmora != -1) {
        EXPECT_EQ(table.tabCaption(lexmora), kLexmoraCaption);
    }
    if (extra != -1) {
        EXPECT_EQ(table.tabCaption(extra), kExtraListCaption);
    }
    EXPECT_TRUE(lexmora != extra || lexmora == -1);
    int g = 0;
    for (int t = 0; t < table.tabCount(); ++t) {
        if (!table.isBlockTab(t))
            continue;
        EXPECT_EQ(table.GridOfTab(t), g) << "tab " << t;
        EXPECT_EQ(table.TabOfGrid(g), t) << "grid " << g;
        if (markers) {
            EXPECT_EQ(utf8(table.grid(g).cell(0)), utf8(table.tabCaption(t))) << "tab " << t << " shows another block";
        }
        EXPECT_NE(table.tabCaption(t), kLexmoraCaption);
        EXPECT_NE(table.tabCaption(t), kExtraListCaption);
        ++g;
    }
    if (table.tabCount() == 0) {
        EXPECT_EQ(table.currentTab(), -1);
    } else {
        EXPECT_TRUE(table.currentTab() >= 0 && table.currentTab() < table.tabCount());
    }
}

std::string shown(const std::optional<Message>& message)
{
    return message ? utf8(message->text()) : std::string();
}

// --- Add Table Block(s) ---

struct AddCase {
    const char* name;
    Captions before;
    std::u16string first;
    std::u16string second;
    bool invert;
    Captions after;
    int current;           // the current tab afterwards
    std::string message;   // empty: none
};

class AddTableBlocksTest : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddTableBlocksTest, AddsTheTabsAndSaysWhatExists)
{
    const AddCase& c = GetParam();
    TableModel table;
    build(table, c.before);
    const TabCommandResult result = AddTableBlocks(table, {c.first, c.second, c.invert});
    EXPECT_EQ(shown(result.message), c.message);
    EXPECT_EQ(table.tabCaptions(), c.after);
    EXPECT_EQ(table.currentTab(), c.current);
    // Anything added marks the table modified; a refusal changes nothing.
    const bool refused = table.tabCaptions() == c.before && !result.changed;
    EXPECT_EQ(result.changed, !refused);
    const auto specials = std::count(c.before.begin(), c.before.end(), kLexmoraCaption)
                        + std::count(c.before.begin(), c.before.end(), kExtraListCaption);
    for (auto g = static_cast<int>(c.before.size() - specials); g < static_cast<int>(table.Grids().size()); ++g)
        EXPECT_TRUE(table.grid(g).isEmpty()) << "new block " << g;
}

INSTANTIATE_TEST_SUITE_P(
    Part, AddTableBlocksTest,
    ::testing::Values(
        AddCase{"BothEmptyAddsOneByteBlock", {}, u"", u"", false, {u"**"}, 0, ""},
        AddCase{"BothEmptyTwice", {u"**"}, u"", u"", false, {u"**"}, 0, "Tab \"**\" already exists."},
        AddCase{"RangeUpKeepsCurrent", {u"**"}, u"81", u"83", false, {u"**", u"81**", u"82**", u"83**"}, 0, ""},
        AddCase{"RangeDown", {}, u"83", u"81", false, {u"83**", u"82**", u"81**"}, 0, ""},
        AddCase{"InvertSingle", {}, u"81", u"", true, {u"**81"}, 0, ""},
        AddCase{"InvertRange", {}, u"81", u"82", true, {u"**81", u"**82"}, 0, ""},
        AddCase{"PaddedToFirst", {}, u"0081", u"83", false, {u"0081**", u"0082**", u"0083**"}, 0, ""},
        // A number outgrowing the first edit keeps whole bytes, so its entries survive a reload.
        AddCase{"OutgrowsFirst", {}, u"FE", u"0101", false, {u"FE**", u"FF**", u"0100**", u"0101**"}, 0, ""},
        AddCase{"OnlySecond", {u"**"}, u"", u"9F", false, {u"**", u"9F**"}, 1, ""},
        AddCase{"BothSame", {u"**"}, u"9F", u"9F", false, {u"**", u"9F**"}, 1, ""},
        AddCase{"SingleKeepsTypedDigits", {}, u"0000", u"", false, {u"0000**"}, 0, ""},
        AddCase{"LowerCaseRead", {}, u"ab", u"", false, {u"AB**"}, 0, ""},
        AddCase{"OddFirst", {u"**"}, u"8", u"81", false, {u"**"}, 0, "Hexadecimal type is incorrect."},
        AddCase{"OddUnusedSecond", {}, u"", u"123", false, {}, -1, "Hexadecimal type is incorrect."},
        AddCase{"NotHex", {}, u"8G", u"", false, {}, -1, "Hexadecimal type is incorrect."},
        AddCase{"NineDigitEnd", {}, u"0000000001", u"02", false, {}, -1, "Hexadecimal type is incorrect."},
        AddCase{"SingleExists", {u"81**"}, u"81", u"", false, {u"81**"}, 0, "Tab \"81**\" already exists."},
        AddCase{"ExistsWithoutRegardToCase", {u"**ab"}, u"AB", u"", true, {u"**ab"}, 0,
                "Tab \"**AB\" already exists."},
        AddCase{"RangeWithOneExisting", {u"82**"}, u"81", u"83", false, {u"82**", u"81**", u"83**"}, 0,
                "Tab \"82**\" already exists."},
        AddCase{"RangeWithSeveralExisting", {u"82**", u"Lexmora Codes", u"81**"}, u"80", u"83", false,
                {u"82**", u"Lexmora Codes", u"81**", u"80**", u"83**"}, 0, "Tabs \"81**\", \"82**\" already exist."},
        AddCase{"RangeAllExisting", {u"81**", u"82**"}, u"82", u"81", false, {u"81**", u"82**"}, 0,
                "Tabs \"82**\", \"81**\" already exist."},
        AddCase{"UnsignedEnds", {}, u"7FFFFFFF", u"80000001", false, {u"7FFFFFFF**", u"80000000**", u"80000001**"}, 0,
                ""},
        AddCase{"TopOfTheRange", {}, u"FFFFFFFF", u"FFFFFFFE", false, {u"FFFFFFFF**", u"FFFFFFFE**"}, 0, ""},
        AddCase{"WholeRangeOverLimit", {}, u"00000000", u"FFFFFFFF", false, {}, -1,
                "The maximum number of tabs is 32768. Please reduce the number of created tabs."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabLimit, RangeFitsExactlyOrIsRefusedWhole)
{
    for (const int existing : {32759, 32760}) {
        TableModel table;
        TArrayOfWideString captions;
        for (int i = 0; i < existing; ++i) {
            table.AddGrid();
            captions.push_back(blockPrefix(u"10" + hexDigits(static_cast<std::uint32_t>(i), 4), false));
        }
        table.AppendTabs(std::move(captions));
        const TabCommandResult result = AddTableBlocks(table, {u"80", u"88", false});   // 9 prefixes
        if (existing == 32759) {
            EXPECT_FALSE(result.message);
            EXPECT_EQ(table.tabCount(), kMaxTabs);
            // Full: one more block is refused, the special tabs are not limited.
            EXPECT_EQ(shown(AddTableBlocks(table, {u"", u"", false}).message),
                      "The maximum number of tabs is 32768. Please reduce the number of created tabs.");
            EXPECT_FALSE(AddLexmoraCodes(table).message);
            EXPECT_FALSE(AddExtraList(table).message);
            EXPECT_EQ(table.tabCount(), kMaxTabs + 2);
        } else {
            EXPECT_EQ(shown(result.message),
                      "The maximum number of tabs is 32768. Please reduce the number of created tabs.");
            EXPECT_EQ(table.tabCount(), existing);
        }
        expectConsistent(table, false);
    }
}

TEST(SpecialTabs, AreAppendedMadeCurrentAndAddedOnce)
{
    TableModel table;
    build(table, {u"**", u"81**"});
    EXPECT_TRUE(AddExtraList(table).changed);
    EXPECT_EQ(table.ExtraListTabIndex(), 2);
    EXPECT_EQ(table.currentTab(), 2);
    EXPECT_TRUE(AddLexmoraCodes(table).changed);
    EXPECT_EQ(table.LexmoraTabIndex(), 3);
    EXPECT_EQ(table.currentTab(), 3);
    expectConsistent(table);

    table.setCurrentTab(0);
    const TabCommandResult again = AddLexmoraCodes(table);
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(shown(again.message), "Tab \"Lexmora Codes\" already exists.");
    EXPECT_EQ(shown(AddExtraList(table).message), "Tab \"Extra List\" already exists.");
    EXPECT_EQ(table.tabCount(), 4);
    EXPECT_EQ(table.currentTab(), 0);
}

// --- Change Type ---

struct ChangeCase {
    const char* name;
    Captions before;
    int current;
    std::u16string first;
    std::u16string second;
    bool invert;
    Captions after;
    std::string message;
};

class ChangeTypeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeTypeTest, RenamesTheCurrentBlockKeepingItsCells)
{
    const ChangeCase& c = GetParam();
    TableModel table;
    build(table, c.before, c.current);
    const int grid = table.GridOfTab(c.current);
    const std::u16string marker(table.isBlockTab(c.current) ? table.grid(grid).cell(0) : std::u16string_view());
    const TabCommandResult result = ChangeType(table, {c.first, c.second, c.invert});
    EXPECT_EQ(shown(result.message), c.message);
    EXPECT_EQ(table.tabCaptions(), c.after);
    EXPECT_EQ(result.changed, c.after != c.before);
    EXPECT_EQ(table.currentTab(), c.current);
    if (table.isBlockTab(c.current)) {
        EXPECT_EQ(utf8(table.grid(grid).cell(0)), utf8(marker));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Part, ChangeTypeTest,
    ::testing::Values(
        ChangeCase{"FirstEditOnly", {u"**", u"81**"}, 1, u"82", u"", false, {u"**", u"82**"}, ""},
        ChangeCase{"SecondEditPlaysNoPart", {u"**", u"80**"}, 1, u"81", u"8", false, {u"**", u"81**"}, ""},
        ChangeCase{"SecondWhenFirstEmpty", {u"81**"}, 0, u"", u"9F", true, {u"**9F"}, ""},
        ChangeCase{"BothEmpty", {u"81**"}, 0, u"", u"", false, {u"**"}, ""},
        ChangeCase{"OddDigits", {u"81**"}, 0, u"8", u"", false, {u"81**"}, "Hexadecimal type is incorrect."},
        ChangeCase{"Exists", {u"**", u"81**"}, 1, u"", u"", false, {u"**", u"81**"}, "Tab \"**\" already exists."},
        ChangeCase{"CurrentTabCounts", {u"81**"}, 0, u"81", u"", false, {u"81**"}, "Tab \"81**\" already exists."},
        ChangeCase{"SpecialTabIsLeftAlone", {u"81**", u"Extra List"}, 1, u"82", u"", false, {u"81**", u"Extra List"},
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Delete Active and Delete All ---

struct DeleteCase {
    const char* name;
    Captions before;
    int deleted;   // the current tab, which Delete Active removes
    Captions after;
    int lexmora;
    int extra;
    int current;
};

class DeleteActiveTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteActiveTest, KeepsBlocksBehindTheirTabs)
{
    const DeleteCase& c = GetParam();
    TableModel table;
    build(table, c.before, c.deleted);
    if (table.LexmoraTabIndex() != -1)
        table.setMemorazr(u"0D0A\r\n");
    if (table.ExtraListTabIndex() != -1)
        table.setOtherMemo(u"41=B\r\n");
    EXPECT_TRUE(DeleteActive(table).changed);
    EXPECT_EQ(table.tabCaptions(), c.after);
    EXPECT_EQ(table.LexmoraTabIndex(), c.lexmora);
    EXPECT_EQ(table.ExtraListTabIndex(), c.extra);
    EXPECT_EQ(table.currentTab(), c.current);
    // A deleted special tab takes its texts along; the other keeps its own.
    EXPECT_EQ(table.Memorazr().empty(), c.lexmora == -1);
    EXPECT_EQ(table.OtherMemo().empty(), c.extra == -1);
    expectConsistent(table);
}

INSTANTIATE_TEST_SUITE_P(
    Part, DeleteActiveTest,
    ::testing::Values(
        DeleteCase{"LastBlock", {u"81**", u"Lexmora Codes", u"Extra List", u"82**"}, 3,
                   {u"81**", u"Lexmora Codes", u"Extra List"}, 1, 2, 2},
        DeleteCase{"LexmoraBeforeBlock", {u"81**", u"Lexmora Codes", u"Extra List", u"82**"}, 1,
                   {u"81**", u"Extra List", u"82**"}, -1, 1, 0},
        DeleteCase{"ExtraListFirst", {u"Extra List", u"81**", u"Lexmora Codes", u"82**"}, 0,
                   {u"81**", u"Lexmora Codes", u"82**"}, 1, -1, 0},
        DeleteCase{"BlockBetweenSpecials", {u"Lexmora Codes", u"81**", u"Extra List", u"82**"}, 1,
                   {u"Lexmora Codes", u"Extra List", u"82**"}, 0, 1, 0},
        DeleteCase{"FirstBlockMakesNextCurrent", {u"81**", u"82**", u"Extra List"}, 0, {u"82**", u"Extra List"}, -1,
                   1, 0},
        DeleteCase{"OnlyTab", {u"**"}, 0, {}, -1, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeleteAll, EmptiesTabsBlocksAndEveryList)
{
    TableModel table;
    build(table, {u"**", u"Lexmora Codes", u"81**", u"Extra List"}, 2);
    table.setMemorazr(u"0D0A\r\n");
    table.setMemookon(u"00\r\n");
    table.setOtherMemo(u"41=B\r\n");
    table.setEmptyCellsRange(u"10", u"20");
    EXPECT_TRUE(DeleteAll(table).changed);
    EXPECT_EQ(table.tabCount(), 0);
    EXPECT_TRUE(table.Grids().empty());
    for (const std::u16string* text :
         {&table.Memorazr(), &table.Memookon(), &table.OtherMemo(), &table.FirstC(), &table.SecondC()})
        EXPECT_TRUE(text->empty());
    expectConsistent(table);

    EXPECT_FALSE(DeleteAll(table).changed);   // nothing left to delete
    EXPECT_FALSE(DeleteActive(table).changed);
}

// --- Dragging ---

struct DragCase {
    const char* name;
    Captions before;
    int dragged;
    std::vector<int> path;   // the tabs the pointer passes over, in order
    Captions after;
};

class DragTabTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragTabTest, EveryStepKeepsTheInvariants)
{
    const DragCase& c = GetParam();
    TableModel table;
    build(table, c.before, c.dragged);
    const std::u16string moved = table.tabCaption(c.dragged);
    for (int over : c.path) {
        EXPECT_TRUE(DragTab(table, over).changed);
        EXPECT_EQ(table.currentTab(), over);
        EXPECT_EQ(table.tabCaption(over), moved);
        expectConsistent(table);
    }
    EXPECT_EQ(table.tabCaptions(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Part, DragTabTest,
    ::testing::Values(
        DragCase{"BlockOntoExtraList", {u"81**", u"Extra List", u"82**"}, 0, {1}, {u"Extra List", u"81**", u"82**"}},
        DragCase{"BlockAcrossBothSpecials", {u"81**", u"Lexmora Codes", u"Extra List", u"82**"}, 0, {1, 2, 3},
                 {u"Lexmora Codes", u"Extra List", u"82**", u"81**"}},
        DragCase{"BlockBackAcrossBoth", {u"81**", u"Lexmora Codes", u"Extra List", u"82**"}, 3, {2, 1, 0},
                 {u"82**", u"81**", u"Lexmora Codes", u"Extra List"}},
        DragCase{"SpecialAcrossBlocksAndTheOther", {u"Lexmora Codes", u"81**", u"Extra List", u"82**"}, 0, {1, 2, 3},
                 {u"81**", u"Extra List", u"82**", u"Lexmora Codes"}},
        DragCase{"SpecialBackToFront", {u"81**", u"82**", u"Lexmora Codes", u"Extra List"}, 3, {2, 1, 0},
                 {u"Extra List", u"81**", u"82**", u"Lexmora Codes"}},
        DragCase{"JumpOverSeveral", {u"81**", u"Lexmora Codes", u"82**", u"Extra List", u"83**"}, 4, {0},
                 {u"83**", u"81**", u"Lexmora Codes", u"82**", u"Extra List"}},
        DragCase{"ThereAndBack", {u"Extra List", u"81**", u"Lexmora Codes", u"82**"}, 1, {3, 0, 2},
                 {u"Extra List", u"Lexmora Codes", u"81**", u"82**"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DragTab, JumpGivesTheSameTableAsOnePlaceMoves)
{
    const Captions tabs{u"81**", u"Lexmora Codes", u"82**", u"Extra List", u"83**", u"84**"};
    for (int from = 0; from < 6; ++from) {
        for (int to = 0; to < 6; ++to) {
            TableModel jump;
            TableModel steps;
            build(jump, tabs, from);
            build(steps, tabs, from);
            (void)DragTab(jump, to);
            for (int at = from; at != to;)
                (void)DragTab(steps, at += to > at ? 1 : -1);
            EXPECT_EQ(jump.tabCaptions(), steps.tabCaptions()) << from << " to " << to;
            EXPECT_EQ(jump.LexmoraTabIndex(), steps.LexmoraTabIndex());
            EXPECT_EQ(jump.ExtraListTabIndex(), steps.ExtraListTabIndex());
            expectConsistent(jump);
        }
    }
}

TEST(DragTab, OntoItselfOrOffTheTabsDoesNothing)
{
    TableModel table;
    build(table, {u"81**", u"82**"}, 1);
    for (int to : {1, -1, 2})
        EXPECT_FALSE(DragTab(table, to).changed);
}

// --- Each operation reaches the views as one notification ---

struct Recorder : TableObserver {
    std::vector<std::string> calls;
    void tabsAppended(int first, int count) override { calls.push_back("appended " + std::to_string(first) + "+" + std::to_string(count)); }
    void tabsCleared() override { calls.push_back("cleared"); }
    void currentTabChanged(int tab) override { calls.push_back("current " + std::to_string(tab)); }
    void specialTextsChanged() override { calls.push_back("texts"); }
    void tabRemoved(int tab) override { calls.push_back("removed " + std::to_string(tab)); }
    void tabRenamed(int tab) override { calls.push_back("renamed " + std::to_string(tab)); }
    void tabMoved(int from, int to) override { calls.push_back("moved " + std::to_string(from) + ">" + std::to_string(to)); }
};

TEST(TabOperations, NotifyOnce)
{
    TableModel table;
    build(table, {u"**", u"Lexmora Codes", u"81**"}, 2);
    Recorder recorder;
    table.addObserver(&recorder);

    (void)AddTableBlocks(table, {u"90", u"9F", false});
    (void)ChangeType(table, {u"A0", u"", false});
    (void)DragTab(table, 0);
    table.setCurrentTab(2);
    (void)DeleteActive(table);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"appended 3+16", "renamed 2", "moved 2>0", "current 2",
                                                       "removed 2"}));
    table.removeObserver(&recorder);
    expectConsistent(table, false);
}

TEST(TabOperations, RemovedTabHoldsWhatItTook)
{
    TableModel table;
    build(table, {u"81**", u"Extra List"}, 0);
    table.setOtherMemo(u"41=B\r\n");
    table.setEmptyCellsRange(u"10", u"20");
    const TableModel::RemovedTab extra = table.removeTab(1);
    EXPECT_EQ(extra.caption, kExtraListCaption);
    EXPECT_EQ(extra.extraList, u"41=B\r\n");
    EXPECT_EQ(extra.secondC, u"20");
    const TableModel::RemovedTab block = table.removeTab(0);
    EXPECT_EQ(utf8(block.block.cell(0)), "81**");
    EXPECT_EQ(table.currentTab(), -1);
}

TEST(Captions, ComparedWithoutRegardToCase)
{
    EXPECT_TRUE(sameCaption(u"**ab", u"**AB"));
    EXPECT_TRUE(sameCaption(u"extra list", u"Extra List"));
    EXPECT_FALSE(sameCaption(u"81**", u"81"));
    TableModel table;
    build(table, {u"**", u"Extra List"});
    EXPECT_EQ(findCaption(table, u"EXTRA LIST"), 1);
    EXPECT_EQ(findCaption(table, u"81**"), -1);
}

} // namespace
} // namespace tabrix
