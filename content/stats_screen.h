#pragma once
// The statistics screen (STATS_CG): the gem balance, races, total and average score, gems and
// flips on cards, and the shares of bikes and road themes unlocked as percentages over two fill
// bars. StatsManager writes them (it refreshes them whenever it loads or saves the counters).

namespace engine {
class PanelGroup;
class SceneObject;
}  // namespace engine

class GameController;
class StatsManager;

namespace content {

class UiKit;

/// Builds the screen under `canvas` and sets the eight texts and two bars of `stats`.
engine::PanelGroup& BuildStatsScreen(UiKit& ui, engine::SceneObject& canvas, GameController& gc,
                                     StatsManager& stats);

}  // namespace content
