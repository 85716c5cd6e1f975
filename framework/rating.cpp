/*
 * Keeps the store link in a function-local static, built on first use, and records the agreement
 * on each RateGame call, even when the link is empty and skipped.
 */
#include "framework/rating.h"

#include <utility>

#include "framework/protected_prefs.h"

namespace framework {

namespace {
std::function<void()>& StoreLink() {
    static std::function<void()> link;
    return link;
}
}  // namespace

void Rating::SetStoreLink(std::function<void()> link) {
    StoreLink() = std::move(link);
}

void Rating::RateGame() {
    if (StoreLink()) {
        StoreLink()();
    }
    ProtectedPrefs::SetBool(kRateGameKey, true);
}

bool Rating::Rated() {
    return ProtectedPrefs::GetBool(kRateGameKey, false);
}

}  // namespace framework
