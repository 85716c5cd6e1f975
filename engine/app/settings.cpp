/*
 * Reads a TOML file into a table kept behind a pointer and answers typed lookups from it. Load
 * sorts out the file's state and hands the text to Parse, which is the one place that marks
 * settings as loaded. Lookups and Keys only read the table. The source name is kept with it so
 * that a later type error can still say which file is at fault.
 */
#include "engine/app/settings.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

// Must stand before the include: it makes toml::parse throw the parse_error that Parse catches.
#define TOML_EXCEPTIONS 1
#include <toml++/toml.h>

namespace engine {

// Defined here so that the header needs no toml++ include.
struct Settings::Table {
    toml::table root;
};

Settings::Settings() : table_(std::make_unique<Table>()) {}
// The destructor and moves are defaulted here because unique_ptr needs the complete Table to
// delete it. A moved-from Settings has no table and must be assigned to before it is read again.
Settings::~Settings() = default;
Settings::Settings(Settings&&) noexcept = default;
Settings& Settings::operator=(Settings&&) noexcept = default;

Settings Settings::Load(const std::filesystem::path& file, IfMissing ifMissing) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Tested before ec, since status may set ec for a missing file as well, and that case is
    // allowed to pass.
    if (status.type() == fs::file_type::not_found) {
        if (ifMissing == IfMissing::Error) {
            throw SettingsError("settings file " + file.string() + " does not exist");
        }
        // The result keeps its source name but Loaded() stays false, unlike an existing empty
        // file, which parses and counts as loaded.
        Settings none;
        none.source_ = file.string();
        return none;
    }
    if (ec) {  // a folder on the way that cannot be entered, say
        throw SettingsError("cannot read settings file " + file.string() + ": " + ec.message());
    }
    // Opening a folder as a stream can succeed on Linux and fail only on reading, so the type is
    // checked first to give a clear reason.
    if (status.type() != fs::file_type::regular) {
        throw SettingsError("settings file " + file.string() + " is not a file" +
                            (status.type() == fs::file_type::directory ? " but a folder" : ""));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw SettingsError("cannot read settings file " + file.string() + ": " +
                            std::generic_category().message(errno));
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw SettingsError("cannot read settings file " + file.string());
    }
    return Parse(text.str(), file.string());
}

Settings Settings::Parse(std::string_view text, std::string_view source) {
    Settings settings;
    settings.source_ = std::string(source);
    try {
        settings.table_->root = toml::parse(text, source);
    } catch (const toml::parse_error& e) {
        const auto& where = e.source().begin;
        // Gives messages of the form "settings.toml:3:7: reason", with line and column.
        throw SettingsError(std::string(source) + ":" + std::to_string(where.line) + ":" +
                            std::to_string(where.column) + ": " + std::string(e.description()));
    }
    settings.loaded_ = true;
    return settings;
}

namespace {
template <typename T>
std::optional<T> Lookup(const toml::table& root, std::string_view key, const std::string& source,
                        const char* typeName) {
    // at_path follows the dots, so "server.host" looks up `host` in the table `server`. A missing
    // step gives an empty view, not an error.
    toml::node_view<const toml::node> node = root.at_path(key);
    if (!node) {
        return std::nullopt;
    }
    // value_exact does not convert: 1 is no bool and 8080.0 is no integer, and both end in the
    // error below.
    if (auto value = node.value_exact<T>()) {
        return value;
    }
    throw SettingsError(source + ": " + std::string(key) + " must be " + typeName);
}
}  // namespace

std::optional<std::string> Settings::GetString(std::string_view key) const {
    return Lookup<std::string>(table_->root, key, source_, "a string");
}
std::optional<std::int64_t> Settings::GetInt(std::string_view key) const {
    return Lookup<std::int64_t>(table_->root, key, source_, "an integer");
}
std::optional<bool> Settings::GetBool(std::string_view key) const {
    return Lookup<bool>(table_->root, key, source_, "true or false");
}

namespace {
void CollectKeys(const toml::table& table, const std::string& prefix,
                 std::vector<std::string>& keys) {
    for (const auto& [key, node] : table) {
        // The prefix already ends in a dot: `host` under [server] becomes "server.host". An empty
        // table adds nothing, and an array counts as one key.
        const std::string path = prefix + std::string(key.str());
        if (const toml::table* inner = node.as_table()) {
            CollectKeys(*inner, path + ".", keys);
        } else {
            keys.push_back(path);
        }
    }
}
}  // namespace

std::vector<std::string> Settings::Keys() const {
    std::vector<std::string> keys;
    CollectKeys(table_->root, "", keys);
    return keys;
}

}  // namespace engine
