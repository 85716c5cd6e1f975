#pragma once
// What the desktop stand-in channel puts on the screen: the banner strip at the bottom, the
// full-screen interstitial, rewarded video and splash, the exit confirmation and a small login
// notice at the top. They live on a canvas of their own, sorted above the game's and kept
// across scenes, made when first needed. Full-screen overlays take every press, so the game
// beneath sees none. While the banner shows, the game's canvases lay out above it (the UI's safe
// area), as a phone game keeps its own buttons clear of the channel's banner. Buttons carry names
// that input scripts can tap (kCloseInterstitial, ...).
//
// Each overlay is made when shown and destroyed when closed (at the end of that frame); the
// handlers given to Show... run from the UI's click handling. The world owns the UI objects;
// this object only refers to them and never touches them once the world has closed. Main
// thread only.

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_component.h"

namespace engine {
class World;
}

namespace bridge {

class DesktopOverlays {
public:
    /// Stacked in this order, the last on top, whatever order they are shown in.
    enum class Kind { Banner, Interstitial, RewardedVideo, Splash, Notice, ExitConfirmation };
    static constexpr std::size_t kKinds = 6;

    static constexpr int kSortOrder = 1000;
    /// The banner strip's height in reference units.
    static constexpr float kBannerHeight = 150.0f;
    static constexpr const char* kCanvasName = "SdkOverlayCanvas";
    static constexpr const char* kCloseInterstitial = "SdkInterstitialClose";
    static constexpr const char* kCloseVideo = "SdkVideoClose";
    static constexpr const char* kSkipSplash = "SdkSplashSkip";
    static constexpr const char* kConfirmExit = "SdkExitConfirm";
    static constexpr const char* kCancelExit = "SdkExitCancel";

    explicit DesktopOverlays(engine::World& world);

    bool Shown(Kind kind) const { return roots_[Index(kind)].Get() != nullptr; }
    /// Destroys the overlay if it is shown.
    void Close(Kind kind);

    void ShowBanner();
    void ShowInterstitial(std::function<void()> onClose);
    void ShowRewardedVideo(int secondsLeft, std::function<void()> onClose);
    void SetVideoSecondsLeft(int seconds);
    void ShowSplash(std::function<void()> onSkip);
    void ShowExitConfirmation(std::function<void()> onConfirm, std::function<void()> onCancel);
    /// Replaces the notice's text when it is already shown.
    void ShowNotice(const std::string& text);

private:
    static std::size_t Index(Kind kind) { return static_cast<std::size_t>(kind); }
    /// The layer of `kind` on the overlay canvas; makes the canvas and its layers when needed.
    engine::RectNode& Layer(Kind kind);
    /// A new overlay root in its layer, recorded as `kind` (an old one is closed first).
    engine::RectNode& Begin(Kind kind, const char* name);
    /// Tells the UI (when there is one) what the banner leaves of the game's canvases.
    void SetSafeAreaBottom(float bottom);

    engine::World& world_;
    std::array<engine::UiHandle<engine::RectNode>, kKinds> layers_;
    std::array<engine::UiHandle<engine::RectNode>, kKinds> roots_;
    engine::UiHandle<engine::Text> videoCountdown_;
    engine::UiHandle<engine::Text> notice_;
};

}  // namespace bridge
