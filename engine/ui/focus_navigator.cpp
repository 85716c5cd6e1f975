/*
 * Turns a frame's key and pad presses into clicks, scroll steps or a moved focus, and draws the
 * ring round the focused element. Update builds a fresh target list from the layout entries,
 * offers shortcuts first, then drops what is not focusable, settles the focus among the rest and
 * applies moves and the click. The focus handle, ringShown_ and settlePending_ carry over to the
 * next frame: Draw and RingedObject obey ringShown_, and settlePending_ makes the next Update look
 * again after a click. Targets and their indices serve a single Update, since a click may change
 * the UI.
 */
#include "engine/ui/focus_navigator.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

constexpr int kCornerSegments = 8;
constexpr SDL_Color kRingColor{255, 255, 255, 235};

/// How far apart two spans are (0 when they overlap).
float SpanGap(float aMin, float aMax, float bMin, float bMax) {
    // Spans 0..10 and 14..20 give 14 - 10 = 4; overlapping ones give a negative difference, which
    // is cut to 0.
    return std::max(0.0f, std::max(aMin, bMin) - std::min(aMax, bMax));
}

/// The outline of a rectangle with round corners in pixels, counter-clockwise from the top
/// right corner, kCornerSegments + 1 points a corner.
std::vector<SDL_FPoint> RoundedOutline(const SDL_FRect& r, float radius) {
    // Half the shorter side is the limit, or the corner centres would cross: a 40 by 20 rectangle
    // with radius 15 gets 10.
    radius = std::min({radius, r.w / 2, r.h / 2});
    const SDL_FPoint centres[4] = {{r.x + r.w - radius, r.y + radius},
                                   {r.x + radius, r.y + radius},
                                   {r.x + radius, r.y + r.h - radius},
                                   {r.x + r.w - radius, r.y + r.h - radius}};
    std::vector<SDL_FPoint> points;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= kCornerSegments; ++i) {
            // Both ends of a quarter are included, so corner 1 runs from 90 to 180 degrees in
            // steps of 11.25, and the straight sides come from joining one corner's last point to
            // the next one's first. The sine is subtracted because pixel y grows downwards.
            const float degrees = 90.0f * corner + 90.0f * i / kCornerSegments;
            points.push_back({centres[corner].x + std::cos(degrees * kDegToRad) * radius,
                              centres[corner].y - std::sin(degrees * kDegToRad) * radius});
        }
    }
    return points;
}

SDL_FRect ToPixels(const Letterbox& box, const Rect& r) {
    // Canvas y grows upwards, so the pixel rectangle's top left is min.x with max.y.
    const Vec2 topLeft = box.ToPixels({r.min.x, r.max.y});
    return {topLeft.x, topLeft.y, r.Width() * box.scale, r.Height() * box.scale};
}

}  // namespace

SceneObject* FocusNavigator::FocusedObject() const {
    UiComponent* focused = focus_.Get();
    return focused ? &focused->Object() : nullptr;
}

SceneObject* FocusNavigator::RingedObject() const {
    return ringShown_ ? FocusedObject() : nullptr;
}

std::vector<FocusNavigator::Target> FocusNavigator::Targets(
    const std::vector<UiEntry>& entries) const {
    std::vector<Target> targets;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const UiEntry& e = entries[i];
        if (!e.group.interactable || !e.group.blocksInput || e.group.alpha <= 0.0f) {
            continue;
        }
        SceneObject& object = e.rect->Object();
        auto* selectable = object.GetComponent<Selectable>();
        auto* view = selectable ? nullptr : object.GetComponent<ScrollView>();
        // A selectable decides alone: a scroll view on the same object is then not considered,
        // even when the selectable is not interactable.
        if (selectable ? !selectable->Interactable() : !(view && view->Steps())) {
            continue;
        }
        const Rect visible = e.Visible();
        // The size is tested first, so coverOf_ is asked only about a point inside a visible part.
        if (visible.Width() <= 0.0f || visible.Height() <= 0.0f ||
            coverOf_(entries, i, visible.Center())) {
            continue;
        }
        UiComponent* component = selectable;
        if (!component) {
            component = view;
        }
        // Selectables that are not focusable stay in the list, because their shortcuts still work;
        // Update removes them afterwards.
        targets.push_back(
            {component, selectable, view, visible, !selectable || selectable->Focusable()});
    }
    // Heights are compared exactly: a centre at (300, 500) comes before one at (100, 499.5). Equal
    // centres keep the order of the entries.
    std::stable_sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        const Vec2 p = a.rect.Center();
        const Vec2 q = b.rect.Center();
        return p.y != q.y ? p.y > q.y : p.x < q.x;
    });
    return targets;
}

