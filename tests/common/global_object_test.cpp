/*
 * Checks the lifetime of global objects made on first use, and of scene objects that the same
 * manager keeps across scene changes. Instance() makes an object, runs its Init and records it
 * with GlobalObjectManager, whose Release() then releases and drops what it holds. That state is
 * static, so the fixture releases it before and after each test. Call counts are kept outside the
 * objects, which may already be destroyed when a test reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "common/global_object.h"
#include "common/global_object_manager.h"
#include "engine/scene/world.h"
#include "tests/support/test_engine.h"

namespace {

using Plinth::Orrery::GlobalObject;
using Plinth::Orrery::GlobalObjectManager;

// Counts, per object made, its Init and Release calls (the objects may be gone when read).
struct Journal {
    // Serials start at 1 and run on through the whole test program, so tests compare them with
    // each other, not with fixed numbers. They also tell objects apart when a new one happens to
    // reuse a freed address.
    int made = 0;
    std::map<int, int> inits, releases;
};
Journal journal;

class Service : public GlobalObject<Service> {
public:
    Service() : serial(++journal.made) {}
    void Release() override {
        ++journal.releases[serial];
        // The base call is what makes Instance() forget this object; without it the next read
        // would return the released one.
        GlobalObject::Release();
    }
    const int serial;
    bool initSawItself = false;

protected:
    void Init() override {
        ++journal.inits[serial];
        // Reading Instance() inside Init must give the object being initialised, not make a second
        // one or start Init again.
        initSawItself = &Instance() == this;
    }
};

class Flaky : public GlobalObject<Flaky> {
public:
    static inline int attempts = 0;

protected:
    void Init() override {
        // The count is static because the object whose Init throws is discarded; attempt 1 fails
        // and attempt 2 succeeds.
        if (++attempts == 1) {
            throw std::runtime_error("not ready");
        }
    }
};

int Recorded(const Plinth::Orrery::IGlobalObject& object) {
    const auto& all = GlobalObjectManager::GlobalObjects();
    // Compares addresses: 1 means recorded once, 0 not recorded, and more than 1 recorded
    // repeatedly.
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](const auto& o) { return o.get() == &object; }));
}

class GlobalObjectTest : public ::testing::Test {
protected:
    GlobalObjectTest() { GlobalObjectManager::Release(); }
    ~GlobalObjectTest() override { GlobalObjectManager::Release(); }
};

TEST_F(GlobalObjectTest, InstanceIsMadeOnceInitialisedOnceAndRecordedOnce) {
    Service& first = Service::Instance();
    EXPECT_EQ(&Service::Instance(), &first);
    EXPECT_EQ(journal.inits[first.serial], 1);
    EXPECT_TRUE(first.initSawItself);
    EXPECT_EQ(Recorded(first), 1);
}

TEST_F(GlobalObjectTest, ReleaseEndsTheObjectAndTheNextReadMakesANewOne) {
    // Copies the serial, since a reference to the object would dangle after Release().
    const int old = Service::Instance().serial;
    GlobalObjectManager::Release();
    EXPECT_EQ(journal.releases[old], 1);
    EXPECT_TRUE(GlobalObjectManager::GlobalObjects().empty());
    Service& fresh = Service::Instance();
    EXPECT_NE(fresh.serial, old);
    EXPECT_EQ(Recorded(fresh), 1);
}

TEST_F(GlobalObjectTest, AStaleObjectsReleaseLeavesTheNewerInstance) {
    Service& old = Service::Instance();
    old.Release();  // the registry still holds it
    Service& fresh = Service::Instance();
    ASSERT_NE(&fresh, &old);
    // The second release comes from an object that is no longer the current instance, so it must
    // not clear fresh. The registry still lists both, hence the size of 2.
    old.Release();
    EXPECT_EQ(&Service::Instance(), &fresh);
    EXPECT_EQ(GlobalObjectManager::GlobalObjects().size(), 2u);
}

TEST_F(GlobalObjectTest, AFailedInitIsNotKeptAndTheNextReadTriesAgain) {
    EXPECT_THROW(Flaky::Instance(), std::runtime_error);
    EXPECT_TRUE(GlobalObjectManager::GlobalObjects().empty());
    Flaky& made = Flaky::Instance();
    EXPECT_EQ(Flaky::attempts, 2);
    EXPECT_EQ(Recorded(made), 1);
}

TEST_F(GlobalObjectTest, RetainedSceneObjectsSurviveSceneChangesUntilReleased) {
    test::TestEngine engine;
    engine::World& world = engine.World();
    world.RegisterScene(0, "Start", [](engine::World&) {});
    world.RegisterScene(1, "Game", [](engine::World& w) { w.CreateObject("Road"); });
    world.LoadScene(0);
    engine.Frames(1);
    engine::SceneObject& sdk = world.CreateObject("SDKManager");
    world.CreateObject("Menu");
    // Menu is created beside it but not retained, so its loss in the scene change shows what
    // retaining prevents.
    GlobalObjectManager::Retain(sdk);
    world.LoadScene(1);
    engine.Frames(1);
    EXPECT_EQ(world.Find("SDKManager"), &sdk);
    EXPECT_EQ(world.Find("Menu"), nullptr);
    EXPECT_EQ(GlobalObjectManager::RetainedObjects(), std::vector<engine::SceneObject*>{&sdk});

    GlobalObjectManager::Release();
    EXPECT_TRUE(GlobalObjectManager::RetainedObjects().empty());
    EXPECT_NE(world.Find("SDKManager"), nullptr);  // destruction waits for the end of the frame
    engine.Frames(1);
    EXPECT_EQ(world.Find("SDKManager"), nullptr);
    EXPECT_NE(world.Find("Road"), nullptr);
}

TEST_F(GlobalObjectTest, ASceneObjectDestroyedByTheWorldLeavesTheRegistry) {
    test::TestEngine engine;
    engine::SceneObject& first = engine.World().CreateObject("FirstIn");
    GlobalObjectManager::Retain(first);
    // The world destroys the object without going through the manager, which must still drop its
    // pointer or be left with a dangling one.
    engine.World().Destroy(first);
    engine.Frames(1);
    EXPECT_TRUE(GlobalObjectManager::RetainedObjects().empty());
    // This one goes with the closing world, before the fixture's Release() runs.
    GlobalObjectManager::Retain(engine.World().CreateObject("Receiver"));
}

}  // namespace
