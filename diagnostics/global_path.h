#pragma once
// Fixed paths derived from the host's application paths (engine::Application): the data folder,
// its table folder, the user-data and achievement files in the persistent data folder, the
// language resource name and the assets address inside an application package. Made from one
// application and fixed from then on; a plain value, any thread.

#include <string>

namespace engine {
class Application;
}

namespace Utility {

class GlobalPath {
public:
    explicit GlobalPath(const engine::Application& application);

    /// The application data path.
    const std::string ASSET_DATA_PATH;
    /// Application data path + "/Datas/".
    const std::string TABLE_PATH;
    /// Persistent data path + "//UserData.json" (the double slash is part of the name).
    const std::string DATA_PATH;
    /// Persistent data path + "//achievement.json".
    const std::string ACHIEVEMENT;
    const std::string LANGUAGE_PATH = "Language/Default";

    /// "jar:file://" + application data path + "!/assets/": the assets folder inside the
    /// application package.
    std::string STREAMING_ASSETS_PATH() const;
};

}  // namespace Utility
