// The game as the engine sees it: the ad service first, then the controller with its scene.
#include "game/game_factory.h"
#include "game/core/main_survival.h"
#include "game/shell/ads.h"

std::unique_ptr<GameHost> create_game() {
    AdsManager::get().start();
    return std::make_unique<MainSurvival>();
}
