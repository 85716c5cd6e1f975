/*
 * Checks the static log in its two parts: messages that pass through an installed helper, and
 * lines written straight to the engine log that is currently bound. The helper and the binding are
 * state shared by the whole process, so each test installs what it needs and the fixture removes
 * the helper afterwards. One helper here records what it is given, while the real one is checked
 * through the lines that reach a captured engine log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/log.h"
#include "diagnostics/log_helper.h"
#include "tests/support/test_engine.h"

namespace {

using Utility::Log;
using Utility::LogLevel;

// Counts how often its text form is taken.
struct Counted {
    // A pointer, so that printing through a const reference can still count in the test's own
    // variable.
    int* taken;
};
std::ostream& operator<<(std::ostream& out, const Counted& c) {
    ++*c.taken;
    return out << "counted";
}

struct Recorder : Log::ILogHelper {
    std::vector<std::pair<LogLevel, std::string>> messages;
    void Log(LogLevel level, std::string_view message) override {
        // Stores a copy, as the view need not outlive the call.
        messages.emplace_back(level, std::string(message));
    }
};

class LogFacadeTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the helper is gone before the binding and
    // the engine, even when a test fails.
    ~LogFacadeTest() override { Log::SetLogHelper(nullptr); }

    test::TestEngine engine_;
    Log::Binding binding_ = Log::Bind(engine_->GetLog());
    test::LogCapture capture_{engine_->GetLog()};
};

TEST_F(LogFacadeTest, WithoutHelperNothingHappensNotEvenTheTextForm) {
    int taken = 0;
    Log::Error("bad {0}", Counted{&taken});
    Log::Fatal(Counted{&taken});
    // A null text does no harm without a helper, as no message is built. With one installed, the
    // same kind of call throws std::invalid_argument.
    Log::Warning(static_cast<const char*>(nullptr));
    EXPECT_EQ(taken, 0);
    EXPECT_TRUE(capture_.Lines().empty());
}

TEST_F(LogFacadeTest, InstalledHelperGetsLevelAndBuiltMessageUntilUninstalled) {
    auto recorder = std::make_shared<Recorder>();
    Log::SetLogHelper(recorder);
    // A lone argument is no format, so its braces stay as they are. Placeholders are filled only
    // when values follow.
    Log::Debug("plain {0} stays");
    Log::Info(42);
    Log::Warning("{0}-{1}-{2}", 'a', 2, "c");
    Log::Error("{0}, {1}, {2}, {3}", 1, 2, 3, 4);
    EXPECT_THROW(Log::Error(static_cast<const char*>(nullptr)), std::invalid_argument);
    Log::SetLogHelper(nullptr);
    // Sent after the helper was removed, so it is missing from the expected list.
    Log::Error("gone");
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Debug, "plain {0} stays"},
        {LogLevel::Info, "42"},
        {LogLevel::Warning, "a-2-c"},
        {LogLevel::Error, "1, 2, 3, 4"},
    };
    EXPECT_EQ(recorder->messages, expected);
}

TEST_F(LogFacadeTest, LogHelperWritesEachLevelToTheEngineLog) {
    Log::SetLogHelper(std::make_shared<Utility::LogHelper>());
    Log::Debug("abc");
    Log::Info("note");
    Log::Warning(42);
    Log::Error("Get The {0} anchoredPosition is error .the RectTransform is null", "Panel");
    const std::vector<std::pair<engine::LogKind, std::string>> expected = {
        {engine::LogKind::Info, "<color=#888888>abc</color>"},
        {engine::LogKind::Info, "note"},
        {engine::LogKind::Warning, "42"},
        {engine::LogKind::Error,
         "Get The Panel anchoredPosition is error .the RectTransform is null"},
    };
    std::vector<std::pair<engine::LogKind, std::string>> lines;
    for (const engine::LogLine& line : capture_.Lines()) {
        lines.emplace_back(line.kind, line.message);
    }
    EXPECT_EQ(lines, expected);
}

TEST_F(LogFacadeTest, FatalAndUnknownLevelsThrowTheMessageAndWriteNothing) {
    Log::SetLogHelper(std::make_shared<Utility::LogHelper>());
    try {
        Log::Fatal("stop");
        // Without this, a Fatal that returned would skip the catch block and the test would pass.
        ADD_FAILURE() << "Fatal returned";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "stop");
    }
    // Called on the helper directly with a number that is outside the levels used here.
    EXPECT_THROW(Utility::LogHelper{}.Log(static_cast<LogLevel>(9), "odd"), std::runtime_error);
    EXPECT_TRUE(capture_.Lines().empty());
}

TEST(LogBindingTest, BindingsNestAndUnboundLinesGoToStderr) {
    test::TestEngine outer;
    test::TestEngine inner;
    test::LogCapture outerLines(outer->GetLog());
    test::LogCapture innerLines(inner->GetLog());
    {
        auto outerBinding = Log::Bind(outer->GetLog());
        {
            auto innerBinding = Log::Bind(inner->GetLog());
            Log::WriteEngine(engine::LogKind::Info, "to inner");
        }
        // The inner binding ended with its scope, which makes the outer engine's log the target
        // again.
        Log::WriteEngine(engine::LogKind::Info, "to outer");
    }
    testing::internal::CaptureStderr();
    Log::WriteEngine(engine::LogKind::Warning, "unbound");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] unbound\n");
    // One line in each log also shows that the unbound line reached neither of them.
    ASSERT_EQ(innerLines.Lines().size(), 1u);
    EXPECT_EQ(innerLines.Lines()[0].message, "to inner");
    ASSERT_EQ(outerLines.Lines().size(), 1u);
    EXPECT_EQ(outerLines.Lines()[0].message, "to outer");
}

}  // namespace
