#pragma once
// Adds the game's state to the report a headless run prints at its end: the controller's state
// and counters, the bike, the shown screens, every text of the game's canvas by name, and the
// road's chunk count.

namespace engine {
class Engine;
}

namespace content {

void AddGameReport(engine::Engine& engine);

}  // namespace content
