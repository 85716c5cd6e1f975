/*
 * Changes a callback list by editing a copy and swapping it in, so an Invoke already under way
 * keeps the list it loaded.
 */
#include "common/life_circle_callbacks.h"

#include <algorithm>

template <typename Change>
void LifeCircleEvent::Replace(Change change) {
    std::shared_ptr<const List> current = list_.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        change(*next);
        // A failed exchange loads the list now in place into current, so change runs again on a
        // fresh copy and must be repeatable.
        if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) {
            return;
        }
    }
}

void LifeCircleEvent::Add(const LifeCircleCallback& callback) {
    Replace([&](List& list) { list.push_back(callback); });
}

void LifeCircleEvent::Remove(const LifeCircleCallback& callback) {
    Replace([&](List& list) {
        auto last = std::find(list.rbegin(), list.rend(), callback);
        if (last != list.rend()) {
            // A reverse iterator's base() lies one past its element, hence the step: removing A
            // from {A, B, A} erases index 2 and leaves {A, B}.
            list.erase(std::next(last).base());
        }
    });
}

void LifeCircleEvent::Invoke() const {
    std::shared_ptr<const List> snapshot = list_.load();
    for (const LifeCircleCallback& c : *snapshot) {
        c();
    }
}

bool LifeCircleEvent::Empty() const {
    return list_.load()->empty();
}
