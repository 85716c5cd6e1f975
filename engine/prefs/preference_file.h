#pragma once
// Opens the SQLite file behind the preference store: makes sure it is an intact store of the
// current schema, moves a damaged file aside and starts a fresh one. Used by PreferenceStore only.

#include <filesystem>

#include "engine/log/log.h"
#include "engine/prefs/sqlite_wrappers.h"

namespace engine {

/// Returns a connection to the store file at `path` with the WAL journal, a busy timeout and the
/// table in place, as PreferenceStore::Open describes; throws PreferenceError when it can't.
sqlite::Database OpenPreferenceFile(const std::filesystem::path& path, Log& log);

}  // namespace engine
