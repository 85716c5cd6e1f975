/*
 * Builds the systems for one engine and hands over their ownership, choosing renderer and sound by
 * whether there is a window. The renderer is created first, so that screenshots can be requested
 * while it is still held here, but it takes its place in the order later. After the frames, the
 * problem report looks the same renderer up through the engine.
 */
#include "app/host_systems.h"

#include <memory>

#include "engine/app/engine.h"
#include "engine/audio/audio_system.h"
#include "engine/gui/imgui_system.h"
#include "engine/http/http_client.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/event_system.h"

namespace app {

void AddHostSystems(engine::Engine& engine, engine::SdlWindow* window,
                    const std::vector<Screenshot>& screenshots,
                    std::optional<OffscreenSize> drawEveryFrame) {
    std::unique_ptr<engine::RenderSystem> renderer;
    if (window) {
        renderer = engine::RenderSystem::ForWindow(engine, *window);
    } else if (drawEveryFrame || !screenshots.empty()) {
        using Frames = engine::RenderSystem::OffscreenFrames;
        // Screenshots alone use the default size. A given size also switches from drawing just the
        // requested frames to drawing all of them.
        const OffscreenSize size = drawEveryFrame.value_or(OffscreenSize{});
        renderer = engine::RenderSystem::Offscreen(
            engine, size.width, size.height, drawEveryFrame ? Frames::All : Frames::Screenshots);
    } else {
        renderer = engine::RenderSystem::Null(engine);
    }
    // Has to come before the renderer is moved into the engine, which leaves this pointer null.
    for (const Screenshot& shot : screenshots) {
        renderer->RequestScreenshot(shot.file, shot.frame);
    }
    engine.AddSystem(std::make_unique<engine::PhysicsSystem>(engine));
    engine.AddSystem(std::make_unique<engine::TweenSystem>(engine));
    engine.AddSystem(std::move(renderer));
    engine.AddSystem(std::make_unique<engine::ImGuiSystem>(engine));
    engine.AddSystem(std::make_unique<engine::EventSystem>(engine));
    engine.AddSystem(window ? engine::AudioSystem::ForDevice(engine)
                            : engine::AudioSystem::Null(engine));
    engine.AddSystem(std::make_unique<engine::HttpClient>());
}

bool ReportScreenshotProblems(engine::Engine& engine, std::ostream& out) {
    const auto* renderer = engine.GetSystem<engine::RenderSystem>();
    // Without a render system there is nothing to report, which counts as success.
    if (!renderer) {
        return true;
    }
    const std::vector<std::string> problems = renderer->ScreenshotProblems();
    for (const std::string& problem : problems) {
        out << "motoflip: " << problem << "\n";
    }
    return problems.empty();
}

}  // namespace app
