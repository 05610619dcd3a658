// The game as the engine sees it: the ad service first, then the splash in front of the controller's scene.
#include "game/game_factory.h"
#include "engine/base/asset_dir.h"
#include "game/world/mloader.h"
#include "game/core/main_survival.h"
#include "game/shell/ads.h"
#include "game/shell/splash.h"

std::unique_ptr<GameHost> create_game(bool with_splash) {
    AdsManager::get().start();
    // Models come from the asset folder wherever the game runs from (the binary's, the install's).
    MLoader::set_base_dir(asset_dir::file("mokuva"));
    return std::make_unique<SplashHost>(std::make_unique<MainSurvival>(), with_splash,
                                        asset_dir::file("splash_norsa.webp"));
}
