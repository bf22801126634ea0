#pragma once
// The sub-commands of tabrix-cli. Each takes its own arguments (after the command name) and
// returns the process exit status: 0 success, 2 bad arguments or a file problem.

#include <string>
#include <vector>

namespace tabrix::cli {

using Args = std::vector<std::string>;

int dump(const Args& args);

} // namespace tabrix::cli
