// The ad service: one object for the whole run. Off Android there is no SDK and rewards are simulated.
#pragma once
#include <functional>
#include <string>

class AdsManager {
public:
    static AdsManager& get();
    // Start-up, once, before the first scene: finds the SDK or explains on the console why not.
    void start();
    bool started() const { return started_; }
    // Asks the SDK for a rewarded video. It never calls on_reward itself: the controller's
    // simulated reward grants it.
    void show_rewarded(std::function<void()> on_reward, const std::string& placement = "koin_shop");

    static constexpr bool TESTING = true;
    bool sdk_available() const { return false; }  // no advertising SDK exists on this platform

private:
    AdsManager() = default;
    bool started_ = false;
    std::function<void()> rewarded_callback_;  // the last request that reached the SDK
};
