#pragma once
// A scratch folder that is removed with everything in it when it goes out of scope;
// shared by the tests and the benchmarks.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace cwtest {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "coachway") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace cwtest
