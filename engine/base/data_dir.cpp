// The per-user data folder and atomic file writes.
#include "engine/base/data_dir.h"
#include "engine/base/log.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace data_dir {
// Resolves the one folder for the player's data, and reads and writes whole files in it. path()
// caches the folder that where() works out, and the file functions build their names through
// file(), so the folder is made the first time one of them runs. A write fills a sibling temporary
// file and renames it over the target, so the target holds the old contents or the new ones, not a
// mix.
static std::string g_override;
static std::string g_path;
static std::function<void()> g_after_write;

void set_after_write(std::function<void()> hook) { g_after_write = std::move(hook); }

void set_override(const std::string& dir) {
    g_override = dir;
    // Without this, an override set after the first path() call would be ignored, because the
    // cached folder wins.
    g_path.clear();
}

std::string where() {
    std::string dir = g_override;
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // A variable set to an empty string counts as unset, so the choice falls through to HOME.
        if (xdg && *xdg) dir = std::string(xdg) + "/pulau_kirau";
        else if (home && *home) dir = std::string(home) + "/.local/share/pulau_kirau";
        else dir = "./pulau_kirau_data";
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string path() {
    if (!g_path.empty()) return g_path;
    std::string dir = where();
    // A folder that cannot be made is reported by the write that needs it, once.
    std::error_code ec;
    fs::create_directories(dir, ec);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    g_path = dir;
    return g_path;
}

std::string file(const std::string& name) { return path() + "/" + name; }

bool exists(const std::string& name) {
    std::error_code ec;
    return fs::is_regular_file(file(name), ec);
}

static std::string temp_of(const std::string& target) { return target + ".tmp"; }

bool remove_stray_temp(const std::string& name) {
    // Only a file: anything else in its place is not ours to delete.
    const std::string temp = temp_of(file(name));
    std::error_code ec;
    return fs::is_regular_file(temp, ec) && fs::remove(temp, ec);
}

bool write_atomic(const std::string& name, const std::string& contents) {
    const std::string target = file(name);
    const std::string temp = temp_of(target);
    remove_stray_temp(name);
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        log_line("Data", "cannot open " + temp + ": " + std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    ok = ok && std::fflush(f) == 0;
    // fflush hands stdio's buffer to the system and fsync pushes it to the disk. Both must come
    // before the rename, or a crash could leave the target's name on incomplete data.
    ok = ok && fsync(fileno(f)) == 0;
    // fclose stands first so that it runs even when an earlier step failed; the other way round,
    // && would skip it and leak the handle.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        log_line("Data", "cannot write " + temp + ": " + std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        log_line("Data", "cannot replace " + target + ": " + std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    if (g_after_write) g_after_write();
    return true;
}

bool read_all(const std::string& name, std::string& out) {
    std::ifstream in(file(name), std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    // An empty file gives an empty string and true: the failed insertion marks ss, not in.
    return !in.bad();
}
}  // namespace data_dir
