/*
 * Keeps two integers on the protected path; setting the balance also saves the store, while
 * setting the level only writes it and leaves saving to the caller.
 */
#include "framework/progress_store.h"

#include "framework/protected_prefs.h"

namespace framework {

std::int32_t ProgressStore::Balance() {
    return ProtectedPrefs::GetInt(kCurrencyKey, 0);
}

void ProgressStore::SetBalance(std::int32_t balance) {
    ProtectedPrefs::SetInt(kCurrencyKey, balance);
    ProtectedPrefs::Save();
}

std::int32_t ProgressStore::UnlockedLevel() {
    return ProtectedPrefs::GetInt(kUnlockedLevelKey, 1);
}

void ProgressStore::SetUnlockedLevel(std::int32_t level) {
    ProtectedPrefs::SetInt(kUnlockedLevelKey, level);
}

}  // namespace framework
