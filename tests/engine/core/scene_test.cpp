/*
 * Pins down how a world runs its objects: when handlers are called, in which order, and when
 * changes take effect. Most tests attach journalling behaviours, step a test engine by whole
 * frames and compare the journal with the expected list. Activation and reparenting act at once,
 * while destruction and scene changes wait for the end of the frame, so tests of these must run a
 * frame before they look at the result. The journal is declared before the engine, so that it is
 * still there when the engine goes.
 */
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "tests/engine/core/recorder_behaviour.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Behaviour;
using engine::SceneObject;
using engine::Vec2;
using test::JournalBehaviour;

// Hands over the entries and leaves the journal empty, so that the next check sees only what
// happened since this one.
std::vector<std::string> Take(std::vector<std::string>& journal) {
    std::vector<std::string> out;
    out.swap(journal);
    return out;
}

TEST(SceneTest, HandlersRunInTheDocumentedOrder) {
    std::vector<std::string> journal;
    test::TestEngine engine;
    SceneObject& a = engine.World().CreateObject("a");
    a.AddComponent<JournalBehaviour>(journal, "a");
    // On an active object both handlers run inside AddComponent, before any frame.
    EXPECT_EQ(Take(journal), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    // 1/60 s at time scale 1 holds no fixed step; two frames make 0.0333 s: one step.
    engine.Frames(1);
    EXPECT_EQ(Take(journal), (std::vector<std::string>{"a.Start", "a.Update", "a.OnGUI"}));
    engine.Frames(1);
    EXPECT_EQ(Take(journal), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.OnGUI"}));
}

TEST(SceneTest, StartRunsBeforeTheFirstFixedStepAndOnlyOnce) {
    std::vector<std::string> journal;
    test::TestEngine engine;
    engine.Frames(2);  // the accumulator now holds a step's worth of time on the next frame
    engine.World().CreateObject("late").AddComponent<JournalBehaviour>(journal, "late");
    // Drops Awake and OnEnable, so that front() is the first handler called by a frame.
    journal.clear();
    engine.Frames(3);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "late.Start");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.Start"), 1);
}

TEST(SceneTest, DestructionTakesEffectAtTheEndOfTheFrame) {
    std::vector<std::string> journal;
    test::TestEngine engine;

    // A behaviour that destroys its victim during Update: the victim still updates this frame
    // (it comes later in creation order) and is found, then goes at the end of the frame.
    struct Killer : Behaviour {
        SceneObject* victim = nullptr;
        bool foundAfterDestroy = false;
        void Update() override {
            if (victim) {
                GetWorld().Destroy(*victim);
                // Looks straight after the call to Destroy, which shows that the object is only
                // marked and can still be found.
                foundAfterDestroy = GetWorld().Find("victim") != nullptr;
                // Without this, the next Update would ask for the destruction of an object that is
                // already gone.
                victim = nullptr;
            }
        }
    };
    auto& killer = engine.World().CreateObject("killer").AddComponent<Killer>();
    SceneObject& victim = engine.World().CreateObject("victim");
    victim.AddComponent<JournalBehaviour>(journal, "victim");
    engine.World()
        .CreateObject("child", &victim.GetTransform())
        .AddComponent<JournalBehaviour>(journal, "child");
    // Gets Start out of the way while the killer still has no victim, so the journal below holds
    // just one ordinary frame and the destruction after it.
    engine.Frames(1);
    killer.victim = &victim;
    journal.clear();

    const int before = engine.World().LiveObjectCount();
    engine.Frames(1);
    EXPECT_TRUE(killer.foundAfterDestroy);
    // The frame runs in full for both objects before either is taken down. Then the child goes
    // first, with OnDisable and OnDestroy together, and its parent follows.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "victim.FixedUpdate", "child.FixedUpdate", "victim.Update",
                           "child.Update", "victim.OnGUI", "child.OnGUI", "child.OnDisable",
                           "child.OnDestroy", "victim.OnDisable", "victim.OnDestroy"}));
    EXPECT_EQ(engine.World().LiveObjectCount(), before - 2);
    EXPECT_EQ(engine.World().Find("victim"), nullptr);
}

