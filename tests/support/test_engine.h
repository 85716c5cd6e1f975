#pragma once
// A headless engine on a fresh temporary data folder, for tests.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/log/log.h"

namespace test {

/// A temporary folder removed with its contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Records every line written to a log while it lives.
class LogCapture {
public:
    explicit LogCapture(engine::Log& log);
    const std::vector<engine::LogLine>& Lines() const { return lines_; }
    bool Contains(const std::string& text) const;

private:
    std::vector<engine::LogLine> lines_;
    engine::LogSubscription subscription_;
};

class TestEngine {
public:
    explicit TestEngine(std::uint64_t seed = 1);
    engine::Engine& operator*() { return *engine_; }
    engine::Engine* operator->() { return engine_.get(); }
    engine::World& World() { return engine_->GetWorld(); }
    /// Runs frames of exactly 1/60 s with no input.
    void Frames(int count);
    void Frame(const engine::FrameInput& input) { engine_->RunFrame(input); }
    const std::filesystem::path& DataDir() const { return dir_.Path(); }

private:
    TempDir dir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace test
