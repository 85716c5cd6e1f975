/*
 * Applies each developer setting that is switched on, once at start and independently of the
 * others.
 */
#include "sdk/development_only.h"

#include "engine/app/engine.h"
#include "engine/prefs/preference_store.h"
#include "framework/progress_store.h"

void DevelopmentOnly::Start() {
    if (setBalance) {
        framework::ProgressStore::SetBalance(ruby);
    }
    if (setUnlockLevel) {
        framework::ProgressStore::SetUnlockedLevel(unlockLevel);
    }
    // Runs last, so it also wipes whatever the steps above keep in the preference store.
    if (clearAllPrefs) {
        engine::PreferenceStore& prefs = GetEngine().GetPrefs();
        prefs.DeleteAll();
        prefs.Save();
    }
}
