#pragma once
// Base of everything that can be attached to a scene object. A component is created by
// SceneObject::AddComponent, owned by its object and destroyed with it at the end of a frame.

namespace engine {

class Engine;
class SceneObject;
class Transform;
class World;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The owning object; valid for the component's whole life (it never moves to another).
    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    Engine& GetEngine() const;

protected:
    Component() = default;
    /// Called once, right after the component has joined its object (Object() is valid, before
    /// any Awake). It may add the components it relies on.
    virtual void OnAttached() {}

private:
    friend class SceneObject;
    SceneObject* object_ = nullptr;
};

}  // namespace engine
