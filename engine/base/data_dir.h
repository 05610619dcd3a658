// The per-user data folder where the save lives ($XDG_DATA_HOME/<app> or ~/.local/share/<app>).
#pragma once
#include <functional>
#include <string>

namespace data_dir {
void set_override(const std::string& dir);  // --data-dir
std::string path();  // created on first use; no trailing slash
std::string where();  // the same folder, without creating it (for --help)
std::string file(const std::string& name);  // path() + "/" + name
bool exists(const std::string& name);
// Writes through a temporary file in the same folder, flushes, then renames over the target.
// Returns false (and logs one line) on any failure, leaving the old file untouched.
bool write_atomic(const std::string& name, const std::string& contents);
// Removes the temporary file a write cut short (a crash, a kill) left beside name; true when one was there.
bool remove_stray_temp(const std::string& name);
bool read_all(const std::string& name, std::string& out);
// Called after every successful write_atomic (the browser pushes its file system to storage there).
void set_after_write(std::function<void()> hook);
}  // namespace data_dir
