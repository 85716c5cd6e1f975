#pragma once
// Turns Box2D's contacts (one per pair of fixture children, reported while the world is locked)
// into Enter / Stay / Exit events per pair of colliders, queues them and delivers them to the
// behaviours of both sides. Internal to engine/physics; owned by the PhysicsSystem.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "engine/scene/contact.h"
#include "engine/scene/math.h"

namespace engine {

class Behaviour;
class Collider;
class SceneObject;

class ContactTracker : public b2ContactListener {
public:
    // Box2D callbacks: they only record.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    /// After a Box2D step: queues Enter and Exit for the pairs that started or stopped touching
    /// during it, then a Stay for every pair touching now, each in collider id order.
    void EndStep();
    /// Delivers the queued events in order, together with those the handlers cause. A call made
    /// from inside a handler returns at once: the running delivery picks the new events up.
    void Deliver();

    /// While a Silence lives, contacts that end are forgotten without events (used where no
    /// handler may run, in destructors).
    class Silence {
    public:
        explicit Silence(ContactTracker& tracker) : tracker_(tracker) { ++tracker_.silence_; }
        ~Silence() { --tracker_.silence_; }
        Silence(const Silence&) = delete;
        Silence& operator=(const Silence&) = delete;

    private:
        ContactTracker& tracker_;
    };

private:
    enum class Phase { Enter, Stay, Exit };
    using Key = std::pair<std::uint64_t, std::uint64_t>;  // collider ids, lower first

    /// One side of a pair: its collider and, when the collider sits on a child of its body,
    /// the Rigidbody's object, which is told as well.
    struct Side {
        Collider* collider = nullptr;
        SceneObject* bodyObject = nullptr;
    };
    struct Pair {
        Side first;
        Side second;
        int touching = 0;        // touching Box2D contacts (a chain has one per edge)
        int touchingBefore = 0;  // at the start of the step, once the step changed `touching`
        bool changed = false;    // the running step changed `touching`
        bool trigger = false;
        Vec2 point;
        Vec2 normal;  // from first towards second
    };
    struct Event {
        Phase phase;
        Key key;
        Pair pair;
        bool removal;  // caused by a call from outside the step (disable, destroy)
    };

    /// Remembers the count at the start of the step before the step first changes it.
    void MarkChanged(const Key& key, Pair& pair);

    /// The pair's key, and whether fixture A is the pair's second collider.
    static std::pair<Key, bool> KeyOf(b2Contact* contact);
    static Side SideOf(Collider& collider);
    static void UpdateGeometry(Pair& pair, b2Contact* contact, bool flipped);
    void Notify(const Event& event, const Side& own, const Side& other, Vec2 normal);
    void NotifyObject(SceneObject& object, const Event& event, const Contact& contact);

    std::map<Key, Pair> pairs_;
    std::vector<Key> changed_;  // pairs whose count the running step changed
    std::vector<Event> events_;
    std::vector<Behaviour*> recipients_;
    bool delivering_ = false;
    int silence_ = 0;
};

}  // namespace engine
