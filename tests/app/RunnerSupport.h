#pragma once
// Shared by the runner tests: temporary folders, files, and runs of the real binary.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace cwtest {

namespace fs = std::filesystem;


inline void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline fs::path fixture(const std::string& name) { return fs::path(COACHWAY_SOURCE_DIR) / "tests" / "fixtures" / name; }

// Single quotes for the shell; the paths are the tests' own.
inline std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct BinaryRun {
    int code = -1;
    std::string output;  // stdout, then stderr when asked for
};

// Runs the coachway binary with `args`; stderr joins stdout unless `withStderr` is false.
inline BinaryRun runCoachway(const std::vector<std::string>& args, bool withStderr = true, const std::string& env = {}) {
    std::string cmd = env.empty() ? "" : env + " ";
    cmd += shellQuote(COACHWAY_BINARY);
    for (auto& a : args) cmd += " " + shellQuote(a);
    cmd += withStderr ? " 2>&1" : " 2>/dev/null";
    BinaryRun r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace cwtest