TEST(SceneTest, AChildAndItsParentDestroyedInOneFrameGoOnce) {
    std::vector<std::string> journal;
    test::TestEngine engine;
    SceneObject& parent = engine.World().CreateObject("parent");
    SceneObject& child = engine.World().CreateObject("child", &parent.GetTransform());
    child.AddComponent<JournalBehaviour>(journal, "child");
    const int before = engine.World().LiveObjectCount();
    // The child is now due twice, once by its own request and once as part of its parent's
    // subtree.
    engine.World().Destroy(child);
    engine.World().Destroy(parent);
    // Clearing after the two calls loses nothing that matters, since OnDestroy does not run before
    // the end of the frame.
    journal.clear();
    engine.Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.OnDestroy"), 1);
    EXPECT_EQ(engine.World().LiveObjectCount(), before - 2);
}

// A component asked to go twice, directly or again from a handler run by the destruction
// itself, is destroyed once.
TEST(SceneTest, AComponentDestroyedTwiceInOneFrameGoesOnce) {
    struct DestroysOnDestroy : Behaviour {
        engine::Component* target = nullptr;
        void OnDestroy() override { GetWorld().Destroy(*target); }
    };
    std::vector<std::string> journal;
    test::TestEngine engine;
    SceneObject& object = engine.World().CreateObject("object");
    auto& twice = object.AddComponent<JournalBehaviour>(journal, "twice");
    auto& trigger = object.AddComponent<DestroysOnDestroy>();
    auto& again = object.AddComponent<JournalBehaviour>(journal, "again");
    // This gives the second component two requests as well: the direct one below and one made by
    // trigger's OnDestroy while destruction is under way.
    trigger.target = &again;
    engine.World().Destroy(twice);
    engine.World().Destroy(twice);
    engine.World().Destroy(trigger);
    engine.World().Destroy(again);
    journal.clear();
    // The second frame would reveal a request left over from the destruction at the end of the
    // first.
    engine.Frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "twice.OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "again.OnDestroy"), 1);
    // The three components are gone, but the object itself stays.
    EXPECT_TRUE(object.Components().empty());
}

