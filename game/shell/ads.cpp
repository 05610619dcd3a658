// The ad service and the controller's simulated reward: every grant lands once, 1.2 s after asking.
#include "game/shell/ads.h"
#include "engine/base/log.h"
#include "engine/base/timers.h"
#include "game/core/main_survival.h"
#include <memory>

AdsManager& AdsManager::get() {
    static AdsManager ads;
    return ads;
}

void AdsManager::start() {
    if (started_) return;
    started_ = true;
    // Only an Android build carries the SDK's plugin; everywhere else rewards are simulated.
    log_line("Ads", "SDK tidak aktif: bukan Android. Iklan disimulasikan (mode tes).");
}

void AdsManager::start_with_sdk(std::unique_ptr<RewardedAdSdk> sdk) {
    started_ = true;
    if (_ads || !sdk) return;
    _ads = std::move(sdk);
    _ads->initialize(APP_KEY, TESTING);
    log_line("Ads", std::string("SDK diinisialisasi (TESTING=") + (TESTING ? "true" : "false") + ").");
}

void AdsManager::show_rewarded(std::function<void()> on_reward, const std::string& placement) {
    log_line("Ads", "show_rewarded(" + placement + ") dipanggil, tapi Kirau belum memakai rewarded — dilewati.");
    if (!_ads || !_ads->is_rewarded_loaded()) return;
    _rewarded_callback = std::move(on_reward);
    _ads->show_rewarded(placement);
}

void MainSurvival::_run_simulated_rewarded(std::function<void()> grant, const std::string& placement) {
    // Once only, whichever of the timer or a future SDK callback comes first.
    auto granted = std::make_shared<bool>(false);
    std::function<void()> once = [granted, grant] {
        if (*granted) return;
        *granted = true;
        grant();
    };
    AdsManager::get().show_rewarded(once, placement);
    Timers::get().after(1.2, once);
}

void MainSurvival::_on_btn_bonus_wood_pressed() {
    if (state != PLAYING) return;
    _spawn_toast("Iklan berhadiah (SIMULASI) diputar... bonus kayu sebentar lagi!", "#38bdf8");
    _run_simulated_rewarded(
        [this] {
            _add_item("wood", 5, true);
            _spawn_toast("Bonus iklan: +5 Kayu!", "#34d399");
        },
        "bonus_wood");
}
