#pragma once
// The UI toolkit's part of the frame; add it once.
//  - BeginFrame: brings the UI layout up to date (ui_layout.h), then routes the pointer. A press
//  goes to the topmost
//    element under it that the pointer can hit (a raycast target: an Image or Text so marked, a
//    button, toggle or scroll view, or a panel group that blocks input), skipping everything under
//    a panel group that lets input through; from there the nearest button or toggle and the
//    nearest scroll view on that element or above it take the press, if the panel groups leave
//    them interactable. A press taken this way is hidden from the game (Input::ConsumePointer);
//    one that lands on anything else is the game's. A button clicks when the press is released
//    over it; a press that moves kDragThreshold away from where it began inside a scroll view
//    starts a drag instead (and no click). The last pressed button or toggle is the selected
//    object (none after a press elsewhere). Gliding scroll views move on.
//  - LateFrame (after the routines and the tweens added before it): brings the layout up to date
//    and evaluates the trigger areas that joined the system (see trigger_area.h).
//  - Render: draws the canvases in the RenderSystem's UI pass, and keeps the sprites and texts
//    of hidden panel groups that ask for it made ahead (PanelGroup::SetReadyWhileHidden);
//    without a RenderSystem, or with a null one, nothing is drawn and everything else works the
//    same.
// Keys and gamepads move a focus over the UI and press what it holds (focus_navigator.h), after
// the pointer in BeginFrame; its ring is drawn over the canvases.
// It places `tap NAME` of input scripts: at the centre of the visible part of the topmost UI
// element with that name that is shown (active, its panel groups interactable and not fully
// transparent). The press there is a real one: when something else would take it (an element
// drawn over the named one), the tap still presses there and says in the log what covers the
// element. It owns the UI font and the safe area the canvases lay out in. Texts keep textures of
// the renderer they were drawn with, so the renderer must outlive the world's objects (the engine's
// Shutdown). Main thread only.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/engine_system.h"
#include "engine/platform/system_paths.h"
#include "engine/scene/math.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/font_library.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class Engine;
class RenderSystem;
class ScrollView;
class Selectable;
class TriggerArea;
struct RenderContext;

class EventSystem : public EngineSystem {
public:
    /// How far (canvas units) a press in a scroll view moves before it becomes a drag.
    static constexpr float kDragThreshold = 10.0f;

    /// An empty fontPath: the UI font (UiFontFile), looked up when a text first needs it.
    explicit EventSystem(Engine& engine, std::filesystem::path fontPath = {});
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The last pressed button or toggle, or nullptr (also once it is destroyed).
    SceneObject* SelectedObject() const;
    /// The first UI element (in creation order) with this name that is active in the hierarchy,
    /// or nullptr: the UI's counterpart of World::Find, which never finds UI elements. The
    /// pointer follows World::CreateObject's lifetime rule.
    SceneObject* FindElement(std::string_view name) const;
    FontLibrary& Fonts() { return fonts_; }
    const FocusNavigator& Focus() const { return focus_; }
    /// The bottom strip of the reference canvas (in reference units) that the platform covers,
    /// such as a channel's banner. Every canvas that is not exempt lays out above it, at once
    /// and when made.
    float SafeAreaBottom() const { return safeAreaBottom_; }
    void SetSafeAreaBottom(float bottom);

    void BeginFrame() override;
    void LateFrame() override;

private:
    friend class TriggerArea;
    struct Press {
        UiHandle<Selectable> selectable;
        UiHandle<ScrollView> scrollView;
        Vec2 start;
        bool dragging = false;
    };
    struct Overlap {
        UiHandle<TriggerArea> a;
        UiHandle<TriggerArea> b;
    };
    struct Targets {
        Selectable* selectable = nullptr;
        ScrollView* scrollView = nullptr;
    };

    /// Registers the UI pass once a RenderSystem is there.
    void ConnectRenderer();
    void Draw(const RenderContext& ctx);
    std::optional<Vec2> LocateTap(std::string_view name) const;
    /// What takes a press at `point` when it is not the element at `target` (or one under it):
    /// the name of the covering element, or nothing.
    std::optional<std::string> CoverOf(const std::vector<UiEntry>& entries, int target,
                                       Vec2 point) const;
    Targets TargetsAt(const std::vector<UiEntry>& entries, Vec2 point) const;
    void RoutePointer(const std::vector<UiEntry>& entries);
    void PressAt(const std::vector<UiEntry>& entries, Vec2 point);
    void MoveTo(Vec2 point);
    void ReleaseAt(const std::vector<UiEntry>& entries, Vec2 point);
    void Glide();
    void EvaluateTriggers(const std::vector<UiEntry>& entries);
    void Add(TriggerArea& area) {
        areas_.push_back(&area);
        AreasChanged();
    }
    /// The areas or their sizes changed: the next LateFrame evaluates them even when the layout
    /// stayed as it was.
    void AreasChanged() { triggersEvaluatedIn_ = 0; }
    void Remove(TriggerArea& area);

    Engine& engine_;
    FontLibrary fonts_;
    mutable UiLayout layout_;
    std::vector<TriggerArea*> areas_;  // in the order they were added
    RenderSystem* render_ = nullptr;   // once connected
    std::optional<Press> press_;
    UiHandle<Selectable> selected_;
    std::vector<Overlap> overlaps_;
    // The layout pass the overlaps were found in (0: evaluate at the next LateFrame). Overlaps
    // depend on the layout and the areas alone, so they stand until either changes.
    std::uint64_t triggersEvaluatedIn_ = 0;
    float safeAreaBottom_ = 0.0f;
    std::size_t readyFrom_ = 0;  // the painter's turn over the hidden elements kept ready
    FocusNavigator focus_{[this](const std::vector<UiEntry>& entries, int target, Vec2 point) {
        return CoverOf(entries, target, point);
    }};
};

}  // namespace engine
