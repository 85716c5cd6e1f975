// The ImGui frame spans the engine frame from BeginFrame to the GUI pass, rather than only the
// GUI pass: the pointer is fed and ImGui's hover test made before the behaviours' Update, so a
// press on an ImGui window can be taken from the game in the same frame, and OnGUI handlers can
// draw directly. Input comes from engine::Input rather than from SDL events (the SDL platform
// backend is not used), so headless runs and input scripts drive the GUI exactly like a mouse.
//
// The font atlas is built once at start. The common simplified Chinese ranges hold about 3100
// glyphs; at 25 px without horizontal oversampling that is a 1024 x 2048 atlas (2 MB as alpha,
// 8 MB as the RGBA texture the SDL_Renderer backend uploads) and some 40 ms of start-up. The CPU
// copy is dropped once uploaded, or at once when there is nothing to upload to.

#include "engine/gui/imgui_system.h"

#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <utility>

#include "engine/app/engine.h"
#include "engine/platform/system_paths.h"
#include "engine/render/render_system.h"

namespace engine {

struct GuiWindowHandle::Registry {
    struct Entry {
        std::uint64_t id;
        std::function<void()> draw;
        bool removed = false;
    };
    std::vector<Entry> entries;
    std::vector<Entry> added;  // during a pass
    std::uint64_t nextId = 1;
    bool running = false;

