/*
 * Passes the game's requests to the channel and brings its answers back as handler calls. Going
 * out, a request is logged and handed straight to the channel, in the same call. Coming back,
 * answers wait in the queue until BeginFrame takes them out and Deliver matches each one to its
 * slot.
 */
#include "bridge/sdk_bridge.h"

#include <utility>

#include "engine/app/engine.h"

namespace bridge {

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Called through a copy, so that a handler may replace its own slot.
template <typename Handler, typename... Args>
bool CallSlot(const Handler& slot, const Args&... args) {
    Handler handler = slot;
    // Calling an empty std::function would throw, so an unset slot is reported as false, which
    // Deliver turns into the "dropped" line.
    if (!handler) {
        return false;
    }
    handler(args...);
    return true;
}

}  // namespace

// The factory runs once, while the bridge is being built, and can already use the queue because
// queue_ is declared before channel_. It must not return null: the requests and BeginFrame use
// channel_ without a check.
SdkBridge::SdkBridge(engine::Engine& engine, const ChannelFactory& makeChannel)
    : engine_(engine), channel_(makeChannel(queue_)) {}

SdkBridge::~SdkBridge() = default;

SdkBridge& SdkBridge::Of(engine::Engine& engine) {
    if (auto* installed = engine.GetSystem<SdkBridge>()) {
        return *installed;
    }
    engine.GetLog().Info("sdk: no channel was installed; requests go nowhere and get no answer");
    // The factory leaves its queue parameter unused, so this channel is given nothing to post
    // answers to.
    return engine.AddSystem(std::make_unique<SdkBridge>(
        engine, [](CallbackQueue&) { return std::make_unique<NullChannel>(); }));
}

void SdkBridge::Request(const std::string& what) {
    engine_.GetLog().Info("sdk request: " + what);
}

void SdkBridge::Login() {
    Request("login");
    channel_->Login();
}

void SdkBridge::ShowBanner(const std::string& message) {
    Request("show banner " + Quoted(message));
    channel_->ShowBanner(message);
}

void SdkBridge::HideBanner() {
    Request("hide banner");
    channel_->HideBanner();
}

bool SdkBridge::InterstitialReady() {
    // The channel is asked before the request is logged, unlike in the other requests, because the
    // log line includes the reply.
    bool ready = channel_->InterstitialReady();
    Request(std::string("interstitial ready? ") + (ready ? "yes" : "no"));
    return ready;
}

void SdkBridge::ShowInterstitial() {
    Request("show interstitial");
    channel_->ShowInterstitial();
}

bool SdkBridge::RewardedVideoReady() {
    bool ready = channel_->RewardedVideoReady();
    Request(std::string("rewarded video ready? ") + (ready ? "yes" : "no"));
    return ready;
}

void SdkBridge::ShowRewardedVideo() {
    Request("show rewarded video");
    channel_->ShowRewardedVideo();
}

void SdkBridge::ShowSplash() {
    Request("show splash");
    channel_->ShowSplash();
}

void SdkBridge::Exit() {
    Request("exit");
    channel_->Exit();
}

void SdkBridge::QueryGameData(const std::string& url) {
    Request("query game data " + Quoted(url));
    channel_->QueryGameData(url);
}

void SdkBridge::BeginFrame() {
    channel_->Poll();
    for (const CallbackQueue::Entry& entry : queue_.TakeAll()) {
        Deliver(entry);
    }
}

// The answer is logged before its handler runs, so requests made by the handler appear below it in
// the log. A video result with argument "1" ends its line with "1" in quotes; the other answers
// are logged by name alone.
void SdkBridge::Deliver(const CallbackQueue::Entry& entry) {
    std::string line = "sdk answer: " + std::string(CallbackName(entry.callback));
    if (entry.callback == Callback::RewardedVideoResult) {
        line += " " + Quoted(entry.argument);
    }
    engine_.GetLog().Info(line);
    bool handled = false;
    switch (entry.callback) {
        case Callback::Initialised:
            handled = CallSlot(onInitialised_);
            break;
        case Callback::InitialisationFailed:
            handled = CallSlot(onInitialisationFailed_);
            break;
        case Callback::LoginSucceeded:
            handled = CallSlot(onLoginSucceeded_);
            // Set even when the slot is empty and the answer is reported as dropped. As it comes
            // after the call, the handler still reads the old LoggedIn(), and a SetLoggedIn(false)
            // made inside it is overwritten.
            loggedIn_ = true;
            break;
        case Callback::LoginFailed:
            handled = CallSlot(onLoginFailed_);
            break;
        case Callback::RewardedVideoResult:
            handled = CallSlot(onRewardedVideoResult_, entry.argument);
            break;
    }
    if (!handled) {
        engine_.GetLog().Info("sdk answer dropped: no handler for " +
                              std::string(CallbackName(entry.callback)));
    }
}

}  // namespace bridge
