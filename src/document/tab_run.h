#pragma once
// Tabs taken out of a table with everything they hold, and put back at its end: the blocks are
// moved, never copied, so taking out and putting back 32,768 blocks costs what moving pointers does.

#include "document/table_model.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tabrix {

struct TabRun {
    TArrayOfWideString captions;
    std::vector<TGrid> blocks;   // the block tabs' blocks, in tab order
    int lexmora = -1;            // the special tabs' places in the run
    int extraList = -1;
    std::u16string lineBreaks, terminators, extraListText, firstC, secondC;

    [[nodiscard]] bool empty() const { return captions.empty(); }
    [[nodiscard]] std::size_t memoryBytes() const;
};

// Tab `t`, as removeTab takes it.
[[nodiscard]] TabRun takeTab(TableModel& table, int t);
// Every tab: the table is empty after.
[[nodiscard]] TabRun takeAllTabs(TableModel& table);
// The tabs from `first` to the end. Several tabs leave through one reset and one batch put back,
// so the views hear of two changes, not one per tab.
[[nodiscard]] TabRun takeTabsFrom(TableModel& table, int first);
// The run's tabs appended at the end of the table in one batch; the run is empty after.
void appendTabs(TableModel& table, TabRun&& run);

} // namespace tabrix