int FocusNavigator::Settle(const std::vector<Target>& focusable) {
    for (std::size_t i = 0; i < focusable.size(); ++i) {
        // A focus that is still a target stays, though its index may differ from last frame's.
        if (focus_.Refers(focusable[i].component)) {
            return static_cast<int>(i);
        }
    }
    if (focusable.empty()) {
        focus_ = nullptr;
        return -1;
    }
    auto first = std::find_if(focusable.begin(), focusable.end(), [](const Target& t) {
        return t.selectable && t.selectable->FocusFirst();
    });
    if (first == focusable.end()) {
        first = focusable.begin();
    }
    focus_ = first->component;
    return static_cast<int>(first - focusable.begin());
}

int FocusNavigator::Nearest(const std::vector<Target>& targets, int from, Vec2 d) {
    const Rect a = targets[from].rect;
    const Vec2 c = a.Center();
    int best = -1;
    float bestScore = 0.0f;
    for (int j = 0; j < static_cast<int>(targets.size()); ++j) {
        const Rect b = targets[j].rect;
        const Vec2 v = b.Center() - c;
        const float along = v.x * d.x + v.y * d.y;
        // Across the direction: how far apart the two are, then how far their centres are.
        const bool sideways = d.x != 0.0f;
        const float gap = sideways ? SpanGap(a.min.y, a.max.y, b.min.y, b.max.y)
                                   : SpanGap(a.min.x, a.max.x, b.min.x, b.max.x);
        const float offset = std::abs(sideways ? v.y : v.x);
        // Only what lies that way: side by side with it, or within 45 degrees of the direction.
        if (j == from || along <= 1.0f || (gap > 0.0f && offset > along)) {
            continue;
        }
        // Being out of line costs more than distance: along 100, gap 0, offset 20 scores 105 and
        // beats along 80, gap 15, offset 60, which scores 80 + 30 + 15 = 125. On a tie the earlier
        // target in reading order stays.
        const float score = along + 2.0f * gap + 0.25f * offset;
        if (best < 0 || score < bestScore) {
            best = j;
            bestScore = score;
        }
    }
    return best;
}

bool FocusNavigator::Shortcut(const Target& target, Input& input) {
    Selectable* s = target.selectable;
    if (!s) {
        return false;
    }
    for (Key key : s->KeyShortcuts()) {
        if (input.GetKeyDown(key)) {
            // Claimed before the click, so the key is already taken when the click's listeners
            // run. Returning here limits a call to one click.
            input.ClaimKey(key);
            s->Click();
            return true;
        }
    }
    for (PadButton button : s->PadShortcuts()) {
        if (input.GetPadDown(button)) {
            input.ClaimPad(button);
            s->Click();
            return true;
        }
    }
    return false;
}

