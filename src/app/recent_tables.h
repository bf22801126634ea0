#pragma once
// The tables last opened or saved, newest first, as "Table > Recent Tables" lists them and
// config.ini keeps them. Plain C++ and header-only (config.ini's fuzz target builds without
// the widgets); the paths are UTF-8.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

class RecentTables {
public:
    static constexpr std::size_t kMaximum = 10;

    // Puts the file first; an earlier entry of it goes, and the list keeps the newest ten. Names
    // that a line of config.ini could not hold (empty, or with a line break) are not kept.
    void add(std::string_view file)
    {
        if (file.empty() || file.find_first_of("\r\n") != std::string_view::npos)
            return;
        remove(file);
        m_files.insert(m_files.begin(), std::string(file));
        if (m_files.size() > kMaximum)
            m_files.resize(kMaximum);
    }

    // The list read back from config.ini, newest first, under the same rules as add.
    void assign(const std::vector<std::string>& newestFirst)
    {
        m_files.clear();
        for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it)
            add(*it);
    }

    // false when the file was not in the list.
    bool remove(std::string_view file)
    {
        const auto it = std::find(m_files.begin(), m_files.end(), file);
        if (it == m_files.end())
            return false;
        m_files.erase(it);
        return true;
    }

    void clear() { m_files.clear(); }

    [[nodiscard]] const std::vector<std::string>& files() const { return m_files; }
    [[nodiscard]] bool empty() const { return m_files.empty(); }

    bool operator==(const RecentTables&) const = default;

private:
    std::vector<std::string> m_files;
};

} // namespace tabrix
