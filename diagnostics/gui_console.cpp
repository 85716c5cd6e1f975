// The console draws three ImGui windows in each shown pass: a display-wide one for the frame-rate
// and memory labels, which takes no input (so the game keeps every press outside the other two),
// the small window of the clear-data button, and the console window itself.
//
// The console window is placed from windowRect in every pass and cannot be moved by ImGui; its
// top strip drags it by changing windowRect, as the strip of the original window did. Its list
// is a child region: with ScrollToBottom on, each pass scrolls it to 100 pixels per entry (ImGui
// clamps that to the end), so a drag of the scroll bar lasts one pass at most; with it off, ImGui
// keeps the position and scrollPos follows it, starting from the position stored before the view
// was last pinned.

#include "diagnostics/gui_console.h"

#include <imgui.h>

#include <algorithm>
#include <stdexcept>

#include "diagnostics/fps_counter.h"
#include "diagnostics/game_attachment.h"
#include "diagnostics/memory_detector.h"
#include "engine/app/engine.h"
#include "engine/gui/imgui_system.h"
#include "engine/prefs/preference_store.h"

namespace Utility {
namespace {

constexpr int kConsoleWindowId = 0x4C06;
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr ScreenRect kClearDataButton{10.0f, 200.0f, 80.0f, 50.0f};
constexpr ScreenRect kDragStrip{0.0f, 0.0f, 10000.0f, 20.0f};

ImVec4 ToImGui(engine::Color c) {
    return ImVec4(c.r, c.g, c.b, c.a);
}

engine::ImGuiSystem& GuiOf(engine::Engine& engine) {
    auto* gui = engine.GetSystem<engine::ImGuiSystem>();
    if (gui == nullptr) {
        throw std::logic_error(
            "the console needs the immediate GUI: add engine::ImGuiSystem "
            "to the engine first");
    }
    return *gui;
}

void Tooltip(const GUIConsole::GuiLabel& label) {
    if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip("%s", label.tooltip);
    }
}

/// Scales the current window's text so that glyphs are `pixels` high.
void SetFontPixels(float pixels) {
    ImGui::SetWindowFontScale(pixels / ImGui::GetFont()->FontSize);
}

}  // namespace

std::vector<GUIConsole::ShownLine> GUIConsole::ShownLines(
    const std::vector<ConsoleMessage>& entries, bool collapse) {
    std::vector<ShownLine> lines;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ConsoleMessage& entry = entries[i];
        if (collapse && i >= 1 && entry.message == entries[i - 1].message) {
            continue;
        }
        std::string text = entry.type == engine::LogKind::Exception
                               ? entry.message + " || " + entry.stackTrace
                               : entry.message;
        lines.push_back({std::move(text), ColourOf(entry.type)});
    }
    return lines;
}

engine::Color GUIConsole::ColourOf(engine::LogKind type) {
    switch (type) {
        case engine::LogKind::Error:
        case engine::LogKind::Exception:
            return kRed;
        case engine::LogKind::Warning:
            return kYellow;
        case engine::LogKind::Info:
        case engine::LogKind::Assert:
            break;
    }
    return kWhite;
}

ScreenRect GUIConsole::InitialWindowRect(int width, int height) {
    const float w = static_cast<float>(width);
    const int halfHeight = height / 2;  // whole pixels
    return {w * 0.5f + margin, static_cast<float>(margin), w * 0.5f - 2 * margin,
            static_cast<float>(halfHeight - 300)};
}

GUIConsole::GUIConsole() : GUIConsole(RequireGameController("the console")) {}

GUIConsole::GUIConsole(LifeCircleHost& controller)
    : engine_(controller.HostEngine()), gui_(GuiOf(engine_)) {
    gui_.Use();  // the console draws in OnGUI from this frame on
    const engine::Letterbox& display = gui_.Box();
    windowRect = InitialWindowRect(display.windowWidth, display.windowHeight);
    fpsCounter = std::make_unique<FPSCounter>(*this);
    memoryDetector = std::make_unique<QMemoryDetector>(*this);
    controller.onUpdate.Add(LifeCircleCallback::Of(this, &GUIConsole::Update));
    controller.onGUI.Add(LifeCircleCallback::Of(this, &GUIConsole::OnGUI));
    logSubscription_ = engine_.GetLog().OnLineMainThread([this](const engine::LogLine& line) {
        HandleLog(line.message, line.stackTrace, line.kind);
    });
    // The engine log goes with its engine; the console lives on.
    engine_.AddSystem(std::make_unique<EngineEndCallback>([this] { Teardown(); }));
}

GUIConsole::~GUIConsole() {
    Teardown();
}

void GUIConsole::Teardown() {
    logSubscription_.Reset();
}

void GUIConsole::HandleLog(const std::string& message, const std::string& stackTrace,
                           engine::LogKind type) {
    entries.emplace_back(message, stackTrace, type);
}

void GUIConsole::DrawLabel(const ScreenRect& rect, const std::string& text, engine::Color colour) {
    const ImVec2 min(rect.x, rect.y);
    const ImVec2 max(rect.x + rect.width, rect.y + rect.height);
    ImGui::PushClipRect(min, max, true);
    ImGui::SetCursorScreenPos(min);
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(colour));
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    ImGui::PopStyleColor();
    ImGui::PopClipRect();
}

