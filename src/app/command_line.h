#pragma once
// The editor's command line: an optional table to open, --help and --version. Read before the
// window system is started, so that help and version work without a display.

#include <string>
#include <vector>

namespace tabrix {

struct EditorCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string table;     // Run: the table to open, empty for none
    std::string message;   // Help, Version: for standard output; Error: for standard error
};

// The arguments without the program name. Qt's own options (-style NAME, -platform NAME, ...)
// pass; the first other argument is the table, "--" ends the options.
[[nodiscard]] EditorCommandLine parseEditorCommandLine(const std::vector<std::string>& arguments);

} // namespace tabrix
