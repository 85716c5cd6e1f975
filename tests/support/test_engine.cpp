/*
 * Sets up what a test needs around a headless engine: TestEngine starts it on a TempDir of its own
 * with the log echo off, and Frames steps it with empty input.
 */
#include "tests/support/test_engine.h"

#include <random>

namespace test {

TempDir::TempDir() {
    std::random_device device;
    auto base = std::filesystem::temp_directory_path();
    // create_directory returns false for a name already taken, so a clash draws another number;
    // other failures throw.
    for (;;) {
        path_ = base / ("motoflip-test-" + std::to_string(device()));
        if (std::filesystem::create_directory(path_)) {
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// lines_ is declared before subscription_, so it exists before the first line arrives and outlives
// the subscription.
LogCapture::LogCapture(engine::Log& log)
    : subscription_(
          log.OnLineThreaded([this](const engine::LogLine& line) { lines_.push_back(line); })) {}

bool LogCapture::Contains(const std::string& text) const {
    for (const auto& line : lines_) {
        if (line.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TestEngine::TestEngine(std::uint64_t seed) {
    engine::EngineOptions options;
    options.seed = seed;
    // dir_ is declared before engine_, so the folder is removed only after the engine is gone.
    options.dataDir = dir_.Path();
    options.contentDir = MOTOFLIP_CONTENT_DIR;
    options.echoLog = false;
    engine_ = std::make_unique<engine::Engine>(options);
}

void TestEngine::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine_->RunFrame(engine::FrameInput{});
    }
}

}  // namespace test