void GUIConsole::Update() {
    const engine::Input& input = engine_.GetInput();
    if (input.TouchCount() == 3 || input.GetKeyDown(engine::Key::Backquote)) {
        showGUI = !showGUI;
    }
    onUpdateCallback.Invoke();
}

void GUIConsole::OnGUI() {
    if (!showGUI) {
        return;
    }
    ImGui::SetCurrentContext(gui_.Context());

    // The labels stand in row boxes 20 pixels high: their text is made to fit.
    const ImGuiWindowFlags overlay =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBackground |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
        ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("##console-labels", nullptr, overlay);
    SetFontPixels(static_cast<float>(QMemoryDetector::h));
    guiPassCallback.Invoke();
    ImGui::End();
    ImGui::PopStyleVar();

    DrawClearDataButton();

    ImGui::SetNextWindowPos(ImVec2(windowRect.x, windowRect.y));
    // A computed size of zero or less leaves the title bar.
    const float smallest = ImGui::GetFrameHeight();
    ImGui::SetNextWindowSize(
        ImVec2(std::max(windowRect.width, smallest), std::max(windowRect.height, smallest)));
    const std::string title = "Console###console" + std::to_string(kConsoleWindowId);
    if (ImGui::Begin(title.c_str(), nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
        ConsoleWindow(kConsoleWindowId);
    }
    ImGui::End();
}

void GUIConsole::DrawClearDataButton() {
    const ScreenRect& r = kClearDataButton;
    ImGui::SetNextWindowPos(ImVec2(r.x, r.y));
    ImGui::SetNextWindowSize(ImVec2(r.width, r.height));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##console-clear-data", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings);
    // The label is made to fit the button.
    const float room = r.width - 2 * ImGui::GetStyle().FramePadding.x;
    const float natural = ImGui::CalcTextSize(kClearDataLabel).x;
    if (natural > room) {
        ImGui::SetWindowFontScale(room / natural);
    }
    if (ImGui::Button(kClearDataLabel, ImVec2(r.width, r.height))) {
        confirmingClearData_ = true;
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
    if (!confirmingClearData_) {
        return;
    }
    const ScreenRect& q = kClearDataConfirmation;
    ImGui::SetNextWindowPos(ImVec2(q.x, q.y));
    ImGui::SetNextWindowSize(ImVec2(q.width, q.height));
    ImGui::Begin("##console-clear-data-confirmation", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextUnformatted(kClearDataQuestion);
    // The buttons fill the lower half: the left one confirms, the right one cancels.
    const float half = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) / 2;
    ImGui::SetCursorPos(ImVec2(ImGui::GetStyle().WindowPadding.x, q.height / 2));
    const ImVec2 buttonSize(half, q.height / 2 - ImGui::GetStyle().WindowPadding.y);
    if (ImGui::Button(kConfirmLabel, buttonSize)) {
        confirmingClearData_ = false;
        engine_.GetPrefs().DeleteAll();
        engine_.GetApplication().Quit();
    }
    ImGui::SameLine();
    if (ImGui::Button(kCancelLabel, buttonSize)) {
        confirmingClearData_ = false;
    }
    ImGui::End();
}

void GUIConsole::ConsoleWindow(int /*windowID*/) {
    SetFontPixels(kFontSize);
    const float footer = ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("entries", ImVec2(0, -footer), false, ImGuiWindowFlags_HorizontalScrollbar);
    if (scrollToBottom) {
        ImGui::SetScrollX(0.0f);
        ImGui::SetScrollY(100.0f * static_cast<float>(entries.size()));
    } else if (restoreScroll_) {
        ImGui::SetScrollX(scrollPos.x);
        ImGui::SetScrollY(scrollPos.y);
    }
    restoreScroll_ = scrollToBottom;
    for (const ShownLine& line : ShownLines(entries, collapse)) {
        ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(line.colour));
        ImGui::TextUnformatted(line.text.c_str(), line.text.c_str() + line.text.size());
        ImGui::PopStyleColor();
    }
    if (!scrollToBottom) {
        scrollPos = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    }
    ImGui::EndChild();

    if (ImGui::Button(clearLabel.text)) {
        Clear();
    }
    Tooltip(clearLabel);
    ImGui::SameLine();
    ImGui::Checkbox(collapseLabel.text, &collapse);
    Tooltip(collapseLabel);
    ImGui::SameLine();
    ImGui::Checkbox(scrollToBottomLabel.text, &scrollToBottom);
    Tooltip(scrollToBottomLabel);

    DragByTopStrip();
}

void GUIConsole::DragByTopStrip() {
    // The pointer's move since the last pass counts from the pass after the press: the press
    // itself may come with a jump of the pointer.
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        dragging_ = false;
    }
    if (dragging_) {
        const ImVec2 delta = ImGui::GetIO().MouseDelta;
        windowRect.x += delta.x;
        windowRect.y += delta.y;
    }
    const ImVec2 origin = ImGui::GetWindowPos();
    const ImVec2 stripMax(origin.x + std::min(kDragStrip.width, ImGui::GetWindowWidth()),
                          origin.y + kDragStrip.height);
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
        ImGui::IsMouseHoveringRect(origin, stripMax, false)) {
        dragging_ = true;
    }
}

}  // namespace Utility
