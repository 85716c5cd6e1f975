/*
 * Routes the pointer to UI elements, draws the UI and reports overlaps of trigger areas, working
 * from the entries that layout_ lists in draw order. Hit tests walk that list backwards, so what
 * is drawn last is hit first. BeginFrame turns pointer input into a press kept in press_, which
 * ends as a click or as the drag of a scroll view, not both. LateFrame compares the current
 * overlaps with those in overlaps_ and tells behaviours the differences. The press and the
 * overlaps hold their elements through handles, since an element may be destroyed between frames.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/app/engine.h"
#include "engine/render/render_system.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/trigger_area.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_painter.h"

namespace engine {

namespace {

bool IsRaycastTarget(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        const Component* c = component.get();
        if (const auto* graphic = dynamic_cast<const Graphic*>(c)) {
            // A graphic that ignores raycasts does not settle the matter: a later component of the
            // object can still make it a target.
            if (graphic->RaycastTarget()) {
                return true;
            }
        } else if (dynamic_cast<const Selectable*>(c) || dynamic_cast<const ScrollView*>(c) ||
                   dynamic_cast<const PanelGroup*>(c)) {
            return true;
        }
    }
    return false;
}

void TellBehaviours(SceneObject& receiver, SceneObject& other, bool began) {
    Contact contact;
    contact.otherObject = &other;
    // By index: a handler may add components.
    for (std::size_t i = 0; i < receiver.Components().size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(receiver.Components()[i].get());
        // Checked just before each call, so a behaviour that an earlier handler disabled is not
        // told.
        if (behaviour && behaviour->IsActiveAndEnabled()) {
            if (began) {
                behaviour->OnTriggerEnter(contact);
            } else {
                behaviour->OnTriggerExit(contact);
            }
        }
    }
}

}  // namespace

EventSystem::EventSystem(Engine& engine, std::filesystem::path fontPath)
    : engine_(engine), fonts_(engine.GetLog(), std::move(fontPath)), layout_(engine.GetWorld()) {
    engine_.SetTapLocator([this](std::string_view name) { return LocateTap(name); });
    ConnectRenderer();
}

EventSystem::~EventSystem() {
    // The locator captures this, so the engine must not keep it beyond this object's life.
    engine_.SetTapLocator({});
}

SceneObject* EventSystem::SelectedObject() const {
    Selectable* selected = selected_.Get();
    return selected ? &selected->Object() : nullptr;
}

SceneObject* EventSystem::FindElement(std::string_view name) const {
    for (const auto& object : engine_.GetWorld().Objects()) {
        if (object->IsUiElement() && object->Name() == name && object->ActiveInHierarchy()) {
            return object.get();
        }
    }
    return nullptr;
}

void EventSystem::ConnectRenderer() {
    // Called again at each BeginFrame because the RenderSystem may appear after this system; once
    // it is found, this return keeps the pass from being added twice.
    if (render_) {
        return;
    }
    if ((render_ = engine_.GetSystem<RenderSystem>())) {
        render_->AddPass(RenderSystem::kUiPass, [this](const RenderContext& ctx) { Draw(ctx); });
    }
}

void EventSystem::Draw(const RenderContext& ctx) {
    UiPainter::Draw(ctx, *render_, layout_.Entries(), fonts_, readyFrom_);
    focus_.Draw(ctx, layout_.Entries());
}

void EventSystem::BeginFrame() {
    ConnectRenderer();
    const std::vector<UiEntry>& entries = layout_.Entries();
    // Routing comes before Glide, so a scroll view released in this frame gets its first Glide
    // call in the same frame.
    RoutePointer(entries);
    focus_.Update(entries, engine_.GetInput());
    Glide();
}

void EventSystem::LateFrame() {
    const std::vector<UiEntry>& entries = layout_.Entries();
    if (triggersEvaluatedIn_ != layout_.Pass()) {
        // Before the handlers run, so that a change they make is seen next frame.
        triggersEvaluatedIn_ = layout_.Pass();
        EvaluateTriggers(entries);
    }
}

void EventSystem::SetSafeAreaBottom(float bottom) {
    // Kept as well as handed out: a canvas attached later asks for it in OnAttached.
    safeAreaBottom_ = bottom;
    for (const auto& object : engine_.GetWorld().Objects()) {
        if (auto* canvas = object->GetComponent<Canvas>()) {
            canvas->ApplySafeArea(bottom);
        }
    }
}

// Finds where to tap the named element: among entries with that name, the one drawn last that is
// interactable, not fully transparent and has a visible area. A cover is only logged; the point is
// returned all the same.
std::optional<Vec2> EventSystem::LocateTap(std::string_view name) const {
    const std::vector<UiEntry>& entries = layout_.Entries();
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
        const UiEntry& e = entries[i];
        if (e.rect->Object().Name() != name || !e.group.interactable || e.group.alpha <= 0.0f) {
            continue;
        }
        Rect visible = e.Visible();
        if (visible.Width() > 0.0f && visible.Height() > 0.0f) {
            const Vec2 at = visible.Center();
            if (std::optional<std::string> cover = CoverOf(entries, i, at)) {
                engine_.GetLog().Error("tap: \"" + std::string(name) + "\" is covered by \"" +
                                       *cover + "\", which takes the press");
            }
            return at;
        }
    }
    return std::nullopt;
}

// Looks for an element drawn after the target that would take a press at the point. The first hit
// from the top decides, and the result is its path from the root, or nothing if the hit lies
// inside the target.
std::optional<std::string> EventSystem::CoverOf(const std::vector<UiEntry>& entries, int target,
                                                Vec2 point) const {
    for (int i = static_cast<int>(entries.size()) - 1; i > target; --i) {
        const UiEntry& hit = entries[i];
        if (!hit.group.blocksInput || !hit.clip.Contains(point) || !hit.world.Contains(point) ||
            !IsRaycastTarget(hit.rect->Object())) {
            continue;
        }
        std::string path;
        // Climbs from the hit to its root, putting each name in front: a hit on Icon inside Popup
        // gives "Popup/Icon".
        for (int j = i; j >= 0; j = entries[j].parent) {
            if (j == target) {
                return std::nullopt;  // a part of the element itself
            }
            if (!path.empty()) {
                path.insert(0, "/");
            }
            path.insert(0, entries[j].rect->Object().Name());
        }
        return path;
    }
    return std::nullopt;
}

// Finds what a press at the point would act on. Only the topmost hit counts: if neither it nor its
// ancestors offer a target, the result is empty and elements drawn beneath it are not tried.
EventSystem::Targets EventSystem::TargetsAt(const std::vector<UiEntry>& entries, Vec2 point) const {
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
        const UiEntry& hit = entries[i];
        if (!hit.group.blocksInput || !hit.clip.Contains(point) || !hit.world.Contains(point) ||
            !IsRaycastTarget(hit.rect->Object())) {
            continue;
        }
        // The nearest of each kind on the hit element or above it decides, interactable or not.
        Targets targets;
        bool selectableSeen = false;
        bool scrollViewSeen = false;
        for (int j = i; j >= 0; j = entries[j].parent) {
            const UiEntry& e = entries[j];
            SceneObject& object = e.rect->Object();
            if (auto* s = object.GetComponent<Selectable>(); s && !selectableSeen) {
                selectableSeen = true;
                // A disabled button still counts as seen and yields null, so a press on it does
                // not fall through to a selectable further up.
                targets.selectable = s->Interactable() && e.group.interactable ? s : nullptr;
            }
            if (auto* v = object.GetComponent<ScrollView>(); v && !scrollViewSeen) {
                scrollViewSeen = true;
                targets.scrollView = e.group.interactable ? v : nullptr;
            }
        }
        return targets;
    }
    return {};
}

void EventSystem::RoutePointer(const std::vector<UiEntry>& entries) {
    const Input& input = engine_.GetInput();
    const Vec2 at = input.PointerPosition();
    // Uses the raw state because PressAt consumed the pointer for the game when this press began.
    if (press_ && input.RawPointerUp()) {
        ReleaseAt(entries, at);  // an earlier press ends (a new one may follow in this frame)
    }
    // A press that a system before the UI took (the immediate GUI's windows) is not the UI's.
    if (input.GetPointerDown()) {
        PressAt(entries, at);
    }
    if (press_) {
        if (input.RawPointer()) {
            MoveTo(at);
        } else {
            ReleaseAt(entries, at);  // pressed and released within this frame
        }
    }
}

void EventSystem::PressAt(const std::vector<UiEntry>& entries, Vec2 point) {
    Targets targets = TargetsAt(entries, point);
    // Set even when nothing was hit, so a press beside the selectables clears the selection.
    selected_ = targets.selectable;
    if (!targets.selectable && !targets.scrollView) {
        return;  // the game's press
    }
    // Reached only when the UI has a target; otherwise the pointer stays available to the game.
    engine_.GetInput().ConsumePointer();
    press_ = Press{targets.selectable, targets.scrollView, point};
    if (targets.selectable) {
        targets.selectable->pressed_ = true;
    }
}

void EventSystem::MoveTo(Vec2 point) {
    Press& press = *press_;
    ScrollView* view = press.scrollView.Get();
    if (!view) {
        return;
    }
    // The distance is measured from where the press began, so slow movement adds up over frames.
    // Once the threshold is reached the press stays a drag, even if the pointer returns to its
    // start.
    if (!press.dragging && (point - press.start).Length() >= kDragThreshold) {
        press.dragging = true;
        if (Selectable* selectable = press.selectable.Get()) {
            selectable->pressed_ = false;
        }
        // Dropping the selectable means that releasing over the button after a scroll does not
        // click it.
        press.selectable = nullptr;
        view->BeginDrag(press.start, point);
    }
    if (press.dragging) {
        view->Drag(point, engine_.GetTime().UnscaledDeltaTime());
    }
}

void EventSystem::ReleaseAt(const std::vector<UiEntry>& entries, Vec2 point) {
    // The press is copied and cleared before any handler runs, so a click handler finds no press
    // in progress.
    Press press = *press_;
    press_.reset();
    if (press.dragging) {
        if (ScrollView* view = press.scrollView.Get()) {
            // The last movement is applied before the drag ends, since MoveTo is not called in the
            // frame of the release.
            view->Drag(point, engine_.GetTime().UnscaledDeltaTime());
            view->EndDrag(point);
        }
        return;
    }
    Selectable* selectable = press.selectable.Get();
    if (!selectable) {
        return;
    }
    selectable->pressed_ = false;
    // Tests again at the release point. A selectable that was left, covered or made
    // non-interactable since the press is no longer the target, so it does not click.
    if (TargetsAt(entries, point).selectable == selectable) {
        selectable->Click();
    }
}

void EventSystem::Glide() {
    // Unscaled time lets scroll views glide on while the time scale is 0.
    const float dt = engine_.GetTime().UnscaledDeltaTime();
    for (ScrollView* view : layout_.ScrollViews()) {
        view->Glide(dt);
    }
}

void EventSystem::Remove(TriggerArea& area) {
    std::erase(areas_, &area);
    AreasChanged();
}

// Finds the pairs of areas that overlap now and compares them with the pairs of the previous
// evaluation. Pairs only in the old list have ended and pairs only in the new one have begun;
// pairs in both cause no call.
void EventSystem::EvaluateTriggers(const std::vector<UiEntry>& entries) {
    struct Area {
        int entry;
        TriggerArea* area;
        Rect rect;
    };
    // The areas that are laid out, in draw order (on one element: in the order they were added).
    std::vector<Area> areas;
    for (TriggerArea* area : areas_) {
        // An area without an entry is left out, so its earlier overlaps count as ended.
        if (int entry = layout_.IndexOf(area->GetRect()); entry >= 0) {
            areas.push_back({entry, area, area->AreaOf(entries[entry].world)});
        }
    }
    std::stable_sort(areas.begin(), areas.end(),
                     [](const Area& a, const Area& b) { return a.entry < b.entry; });
    std::vector<Overlap> now;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        // Starting after i takes each pair once and no area with itself: three areas give 0-1, 0-2
        // and 1-2.
        for (std::size_t j = i + 1; j < areas.size(); ++j) {
            if (areas[i].rect.Overlaps(areas[j].rect)) {
                now.push_back({areas[i].area, areas[j].area});
            }
        }
    }
    auto contains = [](const std::vector<Overlap>& list, const Overlap& o) {
        for (const Overlap& x : list) {
            // A pair matches in either order, because a change of draw order can swap its two
            // areas without ending the overlap.
            if ((x.a.SameAs(o.a) && x.b.SameAs(o.b)) || (x.a.SameAs(o.b) && x.b.SameAs(o.a))) {
                return true;
            }
        }
        return false;
    };
    std::vector<Overlap> ended;
    std::vector<Overlap> began;
    for (const Overlap& o : overlaps_) {
        if (!contains(now, o)) {
            ended.push_back(o);
        }
    }
    for (const Overlap& o : now) {
        if (!contains(overlaps_, o)) {
            began.push_back(o);
        }
    }
    overlaps_ = std::move(now);
    // Handlers run after the bookkeeping, so whatever they change is seen next frame.
    for (const auto* list : {&ended, &began}) {
        // Ended pairs come first, so a behaviour hears that it left one area before it hears that
        // it entered another.
        for (const Overlap& o : *list) {
            TriggerArea* a = o.a.Get();
            TriggerArea* b = o.b.Get();
            // An earlier handler may have destroyed one of the areas; the pair is then skipped,
            // and the surviving side gets no exit call either.
            if (a && b) {
                TellBehaviours(a->Object(), b->Object(), list == &began);
                TellBehaviours(b->Object(), a->Object(), list == &began);
            }
        }
    }
}

}  // namespace engine
