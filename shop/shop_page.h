#pragma once
// What the bike page and the theme page share. A shop page lists its entries as the children of
// its own object (each with a PageEntry) and sells one entry that is not owned, drawn at random
// from entry 1 up, for its price in gems; it shows and hides panel groups and flies a short
// notice (`TipText`, a node with a RectNode and a Text) up the screen. Ownership is the shop's
// (ShopManager::Owns: bought on a page or on a carousel), read from the store when the draw is
// made, never from the entries' looks. Purchases are paid from the stored balance through
// GameStatus::StoreGems, in one transaction with the grant (ShopManager::StorePurchase), and
// the shop's counter follows. The references below are set in the scene, except SNM, found at
// start by the tag "SoundsManager"; none is owned, and Shop is required. Needs the TweenSystem.
// Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/math.h"
#include "shop/shop_manager.h"

namespace engine {
class PanelGroup;
class SceneObject;
}  // namespace engine

class PlayerPrefsManager;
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
    /// An entry from 1 up whose item of `type` is not owned, each equally likely; nothing, with
    /// an information line, when every one is owned (or missing).
    std::optional<int> DrawLocked(const std::vector<engine::SceneObject*>& entries,
                                  ShopManager::ItemType type);
    /// Whether the stored balance covers `price`.
    bool CanAfford(int price) const;
    /// Takes `price` from the stored balance.
    void Pay(int price);
    /// Sets the notice's text and flies it from `from` (anchored) up to y = `toY` in 1.5 s
    /// while it fades out; then it is put back at `from` and hidden. A notice still flying is
    /// cut short.
    void FlyTip(const std::string& text, engine::Vec2 from, float toY);
};
