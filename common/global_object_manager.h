#pragma once
// The registry of process-wide objects: every global object made through GlobalObject<T>, and
// every scene object that must outlive scene changes. Release() ends them all at once: each
// global object gets its Release(), each retained scene object is destroyed (at the end of the
// frame, as the world destroys everything). Static state; main thread only.
//
// The registry shares ownership of the global objects, so an object stays alive until the
// registry lets go of it even after it has emptied its own instance. A retained scene object that
// the world destroys first (by Destroy or when the world closes) leaves the registry by itself (a
// hidden component on the object sees to that).

#include <memory>
#include <vector>

namespace engine {
class SceneObject;
}

namespace Plinth::Orrery {

class IGlobalObject;

class GlobalObjectManager {
public:
    GlobalObjectManager() = delete;

    /// Records a global object, in creation order; duplicates are kept.
    static void Retain(std::shared_ptr<IGlobalObject> go);
    /// Keeps `go` (its root, in fact) across scene changes and records it.
    static void Retain(engine::SceneObject& go);
    /// Releases every recorded global object, first to last, then destroys every retained scene
    /// object, and forgets them all. Objects made by those Release() calls stay recorded.
    static void Release();

    static const std::vector<std::shared_ptr<IGlobalObject>>& GlobalObjects();
    static const std::vector<engine::SceneObject*>& RetainedObjects();
};

}  // namespace Plinth::Orrery
