/*
 * Joins the application's paths with fixed suffixes as plain text, without normalising separators.
 */
#include "diagnostics/global_path.h"

#include "engine/app/application.h"

namespace Utility {

// TABLE_PATH reads ASSET_DATA_PATH, so the class must keep declaring ASSET_DATA_PATH first.
GlobalPath::GlobalPath(const engine::Application& application)
    : ASSET_DATA_PATH(application.DataPath().string()),
      TABLE_PATH(ASSET_DATA_PATH + "/Datas/"),
      DATA_PATH(application.PersistentDataPath().string() + "//UserData.json"),
      ACHIEVEMENT(application.PersistentDataPath().string() + "//achievement.json") {}

std::string GlobalPath::STREAMING_ASSETS_PATH() const {
    return "jar:file://" + ASSET_DATA_PATH + "!/assets/";
}

}  // namespace Utility
