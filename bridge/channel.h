#pragma once
// The store channel's SDK as the bridge sees it: the requests the game can make. An
// implementation forwards them to the channel (the Android SDK, or the desktop stand-in) and
// posts the channel's answers to the CallbackQueue it was made with, from whatever thread the
// channel answers on. The SdkBridge owns the channel and calls it on the main thread only.

#include <string>

namespace bridge {

class Channel {
public:
    virtual ~Channel() = default;

    /// Asks the player to log in; answered by login succeeded or login failed.
    virtual void Login() = 0;
    /// The argument is passed through to the channel (the game always sends "0").
    virtual void ShowBanner(const std::string& message) = 0;
    virtual void HideBanner() = 0;
    virtual bool InterstitialReady() = 0;
    /// Shows an interstitial if one is ready; nothing otherwise.
    virtual void ShowInterstitial() = 0;
    virtual bool RewardedVideoReady() = 0;
    /// Shows a rewarded video if one is ready; answered by the rewarded video result.
    virtual void ShowRewardedVideo() = 0;
    virtual void ShowSplash() = 0;
    /// Hands the exit of the game to the channel, which confirms and quits.
    virtual void Exit() = 0;
    virtual void QueryGameData(const std::string& url) = 0;

    /// Called once a frame on the main thread, before the queued answers are delivered; a
    /// channel that keeps time on the main thread (the stand-in) does its work here.
    virtual void Poll() {}
};

/// A channel that is not there: nothing is ever ready and nothing is answered.
class NullChannel : public Channel {
public:
    void Login() override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner() override {}
    bool InterstitialReady() override { return false; }
    void ShowInterstitial() override {}
    bool RewardedVideoReady() override { return false; }
    void ShowRewardedVideo() override {}
    void ShowSplash() override {}
    void Exit() override {}
    void QueryGameData(const std::string&) override {}
};

}  // namespace bridge
