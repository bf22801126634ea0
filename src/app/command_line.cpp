#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#ifndef TABRIX_VERSION
#define TABRIX_VERSION ""
#endif

namespace tabrix {

namespace {

constexpr std::string_view kHelp =
    "usage: tabrix [OPTION...] [TABLE]\n"
    "\n"
    "Opens the character table TABLE (a .tbl file) in the editor, or starts with an empty table.\n"
    "\n"
    "options:\n"
    "  -h, --help  print this help and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Qt's own options, such as -style NAME or -platform NAME, are accepted as well.\n";

// The options QApplication takes out of the command line itself, with and without a value.
constexpr std::array<std::string_view, 14> kQtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "style", "stylesheet", "display", "geometry", "name", "title"};
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync",
                                                      "testability"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

EditorCommandLine parseEditorCommandLine(const std::vector<std::string>& arguments)
{
    EditorCommandLine result;
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        if (!options || arg.size() < 2 || arg[0] != '-') {
            if (result.table.empty())
                result.table = arg;
            continue;
        }
        if (arg == "--") {
            options = false;
        } else if (arg == "-h" || arg == "--help") {
            return {EditorCommandLine::Action::Help, {}, std::string(kHelp)};
        } else if (arg == "--version") {
            return {EditorCommandLine::Action::Version, {}, "tabrix " TABRIX_VERSION "\n"};
        } else {
            // Qt reads its options with one dash or two, and with the value after "=" or apart.
            std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
            const bool joined = name.find('=') != std::string_view::npos;
            name = name.substr(0, name.find('='));
            if (contains(kQtOptionsWithValue, name)) {
                if (!joined)
                    ++i;
            } else if (!contains(kQtFlags, name) || joined) {
                return {EditorCommandLine::Action::Error, {},
                        "tabrix: unknown option '" + std::string(arg) + "'\nRun 'tabrix --help' for usage.\n"};
            }
        }
    }
    return result;
}

} // namespace tabrix
