#pragma once
// The components of one kind that joined a system, kept in the order in which a walk over the
// world's objects (creation order) and then over each object's components would meet them, so a
// system that goes through the registry does what a look at every component would do, without
// the look. Components join when they are attached and leave when they are destroyed. Main
// thread only.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {

template <typename T>
class ComponentRegistry {
public:
    /// Called from the component's OnAttached: it comes after every other one on its object.
    void Add(T& component) {
        const std::uint64_t index = component.Object().CreationIndex();
        auto at = std::upper_bound(
            items_.begin(), items_.end(), index,
            [](std::uint64_t i, const T* c) { return i < c->Object().CreationIndex(); });
        items_.insert(at, &component);
    }
    void Remove(T& component) { std::erase(items_, &component); }
    const std::vector<T*>& Items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace engine
