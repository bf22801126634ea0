#pragma once
// Turns the table model back into the lines of a table file and saves it in a code page.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/line_list.h"

namespace tabrix {

class TableModel;

// One character that the target code page cannot hold: where it stands and what it is.
struct TLCARecord {
    std::u16string tab;         // caption of the block's tab, or "Extra List"
    std::u16string cell;        // two upper-case hex digits; on the Extra List, the line's code
    std::u16string character;   // the character: one UTF-16 unit, or a surrogate pair
    // The near character the code page's best-fit table writes instead (ā as a in 1252); 0: none,
    // and the code page's default character is written.
    char16_t bestFit = 0;
    bool takeBestFit = true;    // the user's choice where there is a best fit
    bool operator==(const TLCARecord&) const = default;
};
using TLCA = std::vector<TLCARecord>;

// The lost-characters question's answers, with the values of the classic message box results.
enum class ModalResult { Yes = 6, No = 7, Cancel = 2 };

// Asked when characters would be lost; closing = the save comes from "Save table before closing?".
// The answer may turn down a record's best fit (takeBestFit).
using ConfirmLostCharacters = std::function<ModalResult(TLCA& lost, bool closing)>;

// What the code page writes for a lost character: its best fit when taken, else its default
// character, as read back.
[[nodiscard]] std::u16string WrittenForLost(const TLCARecord& record, std::uint16_t codePage);

// Appends the lines of the whole table: blocks in order, then the Extra List, then the code lists.
void BuildTableLines(const TableModel& table, LineList& lines);

// The Extra List as it is written: lines without a usable "=" dropped, code parts cleaned.
[[nodiscard]] std::u16string PrepareExtraList(std::u16string_view text);
// How many non-empty lines of the Extra List PrepareExtraList leaves out.
[[nodiscard]] std::size_t ExtraListLinesLeftOut(std::u16string_view text);

// Whether the "cp" identifier line goes first, from the option and the table.
[[nodiscard]] bool NeedCodePageLine(const TableModel& table);

// Every character that codePage cannot hold: of every cell, in block, cell and character order,
// then of the Extra List's lines as they are written.
[[nodiscard]] TLCA FindLostCharacters(const TableModel& table, std::uint16_t codePage);

// Every character of `text` that codePage cannot hold, recorded under `tab` and `cell`.
void FindLostCharactersIn(std::u16string_view text, std::uint16_t codePage, const std::u16string& tab,
                          const std::u16string& cell, TLCA& lost);

// The bytes SaveTable writes for the table in codePage: mark or identifier line, then the lines.
[[nodiscard]] std::string TableFileBytes(const TableModel& table, std::uint16_t codePage);

enum class SaveOutcome {
    Saved,       // the file holds the table
    Declined,    // the user answered No to losing characters: nothing written
    Cancelled,   // the user cancelled: nothing written, the caller stops
    Failed,      // the file could not be written; *error says why, the file on disk is as it was
};

// Saves the table in codePage, asking `confirm` before any character is lost (no one to ask:
// Cancelled). Only the table document calls it; it sets the file name and the saved mark.
// `bytes` makes what is written (default: TableFileBytes, the rewriting form); `alsoLost` lists
// characters lost outside the table's cells and lists (lines of the file kept as they stand).
// `accepted`, when the user accepts losing characters, is told which and how before the bytes are
// made, so that the table can take what is written in their place.
[[nodiscard]] SaveOutcome SaveTable(const TableModel& table, const std::filesystem::path& fileName, bool closing,
                                    std::uint16_t codePage, const ConfirmLostCharacters& confirm,
                                    std::string* error = nullptr, const std::function<std::string()>& bytes = {},
                                    const TLCA& alsoLost = {},
                                    const std::function<void(const TLCA&)>& accepted = {});

} // namespace tabrix
