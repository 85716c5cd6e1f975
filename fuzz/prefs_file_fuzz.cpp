// The preference database file: the bytes become prefs.sqlite3 in an empty data folder and the
// store is opened on it. It must either take the file as a store or move it aside, byte for byte,
// with one error line and start a fresh store; raising PreferenceError instead is a fault (the
// game could not start). Either way a write must read back, also after opening the store again.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/preference_store.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<engine::PreferenceStore> Open(const fs::path& folder, engine::Log& log) {
    try {
        return engine::PreferenceStore::Open(folder, log);
    } catch (const engine::PreferenceError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        fuzz::Require(false, "a store file is either opened or moved aside");
    }
    return nullptr;
}

/// The damaged copies of the store file in `folder` (not their -wal, -shm or -journal files).
std::vector<fs::path> DamagedCopies(const fs::path& folder) {
    std::vector<fs::path> copies;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite3.damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm") && !name.ends_with("-journal")) {
            copies.push_back(entry.path());
        }
    }
    return copies;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const test::TempDir scratch;
    const fs::path folder = scratch.Path() / "data";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string bytes(fuzz::AsText(data, size));
    fuzz::WriteFile(folder / "prefs.sqlite3", bytes);

    engine::Log log;
    log.SetEchoToStderr(false);
    std::vector<std::string> errors;
    engine::LogSubscription listening = log.OnLineMainThread([&](const engine::LogLine& line) {
        if (line.kind == engine::LogKind::Error) {
            errors.push_back(line.message);
        }
    });

    {
        std::unique_ptr<engine::PreferenceStore> store = Open(folder, log);
        const std::vector<fs::path> copies = DamagedCopies(folder);
        if (copies.empty()) {
            fuzz::Require(errors.empty(), "a store taken as it is gives no error line");
        } else {
            fuzz::Require(copies.size() == 1 && errors.size() == 1 &&
                              errors.front().find("is damaged") != std::string::npos,
                          "a damaged file is moved aside once, with one error line");
            fuzz::Require(fuzz::ReadFile(copies.front()) == bytes,
                          "the damaged copy holds exactly the bytes of the file");
        }
        store->Entries();
        store->SetInt("fuzz_int", 7);
        store->SetString("fuzz_text", "seven");
        fuzz::Require(store->GetInt("fuzz_int") == 7 && store->GetString("fuzz_text") == "seven",
                      "a write reads back");
    }
    errors.clear();
    std::unique_ptr<engine::PreferenceStore> reopened = Open(folder, log);
    fuzz::Require(errors.empty(), "a store the game wrote opens again without damage");
    fuzz::Require(reopened->GetInt("fuzz_int") == 7 && reopened->GetString("fuzz_text") == "seven",
                  "what was written is there after opening the store again");
    return 0;
}
