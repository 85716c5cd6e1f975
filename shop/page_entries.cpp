/*
 * Reads an entry's locked state from its overlay child's own active flag.
 */
#include "shop/page_entries.h"

#include "engine/scene/scene_object.h"

bool PageEntry::Islock() const {
    const engine::Transform& node = GetTransform();
    return lockChild_ < node.ChildCount() && node.Child(lockChild_)->Object().ActiveSelf();
}
