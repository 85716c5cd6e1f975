// Box2D reports a contact per pair of fixture children: a wheel on a road chain touches one or
// two edges at a time and moves from edge to edge, and within one step the contact with the
// edge it leaves may end before the one with the next edge begins. So the step only counts the
// touching contacts of each collider pair; when it is over, a pair that went from none to some
// gets an Enter and one that went from some to none an Exit (a pair that lost and regained
// contact within the step gets neither). That is what the handlers mean by a contact.
//
// Contacts that end outside the step come from Box2D calls that destroy them (a fixture
// destroyed, a body disabled or retyped): the world is not locked then, which is how they are
// told apart. Their Exit is queued at once, marked as a removal.

#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

Collider* ColliderOf(b2Fixture* fixture) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): Box2D keeps user data as an integer
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

bool BeingDestroyed(const SceneObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (t->Object().DestroyRequested()) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::pair<ContactTracker::Key, bool> ContactTracker::KeyOf(b2Contact* contact) {
    const std::uint64_t a = ColliderOf(contact->GetFixtureA())->id_;
    const std::uint64_t b = ColliderOf(contact->GetFixtureB())->id_;
    return a < b ? std::pair{Key{a, b}, false} : std::pair{Key{b, a}, true};
}

ContactTracker::Side ContactTracker::SideOf(Collider& collider) {
    Side side{&collider, nullptr};
    if (Rigidbody* body = collider.AttachedRigidbody();
        body && &body->Object() != &collider.Object()) {
        side.bodyObject = &body->Object();
    }
    return side;
}

void ContactTracker::UpdateGeometry(Pair& pair, b2Contact* contact, bool flipped) {
    const int count = contact->GetManifold()->pointCount;
    if (pair.trigger || count == 0) {
        return;
    }
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    Vec2 sum;
    for (int i = 0; i < count; ++i) {
        sum += FromB2(world.points[i]);
    }
    pair.point = sum / static_cast<float>(count);
    pair.normal = flipped ? -FromB2(world.normal) : FromB2(world.normal);
}

void ContactTracker::MarkChanged(const Key& key, Pair& pair) {
    if (!pair.changed) {
        pair.changed = true;
        pair.touchingBefore = pair.touching;
        changed_.push_back(key);
    }
}

void ContactTracker::BeginContact(b2Contact* contact) {
    auto [key, flipped] = KeyOf(contact);
    Pair& pair = pairs_[key];
    MarkChanged(key, pair);
    if (pair.touching++ == 0) {
        Collider* a = ColliderOf(contact->GetFixtureA());
        Collider* b = ColliderOf(contact->GetFixtureB());
        pair.first = SideOf(flipped ? *b : *a);
        pair.second = SideOf(flipped ? *a : *b);
        pair.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    }
    UpdateGeometry(pair, contact, flipped);
}

void ContactTracker::EndContact(b2Contact* contact) {
    const Key key = KeyOf(contact).first;
    auto it = pairs_.find(key);
    if (it == pairs_.end()) {
        return;
    }
    Pair& pair = it->second;
    if (contact->GetFixtureA()->GetBody()->GetWorld()->IsLocked()) {
        MarkChanged(key, pair);  // settled at the end of the step
        --pair.touching;
        return;
    }
    if (--pair.touching == 0) {
        if (silence_ == 0) {
            events_.push_back({Phase::Exit, key, pair, true});
        }
        pairs_.erase(it);
    }
}

void ContactTracker::PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) {
    auto [key, flipped] = KeyOf(contact);
    if (auto it = pairs_.find(key); it != pairs_.end()) {
        UpdateGeometry(it->second, contact, flipped);
    }
}

void ContactTracker::EndStep() {
    std::sort(changed_.begin(), changed_.end());
    for (const Key& key : changed_) {
        auto it = pairs_.find(key);
        Pair& pair = it->second;
        pair.changed = false;
        if (pair.touchingBefore == 0 && pair.touching > 0) {
            events_.push_back({Phase::Enter, key, pair, false});
        } else if (pair.touchingBefore > 0 && pair.touching == 0) {
            events_.push_back({Phase::Exit, key, pair, false});
        }
        if (pair.touching == 0) {
            pairs_.erase(it);
        }
    }
    changed_.clear();
    for (const auto& [key, pair] : pairs_) {
        events_.push_back({Phase::Stay, key, pair, false});
    }
}

void ContactTracker::Deliver() {
    if (delivering_) {
        return;
    }
    delivering_ = true;
    // By index and by copy: handlers append to the queue.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event event = events_[i];
        if (event.phase == Phase::Stay && !pairs_.contains(event.key)) {
            continue;  // a handler took the pair apart after the step
        }
        Notify(event, event.pair.first, event.pair.second, event.pair.normal);
        Notify(event, event.pair.second, event.pair.first, -event.pair.normal);
    }
    events_.clear();
    delivering_ = false;
}

void ContactTracker::Notify(const Event& event, const Side& own, const Side& other, Vec2 normal) {
    Contact contact;
    contact.own = own.collider;
    contact.other = other.collider;
    contact.otherObject = &other.collider->Object();
    if (!event.pair.trigger) {
        contact.point = event.pair.point;
        contact.normal = normal;
    }
    NotifyObject(own.collider->Object(), event, contact);
    if (own.bodyObject) {
        NotifyObject(*own.bodyObject, event, contact);
    }
}

void ContactTracker::NotifyObject(SceneObject& object, const Event& event, const Contact& contact) {
    if (event.removal && BeingDestroyed(object)) {
        return;
    }
    // Snapshot: a handler may add components to the object.
    recipients_.clear();
    for (const auto& component : object.Components()) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
            recipients_.push_back(behaviour);
        }
    }
    const bool trigger = event.pair.trigger;
    for (std::size_t i = 0; i < recipients_.size(); ++i) {
        Behaviour& b = *recipients_[i];
        if (!b.IsActiveAndEnabled()) {
            continue;
        }
        switch (event.phase) {
            case Phase::Enter:
                trigger ? b.OnTriggerEnter(contact) : b.OnCollisionEnter(contact);
                break;
            case Phase::Stay:
                trigger ? b.OnTriggerStay(contact) : b.OnCollisionStay(contact);
                break;
            case Phase::Exit:
                trigger ? b.OnTriggerExit(contact) : b.OnCollisionExit(contact);
                break;
        }
    }
}

}  // namespace engine
