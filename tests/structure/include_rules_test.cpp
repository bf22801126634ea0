// The folders of src/ include only what their README's "May depend on" line allows, and nothing of
// the core includes Qt: the layering is a rule the build checks, not a convention.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct FolderRule {
    std::set<std::string> mayInclude;   // other folders of src/
    bool qtInUi = false;                // its ui/ folder may include Qt
    bool qtEverywhere = false;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The paragraph of a README that begins "May depend on:", as one line.
std::optional<FolderRule> ruleOf(const fs::path& readme)
{
    std::istringstream lines(readFile(readme));
    std::string line;
    std::string paragraph;
    bool inside = false;
    while (std::getline(lines, line)) {
        if (!inside && line.rfind("May depend on:", 0) == 0)
            inside = true;
        else if (inside && line.find_first_not_of(" \t\r") == std::string::npos)
            break;
        if (inside)
            paragraph += line + ' ';
    }
    if (!inside)
        return std::nullopt;
    FolderRule rule;
    static const std::regex folder(R"(`src/([a-z_]+)`)");
    for (auto m = std::sregex_iterator(paragraph.begin(), paragraph.end(), folder); m != std::sregex_iterator(); ++m)
        rule.mayInclude.insert((*m)[1]);
    static const std::string uiQt = "`ui/` also on Qt";
    if (const auto at = paragraph.find(uiQt); at != std::string::npos) {
        rule.qtInUi = true;
        paragraph.erase(at, uiQt.size());
    }
    rule.qtEverywhere = paragraph.find("and Qt") != std::string::npos;
    return rule;
}

bool isUiPath(const std::string& relative)
{
    return relative.find("/ui/") != std::string::npos;
}

// Every include that breaks its folder's rule under `src`, as "file:line: what".
std::vector<std::string> includeViolations(const fs::path& src)
{
    std::map<std::string, std::optional<FolderRule>> rules;
    for (const auto& entry : fs::directory_iterator(src)) {
        if (entry.is_directory())
            rules[entry.path().filename().string()] = ruleOf(entry.path() / "README.md");
    }
    std::vector<std::string> found;
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    static const std::regex qt(R"(^\s*#\s*include\s*<(Q[A-Za-z]+|Qt[A-Za-z]*/[^>]*)>)");
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        const std::string relative = fs::relative(entry.path(), src).generic_string();
        const std::string folder = relative.substr(0, relative.find('/'));
        const std::optional<FolderRule>& rule = rules[folder];
        const bool inUi = isUiPath("/" + relative);
        if (!rule) {
            found.push_back(relative + ": src/" + folder + "/README.md has no \"May depend on\" line");
            continue;
        }
        const bool mayUseQt = rule->qtEverywhere || (inUi && rule->qtInUi);
        std::istringstream lines(readFile(entry.path()));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            const std::string where = relative + ":" + std::to_string(number) + ": ";
            std::smatch m;
            if (std::regex_search(line, m, qt)) {
                if (!mayUseQt)
                    found.push_back(where + "includes Qt's <" + m[1].str() + ">, and src/" + folder
                                    + (inUi ? "/ui" : "") + " may not");
                continue;
            }
            if (!std::regex_search(line, m, quoted))
                continue;
            const std::string target = m[1];
            const std::string targetFolder = target.substr(0, target.find('/'));
            if (target.find('/') == std::string::npos || !rules.contains(targetFolder))
                continue;   // a file beside it, or a header of a library
            if (targetFolder != folder && !rule->mayInclude.contains(targetFolder))
                found.push_back(where + "includes " + target + ", and src/" + folder + " may not depend on src/"
                                + targetFolder);
            else if (isUiPath("/" + target) && !mayUseQt)
                found.push_back(where + "includes the widgets' " + target + ", and src/" + folder + " is Qt-free");
        }
    }
    return found;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

TEST(IncludeRules, SourceTreeKeepsItsLayers)
{
    const std::vector<std::string> violations = includeViolations(fs::path(TABRIX_SOURCE_DIR) / "src");
    EXPECT_TRUE(violations.empty()) << joined(violations);
}

// A small tree of two layers and an app, with one file planted in it.
struct PlantedCase {
    const char* name;
    const char* file;        // under src/
    const char* include;     // the include line planted in it
    bool violates;
};

class PlantedInclude : public ::testing::TestWithParam<PlantedCase> {
protected:
    void SetUp() override
    {
        m_src = fs::temp_directory_path() / ("tabrix-include-rules-" + std::string(GetParam().name)) / "src";
        fs::remove_all(m_src.parent_path());
        write("text/README.md", "# text\n\nMay depend on: the standard library, ICU.\n");
        write("document/README.md", "# document\n\nMay depend on: `src/text`, the standard library;\n"
                                    "`ui/` also on Qt.\n");
        write("app/README.md", "# app\n\nMay depend on: `src/document`, `src/text`, and Qt.\n");
        write("text/codec.h", "#pragma once\n#include <string>\n");
        write("document/model.h", "#pragma once\n#include \"text/codec.h\"\n");
    }
    void TearDown() override { fs::remove_all(m_src.parent_path()); }

    void write(const std::string& file, const std::string& text)
    {
        fs::create_directories((m_src / file).parent_path());
        std::ofstream(m_src / file, std::ios::binary) << text;
    }

    fs::path m_src;
};

TEST_P(PlantedInclude, IsFoundWhenItBreaksTheRule)
{
    ASSERT_TRUE(includeViolations(m_src).empty()) << joined(includeViolations(m_src));
    write(GetParam().file, std::string("#pragma once\n") + GetParam().include + "\n");
    const std::vector<std::string> violations = includeViolations(m_src);
    EXPECT_EQ(!violations.empty(), GetParam().violates) << joined(violations);
    if (GetParam().violates && !violations.empty()) {
        EXPECT_NE(violations.front().find(GetParam().file), std::string::npos) << violations.front();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tree, PlantedInclude,
    ::testing::Values(PlantedCase{"UpwardInclude", "text/upward.h", "#include \"document/model.h\"", true},
                      PlantedCase{"DownwardInclude", "document/table.h", "#include \"text/codec.h\"", false},
                      PlantedCase{"SameFolder", "document/table.cpp", "#include \"document/model.h\"", false},
                      PlantedCase{"FileBeside", "document/table.cpp", "#include \"model.h\"", false},
                      PlantedCase{"QtInTheCore", "document/table.cpp", "#include <QString>", true},
                      PlantedCase{"QtModuleInTheCore", "text/codec.cpp", "#include <QtCore/QString>", true},
                      PlantedCase{"QtInItsUi", "document/ui/view.cpp", "#include <QWidget>", false},
                      PlantedCase{"CoreIncludesItsWidgets", "document/table.cpp", "#include \"document/ui/view.h\"", true},
                      PlantedCase{"AppUsesEverything", "app/window.cpp", "#include <QWidget>\n#include \"document/model.h\"", false},
                      PlantedCase{"AppIntoItsUser", "document/back.h", "#include \"app/window.h\"", true}),
    [](const ::testing::TestParamInfo<PlantedCase>& info) { return std::string(info.param.name); });

} // namespace