void FocusNavigator::Update(const std::vector<UiEntry>& entries, Input& input) {
    // Comes before the keys, so a key used in the same frame can show the ring again.
    if (input.RawPointerDown()) {
        ringShown_ = false;
    }
    // While the ring shows, it follows what is shown without a key: a pop-up that covers its
    // button (an advertisement) takes it at once.
    const bool settling = settlePending_ || ringShown_;
    // Cleared before the early return, so one click asks for one extra look; a further click below
    // sets it again.
    settlePending_ = false;
    if (!input.AnyButtonDown() && !settling) {
        return;
    }
    std::vector<Target> targets = Targets(entries);
    // The topmost first: what is drawn last would take a press there.
    for (auto t = targets.rbegin(); t != targets.rend(); ++t) {
        if (Shortcut(*t, input)) {
            settlePending_ = true;  // the UI changes with the click: the focus follows next frame
            ringShown_ = true;
            return;
        }
    }
    std::erase_if(targets, [](const Target& t) { return !t.focusable; });
    const int at = Settle(targets);
    // A frame that only settles ends here: the focus may have moved, but nothing is pressed.
    if (at < 0 || !input.AnyButtonDown()) {
        return;
    }
    // Stays the element focused before this frame's moves. With Right and Enter down together, the
    // focus goes to the neighbour while the click goes to this one.
    const Target focused = targets[at];
    bool used = false;
    auto pressed = [&](Key key, PadButton button) {
        const bool down = input.GetKeyDown(key) || input.GetPadDown(button);
        // Counts as use even when no target lies that way, so the ring appears on a key that moves
        // nothing.
        used = used || down;
        return down;
    };
    struct Move {
        Key key;
        PadButton button;
        Vec2 direction;
        int step;  // on a scroll view
    };
    constexpr Move kMoves[] = {{Key::Up, PadButton::Up, {0.0f, 1.0f}, 0},
                               {Key::Down, PadButton::Down, {0.0f, -1.0f}, 0},
                               {Key::Left, PadButton::Left, {-1.0f, 0.0f}, -1},
                               {Key::Right, PadButton::Right, {1.0f, 0.0f}, 1}};
    int next = at;
    for (const Move& move : kMoves) {
        if (!pressed(move.key, move.button)) {
            continue;
        }
        // Up and Down have step 0, so they leave a scroll view through Nearest while Left and
        // Right step it.
        if (move.step != 0 && focused.scrollView) {
            focused.scrollView->stepped_.Invoke(move.step);
        } else if (int n = Nearest(targets, at, move.direction); n >= 0) {
            next = n;
        }
    }
    const int count = static_cast<int>(targets.size());
    if (input.GetKeyDown(Key::Tab)) {
        used = true;
        next = (at + 1) % count;
    }
    if (input.GetKeyDown(Key::ShiftTab)) {
        used = true;
        // Adding count keeps the index from going negative: with 5 targets, 0 becomes (0 + 5 - 1)
        // % 5 = 4.
        next = (at + count - 1) % count;
    }
    // Stored before the click below, whose listeners may change the UI.
    focus_ = targets[next].component;
    // Up and A are the finger only where nothing takes the focus.
    if (input.GetKeyDown(Key::Up)) {
        input.ClaimKey(Key::Up);
    }
    if (input.GetPadDown(PadButton::A)) {
        input.ClaimPad(PadButton::A);
    }
    if (pressed(Key::Enter, PadButton::A) && focused.selectable) {
        focused.selectable->Click();
        settlePending_ = true;
    }
    ringShown_ = ringShown_ || used;
}

void FocusNavigator::Draw(const RenderContext& ctx, const std::vector<UiEntry>& entries) const {
    UiComponent* focused = ringShown_ ? focus_.Get() : nullptr;
    if (!focused) {
        return;
    }
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const UiEntry& e) { return e.rect == &focused->GetRect(); });
    if (entry == entries.end() || !entry->group.interactable || entry->group.alpha <= 0.0f) {
        return;  // its screen went; the next key press finds the focus of the one shown
    }
    float radius = 0.0f;
    if (const auto* image = focused->Object().GetComponent<Image>()) {
        radius = image->CornerRadius();
    }
    const Rect r = entry->Visible();
    auto grown = [&](float by) {
        return ToPixels(ctx.box, {{r.min.x - by, r.min.y - by}, {r.max.x + by, r.max.y + by}});
    };
    // Radii grow with the rectangles, so both outlines share their corner centres and the ring
    // keeps its width: a corner radius of 12 gives 22 inside and 32 outside, in canvas units
    // before scaling.
    const float scale = ctx.box.scale;
    const std::vector<SDL_FPoint> inner =
        RoundedOutline(grown(kRingGap), (radius + kRingGap) * scale);
    const std::vector<SDL_FPoint> outer =
        RoundedOutline(grown(kRingGap + kRingWidth), (radius + kRingGap + kRingWidth) * scale);
    std::vector<SDL_Vertex> vertices;
    // Both outlines have 4 * 9 = 36 points in the same order, so inner point i is vertex 2i and
    // its outer partner 2i + 1.
    for (std::size_t i = 0; i < inner.size(); ++i) {
        vertices.push_back({inner[i], kRingColor, {0.0f, 0.0f}});
        vertices.push_back({outer[i], kRingColor, {0.0f, 0.0f}});
    }
    std::vector<int> indices;
    const int n = static_cast<int>(inner.size());
    for (int i = 0; i < n; ++i) {
        // Two triangles fill the strip between points i and j; the modulo closes the ring, joining
        // point 35 to point 0.
        const int j = (i + 1) % n;
        indices.insert(indices.end(), {2 * i, 2 * i + 1, 2 * j, 2 * j, 2 * i + 1, 2 * j + 1});
    }
    SDL_RenderGeometry(ctx.renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

}  // namespace engine
