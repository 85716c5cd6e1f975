#pragma once
// Where the game's read-only content (road chunks and texts) lies at run time: the folder the
// command line names (--content DIR); else the one a build stages beside the program
// (<program folder>/game-content); else the installed one, found relative to the program
// (<prefix>/bin/motoflip reads <prefix>/share/motoflip), so a moved prefix still finds its own.

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace app {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// True when `dir` holds the game's content (its road index, chunks/chunks.json).
bool IsContentDir(const std::filesystem::path& dir);

/// The content folder for this run; `programDir` is where the executable lies. Throws
/// ContentError naming the folders tried when none holds the content.
std::filesystem::path FindContentDir(const std::optional<std::filesystem::path>& requested,
                                     const std::filesystem::path& programDir);

}  // namespace app
