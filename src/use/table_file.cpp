#include "use/table_file.h"

#include "document/table_model.h"
#include "document/table_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tabrix {

namespace {

// Line breaks (CR LF, CR, LF) inside the bytes that detection consumed. A CR that ends them while
// an LF follows is not counted: that LF breaks the first decoded line, which then is empty.
int lineBreaksIn(std::string_view consumed, std::string_view rest)
{
    int breaks = 0;
    for (std::size_t i = 0; i < consumed.size(); ++i) {
        if (consumed[i] == '\n') {
            ++breaks;
        } else if (consumed[i] == '\r') {
            if (i + 1 < consumed.size()) {
                breaks += consumed[i + 1] == '\n' ? 0 : 1;
            } else if (rest.empty() || rest[0] != '\n') {
                ++breaks;
            }
        }
    }
    return breaks;
}

} // namespace

bool readFileBytes(const std::filesystem::path& fileName, std::string& bytes, std::string* error)
{
    std::error_code code;
    if (std::filesystem::is_directory(fileName, code)) {
        if (error != nullptr)
            *error = "cannot read '" + fileName.string() + "': it is a folder";
        return false;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        if (error != nullptr)
            *error = "cannot read '" + fileName.string() + "': " + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool openTableFile(const std::filesystem::path& fileName, std::uint16_t codePage, TableModel& table,
                   TableFile& file, std::string* error)
{
    std::string bytes;
    if (!readFileBytes(fileName, bytes, error))
        return false;
    std::size_t position = 0;
    (void)TCPStringList::DetectCodePage(bytes, position);
    file.firstLineNumber = 1 + lineBreaksIn(std::string_view(bytes).substr(0, position),
                                            std::string_view(bytes).substr(position));
    file.list.LoadFromStr_BOM(bytes, true, codePage);
    ReadTableLines(table, file.list.lines);
    return true;
}

} // namespace tabrix
