#pragma once
// The real game for the shop's flows: a GameFlow that has reached the game scene's menu, with
// the shop's ways in (the screen, its carousels, its pages) played through the pointer.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/math.h"
#include "tests/flows/game_flow.h"

namespace engine {
class SceneObject;
}
class ShopManager;
class SnapCarousel;

namespace test {

class ShopFlow {
public:
    explicit ShopFlow(const std::filesystem::path& dataDir);

    GameFlow& Game() { return *game_; }
    ShopManager& Shop();
    /// The named UI element shown now, or nullptr.
    engine::SceneObject* Element(const std::string& name);
    /// Where the element's centre lies on the canvas.
    engine::Vec2 CentreOf(const std::string& name);
    /// Where a point of the game's canvas layout lies on the screen: the canvas is scaled to
    /// keep clear of the channel's banner. `layout` is in layout units, the screen's centre
    /// being (540, 960) of both.
    engine::Vec2 OnScreen(engine::Vec2 layout);
    bool Active(const std::string& name) { return Element(name) != nullptr; }

    /// Stores the gem balance as the game does (GameController::StoreGems).
    void SetGems(int gems);
    /// From the menu, and back.
    void EnterShop();
    void LeaveShop();
    /// From the shop's main part: "ButtonBikePage" or "ButtonThemePage"; waits for the page's
    /// set-up (0.1 s).
    void OpenPage(const std::string& button);

    /// A finger pressed at `from`, moved to `to` in `steps` frames, and lifted there.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 8);
    /// Drags the named carousel until item `index` is in its centre, and lets it settle.
    void Centre(const std::string& carousel, int index);
    SnapCarousel& Carousel(const std::string& name);

private:
    std::unique_ptr<GameFlow> game_;
};

}  // namespace test
