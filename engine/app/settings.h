#pragma once
// Read-only settings from a TOML file (server address and credentials, social links, window
// size). Keys are dotted paths ("server.host"). A missing file is no settings; a file that does
// not parse, or a key of the wrong type, is an error that names the file and the key. Secrets
// read from here must never be written to a log.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Settings {
public:
    Settings();
    ~Settings();
    Settings(Settings&&) noexcept;
    Settings& operator=(Settings&&) noexcept;

    /// Throws SettingsError when the file exists but cannot be read or parsed.
    static Settings Load(const std::filesystem::path& file);
    static Settings Parse(std::string_view text, std::string_view source);

    /// Absent keys give nothing; a present key of another type throws SettingsError.
    std::optional<std::string> GetString(std::string_view key) const;
    std::optional<std::int64_t> GetInt(std::string_view key) const;
    std::optional<bool> GetBool(std::string_view key) const;

    bool Loaded() const { return loaded_; }
    const std::string& Source() const { return source_; }

private:
    struct Table;
    std::unique_ptr<Table> table_;
    std::string source_;
    bool loaded_ = false;
};

}  // namespace engine
