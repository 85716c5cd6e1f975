#pragma once
// The application as the game sees it: quitting, being paused (sent to the background) and
// resumed, its data paths, its text resources and web addresses handed to the system. Owned by
// the Engine; main thread only.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    /// Hands a web address to the system's URL handler (the browser, or the site's own app).
    /// Only http and https addresses with a host and without spaces or control characters are
    /// handed on. Returns "" when it was handed on, otherwise why not (the system's reason when
    /// its handler fails). Headless runs hand nothing to the system: the address is only
    /// remembered, as it is in every run.
    std::string OpenUrl(std::string_view url);
    /// The addresses OpenUrl handed on, oldest first.
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

private:
    friend class Engine;
    bool systemUrlHandler_ = false;  // window runs: set by the Engine
    std::vector<std::string> openedUrls_;
    std::filesystem::path dataDir_;
    std::filesystem::path contentDir_;
    bool quitRequested_ = false;
    bool paused_ = false;
};

}  // namespace engine
