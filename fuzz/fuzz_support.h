#pragma once
// Helpers shared by the fuzz targets: a scratch folder of their own, and writing the input to a
// file. Each target checks what must hold for every input and calls Require, which aborts (a
// finding for libFuzzer and a failure of the replay) with the broken rule.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fuzz {

/// The fuzzed bytes as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Aborts with `rule` on stderr unless `holds`.
inline void Require(bool holds, const char* rule) {
    if (!holds) {
        std::fprintf(stderr, "fuzz: broken rule: %s\n", rule);
        std::abort();
    }
}

/// A fresh folder under the temporary directory for this process, removed when it goes (at a
/// normal exit: a crashed run leaves it behind).
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name) {
        std::string pattern = (std::filesystem::temp_directory_path() /
                               ("motoflip-fuzz-" + std::string(name) + "-XXXXXX"))
                                  .string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder from " + pattern);
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace fuzz
