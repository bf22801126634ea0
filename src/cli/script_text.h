#pragma once
// A script's characters as the messages of the commands that encode name them.

#include <string>
#include <string_view>

namespace tabrix::cli {

// "U+00E9 "é"": the code point, and the character itself when it is printable.
[[nodiscard]] std::string describeCharacter(char32_t c);

} // namespace tabrix::cli