TEST(SceneTest, ActivationWakesLateAndDisablesSubtrees) {
    std::vector<std::string> journal;
    test::TestEngine engine;
    SceneObject& parent = engine.World().CreateObject("parent");
    // Must come before the child gets its behaviour: on an active object AddComponent would run
    // Awake at once.
    parent.SetActive(false);
    SceneObject& child = engine.World().CreateObject("child", &parent.GetTransform());
    child.AddComponent<JournalBehaviour>(journal, "child");
    engine.Frames(1);
    EXPECT_TRUE(journal.empty()) << "an inactive object neither wakes nor starts";

    parent.SetActive(true);
    EXPECT_EQ(Take(journal), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    EXPECT_TRUE(child.ActiveInHierarchy());
    parent.SetActive(false);
    EXPECT_EQ(Take(journal), (std::vector<std::string>{"child.OnDisable"}));
    // The child's own flag is untouched by its parent; only the combined state through the
    // hierarchy turns false.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST(SceneTest, ReparentingFollowsActivationAndHandlersKeepCreationOrder) {
    std::vector<std::string> journal;
    test::TestEngine engine;
    auto& world = engine.World();
    SceneObject& on = world.CreateObject("on");
    SceneObject& off = world.CreateObject("off");
    off.SetActive(false);
    SceneObject& mover = world.CreateObject("mover", &on.GetTransform());
    SceneObject& leaf = world.CreateObject("leaf", &mover.GetTransform());
    leaf.AddComponent<JournalBehaviour>(journal, "leaf");
    // A behaviour with no handlers of its own between two that have them.
    struct Quiet : Behaviour {};
    world.CreateObject("quiet").AddComponent<Quiet>();
    struct UpdateOnly : Behaviour {
        std::vector<std::string>* journal = nullptr;
        void Update() override { journal->push_back("last.Update"); }
    };
    world.CreateObject("last").AddComponent<UpdateOnly>().journal = &journal;
    engine.Frames(2);
    journal.clear();

    // Moving an active subtree under an inactive parent disables it at once, without waiting for a
    // frame.
    mover.GetTransform().SetParent(&off.GetTransform());
    EXPECT_EQ(Take(journal), (std::vector<std::string>{"leaf.OnDisable"}));
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    engine.Frames(1);
    EXPECT_EQ(Take(journal), (std::vector<std::string>{"last.Update"}));

    off.SetActive(true);
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    // With its own flag off, mover must stay inactive even under an active parent, and leaf with
    // it. Only switching mover back on wakes the subtree.
    mover.SetActive(false);
    mover.GetTransform().SetParent(&on.GetTransform());
    EXPECT_FALSE(leaf.ActiveInHierarchy()) << "an inactive object keeps its subtree inactive";
    mover.SetActive(true);
    // Removes the enable and disable entries left by the moves above.
    journal.clear();
    engine.Frames(2);
    // Each phase runs over all behaviours before the next begins, so last.Update falls between
    // leaf.Update and leaf.OnGUI. Leaf was disabled and enabled again, yet still comes before
    // last, because order follows creation and not the latest activation. Both frames hold a fixed
    // step.
    EXPECT_EQ(journal, (std::vector<std::string>{"leaf.FixedUpdate", "leaf.Update", "last.Update",
                                                 "leaf.OnGUI", "leaf.FixedUpdate", "leaf.Update",
                                                 "last.Update", "leaf.OnGUI"}));
}

TEST(SceneTest, LookupsSkipUiElementsAndInactiveObjects) {
    test::TestEngine engine;
    auto& world = engine.World();
    SceneObject& bike = world.CreateObject("bike");
    bike.SetTag("Player");
    SceneObject& shopBike = world.CreateObject("shop bike");
    shopBike.SetTag("Player");
    shopBike.SetUiElement(true);
    SceneObject& hidden = world.CreateObject("hidden");
    hidden.SetTag("Player");
    hidden.SetActive(false);

    // Three objects carry the tag, but one is a UI element and one is inactive, which leaves the
    // bike. The lookup by name below skips UI elements too.
    EXPECT_EQ(world.FindWithTag("Player"), &bike);
    EXPECT_EQ(world.FindAllWithTag("Player"), std::vector<SceneObject*>{&bike});
    EXPECT_EQ(world.Find("shop bike"), nullptr);
    EXPECT_EQ(world.FindWithTag("Road"), nullptr);
}

TEST(SceneTest, ComponentLookupsInChildren) {
    test::TestEngine engine;
    struct Marker : engine::Component {};
    auto& world = engine.World();
    SceneObject& root = world.CreateObject("root");
    SceneObject& a = world.CreateObject("a", &root.GetTransform());
    SceneObject& b = world.CreateObject("b", &root.GetTransform());
    auto& markA = a.AddComponent<Marker>();
    auto& markB = b.AddComponent<Marker>();
    a.SetActive(false);

    // The first child is inactive, so the search passes over it and finds the second. With true,
    // inactive objects count and the first child wins.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &markB);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &markA);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), std::vector<Marker*>{&markB});
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
    // The root has no Marker of its own, and those on its children do not count, so this call adds
    // one.
    Marker& added = root.Get<Marker>();
    EXPECT_EQ(&root.Get<Marker>(), &added) << "Get adds only when missing";
}

TEST(SceneTest, TransformsComposeAndKeepWorldPoseWhenReparented) {
    test::TestEngine engine;
    auto& world = engine.World();
    auto& parent = world.CreateObject("parent").GetTransform();
    auto& child = world.CreateObject("child", &parent).GetTransform();
    parent.SetPosition({10, 0});
    parent.SetRotation(90);
    child.SetLocalPosition({1, 0});
    // Turning the local offset (1, 0) by 90 degrees gives (0, 1); adding the parent's (10, 0)
    // gives (10, 1).
    EXPECT_NEAR(child.Position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(child.Position().y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(child.Rotation(), 90.0f);

    // The second argument keeps the world pose, so the parent's 90 degrees move into the child's
    // local rotation and its position stays the same.
    child.SetParent(nullptr, true);
    EXPECT_NEAR(child.Position().y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(child.LocalRotation(), 90.0f);
    EXPECT_EQ(parent.ChildCount(), 0);
}

TEST(SceneTest, TemplatesWakeAfterTheirRecipeAndScenesKeepPersistentObjects) {
    std::vector<std::string> journal;  // outlives the engine, whose shutdown still writes to it
    test::TestEngine engine;
    auto& world = engine.World();

    // A recipe sets fields after AddComponent; Awake must already see them.
    struct Configured : Behaviour {
        int value = 0;
        // Tells the failures apart: -1 means Awake never ran, 0 means it ran before the recipe set
        // the value.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    // The template is a name and a function that builds the object. Awake is held back until that
    // function has returned, although AddComponent on a live object would call it at once.
    engine::ObjectTemplate recipe{"item", [](SceneObject& o) {
                                      o.AddComponent<Configured>().value = 7;
                                      o.SetTag("Gem");
                                  }};
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& copy = world.Instantiate(recipe, &parent.GetTransform());
    EXPECT_EQ(copy.GetComponent<Configured>()->seenInAwake, 7);
    EXPECT_EQ(copy.GetTransform().Parent(), &parent.GetTransform());

    world.RegisterScene(0, "start", [&](engine::World& w) {
        w.CreateObject("start-object").AddComponent<JournalBehaviour>(journal, "start");
    });
    world.RegisterScene(1, "game", [&](engine::World& w) { w.CreateObject("game-object"); });
    world.LoadScene(0);
    engine.Frames(1);
    SceneObject* keeper = world.Find("start-object");
    ASSERT_NE(keeper, nullptr);
    // Marks the object to survive the next scene change. The object named parent was never marked,
    // so it is gone by the end.
    world.KeepAcrossScenes(*keeper);
    world.LoadScene(1);
    EXPECT_EQ(world.ActiveSceneIndex(), 0) << "a scene change waits for the end of the frame";
    engine.Frames(1);
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
    EXPECT_NE(world.Find("start-object"), nullptr);
    EXPECT_NE(world.Find("game-object"), nullptr);
    EXPECT_EQ(world.Find("parent"), nullptr);

    test::LogCapture log(engine->GetLog());
    // An index that was never registered is reported in the log, so the capture has to be in place
    // before the call.
    world.LoadScene(7);
    EXPECT_TRUE(log.Contains("no scene with build index 7"));
}

TEST(SceneTest, PauseResumeAndQuitReachBehaviours) {
    std::vector<std::string> journal;
    test::TestEngine engine;
    engine.World().CreateObject("a").AddComponent<JournalBehaviour>(journal, "a");
    engine.Frames(1);
    journal.clear();
    // Pause and resume arrive as flags in a frame's input, in two separate frames.
    engine::FrameInput pause;
    pause.pause = true;
    engine.Frame(pause);
    EXPECT_TRUE(engine->GetApplication().Paused());
    engine::FrameInput resume;
    resume.resume = true;
    engine.Frame(resume);
    // Called here and not left to the destructor, so that Quit and OnDestroy are in the journal
    // before it is checked.
    engine->Shutdown();
    std::vector<std::string> events;
    // Keeps the four entries of interest and drops the rest, such as updates, so the test does not
    // depend on how many updates run around the pause.
    for (const auto& e : journal) {
        if (e == "a.Pause" || e == "a.Resume" || e == "a.Quit" || e == "a.OnDestroy") {
            events.push_back(e);
        }
    }
    EXPECT_EQ(events, (std::vector<std::string>{"a.Pause", "a.Resume", "a.Quit", "a.OnDestroy"}));
}

}  // namespace