    Entry* Find(std::uint64_t id) {
        for (auto* list : {&entries, &added}) {
            for (Entry& e : *list) {
                if (e.id == id && !e.removed) {
                    return &e;
                }
            }
        }
        return nullptr;
    }
};

GuiWindowHandle::GuiWindowHandle(GuiWindowHandle&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

GuiWindowHandle& GuiWindowHandle::operator=(GuiWindowHandle&& other) noexcept {
    if (this != &other) {
        Remove();
        registry_ = std::move(other.registry_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void GuiWindowHandle::Remove() {
    auto registry = registry_.lock();
    registry_.reset();
    if (!registry) {
        return;
    }
    if (registry->running) {
        // The pass may be inside this very function; it is erased after the pass.
        if (Registry::Entry* entry = registry->Find(id_)) {
            entry->removed = true;
        }
        return;
    }
    std::erase_if(registry->entries, [this](const Registry::Entry& e) { return e.id == id_; });
}

bool GuiWindowHandle::Active() const {
    auto registry = registry_.lock();
    return registry && registry->Find(id_) != nullptr;
}

namespace {

void LogRecovery(void* user, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    static_cast<Log*>(user)->Error(std::string("gui: ") + text);
}

bool Readable(const std::filesystem::path& file) {
    return std::ifstream(file, std::ios::binary).good();
}

}  // namespace

ImGuiSystem::ImGuiSystem(Engine& engine)
    : engine_(engine),
      registry_(std::make_shared<GuiWindowHandle::Registry>()),
      box_(Letterbox::Fit(static_cast<int>(kReferenceWidth), static_cast<int>(kReferenceHeight))) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the program
    io.LogFilename = nullptr;
    io.BackendPlatformName = "motoflip";
    if (RenderSystem* render = engine.GetSystem<RenderSystem>(); render && render->Drawing()) {
        render->AddPass(RenderSystem::kGuiPass, [this](const RenderContext& c) { Draw(c); });
    }
}

void ImGuiSystem::Use() {
    if (inUse_) {
        return;
    }
    inUse_ = true;
    ImGui::SetCurrentContext(context_);
    BuildFonts();
    OpenFrame();
}

void ImGuiSystem::BuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    const std::filesystem::path& font = UiFontFile();
    if (Readable(font)) {
        ImFontConfig config;
        config.OversampleH = 1;
        config.PixelSnapH = true;
        io.Fonts->AddFontFromFileTTF(font.c_str(), kFontPixels, &config,
                                     io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    } else {
        engine_.GetLog().Warning("gui: cannot read the font " + font.string() +
                                 " (install fonts-wqy-microhei); Chinese labels will not show");
        io.Fonts->AddFontDefault();
    }

    RenderSystem* render = engine_.GetSystem<RenderSystem>();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    if (render && render->Drawing()) {
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);  // the backend uploads this
    } else {
        io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
        io.Fonts->ClearTexData();
    }
}

ImGuiSystem::~ImGuiSystem() {
    ImGui::SetCurrentContext(context_);
    if (frameOpen_) {
        ImGui::ErrorCheckEndFrameRecover(nullptr);
        ImGui::EndFrame();
    }
    if (backendRenderer_) {
        ImGui_ImplSDLRenderer_Shutdown();
    }
    ImGui::DestroyContext(context_);
}

GuiWindowHandle ImGuiSystem::AddWindow(std::function<void()> draw) {
    Use();
    const std::uint64_t id = registry_->nextId++;
    auto& list = registry_->running ? registry_->added : registry_->entries;
    list.push_back({id, std::move(draw)});
    return GuiWindowHandle(registry_, id);
}

void ImGuiSystem::BeginFrame() {
    if (!inUse_) {
        return;
    }
    ImGui::SetCurrentContext(context_);
    if (frameOpen_) {  // the last frame ended before its GUI pass
        ImGui::ErrorCheckEndFrameRecover(LogRecovery, &engine_.GetLog());
        ImGui::EndFrame();
        frameOpen_ = false;
    }
    OpenFrame();
}

void ImGuiSystem::OpenFrame() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize =
        ImVec2(static_cast<float>(box_.windowWidth), static_cast<float>(box_.windowHeight));
    io.DeltaTime = std::max(engine_.GetTime().UnscaledDeltaTime(), 1e-4f);
    Input& input = engine_.GetInput();
    const Vec2 pointer = box_.ToPixels(input.PointerPosition());
    io.MousePos = ImVec2(pointer.x, pointer.y);
    // A press and release within one frame still shows as a press; the release follows.
    io.MouseDown[0] = input.RawPointer() || input.RawPointerDown();
    ImGui::NewFrame();
    frameOpen_ = true;
    if (input.RawPointerDown() && io.WantCaptureMouse) {
        input.ConsumePointer();
    }
}

void ImGuiSystem::Gui() {
    if (!frameOpen_) {
        return;
    }
    ImGui::SetCurrentContext(context_);
    GuiWindowHandle::Registry& registry = *registry_;
    registry.running = true;
    for (std::size_t i = 0; i < registry.entries.size(); ++i) {
        if (registry.entries[i].removed) {
            continue;
        }
        try {
            registry.entries[i].draw();
        } catch (const std::exception& e) {
            engine_.GetLog().Error(std::string("gui: a window failed: ") + e.what());
        }
    }
    registry.running = false;
    std::erase_if(registry.entries, [](const auto& e) { return e.removed; });
    for (auto& e : registry.added) {
        if (!e.removed) {
            registry.entries.push_back(std::move(e));
        }
    }
    registry.added.clear();

    // A window left open (a missing End, or one cut short by an exception) is closed here with
    // an error line instead of stopping the program in ImGui's checks.
    ImGui::ErrorCheckEndFrameRecover(LogRecovery, &engine_.GetLog());
    ImGui::Render();
    frameOpen_ = false;
}

void ImGuiSystem::Draw(const RenderContext& context) {
    box_ = context.box;
    if (!inUse_) {
        return;
    }
    ImGui::SetCurrentContext(context_);
    if (!backendRenderer_) {
        ImGui_ImplSDLRenderer_Init(context.renderer);
        backendRenderer_ = context.renderer;
    }
    ImGui_ImplSDLRenderer_NewFrame();  // uploads the font atlas the first time
    ImGui::GetIO().Fonts->ClearTexData();
    if (ImDrawData* data = ImGui::GetDrawData()) {
        ImGui_ImplSDLRenderer_RenderDrawData(data);
    }
}

}  // namespace engine
