#include "use/hit_fill.h"

#include "commands/table_search.h"
#include "document/hex.h"
#include "document/table_document.h"

#include <algorithm>
#include <map>

namespace tabrix {

namespace {

// The caption of the block a new code goes into, as the "Tabs" group would be given it.
struct NewBlock {
    std::u16string digits;
    bool invert = false;
    bool operator==(const NewBlock&) const = default;
};

NewBlock newBlockFor(const ImpliedLetter& letter)
{
    if (letter.code.size() == 1)
        return {};
    // Every byte but the varying one names the block.
    const std::string_view code = letter.code;
    return {codeHex(letter.varyingFirst ? code.substr(1) : code.substr(0, code.size() - 1)), letter.varyingFirst};
}

} // namespace

HitFillOutcome FillTableFromHit(TableDocument& document, const std::vector<ImpliedLetter>& letters,
                                OtherTexts otherTexts, std::u16string_view step)
{
    HitFillOutcome outcome;
    const TableModel& table = document.table();
    std::vector<NewBlock> blocks;
    for (const ImpliedLetter& letter : letters) {
        const std::u16string code = codeHex(letter.code);
        const CodeTarget target = FindCode(table, code);
        if (target.result != CodeLookup::Found) {
            const NewBlock block = newBlockFor(letter);
            if (std::find(blocks.begin(), blocks.end(), block) == blocks.end())
                blocks.push_back(block);
            continue;
        }
        const std::u16string_view has = table.grid(table.GridOfTab(target.tab)).cell(target.cell);
        if (!has.empty() && has != letter.text)
            outcome.conflicts.push_back({code, target.tab, target.cell, std::u16string(has), letter.text});
    }
    if (!outcome.conflicts.empty() && otherTexts == OtherTexts::Stop)
        return outcome;
    if (!CheckTabLimit(table, blocks.size(), outcome.refusal))
        return outcome;

    int firstTab = -1;
    document.changeAsOneStep(step, [&] {
        for (const NewBlock& block : blocks) {
            const TabCommandResult added = document.addTableBlocks({block.digits, {}, block.invert});
            if (added.changed)
                ++outcome.tabsAdded;
        }
        // The letters by block, so that each block is written once.
        std::map<int, std::vector<std::pair<int, const std::u16string*>>> cellsOfGrid;
        for (const ImpliedLetter& letter : letters) {
            const CodeTarget target = FindCode(table, codeHex(letter.code));
            if (target.result != CodeLookup::Found)
                continue;
            if (firstTab < 0)
                firstTab = target.tab;
            cellsOfGrid[table.GridOfTab(target.tab)].emplace_back(target.cell, &letter.text);
        }
        for (const auto& entry : cellsOfGrid) {
            const auto& cells = entry.second;
            const CellSet written = document.changeCells(step, entry.first, [&](TGrid& block) {
                for (const auto& [cell, text] : cells) {
                    if (otherTexts == OtherTexts::Replace || block.cell(cell).empty())
                        block.setCell(cell, *text);
                }
            });
            outcome.cellsWritten += static_cast<int>(written.count());
        }
    });
    outcome.changed = outcome.cellsWritten > 0 || outcome.tabsAdded > 0;
    if (firstTab >= 0)
        document.setCurrentTab(firstTab);
    return outcome;
}

} // namespace tabrix
