// Every unit test process gets its own scratch folder: its saves never reach the player's data folder,
// and tests running side by side never share a temporary file.
#include "engine/base/data_dir.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
class ScratchDataDir : public ::testing::Environment {
public:
    void SetUp() override {
        auto dir = std::filesystem::temp_directory_path() / ("pulau_unit_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "data");
        data_dir::set_override((dir / "data").string());
        setenv("TEST_TMPDIR", dir.c_str(), 1);  // testing::TempDir()
        setenv("TMPDIR", dir.c_str(), 1);  // std::filesystem::temp_directory_path()
        dir_ = dir;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

const auto* g_env = ::testing::AddGlobalTestEnvironment(new ScratchDataDir);
}  // namespace
