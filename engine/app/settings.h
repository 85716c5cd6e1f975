#pragma once
// Read-only settings from a TOML file (server address and credentials, social links, window
// size). Keys are dotted paths ("server.host"). A missing file is no settings, unless the file
// was asked for by name; a path that is no file, a file that cannot be read or does not parse,
// or a key of the wrong type, is an error that names the file and the key. Secrets read from
// here must never be written to a log.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

    /// Whether a file that does not exist is an error, or simply no settings.
    enum class IfMissing { Empty, Error };
    /// Throws SettingsError when the file cannot be read (a folder, say, or one in a folder that
    /// cannot be entered) or parsed, and when it is missing and `ifMissing` says so.
    static Settings Load(const std::filesystem::path& file, IfMissing ifMissing = IfMissing::Empty);
    static Settings Parse(std::string_view text, std::string_view source);

    /// Absent keys give nothing; a present key of another type throws SettingsError.
    std::optional<std::string> GetString(std::string_view key) const;
    std::optional<std::int64_t> GetInt(std::string_view key) const;
    std::optional<bool> GetBool(std::string_view key) const;

    /// Every key that holds a value (not a table), as a dotted path, in key order.
    std::vector<std::string> Keys() const;

    bool Loaded() const { return loaded_; }
    const std::string& Source() const { return source_; }

private:
    struct Table;
    std::unique_ptr<Table> table_;
    std::string source_;
    bool loaded_ = false;
};

}  // namespace engine
