#pragma once
// What the bike page and the theme page share. A shop page lists its entries as the children of
// its own object (each with a PageEntry) and sells one locked entry, drawn at random from entry 1
// up, for its price in gems; it shows and hides panel groups and flies a short notice
// (`TipText`, a node with a RectNode and a Text) up the screen. Purchases are paid from the
// stored balance through GameController::StoreGems, and the shop's counter follows. The
// references below are set in the scene, except SNM, found at start by the tag
// "SoundsManager"; none is owned. Needs the TweenSystem. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/math.h"

namespace engine {
class PanelGroup;
class SceneObject;
}  // namespace engine

class PlayerPrefsManager;
class ShopManager;
class SoundsManager;
class StatsManager;

class ShopPage : public engine::Behaviour {
public:
    PlayerPrefsManager* PPM = nullptr;
    StatsManager* SM = nullptr;
    SoundsManager* SNM = nullptr;
    engine::SceneObject* TipText = nullptr;
    /// The shop whose gem counter shows the balance a purchase leaves.
    ShopManager* Shop = nullptr;

    /// Shown: alpha 1, interactable, blocks input. Hidden: alpha 0, not interactable, lets
    /// input through.
    static void EnableCG(engine::PanelGroup& cg);
    static void DisableCG(engine::PanelGroup& cg);

protected:
    /// Finds SNM and hides the notice.
    void Start() override;
    /// The objects of the page's children, in order.
    std::vector<engine::SceneObject*> ChildObjects() const;
    /// A locked entry from 1 up, each equally likely; nothing, with an information line, when
    /// no entry from 1 up is locked (or one is missing yet).
    std::optional<int> DrawLocked(const std::vector<engine::SceneObject*>& entries);
    /// Whether the stored balance covers `price`.
    bool CanAfford(int price) const;
    /// Takes `price` from the stored balance.
    void Pay(int price);
    /// Sets the notice's text and flies it from `from` (anchored) up to y = `toY` in 1.5 s
    /// while it fades out; then it is put back at `from` and hidden. A notice still flying is
    /// cut short.
    void FlyTip(const std::string& text, engine::Vec2 from, float toY);
};
