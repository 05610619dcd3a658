// Every unit test writes its saves into a scratch folder, never the player's own data folder.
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
        std::filesystem::create_directories(dir);
        data_dir::set_override(dir.string());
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
}
