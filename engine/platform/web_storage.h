#pragma once
// The browser's lasting copy of the game's data folder (web build only): IndexedDB under
// emscripten's IDBFS, mounted over the folder. Load it before anything opens the folder; then call
// SaveChanges after every frame, which writes the changed files through to IndexedDB in one
// transaction whenever a file changed (every committed preference write changes the store's
// files), so a reload or a closed tab keeps what was committed. Main thread only.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class WebStorage {
public:
    enum class State { Loading, Ready, Failed };

    /// Mounts the folder and starts loading it from IndexedDB.
    explicit WebStorage(std::filesystem::path folder);
    WebStorage(const WebStorage&) = delete;
    WebStorage& operator=(const WebStorage&) = delete;

    /// Loading until the browser answers; Failed when IndexedDB can't be used (Error says why).
    State Poll();
    const std::string& Error() const { return error_; }
    const std::filesystem::path& Folder() const { return folder_; }

    /// Starts a save when a file of the folder changed since the last one. Returns the reason a
    /// previous save failed, once, so that it can be logged.
    std::optional<std::string> SaveChanges();

private:
    std::filesystem::path folder_;
    State state_ = State::Loading;
    std::string error_;
};

}  // namespace engine
