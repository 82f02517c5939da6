// Runs the real game program from a test: where it is (beside the test
// program) and one run of a shell command line, with its standard output
// read through a pipe and its standard error through a file.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/temp_files.h"

namespace gametest {

inline std::filesystem::path GameProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "nitrolanes";
}

struct Result {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `command` (a shell line, none of whose arguments holds a quote) with
// its standard error sent to `errFile`.
inline Result RunCommand(const std::string& command, const std::filesystem::path& errFile) {
    Result r;
    FILE* pipe = popen((command + " 2>'" + errFile.string() + "'").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = testfiles::ReadBytes(errFile);
    return r;
}

}  // namespace gametest
