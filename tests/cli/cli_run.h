#pragma once
// Runs tabrix-cli in a child process and captures what it prints.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tabrix::testing {

struct CliResult {
    int status = -1;
    std::string out;   // standard output
    std::string err;   // standard error
};

inline CliResult runCli(const std::string& arguments)
{
    // One file per process and call: ctest runs tests of this binary side by side.
    static int calls = 0;
    const std::string errFile = ::testing::TempDir() + "tabrix_cli_stderr_" + std::to_string(::getpid()) + "_"
                              + std::to_string(++calls) + ".txt";
    const std::string command = std::string(TABRIX_CLI) + " " + arguments + " 2>" + errFile;
    CliResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (FILE* err = fopen(errFile.c_str(), "rb")) {
        while ((n = fread(buffer.data(), 1, buffer.size(), err)) > 0)
            result.err.append(buffer.data(), n);
        fclose(err);
    }
    std::remove(errFile.c_str());
    return result;
}

inline std::string sourcePath(const std::string& relative)
{
    return std::string(TABRIX_SOURCE_DIR) + "/" + relative;
}

// A folder of the test's own for the files it hands to tabrix-cli, removed afterwards.
class CliFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A parameterised suite's name holds "/": one folder, not a folder inside another.
        std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        std::replace(suite.begin(), suite.end(), '/', '_');
        dir = std::filesystem::path(::testing::TempDir()) / ("tabrix_" + suite + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
    static std::string read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A path as one shell word.
    static std::string q(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

    std::filesystem::path dir;
};

} // namespace tabrix::testing
