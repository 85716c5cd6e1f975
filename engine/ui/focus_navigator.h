#pragma once
// Keys and gamepads on the UI: a focus that they move between the elements a press could reach,
// and the ring that shows where it is.
//  - Targets: buttons and toggles that are focusable (Selectable::SetFocusable) and interactable,
//    and scroll views that listen to steps (the carousels), whose panel groups let them be
//    pressed and are not fully transparent, with a visible part whose centre no other element
//    covers (as the event system sees covers).
//  - Order: reading order, top to bottom, then left to right. A screen's first focus is its
//    target marked FocusFirst, otherwise the first in that order. A focus whose element is no
//    longer a target (its screen went) moves to the first focus of what is shown now: in the
//    frame after a key or pad click (so the ring follows onto the screen the click opened), and
//    at a key or pad press, which then acts there.
//  - Moves: Tab and Shift+Tab go to the next and previous target (round the end); the arrow keys
//    and the d-pad go to the nearest target that way (beside the focused one, or within 45
//    degrees of the direction); on a scroll view Left and Right step it
//    by an item instead. Enter and the pad's A click the focused button or toggle. While there
//    is a target, the Up key and A serve the focus and are claimed from the player's press
//    (Input::ClaimKey); with none (a race) they are the finger.
//  - Shortcuts: a key or pad button that a shown, uncovered button lists (Selectable::AddShortcut)
//    clicks it, focusable or not, and is claimed.
//  - The ring is drawn once a key or pad moves or uses the focus or a shortcut, and hidden again
//    by a pointer press, as on desktop systems. While it shows, a focus that stops being a
//    target (a pop-up covers it, its screen goes) moves to the first focus of what is shown,
//    without a key.
// The targets are looked for only in frames in which a key or pad button goes down, in the
// frame after one clicked, and while the ring shows. Owned by the EventSystem, which runs it after
// routing the pointer and draws the ring over the UI. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/math.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class Input;
class ScrollView;
class Selectable;
struct RenderContext;

class FocusNavigator {
public:
    /// What covers the centre of entry `index` (see EventSystem), or nothing.
    using CoverFinder =
        std::function<std::optional<std::string>(const std::vector<UiEntry>&, int, Vec2)>;
    /// Canvas units between an element's edge and its ring, and the ring's width.
    static constexpr float kRingGap = 10.0f;
    static constexpr float kRingWidth = 10.0f;

    explicit FocusNavigator(CoverFinder coverOf) : coverOf_(std::move(coverOf)) {}

    /// Acts on this frame's keys and pad buttons.
    void Update(const std::vector<UiEntry>& entries, Input& input);
    void Draw(const RenderContext& ctx, const std::vector<UiEntry>& entries) const;

    /// The focused element's object while the ring shows, or nullptr.
    SceneObject* RingedObject() const;
    /// The focused element, shown or not (nullptr when there is none).
    SceneObject* FocusedObject() const;

private:
    struct Target {
        UiComponent* component;
        Selectable* selectable;  // or
        ScrollView* scrollView;
        Rect rect;  // its visible part
        bool focusable;
    };
    std::vector<Target> Targets(const std::vector<UiEntry>& entries) const;
    /// Index of the focused target in `focusable`, after moving the focus to the first one
    /// when it is not there; -1 when there is none.
    int Settle(const std::vector<Target>& focusable);
    /// The nearest of `targets` from `from` in direction `d`, or -1.
    static int Nearest(const std::vector<Target>& targets, int from, Vec2 d);
    static bool Shortcut(const Target& target, Input& input);

    CoverFinder coverOf_;
    UiHandle<UiComponent> focus_;
    bool ringShown_ = false;
    bool settlePending_ = false;  // a key or pad click changed the UI last frame
};

}  // namespace engine
