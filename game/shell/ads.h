// The ad service: one object for the whole run. Off Android there is no SDK and rewards are simulated.
#pragma once
#include <functional>
#include <memory>
#include <string>

// What an advertising SDK offers the service. Only an Android build has one.
class RewardedAdSdk {
public:
    virtual ~RewardedAdSdk() = default;
    virtual void initialize(const std::string& app_key, bool testing) = 0;
    virtual bool is_rewarded_loaded() = 0;
    virtual void show_rewarded(const std::string& placement) = 0;
};

class AdsManager {
public:
    static AdsManager& get();
    AdsManager() = default;

    // Start-up, once, before the first scene: finds the SDK or explains on the console why not.
    void start();
    // Start-up where the platform found the SDK's plugin. The first SDK stays for the whole run.
    void start_with_sdk(std::unique_ptr<RewardedAdSdk> sdk);
    bool started() const { return started_; }

    // Asks the SDK for a rewarded video. It never calls on_reward itself: the controller's
    // simulated reward grants it.
    void show_rewarded(std::function<void()> on_reward, const std::string& placement = "koin_shop");

    static constexpr bool TESTING = true;
    static constexpr const char* APP_KEY = "KUNCI_APLIKASI_BELUM_DIISI";  // the real key is a build setting
    bool sdk_available() const { return _ads != nullptr; }
    const std::function<void()>& rewarded_callback() const { return _rewarded_callback; }

private:
    bool started_ = false;
    std::unique_ptr<RewardedAdSdk> _ads;
    std::function<void()> _rewarded_callback;  // the last request that reached the SDK; stored only
};
