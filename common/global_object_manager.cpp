// Retained scene objects carry a small tracking component: its destructor runs whenever the
// world deletes the object, for whatever reason, and takes the object off the list, so the
// registry never holds a dangling pointer.

#include "common/global_object_manager.h"

#include "common/global_object.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Plinth::Orrery {

namespace {

std::vector<std::shared_ptr<IGlobalObject>>& GlobalObjectList() {
    static std::vector<std::shared_ptr<IGlobalObject>> list;
    return list;
}

std::vector<engine::SceneObject*>& RetainedList() {
    static std::vector<engine::SceneObject*> list;
    return list;
}

class RetainedMark : public engine::Component {
public:
    ~RetainedMark() override { std::erase(RetainedList(), &Object()); }
};

}  // namespace

void GlobalObjectManager::Retain(std::shared_ptr<IGlobalObject> go) {
    GlobalObjectList().push_back(std::move(go));
}

void GlobalObjectManager::Retain(engine::SceneObject& go) {
    go.GetWorld().KeepAcrossScenes(go);
    if (!go.GetComponent<RetainedMark>()) {
        go.AddComponent<RetainedMark>();
    }
    RetainedList().push_back(&go);
}

void GlobalObjectManager::Release() {
    // Taken out first: a Release() that reads another Instance() records a new object, which
    // belongs to the next round.
    std::vector<std::shared_ptr<IGlobalObject>> objects;
    objects.swap(GlobalObjectList());
    std::vector<engine::SceneObject*> retained;
    retained.swap(RetainedList());
    for (const auto& object : objects) {
        object->Release();
    }
    for (engine::SceneObject* object : retained) {
        object->GetWorld().Destroy(*object);
    }
}

const std::vector<std::shared_ptr<IGlobalObject>>& GlobalObjectManager::GlobalObjects() {
    return GlobalObjectList();
}

const std::vector<engine::SceneObject*>& GlobalObjectManager::RetainedObjects() {
    return RetainedList();
}

}  // namespace Plinth::Orrery
