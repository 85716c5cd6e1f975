/*
 * A mutex-guarded list hands answers from the threads that post them to the thread that takes
 * them, in posting order.
 */
#include "bridge/callback_queue.h"

#include <utility>

namespace bridge {

std::string_view CallbackName(Callback callback) {
    switch (callback) {
        case Callback::Initialised:
            return "initialised";
        case Callback::InitialisationFailed:
            return "initialisation failed";
        case Callback::LoginSucceeded:
            return "login succeeded";
        case Callback::LoginFailed:
            return "login failed";
        case Callback::RewardedVideoResult:
            return "rewarded video result";
    }
    return "unknown";
}

void CallbackQueue::Post(Callback callback, std::string argument) {
    std::lock_guard lock(mutex_);
    entries_.push_back({callback, std::move(argument)});
}

std::vector<CallbackQueue::Entry> CallbackQueue::TakeAll() {
    std::vector<Entry> taken;
    std::lock_guard lock(mutex_);
    // Swapping with an empty vector keeps the time under the lock short however many entries are
    // waiting, and leaves entries_ ready for the next posts.
    taken.swap(entries_);
    return taken;
}

}  // namespace bridge
