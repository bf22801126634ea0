#pragma once
// The published code page tables of tests/data/codepages, read as their lines say:
// "0xBYTES<TAB>0xUNICODE<TAB>#name"; a line without the second column is an undefined byte.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tabrix::published {

struct Mapping {
    std::string bytes;
    char16_t unit;
};

inline std::vector<Mapping> readMappings(const std::string& file)
{
    std::vector<Mapping> mappings;
    std::ifstream in(std::string(TABRIX_CODEPAGE_DATA) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("0x"))
            continue;
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string bytes;
        std::string unicode;
        fields >> bytes >> unicode;
        if (!unicode.starts_with("0x"))
            continue;
        const unsigned long value = std::stoul(bytes, nullptr, 16);
        std::string encoded;
        if (bytes.size() > 4)   // "0x" and more than two digits: a lead byte first
            encoded.push_back(static_cast<char>(value >> 8));
        encoded.push_back(static_cast<char>(value & 0xFF));
        mappings.push_back({std::move(encoded), static_cast<char16_t>(std::stoul(unicode, nullptr, 16))});
    }
    return mappings;
}

} // namespace tabrix::published
