#pragma once
// The entries of the two shop pages. An entry is locked while its lock overlay (one of its
// children) is active; the pages hide the overlay when the entry is bought.
//  - ItemBike, on a bike page entry: child 0 a text, child 1 the bike picture (tinted while
//    locked, white once bought), child 4 the lock overlay.
//  - ThemeItem, on a theme page entry (which carries its own image and a button): child 0 the
//    theme's road colour, child 1 the lock overlay; `index` is the theme number, and
//    CurrLocalScale.x the base scale of the page's carousel.
// Main thread only.

#include "engine/scene/behaviour.h"
#include "engine/scene/math.h"

class PageEntry : public engine::Behaviour {
public:
    /// The lock overlay is active (false for an entry without one).
    bool Islock() const;

protected:
    explicit PageEntry(int lockChild) : lockChild_(lockChild) {}

private:
    int lockChild_;
};

class ItemBike : public PageEntry {
public:
    ItemBike() : PageEntry(4) {}
};

class ThemeItem : public PageEntry {
public:
    engine::Vec2 CurrLocalScale{1.0f, 1.0f};
    int index = 0;

    ThemeItem() : PageEntry(1) {}
    /// Takes the base scale 0.7.
    void Start() override { CurrLocalScale = {0.7f, 0.7f}; }
};
