#pragma once
// The application as the game sees it: quitting, being paused (sent to the background) and
// resumed, its data paths and its text resources. Owned by the Engine; main thread only.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    Application(std::filesystem::path dataDir, std::filesystem::path contentDir);

    /// Ends the run after the current frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    bool Paused() const { return paused_; }

    /// Both lie in the data folder, which is writable.
    const std::filesystem::path& DataPath() const { return dataDir_; }
    const std::filesystem::path& PersistentDataPath() const { return dataDir_; }
    const std::filesystem::path& ContentPath() const { return contentDir_; }

    /// The text resource `name`: content/texts/<name>.txt, UTF-8. Names are plain file names:
    /// a name with a path separator or "..", or a missing file, gives nothing.
    std::optional<std::string> TextResource(std::string_view name) const;

private:
    friend class Engine;
    std::filesystem::path dataDir_;
    std::filesystem::path contentDir_;
    bool quitRequested_ = false;
    bool paused_ = false;
};

}  // namespace engine
