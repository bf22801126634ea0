#pragma once
// Microsoft's "WindowsBestFit" tables in tests/data/codepages/bestfit, as the tests read them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

struct BestFitTable {
    std::map<std::uint16_t, char16_t> decode;   // MBTABLE and DBCSTABLE: code (lead << 8 | trail) -> unit
    std::map<char16_t, std::uint16_t> encode;   // WCTABLE, best-fit substitutes included

    // The code Windows writes for the unit, when that code reads back as the unit.
    [[nodiscard]] bool roundTrip(char16_t unit, std::uint16_t& code) const
    {
        const auto written = encode.find(unit);
        if (written == encode.end())
            return false;
        const auto read = decode.find(written->second);
        code = written->second;
        return read != decode.end() && read->second == unit;
    }
};

inline std::string bytesOf(std::uint16_t code)
{
    std::string bytes;
    if (code > 0xFF)
        bytes.push_back(static_cast<char>(code >> 8));
    bytes.push_back(static_cast<char>(code & 0xFF));
    return bytes;
}

inline std::string hexBytes(std::string_view bytes)
{
    std::string out;
    char buffer[4];
    for (const unsigned char b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        out += buffer;
    }
    return out;
}

inline BestFitTable readBestFitTable(std::uint16_t codePage)
{
    BestFitTable table;
    std::ifstream in(std::string(TABRIX_CODEPAGE_DATA) + "/bestfit/bestfit" + std::to_string(codePage) + ".txt",
                     std::ios::binary);
    const std::regex leadComment("LeadByte = 0x([0-9a-fA-F]+)");
    std::string section;
    std::vector<int> leads;
    std::size_t nextLead = 0;
    int lead = 0;
    std::string raw;
    while (std::getline(in, raw, '\n')) {
        const std::string line = raw.substr(0, raw.find(';'));
        std::istringstream fields(line);
        std::string key;
        std::string value;
        if (!(fields >> key))
            continue;
        if (key == "ENDCODEPAGE")
            break;
        if (key == "MBTABLE" || key == "DBCSRANGE" || key == "WCTABLE") {
            section = key;
            continue;
        }
        if (key == "DBCSTABLE") {
            section = key;
            lead = leads.at(nextLead++);
            std::smatch named;
            if (std::regex_search(raw, named, leadComment)) {
                EXPECT_EQ(std::stoi(named[1].str(), nullptr, 16), lead) << raw;
            }
            continue;
        }
        if (!key.starts_with("0x") || !(fields >> value))
            continue;
        const auto first = static_cast<std::uint32_t>(std::stoul(key, nullptr, 16));
        const auto second = static_cast<std::uint32_t>(std::stoul(value, nullptr, 16));
        if (section == "DBCSRANGE" || raw.find("Lead Byte Range") != std::string::npos) {
            for (std::uint32_t b = first; b <= second; ++b)
                leads.push_back(static_cast<int>(b));
        } else if (section == "MBTABLE") {
            table.decode[static_cast<std::uint16_t>(first)] = static_cast<char16_t>(second);
        } else if (section == "DBCSTABLE") {
            table.decode[static_cast<std::uint16_t>(lead << 8 | first)] = static_cast<char16_t>(second);
        } else if (section == "WCTABLE") {
            table.encode[static_cast<char16_t>(first)] = static_cast<std::uint16_t>(second);
        }
    }
    return table;
}

} // namespace tabrix
