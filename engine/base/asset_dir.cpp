// The asset folder, looked up once from where the binary runs, so an installed game finds its files.
#include "engine/base/asset_dir.h"
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#ifndef PULAU_INSTALL_DATADIR
#define PULAU_INSTALL_DATADIR "/usr/local/share"
#endif

namespace fs = std::filesystem;

namespace asset_dir {

std::string binary_dir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string root() {
    static const std::string found = [] {
        std::vector<std::string> candidates;
        if (const char* env = std::getenv("PULAU_ASSETS"); env && *env) candidates.push_back(env);
        const std::string bin = binary_dir();
        if (!bin.empty()) {
            candidates.push_back(bin + "/assets");
            candidates.push_back(bin + "/../share/pulau_kirau/assets");
        }
        // A binary in its build tree takes the source tree's before any installed copy.
        candidates.push_back(std::string(PULAU_SOURCE_DIR) + "/assets");
        candidates.push_back(std::string(PULAU_INSTALL_DATADIR) + "/pulau_kirau/assets");
        for (const std::string& c : candidates) {
            std::error_code ec;
            if (fs::is_directory(c, ec)) return fs::weakly_canonical(c, ec).string();
        }
        return std::string(PULAU_SOURCE_DIR) + "/assets";
    }();
    return found;
}

std::string file(const std::string& rel) { return root() + "/" + rel; }

}  // namespace asset_dir
