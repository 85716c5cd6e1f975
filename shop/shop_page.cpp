/*
 * Gives the shop pages their common steps: showing and hiding panels, drawing a locked item at
 * random, charging for it and floating a short message. Charging is split: CanAfford only
 * compares, and Pay subtracts without checking, so the test has to come first, and recording
 * ownership is left to the caller. PPM and Shop must be set before these are used.
 */
#include "shop/shop_page.h"

#include "audio/sounds_manager.h"
#include "common/scene_object_extension.h"
#include "engine/app/engine.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "progress/game_status.h"
#include "progress/player_prefs_manager.h"

namespace {
constexpr float kTipSeconds = 1.5f;
}  // namespace

void ShopPage::EnableCG(engine::PanelGroup& cg) {
    cg.SetAlpha(1.0f);
    cg.SetInteractable(true);
    cg.SetBlocksInput(true);
}

// All three are set together: alpha 0 alone would leave an unseen panel that still takes input.
void ShopPage::DisableCG(engine::PanelGroup& cg) {
    cg.SetAlpha(0.0f);
    cg.SetInteractable(false);
    cg.SetBlocksInput(false);
}

void ShopPage::Start() {
    if (engine::SceneObject* sounds = GetWorld().FindWithTag("SoundsManager")) {
        SNM = sounds->GetComponent<SoundsManager>();
    }
    if (TipText) {
        SceneObjectExtension::Hide(*TipText);
    }
}

std::vector<engine::SceneObject*> ShopPage::ChildObjects() const {
    std::vector<engine::SceneObject*> objects;
    for (engine::Transform* child : GetTransform().Children()) {
        objects.push_back(&child->Object());
    }
    return objects;
}

std::optional<int> ShopPage::DrawLocked(const std::vector<engine::SceneObject*>& entries,
                                        ShopManager::ItemType type) {
    std::vector<int> locked;
    // Position is item number, and item 0 is owned from the start. With 2 and 4 locked, the list
    // is {2, 4}, and a pick of 1 returns 4.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (entries[i] && !Shop->Owns(type, static_cast<int>(i))) {
            locked.push_back(static_cast<int>(i));
        }
    }
    if (locked.empty()) {
        GetEngine().GetLog().Info(Object().Name() +
                                  ": no entry from 1 up is locked, so nothing is bought");
        return std::nullopt;
    }
    const int pick = GetEngine().GetRandom().Range(0, static_cast<int>(locked.size()));
    return locked[static_cast<std::size_t>(pick)];
}

bool ShopPage::CanAfford(int price) const {
    return PPM->LoadGems() >= price;
}

void ShopPage::Pay(int price) {
    // Stored first, since RefreshCoin reads the balance back from the store.
    GameStatus::StoreGems(*PPM, PPM->LoadGems() - price);
    Shop->RefreshCoin();
}

void ShopPage::FlyTip(const std::string& text, engine::Vec2 from, float toY) {
    auto* tweens = GetEngine().GetSystem<engine::TweenSystem>();
    if (!TipText || !tweens) {
        return;
    }
    auto& rect = SceneObjectExtension::Get<engine::RectNode>(*TipText);
    auto& label = SceneObjectExtension::Get<engine::Text>(*TipText);
    // Tweens of an earlier tip would go on moving and fading this one and hide it too soon.
    tweens->Kill(rect);
    tweens->Kill(label);
    label.SetText(text);
    SceneObjectExtension::Show(*TipText);
    label.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    SceneObjectExtension::SetAnchorPosition(*TipText, from);
    engine::SceneObject* tip = TipText;
    // The tip pointer and the start position are copied, as this runs after FlyTip has returned.
    tweens->Play(engine::Tween::AnchorY(rect, toY, kTipSeconds).OnComplete([tip, from] {
        SceneObjectExtension::SetAnchorPosition(*tip, from);
        SceneObjectExtension::Hide(*tip);
    }));
    tweens->Play(engine::Tween::Alpha(label, 0.0f, kTipSeconds));
}
