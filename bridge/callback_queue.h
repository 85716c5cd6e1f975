#pragma once
// The channel's answers on their way to the main thread. A channel posts from any thread; the
// SdkBridge takes everything posted so far once a frame and calls the game's handlers. Posting
// never blocks for long and never calls game code.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bridge {

/// The answers a channel gives. Only the rewarded video result carries an argument (the result
/// code: "1" when the video was watched).
enum class Callback {
    Initialised,
    InitialisationFailed,
    LoginSucceeded,
    LoginFailed,
    RewardedVideoResult,
};

/// "login succeeded", "rewarded video result", ...
std::string_view CallbackName(Callback callback);

class CallbackQueue {
public:
    struct Entry {
        Callback callback;
        std::string argument;
    };

    /// Any thread.
    void Post(Callback callback, std::string argument = {});
    /// Everything posted so far, oldest first; the queue is left empty.
    std::vector<Entry> TakeAll();

private:
    std::mutex mutex_;  // guards entries_
    std::vector<Entry> entries_;
};

}  // namespace bridge
