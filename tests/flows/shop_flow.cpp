/*
 * Plays the shop through a running GameFlow by tapping buttons and sending pointer events frame by
 * frame. The constructor gets the game as far as a live GameController::Instance, which the gem
 * and shop helpers then rely on. Elements are looked up by name in the event system, and CentreOf
 * and OnScreen turn names and layout points into the screen positions that Drag needs. Centre
 * builds on these: it drags, waits for the carousel to settle, reads its position again and
 * repeats.
 */
#include "tests/flows/shop_flow.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/ui/event_system.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/scroll_view.h"
#include "game/game_controller.h"
#include "game/text_manager.h"
#include "shop/shop_manager.h"
#include "shop/snap_carousel.h"

namespace test {

namespace {
/// Frames a released carousel takes to settle on its snap point.
constexpr int kSettleFrames = 60;
/// Item centres are this far apart in the carousels.
constexpr float kItemSpacing = 320.0f;
}  // namespace

ShopFlow::ShopFlow(const std::filesystem::path& dataDir)
    : game_(std::make_unique<GameFlow>(GameFlow::Options{dataDir})) {
    // The game may open on its start screen; its play button leads to the game scene.
    if (!GameController::Instance) {
        game_->Tap("ButtonPlay");
        game_->RunUntil([] { return GameController::Instance != nullptr; }, 10);
        game_->Frames(2);
    }
    // The wait above ends after 10 frames whether or not the scene came, so the instance is tested
    // again here.
    if (!GameController::Instance) {
        throw std::runtime_error("the game scene did not load");
    }
}

ShopManager& ShopFlow::Shop() {
    return *ShopManager::Instance;
}

engine::SceneObject* ShopFlow::Element(const std::string& name) {
    return game_->Engine().GetSystem<engine::EventSystem>()->FindElement(name);
}

engine::Vec2 ShopFlow::CentreOf(const std::string& name) {
    engine::SceneObject* element = Element(name);
    if (!element) {
        throw std::runtime_error("no element " + name + " is shown");
    }
    return element->GetComponent<engine::RectNode>()->WorldRect().Center();
}

engine::Vec2 ShopFlow::OnScreen(engine::Vec2 layout) {
    const engine::Transform& canvas = Element("Canvas")->GetTransform();
    const engine::Vec2 centre = CentreOf("Canvas");
    // One scale serves both axes. At a scale of 0.9, layout x 700 is 160 units right of the centre
    // and lands 144 to its right.
    return centre + (layout - engine::Vec2{540.0f, 960.0f}) * canvas.LossyScale().x;
}

void ShopFlow::SetGems(int gems) {
    GameController::StoreGems(*GameController::Instance->PPM, gems);
    GameController::Instance->TM->UpdateMenuTexts();  // the menu shows what the store holds
}

void ShopFlow::EnterShop() {
    game_->Tap("ButtonShop");
    game_->Frames(2);
}

void ShopFlow::LeaveShop() {
    game_->Tap("SHOP_CGBack");
    game_->Frames(2);
}

void ShopFlow::OpenPage(const std::string& button) {
    game_->Tap(button);
    game_->Frames(8);
}

void ShopFlow::Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    using Type = engine::InputEvent::Type;
    engine::FrameInput down;
    down.events.push_back({Type::PointerDown, from});
    game_->Engine().RunFrame(down);
    for (int i = 1; i <= steps; ++i) {
        engine::FrameInput move;
        // With 8 steps the finger moves an eighth of the way per frame and the last move lands on
        // `to`, so lifting it there adds no motion.
        move.events.push_back({Type::PointerMove, engine::Lerp(from, to, float(i) / steps)});
        game_->Engine().RunFrame(move);
    }
    engine::FrameInput up;
    up.events.push_back({Type::PointerUp, to});
    game_->Engine().RunFrame(up);
}

SnapCarousel& ShopFlow::Carousel(const std::string& name) {
    return *Element(name)->GetComponent<SnapCarousel>();
}

void ShopFlow::Centre(const std::string& carousel, int index) {
    SnapCarousel& c = Carousel(carousel);
    // The scroll position runs from 0 to 1 over the gaps between items: with 8 items, position 2/7
    // times 7 gives item 2.
    const int last = static_cast<int>(c.itemList.size()) - 1;
    const float y = CentreOf(carousel).y;
    for (int guard = 0; guard < 8; ++guard) {
        const int centred =
            static_cast<int>(std::lround(c.scrollRect->NormalizedPosition() * last));
        // Three items are 960 units, from 1020 to 60, which still fits the 1080-unit layout. Going
        // from item 0 to 7 takes drags of 3, 3 and 1.
        const int step = std::clamp(index - centred, -3, 3);
        if (step == 0) {
            return;
        }
        // A positive step drags leftwards to bring later items in; a negative one swaps the two
        // ends.
        const float half = 0.5f * kItemSpacing * step;
        Drag({OnScreen({540.0f + half, 0.0f}).x, y}, {OnScreen({540.0f - half, 0.0f}).x, y});
        game_->Frames(kSettleFrames);
    }
    throw std::runtime_error("item " + std::to_string(index) + " never reached the centre");
}

}  // namespace test
