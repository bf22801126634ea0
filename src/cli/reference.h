#pragma once
// The manual page's command sections and the shell completion's options, made from the commands'
// own declarations, so that they list exactly what the parser takes.

#include "cli/options.h"

#include <optional>
#include <string>
#include <string_view>

namespace tabrix::cli {

// The manual page `page` with each line "@COMMAND name@" made that command's section (its synopsis,
// summary and options) and "@VERSION@" made `version`. Nothing, with `error`, when a command has no
// such line or a line names no command.
[[nodiscard]] std::optional<std::string> manualPage(std::string_view page, std::string_view version,
                                                    std::string& error);

// The completion script `script` with "@COMMANDS@" made the commands' names and the line
// "@OPTIONS@" a case branch a command, setting `options` to its options as NAME:COUNT:KIND.
[[nodiscard]] std::string completionScript(std::string_view script);

// What an option's value is, for completing it: "file", "codepage", "order" (latin, a shipped order
// or a file), "words:a,b,c" (those words), or "none" (free text or a number).
[[nodiscard]] std::string valueKind(const DeclaredOption& option);

} // namespace tabrix::cli
