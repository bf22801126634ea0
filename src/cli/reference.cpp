#include "cli/reference.h"

#include "cli/commands.h"
#include "document/table_dialect.h"
#include "glyphs/tile_format.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <vector>

namespace tabrix::cli {

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Plain text for roff: backslashes escaped, every dash of an option ("--big-endian") as the
// hyphen-minus a reader can copy into a shell, and a line that would begin with a control character
// kept as text.
std::string roff(std::string_view text)
{
    std::string out;
    bool inOption = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool wordStart = i == 0 || std::string_view(" [|(\"").find(text[i - 1]) != std::string_view::npos;
        if (wordStart)
            inOption = c == '-';
        if (c == '\\')
            out += "\\e";
        else if (c == '-' && inOption)
            out += "\\-";
        else
            out += c;
    }
    if (out.starts_with('.') || out.starts_with('\''))
        out.insert(0, "\\&");
    return out;
}

bool isPlaceholder(std::string_view word)
{
    return !word.empty() && std::isupper(static_cast<unsigned char>(word.front()));
}

// A synopsis in the manual's fonts: what is typed as it stands in bold, what stands for a value in
// italics, the brackets and bars in roman.
std::string synopsisLine(std::string_view synopsis)
{
    std::string out;
    std::string word;
    const auto flush = [&] {
        if (word.empty())
            return;
        if (word == "...")
            out += "\\&...";
        else
            out += (isPlaceholder(word) ? "\\fI" : "\\fB") + roff(word) + "\\fR";
        word.clear();
    };
    for (const char c : synopsis) {
        if (c == ' ' || c == '\n' || c == '[' || c == ']' || c == '(' || c == ')' || c == '|') {
            flush();
            out += c == '\n' ? ' ' : c;
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

std::string commandSection(const Command& command)
{
    std::ostringstream out;
    out << ".SS " << command.help->name << "\n.PP\n\\fBtabrix\\-cli\\fR " << synopsisLine(command.help->synopsis)
        << "\n.PP\n" << roff(command.help->summary) << "\n";
    for (const DeclaredOption& option : declaredOptions(command.run)) {
        out << ".TP\n\\fB" << roff(option.name) << "\\fR";
        if (!option.values.empty())
            out << ' ' << synopsisLine(option.values);
        out << '\n' << roff(option.help) << '\n';
    }
    return out.str();
}

std::string joined(const std::vector<std::string>& words, char between)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : std::string(1, between)) + word;
    return text;
}

} // namespace

std::optional<std::string> manualPage(std::string_view page, std::string_view version, std::string& error)
{
    std::map<std::string, int, std::less<>> sections;
    std::string out;
    std::istringstream lines{std::string(page)};
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("@COMMAND ") && line.ends_with('@') && line.size() > 10) {
            const std::string name = line.substr(9, line.size() - 10);
            const auto commands = allCommands();
            const auto command = std::find_if(commands.begin(), commands.end(),
                                              [&](const Command& c) { return c.help->name == name; });
            if (command == commands.end()) {
                error = "the manual page has a section for '" + name + "', which is no command";
                return std::nullopt;
            }
            ++sections[name];
            out += commandSection(*command);
        } else {
            replaceAll(line, "@VERSION@", version);
            out += line + '\n';
        }
    }
    for (const Command& command : allCommands()) {
        const auto count = sections.find(command.help->name);
        if (count == sections.end() || count->second != 1) {
            error = "the manual page needs one line @COMMAND " + std::string(command.help->name) + "@";
            return std::nullopt;
        }
    }
    return out;
}

std::string valueKind(const DeclaredOption& option)
{
    if (option.count == 0)
        return "none";
    std::vector<std::string> words;
    std::string kind;
    // "keep|rewrite", "NAME|auto", "latin|ORDER": the words as they stand, and what the others name.
    std::istringstream alternatives(option.values);
    for (std::string alternative; std::getline(alternatives, alternative, '|');) {
        if (!isPlaceholder(alternative))
            words.push_back(alternative);
        else if (alternative == "ORDER")
            kind = "order";
    }
    if (option.values.find('|') == std::string::npos)
        words.clear();
    if (option.name.find("dialect") != std::string::npos) {
        for (const TableDialect dialect : kTableDialects)
            words.emplace_back(dialectName(dialect));
    } else if (option.name == "--format") {
        for (const TileFormatInfo& format : tileFormats())
            words.emplace_back(format.name);
    } else if (!kind.empty()) {
        return kind;
    } else if (!words.empty()) {
        // the words alone
    } else if (option.name.find("codepage") != std::string::npos || option.name == "--acp" || option.name == "--oemcp") {
        return "codepage";
    } else if (option.values == "FILE" || option.values == "TABLE" || option.values == "OUT" || option.values == "IN OUT"
               || option.values == "DATA") {
        return "file";
    }
    if (words.empty())
        return "none";
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return "words:" + joined(words, ',');
}

std::string completionScript(std::string_view script)
{
    std::vector<std::string> names;
    std::string branches;
    for (const Command& command : allCommands()) {
        names.emplace_back(command.help->name);
        std::vector<std::string> options;
        for (const DeclaredOption& option : declaredOptions(command.run))
            options.push_back(option.name + ':' + std::to_string(option.count) + ':' + valueKind(option));
        branches += "    " + std::string(command.help->name) + ") options='" + joined(options, ' ') + "' ;;\n";
    }
    std::string out(script);
    replaceAll(out, "@COMMANDS@", joined(names, ' '));
    replaceAll(out, "@OPTIONS@\n", branches);
    return out;
}

} // namespace tabrix::cli
