#pragma once
// Where the program and the system's files lie: the folder of the running program (for data
// installed relative to it) and the UI font. Any thread.

#include <filesystem>

namespace engine {

/// The folder of the running executable, symbolic links resolved; empty when the system does
/// not say.
std::filesystem::path ProgramDir();

/// The family of the UI font: it has the Chinese glyphs.
inline constexpr const char* kUiFontFamily = "WenQuanYi Micro Hei";

/// The file of the UI font: what fontconfig finds for kUiFontFamily (when the build has
/// fontconfig and it knows the family), else the file the fonts-wqy-microhei package installs.
/// Looked up once; the file may still be missing.
const std::filesystem::path& UiFontFile();

}  // namespace engine
