#include "cli/table_io.h"

#include "document/table_reader.h"
#include "document/table_writer.h"
#include "text/cp_string_list.h"
#include "text/utf.h"

#include <iostream>
#include <vector>

namespace tabrix::cli {

bool readTable(const char* command, const std::string& file, std::uint16_t fromCodePage, TableModel& table,
               std::uint16_t& readIn, std::string& error)
{
    // The file's lines go once they are in the table: saving must not hold them beside it.
    TCPStringList list;
    if (!list.LoadFromFl(file, fromCodePage, &error))
        return false;
    readIn = list.LastCodePage;
    const std::vector<std::size_t> ignored = ReadTableLines(table, list.lines);
    if (!ignored.empty()) {
        // Not an error: the table is used all the same, but nothing is dropped without a word.
        std::cerr << "tabrix-cli " << command << ": warning: " << ignored.size()
                  << (ignored.size() == 1 ? " line of the file is not a table entry and is not kept (line "
                                          : " lines of the file are not table entries and are not kept (lines ");
        for (std::size_t i = 0; i < ignored.size() && i < 10; ++i)
            std::cerr << (i > 0 ? ", " : "") << ignored[i] + 1 + list.SkippedLines;
        std::cerr << (ignored.size() > 10 ? ", ...)\n" : ")\n");
    }
    return true;
}

int writeTable(const char* command, TableModel& table, const std::string& file, std::uint16_t codePage, bool force)
{
    bool declined = false;
    const ConfirmLostCharacters confirm = [&](const TLCA& lost, bool) {
        for (const TLCARecord& record : lost)
            std::cerr << toUtf8(record.tab) << '\t' << toUtf8(record.cell) << '\t' << toUtf8(record.character) << '\n';
        if (force)
            return ModalResult::Yes;
        declined = true;
        return ModalResult::No;
    };
    std::string error;
    if (!SaveTable(table, fromUtf8(file), false, codePage, confirm, &error)) {
        std::cerr << "tabrix-cli " << command << ": " << error << '\n';
        return 2;
    }
    if (declined) {
        std::cerr << "tabrix-cli " << command << ": these characters cannot be written in code page " << codePage
                  << "; nothing written (--force writes them as \"?\")\n";
        return 3;
    }
    return 0;
}

} // namespace tabrix::cli
