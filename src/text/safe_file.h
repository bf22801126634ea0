#pragma once
// Reading a file whole, and replacing one without ever leaving it half-written: the program's one
// reader and one writer of whole files.

#include <filesystem>
#include <string>
#include <string_view>

namespace tabrix {

// A failure as the program words it: "cannot read 'x.tbl': it is a folder".
[[nodiscard]] std::string fileError(std::string_view verb, const std::filesystem::path& fileName,
                                    std::string_view reason);

// Reads a whole file: a regular file, a pipe or a pseudo-file that reports no size. False with
// *reason saying why ("Permission denied", "it is a folder").
[[nodiscard]] bool readWholeFile(const std::filesystem::path& fileName, std::string& bytes,
                                 std::string* reason = nullptr);

// Writes the bytes to a temporary file in the target's folder, flushes it to disk and renames it
// over the target. A new file gets the usual permissions (0666 less the umask); an existing one
// keeps its permission bits; a symbolic link is followed, not replaced. On failure: false, *error
// names the file and the reason, the temporary is removed and an existing target is untouched.
[[nodiscard]] bool writeFileSafely(const std::filesystem::path& fileName, std::string_view bytes,
                                   std::string* error = nullptr);
// The same, with only the reason in *reason, for callers that name the file themselves.
[[nodiscard]] bool replaceFile(const std::filesystem::path& fileName, std::string_view bytes,
                               std::string* reason = nullptr);

} // namespace tabrix
