#pragma once
// The on-screen console: a draggable "Console" window over the running game that lists the
// engine log's main-thread lines in the colour of their kind (errors and exceptions red, warnings
// yellow, the rest white), with Clear, Collapse (hide a line equal to the one just before it) and
// ScrollToBottom; a frame-rate label, five memory rows, and a "清空数据" button that asks first
// ("清空全部数据并退出游戏？" with "确定" and "取消" beside it) and on "确定" deletes every stored
// preference and quits. Three touches at once, or the backquote key on the desktop, show or
// hide it; hidden, it keeps capturing lines and counting frames.
//
// Made by the first GetInstance(), on the main thread, once the game controller exists: it runs
// from the controller's per-frame and GUI-pass lists and draws with the immediate GUI
// (engine::ImGuiSystem). Nothing in the game asks for it; a build or the command line does
// (DiagnosticsStarter). It lives until the process ends; when the engine ends it stops listening to
// the engine log, which goes with the engine.
//
// The list is not bounded: every line is kept, and laid out in every shown pass, until Clear.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/life_circle_callbacks.h"
#include "common/singleton.h"
#include "engine/log/log.h"
#include "engine/scene/math.h"

namespace engine {
class Engine;
class ImGuiSystem;
}  // namespace engine

namespace Utility {

class FPSCounter;
class QMemoryDetector;

/// One captured line.
struct ConsoleMessage {
    ConsoleMessage(std::string message, std::string stackTrace, engine::LogKind type)
        : message(std::move(message)), stackTrace(std::move(stackTrace)), type(type) {}

    const std::string message;
    const std::string stackTrace;
    const engine::LogKind type;
};

/// A rectangle in pixels of the GUI display, origin top left.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const ScreenRect&) const = default;
};

class GUIConsole : public Singleton<GUIConsole> {
public:
    /// A label's text and the tool-tip shown when the pointer rests on it.
    struct GuiLabel {
        const char* text;
        const char* tooltip;
    };
    /// One entry as the window lists it.
    struct ShownLine {
        std::string text;
        engine::Color colour;
        bool operator==(const ShownLine&) const = default;
    };

    static constexpr int margin = 20;
    /// Glyph height of the window's lines, in display pixels.
    static constexpr float kFontSize = 25.0f;
    static constexpr GuiLabel clearLabel{"Clear", "Clear the contents of the console."};
    static constexpr GuiLabel collapseLabel{"Collapse", "Hide repeated messages."};
    static constexpr GuiLabel scrollToBottomLabel{"ScrollToBottom", "Scroll bar always at bottom"};
    static constexpr const char* kClearDataLabel = "清空数据";
    static constexpr const char* kClearDataQuestion = "清空全部数据并退出游戏？";
    static constexpr const char* kConfirmLabel = "确定";
    static constexpr const char* kCancelLabel = "取消";
    /// Where the question and its two buttons stand while the button asks, in display pixels.
    static constexpr ScreenRect kClearDataConfirmation{100.0f, 200.0f, 360.0f, 90.0f};

    /// What the window lists for these entries: with `collapse` on, an entry whose message equals
    /// the message of the entry just before it in `entries` (shown or not) is left out. An
    /// exception reads as its message, " || " and its stack trace; every other kind as its message.
    static std::vector<ShownLine> ShownLines(const std::vector<ConsoleMessage>& entries,
                                             bool collapse);
    /// Red for errors and exceptions, yellow for warnings, white for information and asserts.
    static engine::Color ColourOf(engine::LogKind type);
    /// The window's place at creation on a display of this size: the right half, inset by the
    /// margin, (W / 2 + 20, 20, W / 2 - 40, H div 2 - 300); the height is zero or less on a
    /// display at most 601 pixels high (the window then shows its title bar only).
    static ScreenRect InitialWindowRect(int width, int height);

    ~GUIConsole();

    /// Run at the end of each frame step (the frame-rate counter).
    LifeCircleEvent onUpdateCallback;
    /// Run at the start of each shown GUI pass, inside a window that spans the display and takes
    /// no input (the frame-rate label, then the memory rows).
    LifeCircleEvent guiPassCallback;

    bool ShowGUI() const { return showGUI; }
    void SetShowGUI(bool show) { showGUI = show; }
    bool Collapse() const { return collapse; }
    void SetCollapse(bool on) { collapse = on; }
    bool ScrollToBottom() const { return scrollToBottom; }
    void SetScrollToBottom(bool on) { scrollToBottom = on; }
    /// Every captured line, oldest first.
    const std::vector<ConsoleMessage>& Entries() const { return entries; }
    /// Where the window stands (moved when it is dragged by its top strip).
    const ScreenRect& WindowRect() const { return windowRect; }
    const FPSCounter& Fps() const { return *fpsCounter; }
    engine::Engine& GetEngine() const { return engine_; }

    void HandleLog(const std::string& message, const std::string& stackTrace, engine::LogKind type);
    /// Empties the list (the Clear button).
    void Clear() { entries.clear(); }

    /// Draws `text` at `rect` of the current window, clipped to it, in `colour`.
    static void DrawLabel(const ScreenRect& rect, const std::string& text,
                          engine::Color colour = {});

private:
    friend class Singleton<GUIConsole>;
    /// Throws std::logic_error without a game controller or an immediate GUI.
    GUIConsole();
    explicit GUIConsole(LifeCircleHost& controller);

    void Update();
    void OnGUI();
    void DrawClearDataButton();
    void ConsoleWindow(int windowID);
    /// The strip (0, 0, 10000, 20) at the top of the window drags it.
    void DragByTopStrip();
    /// Unsubscribes HandleLog (at the engine's end).
    void Teardown();

    engine::Engine& engine_;
    engine::ImGuiSystem& gui_;
    std::unique_ptr<FPSCounter> fpsCounter;
    std::unique_ptr<QMemoryDetector> memoryDetector;
    bool showGUI = true;
    std::vector<ConsoleMessage> entries;
    engine::Vec2 scrollPos;
    bool scrollToBottom = true;
    bool collapse = false;
    ScreenRect windowRect;
    bool restoreScroll_ = true;  // the next unpinned pass starts at scrollPos
    bool dragging_ = false;
    bool confirmingClearData_ = false;
    engine::LogSubscription logSubscription_;
};

}  // namespace Utility
