#pragma once
// Replacing a file without ever leaving it half-written.

#include <filesystem>
#include <string>
#include <string_view>

namespace tabrix {

// Writes the bytes to a temporary file in the target's folder, flushes it to disk and renames it
// over the target. A new file gets the usual permissions (0666 less the umask); an existing one
// keeps its permission bits; a symbolic link is followed, not replaced. On failure: false, *error
// names the file and the reason, the temporary is removed and an existing target is untouched.
[[nodiscard]] bool writeFileSafely(const std::filesystem::path& fileName, std::string_view bytes,
                                   std::string* error = nullptr);

} // namespace tabrix
