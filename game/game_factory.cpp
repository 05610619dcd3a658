// The game as the engine sees it: the ad service first, then the splash in front of the controller's scene.
#include "game/game_factory.h"
#include "game/core/main_survival.h"
#include "game/shell/ads.h"
#include "game/shell/splash.h"

std::unique_ptr<GameHost> create_game(bool with_splash) {
    AdsManager::get().start();
    return std::make_unique<SplashHost>(std::make_unique<MainSurvival>(), with_splash,
                                        PULAU_SOURCE_DIR "/assets/splash_norsa.webp");
}
