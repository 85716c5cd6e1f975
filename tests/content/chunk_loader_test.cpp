/*
 * Loads the shipped chunk files through the content loader and checks the templates, and the
 * copies made from them, against what riding needs; then feeds the loader broken files and
 * compares its error messages. The first fixture reads the shipped folder anew for each test, and
 * its tests instantiate templates in a headless world, where two helpers pick out pieces and road
 * points. The second fixture writes small JSON texts into a temporary folder and turns a
 * ChunkFileError into a string. Both need behaviours registered by name before a file is loaded,
 * which their shared base does in its constructor.
 */
#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/chunk_file.h"
#include "content/chunk_loader.h"
#include "content/riding_behaviours.h"
#include "engine/physics/colliders.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "riding/gem_behavior.h"
#include "riding/push_power_up.h"
#include "riding/rotate_script.h"
#include "road/chunk_caracs.h"
#include "road/road.h"
#include "tests/content/content_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec2;

/// Everything of one kind in a copy of a chunk.
std::vector<SceneObject*> Tagged(SceneObject& chunk, const std::string& tag) {
    // Looks at direct children only, so a tagged object deeper in the hierarchy is not found. The
    // pointers belong to the scene, not to the caller; the tests finish with them before they
    // destroy the chunk. No match gives an empty list.
    std::vector<SceneObject*> found;
    for (engine::Transform* child : chunk.GetTransform().Children()) {
        if (child->Object().CompareTag(tag)) {
            found.push_back(&child->Object());
        }
    }
    return found;
}

/// The world points of every road line of a chunk copy.
std::vector<std::vector<Vec2>> RoadLines(SceneObject& chunk) {
    std::vector<std::vector<Vec2>> lines;
    for (SceneObject* road : Tagged(chunk, "Road")) {
        std::vector<Vec2> line;
        // Collider points are local to the road piece, so each goes through the piece's transform.
        // A test that cares about world positions therefore has to place the chunk before it calls
        // this. An object tagged "Road" must carry an EdgeChainCollider, as the result is used at
        // once.
        for (Vec2 p : road->GetComponent<engine::EdgeChainCollider>()->Points()) {
            line.push_back(road->GetTransform().TransformPoint(p));
        }
        lines.push_back(line);
    }
    return lines;
}

class ShippedChunksTest : public test::ContentTest {
protected:
    content::RoadTemplates road = content::LoadRoadTemplates(test::kChunkFolder);
};

TEST_F(ShippedChunksTest, TheIndexOrdersTheStartPieceTheResetPieceAndTheSpawnersChoice) {
    // An ASSERT rather than an EXPECT, because the lines below index the list up to [2] and must
    // not run on a shorter one.
    ASSERT_GE(road.chunks.size(), 11u);
    EXPECT_EQ(road.chunks[0].name, "Chunk_0");
    EXPECT_EQ(road.chunks[2].name, "flat");
    ASSERT_FALSE(road.tutorial.empty());
    std::set<std::string> names;
    for (const auto& t : road.chunks) {
        names.insert(t.name);
    }
    // A set drops duplicates, so two templates with the same name would make it smaller than the
    // list.
    EXPECT_EQ(names.size(), road.chunks.size()) << "each template once";
}

TEST_F(ShippedChunksTest, EveryTemplateBuildsCleanlyWithItsRoadFromEdgeToEdgeAtHeightZero) {
    // The capture starts before the first template is instantiated, so that messages from building
    // as well as from stepping are collected for the loop at the end of the test.
    test::LogCapture log(host->GetLog());
    std::vector<engine::ObjectTemplate> all = road.chunks;
    all.insert(all.end(), road.tutorial.begin(), road.tutorial.end());
    for (const auto& chunkTemplate : all) {
        SCOPED_TRACE(chunkTemplate.name);
        SceneObject& chunk = host.World().Instantiate(chunkTemplate);
        // Off the origin on purpose: points that ignored the chunk's position would still pass at
        // x = 0. A chunk of size 20 has to give a road from 90 to 110 here.
        chunk.GetTransform().SetPosition({100.0f, 0.0f});
        const float half = 0.5f * chunk.GetComponent<ChunkCaracs>()->size;
        // Starts beyond any real road, so the first line read replaces both. A chunk may have
        // several roads in any order, and only the outermost ends count: local lines from -10 to 0
        // and from 2 to 10 give 90 and 110, and the gap between them is allowed.
        Vec2 start{1e9f, 0}, end{-1e9f, 0};
        for (const auto& line : RoadLines(chunk)) {
            start = line.front().x < start.x ? line.front() : start;
            end = line.back().x > end.x ? line.back() : end;
            // Begins at 1 because each point is compared with the one before it. The comparison is
            // strict, so a vertical step, with two points at the same x, fails too.
            for (std::size_t i = 1; i < line.size(); ++i) {
                EXPECT_GT(line[i].x, line[i - 1].x) << "roads run left to right";
            }
        }
        EXPECT_NEAR(start.x, 100.0f - half, 1e-3f);
        EXPECT_NEAR(start.y, 0.0f, 1e-4f);
        EXPECT_NEAR(end.x, 100.0f + half, 1e-3f);
        EXPECT_NEAR(end.y, 0.0f, 1e-4f);

        for (SceneObject* piece : Tagged(chunk, "Road")) {
            EXPECT_NE(piece->GetComponent<Road>(), nullptr);
            EXPECT_NE(piece->GetComponent<engine::LineRenderer>(), nullptr);
        }
        for (SceneObject* gem : Tagged(chunk, "Gem")) {
            EXPECT_TRUE(gem->GetComponent<engine::CircleCollider>()->IsTrigger());
            EXPECT_NE(gem->GetComponent<engine::SpriteRenderer>(), nullptr);
            EXPECT_NE(gem->GetComponent<engine::ParticleSystem>(), nullptr);
            EXPECT_EQ(gem->GetComponent<test::BehaviourStandIn>()->name, "GemBehavior");
        }
        for (SceneObject* enemy : Tagged(chunk, "Enemy")) {
            // The lookup goes through the base type because enemies differ in collider shape. They
            // must be solid, unlike gems, which are triggers that the bike passes through.
            EXPECT_FALSE(enemy->GetComponent<engine::Collider>()->IsTrigger()) << enemy->Name();
            EXPECT_NE(enemy->GetComponent<engine::SpriteRenderer>(), nullptr);
        }
        host.World().Destroy(chunk);
        Steps(1);  // the colliders are made here: any shape Box2D refuses would be logged
    }
    // One failure per captured line, so a single run reports all the messages and not just the
    // first.
    for (const auto& line : log.Lines()) {
        ADD_FAILURE() << line.message;
    }
}

TEST_F(ShippedChunksTest, TheTemplatesListEverySpriteTheirCopiesShowTheStartPiecesFirst) {
    // Raw pointers are enough here, since road.sprites keeps the sprites alive for the whole test.
    // Membership is by identity: a copy showing an equal picture through a different Sprite object
    // would count as unlisted.
    const std::set<const engine::Sprite*> listed = [&] {
        std::set<const engine::Sprite*> sprites;
        for (const auto& sprite : road.sprites) {
            sprites.insert(sprite.get());
        }
        return sprites;
    }();
    std::vector<engine::ObjectTemplate> all = road.chunks;
    all.insert(all.end(), road.tutorial.begin(), road.tutorial.end());
    for (const auto& chunkTemplate : all) {
        SCOPED_TRACE(chunkTemplate.name);
        SceneObject& chunk = host.World().Instantiate(chunkTemplate);
        // An explicit stack walks the whole hierarchy, the chunk itself included, because sprites
        // may sit below the direct children that Tagged sees. The order of the visit does not
        // matter to the checks.
        std::vector<engine::Transform*> open{&chunk.GetTransform()};
        while (!open.empty()) {
            engine::Transform* t = open.back();
            open.pop_back();
            open.insert(open.end(), t->Children().begin(), t->Children().end());
            if (auto* renderer = t->Object().GetComponent<engine::SpriteRenderer>()) {
                EXPECT_TRUE(listed.contains(renderer->GetSprite().get())) << t->Object().Name();
                // Compares addresses, not contents. That works because the loop variable is a
                // reference into `all`, whose front is the copy of road.chunks[0], the start
                // piece.
                if (&chunkTemplate == &all.front()) {
                    // Made first: the start piece shows as the game begins.
                    const auto first =
                        std::find(road.sprites.begin(), road.sprites.end(), renderer->GetSprite());
                    // The distance from the beginning is the sprite's index, so the start piece's
                    // sprites must be among the first ten entries. A sprite that is not listed at
                    // all is caught by the contains check above.
                    EXPECT_LT(first - road.sprites.begin(), 10) << t->Object().Name();
                }
            }
        }
        host.World().Destroy(chunk);
    }
}

TEST_F(ShippedChunksTest, TheSpawnersTemplatesOfferEveryKindOfPiece) {
    std::set<std::string> kinds;
    // Starts at 1 because template 0 is the start piece, which is not among the spawner's choices.
    // The kinds are gathered over all the remaining templates together; no single chunk has to
    // offer them all.
    for (std::size_t i = 1; i < road.chunks.size(); ++i) {
        SceneObject& chunk = host.World().Instantiate(road.chunks[i]);
        for (engine::Transform* child : chunk.GetTransform().Children()) {
            const SceneObject& piece = child->Object();
            kinds.insert(piece.Name());
            // Both sorts of boost come from the same behaviour, so the piece's name cannot tell
            // them apart. The canDisable parameter does: true means one push only, false means a
            // push for as long as a collider stays inside.
            if (const auto* push = piece.GetComponent<test::PushStandIn>()) {
                kinds.insert(push->params["canDisable"].get<bool>() ? "one-shot boost"
                                                                    : "continuous boost");
            }
        }
        // Copies from earlier rounds are still in the world, but RoadLines reads only this chunk's
        // children, so they do not add to the count. "one road" is recorded without being required
        // below.
        kinds.insert(RoadLines(chunk).size() > 1 ? "several roads" : "one road");
    }
    for (const char* kind : {"Road", "Gem", "Spikes", "Barrel", "Saw", "one-shot boost",
                             "continuous boost", "Spinner", "several roads"}) {
        EXPECT_TRUE(kinds.contains(kind)) << kind;
    }
}

TEST_F(ShippedChunksTest, TheTutorialRoadHasTwoStopsInRidingOrderAroundARampAndNothingDeadly) {
    // Laid in a row from x = 0, as after Chunk_0.
    std::vector<Vec2> stops;
    // x is the left edge of the next part. The highest road point starts at height 0, so a flat
    // road would leave rampTop at 0 and fail the check further down.
    float rampTop = 0.0f, rampTopX = 0.0f, x = 0.0f;
    for (const auto& part : road.tutorial) {
        SceneObject& chunk = host.World().Instantiate(part);
        const float size = chunk.GetComponent<ChunkCaracs>()->size;
        // A chunk's position is its centre, hence the half size. Two parts of size 20 would be
        // centred at 10 and 30, leaving x at 40, the end of the tutorial. This has to happen
        // before the stops and roads are read, as both are taken in world coordinates.
        chunk.GetTransform().SetPosition({x + 0.5f * size, 0.0f});
        x += size;
        for (SceneObject* stop : Tagged(chunk, "TutoStop")) {
            EXPECT_TRUE(stop->GetComponent<engine::BoxCollider>()->IsTrigger());
            stops.push_back(stop->GetTransform().Position());
        }
        for (const auto& line : RoadLines(chunk)) {
            for (Vec2 p : line) {
                // Strictly higher, so on a flat-topped ramp the first of the equally high points
                // along a line is the one kept.
                if (p.y > rampTop) {
                    rampTop = p.y;
                    rampTopX = p.x;
                }
            }
        }
        EXPECT_TRUE(Tagged(chunk, "Enemy").empty());
    }
    // Stops the test here if the number is wrong, since both entries are indexed below. They are
    // in the order in which the parts were laid, so stops[0] must be the one before the ramp.
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_GT(stops[0].x, 20.0f) << "driving is shown first";
    EXPECT_GT(rampTop, 2.0f);
    EXPECT_LT(stops[0].x, rampTopX);
    EXPECT_GT(stops[1].x, rampTopX + 10.0f) << "after the landing";
    EXPECT_GT(x - stops[1].x, 25.0f) << "room to finish";
}

TEST_F(ShippedChunksTest, TheGamesBehavioursGetTheValuesOfTheFiles) {
    content::RegisterRidingBehaviours();
    SceneObject& boosts = host.World().Instantiate(
        content::LoadChunkTemplate(test::kChunkFolder / "boost_launch.json"));
    const auto* push = boosts.GetComponentInChildren<PushPowerUp>();
    ASSERT_NE(push, nullptr);
    // Exact comparison is fine for these values: 400, 0.5 and 1 have exact float representations,
    // so no rounding comes between the file and the field.
    EXPECT_EQ(push->boostForce, 400.0f);
    EXPECT_EQ(push->direction, (Vec2{0.5f, 1.0f}));
    EXPECT_TRUE(push->canDisable);
    EXPECT_NE(boosts.GetComponentInChildren<GemBehavior>(), nullptr);

    SceneObject& saws =
        host.World().Instantiate(content::LoadChunkTemplate(test::kChunkFolder / "saw_pit.json"));
    // Found by the piece's name, so saw_pit.json must keep a direct child called "Saw". The angle
    // of -6 expected below lies within the -90 to 90 that the loader accepts for a spin.
    const auto* spin = saws.GetTransform().FindChild("Saw")->Object().GetComponent<RotateScript>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->angle, -6.0f);
    EXPECT_EQ(spin->RotationVector, (Vector3{0.0f, 0.0f, 1.0f}));
}

// ---- broken files ----

class BrokenChunkTest : public test::ContentTest {
protected:
    /// Writes `text` as <folder>/<name> and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, destroyed at the end of its statement. That flushes and
        // closes the file before the path is returned, so a loader called next sees the whole
        // text. An existing file of the same name is overwritten.
        auto path = folder.Path() / name;
        std::ofstream(path) << text;
        return path;
    }
    /// The message of the ChunkFileError that loading `text` as a chunk file gives.
    std::string ChunkError(const std::string& text) {
        const auto path = Write("broken.json", text);
        // Only a ChunkFileError is turned into text; another exception leaves the helper and fails
        // the test. A text that loads without error gives "loaded", which matches none of the
        // expected messages, so a missing check shows up as a mismatch.
        try {
            content::LoadChunkTemplate(path);
        } catch (const content::ChunkFileError& e) {
            return e.what();
        }
        return "loaded";
    }
    // Like ChunkError, but for a whole folder: the test must have written chunks.json and the
    // files it lists beforehand.
    std::string IndexError() {
        try {
            content::LoadRoadTemplates(folder.Path());
        } catch (const content::ChunkFileError& e) {
            return e.what();
        }
        return "loaded";
    }
    // Builds the path the same way as Write does, so that it equals the prefix the loader puts
    // before its messages.
    std::string File(const std::string& name) { return (folder.Path() / name).string(); }

    test::TempDir folder;
};

/// A valid file of size 20 with `pieces` as its pieces.
std::string Chunk(const std::string& pieces, const std::string& extra = "") {
    // `extra` lands between two fields, so a non-empty one has to bring its own trailing comma, as
    // in "colour": 1, followed by a space.
    return R"({"name": "test", "size": 20, )" + extra + R"("pieces": [)" + pieces + "]}";
}
// The smallest road that satisfies the rules for a chunk of size 20: from edge to edge, -10 to 10,
// at height 0. With it in front, a piece appended by a case is pieces[1] in the message.
const std::string kFlat = R"({"type": "road", "points": [[-10, 0], [10, 0]]})";

TEST_F(BrokenChunkTest, MessagesNameTheFileAndTheField) {
    struct Case {
        std::string text;
        std::string message;  // after "<file>: "
    };
    // The cases also fix the order of the checks: size 40 with no pieces is reported for its size.
    // The limit of 28 follows from removal at 20 behind the bike: half of 28 is 14, so the chunk's
    // right edge is then 6 behind, while at 40 it would be level with the bike. The value 1e39 is
    // a valid double but exceeds the float range.
    const Case cases[] = {
        {"[]", "expected an object"},
        {R"({"size": 20, "pieces": []})", "name: missing"},
        {R"({"name": "", "size": 20, "pieces": []})", "name: expected a non-empty text"},
        {R"({"name": "t", "size": "20", "pieces": []})", "size: expected a number"},
        {R"({"name": "t", "size": -2, "pieces": []})", "size: must be more than 0 (is -2)"},
        {R"({"name": "t", "size": 1e39, "pieces": []})",
         "size: expected a number a float can hold"},
        {R"({"name": "t", "size": 40, "pieces": []})",
         "size: must be at most 28: a chunk goes once its centre is 20 behind the bike, and a "
         "longer one would vanish in sight (is 40)"},
        {R"({"name": "t", "size": 20, "pieces": []})", "pieces: expected at least 1 pieces"},
        {Chunk(kFlat, R"("colour": 1, )"), "colour: unknown field"},
        {Chunk(R"({"type": "road", "points": [[-10, 0]]})"),
         "pieces[0].points: expected at least 2 points"},
        {Chunk(R"({"type": "road", "points": [[-10, 0], [10]]})"),
         "pieces[0].points[1]: expected a point [x, y]"},
        {Chunk(R"({"type": "road", "points": [[-10, 0], ["x", 0]]})"),
         "pieces[0].points[1][0]: expected a number"},
        {Chunk(R"({"type": "road", "points": [[-10, 0], [3, 1], [2, 1], [10, 0]]})"),
         "pieces[0].points[2]: x must grow by at least 0.05 from point to point along a road "
         "(2 after 3)"},
        {Chunk(R"({"type": "road", "points": [[-10, 0], [12, 0]]})"),
         "pieces[0].points[1]: x lies outside the chunk, which spans -10 to 10 (is 12)"},
        {Chunk(R"({"type": "road", "points": [[-9, 0], [10, 0]]})"),
         "pieces[0].points[0]: the road must start at the chunk's left edge, x = -10 (starts at "
         "(-9, 0))"},
        {Chunk(R"({"type": "road", "points": [[-10, 0.5], [10, 0]]})"),
         "pieces[0].points[0]: the road must start at height 0 (starts at (-10, 0.5))"},
        {Chunk(R"({"type": "road", "points": [[-10, 0], [0, 0]]}, )"
               R"({"type": "road", "points": [[2, 0], [9, 0]]})"),
         "pieces[1].points[1]: the road must end at the chunk's right edge, x = 10 (ends at (9, "
         "0))"},
        {Chunk(R"({"type": "road", "points": [[-10, 0], [0, 1], [10, 0.25]]})"),
         "pieces[0].points[2]: the road must end at height 0 (ends at (10, 0.25))"},
        {Chunk(R"({"type": "gems", "behaviour": "GemBehavior", "points": [[0, 1]]})"),
         "pieces: no road: a chunk needs road from x = -10 to 10"},
        {Chunk(kFlat + R"(, {"type": "ramp"})"),
         "pieces[1].type: unknown piece type \"ramp\" (road, gems, spikes, barrel, saw, boost, "
         "spinner or marker)"},
        {Chunk(kFlat + R"(, 7)"), "pieces[1]: expected an object"},
        {Chunk(kFlat + R"(, {"type": "road", "points": [[0, 0], [1, 0]], "fill": "yes"})"),
         "pieces[1].fill: expected true or false"},
        {Chunk(kFlat + R"(, {"type": "gems", "points": [[0, 1]]})"),
         "pieces[1].behaviour: missing"},
        {Chunk(kFlat + R"(, {"type": "gems", "behaviour": "Sparkle", "points": [[0, 1]]})"),
         "pieces[1].behaviour: no behaviour named \"Sparkle\" is registered"},
        {Chunk(kFlat + R"(, {"type": "gems", "behaviour": "GemBehavior", "points": [[0, 1]], )"
                       R"("arc": {}})"),
         "pieces[1]: give the gems as points or as an arc, not both"},
        {Chunk(kFlat + R"(, {"type": "gems", "behaviour": "GemBehavior", "arc": )"
                       R"({"center": [0, 0], "radius": 2, "from": 0, "to": 90, "count": 0}})"),
         "pieces[1].arc.count: expected a whole number from 1 to 100"},
        {Chunk(kFlat + R"(, {"type": "spikes", "at": [0, 0], "width": 2})"),
         "pieces[1].height: missing"},
        {Chunk(kFlat + R"(, {"type": "saw", "at": [0, 0], "radius": 1, "spin": {"angle": 3}})"),
         "pieces[1].spin.behaviour: missing"},
        {Chunk(kFlat + R"(, {"type": "boost", "at": [0, 0], "width": 2, "height": 2, )"
                       R"("direction": [1, 0], "boostForce": 10, "canDisable": "yes", )"
                       R"("behaviour": "PushPowerUp"})"),
         "pieces[1].canDisable: expected true or false"},
        {Chunk(kFlat + R"(, {"type": "boost", "at": [0, 0], "width": 2, "height": 2, )"
                       R"("direction": [0, 0], "boostForce": 10, "canDisable": true, )"
                       R"("behaviour": "PushPowerUp"})"),
         "pieces[1].direction: must not be (0, 0)"},
        {Chunk(kFlat + R"(, {"type": "marker", "at": [0, 0], "width": 1, "height": 0})"),
         "pieces[1].height: must be from 0.1 to 28 (is 0)"},
    };
    for (const Case& c : cases) {
        // The whole message is compared, so rewording one in the loader, or changing how it prints
        // numbers, means updating the table as well.
        EXPECT_EQ(ChunkError(c.text), File("broken.json") + ": " + c.message) << c.text;
    }
}

/// `count` copies of `piece`, comma-separated.
std::string Repeat(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        // The separator goes before each copy but the first, which leaves no trailing comma for
        // the JSON parser to reject. A count of 0 gives an empty string.
        out += (i ? ", " : "") + piece;
    }
    return out;
}

// Each of these passed the checks once and then crashed the game: inside the physics, with the
// bike's position turned to NaN, or out of memory.
TEST_F(BrokenChunkTest, EveryNumberAndTheNumberOfPiecesHaveSaneBounds) {
    struct Case {
        std::string text;
        std::string message;  // after "<file>: "
    };
    // Left open on purpose: each case adds the direction and force under test and the closing
    // brace.
    const std::string boost = R"({"type": "boost", "at": [-6, 0], "width": 3, "height": 3, )"
                              R"("canDisable": false, "behaviour": "PushPowerUp", )";
    // Ends just before the value of count, so a case supplies the number and then "}}" to close
    // the arc and the piece.
    const std::string arc = R"({"type": "gems", "behaviour": "GemBehavior", "arc": )"
                            R"({"center": [0, 2], "radius": 1, "from": 0, "to": 360, "count": )";
    // The figures in the totals follow from the input. Direction (20, 20) has length 28.2843,
    // times 100 gives 2828.43. Two arcs of 60 make 120 gems, so the second is blamed. The 22 roads
    // have 12 points each: 21 make 252, within 256, and the last brings 264. The 200 arcs of 1000
    // gems are reported for the number of pieces, so that check comes before the pieces are read.
    const Case cases[] = {
        {Chunk(kFlat + R"(, {"type": "barrel", "at": [0, 0], "width": 1e30, "height": 1e30})"),
         "pieces[1].width: must be from 0.1 to 28 (is 1e+30)"},
        {Chunk(kFlat + R"(, {"type": "spikes", "at": [0, 0], "width": 2, "height": 1e20})"),
         "pieces[1].height: must be from 0.1 to 28 (is 1e+20)"},
        {Chunk(kFlat + R"(, {"type": "spikes", "at": [0, 0], "width": 1e-30, "height": 1})"),
         "pieces[1].width: must be from 0.1 to 28 (is 1e-30)"},
        {Chunk(kFlat + R"(, {"type": "saw", "at": [0, 0], "radius": 1e20})"),
         "pieces[1].radius: must be from 0.05 to 14 (is 1e+20)"},
        {Chunk(kFlat + ", " + boost + R"("direction": [0.5, 1], "boostForce": 1e38})"),
         "pieces[1].boostForce: must be from 0 to 1000 (is 1e+38)"},
        {Chunk(kFlat + ", " + boost + R"("direction": [20, 20], "boostForce": 100})"),
         "pieces[1].boostForce: pushes with 2828.43 N (|direction| x boostForce), more than "
         "1000"},
        {Chunk(kFlat + ", " + Repeat(arc + "1000}}", 200)),
         "pieces: expected at most 64 pieces (has 201)"},
        {Chunk(kFlat + ", " + arc + "1000}}"),
         "pieces[1].arc.count: expected a whole number from 1 to 100"},
        {Chunk(kFlat + ", " + Repeat(arc + "60}}", 2)),
         "pieces[2]: brings the chunk's gems to 120, more than 100"},
        {Chunk(kFlat + ", " +
               Repeat(R"({"type": "marker", "at": [0, 0], "width": 1, )"
                      R"("height": 1})",
                      64)),
         "pieces: expected at most 64 pieces (has 65)"},
        {Chunk(kFlat + R"(, {"type": "spinner", "at": [0, 5], "radius": 1, )"
                       R"("spin": {"behaviour": "RotateScript", "angle": 1e6}})"),
         "pieces[1].spin.angle: must be from -90 to 90 (is 1e+06)"},
        {Chunk(kFlat + R"(, {"type": "gems", "behaviour": "GemBehavior", "points": [[0, 4e9]]})"),
         "pieces[1].points[0][1]: must be from -30 to 30 (is 4e+09)"},
        // Too tall for float precision to round its corners.
        {Chunk(R"({"type": "road", "points": [[-10, 0], [-6, 0], [-4, 11333333333332], )"
               R"([0, 0], [10, 0]], "round": 3.5})"),
         "pieces[0].points[2][1]: must be from -30 to 30 (is 1.13333e+13)"},
        {Chunk(R"({"type": "road", "points": [[-10, 0], [0, 1], [10, 0]], "round": 1e9})"),
         "pieces[0].round: must be from 0 to 14 (is 1e+09)"},
        {Chunk(Repeat(R"({"type": "road", "points": [[-10, 0], [-9, 1], [-8, 0], [-7, 1], )"
                      R"([-6, 0], [-5, 1], [-4, 0], [-3, 1], [-2, 0], [-1, 1], [0, 0], )"
                      R"([10, 0]]})",
                      22)),
         "pieces[21].points: brings the points of the chunk's roads to 264, more than 256"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChunkError(c.text), File("broken.json") + ": " + c.message);
    }
}

TEST_F(BrokenChunkTest, AFileThatIsNotJsonOrMissingIsNamed) {
    // A syntax error, and a number too large even for a double.
    for (const char* text : {"{\"name\": ", "{\"name\": \"t\", \"size\": 1e400, \"pieces\": []}"}) {
        // rfind with position 0 can match only at the very start, so this is a "starts with" test.
        // What follows the prefix is left out of the comparison, because it is not fixed by this
        // test. 1e400 is beyond the largest double, about 1.8e308.
        EXPECT_EQ(ChunkError(text).rfind(File("broken.json") + ": not valid JSON: ", 0), 0u)
            << text;
    }
    try {
        // Nothing in this test writes absent.json. If the call returned, the next line would
        // record the failure, as there would be no exception to inspect.
        content::LoadChunkTemplate(folder.Path() / "absent.json");
        ADD_FAILURE() << "loaded";
    } catch (const content::ChunkFileError& e) {
        EXPECT_EQ(std::string(e.what()), File("absent.json") + ": cannot be read");
    }
}

TEST_F(BrokenChunkTest, TheIndexIsCheckedToo) {
    // Spelled out by hand because Chunk() gives the name "test", and the start piece has to be
    // called "Chunk_0".
    const std::string start = R"({"name": "Chunk_0", "size": 20, "pieces": [)" + kFlat + "]}";
    Write("start.json", start);
    Write("a.json", Chunk(kFlat));
    Write("b.json", R"({"name": "b", "size": 20, "pieces": [)" + kFlat + "]}");
    struct Case {
        std::string index;
        std::string message;
    };
    // Faults in the index are reported under chunks.json with the entry's position, whereas a
    // listed file that is missing or invalid is reported under its own name. start.json is tried
    // in three wrong places: second in the order, again as chunks[2], and in the tutorial.
    const Case cases[] = {
        {R"({"chunks": ["start.json", "a.json"], "tutorial": ["b.json"]})",
         File("chunks.json") + ": chunks: expected at least 3 templates (0: the start piece, 2: "
                               "the piece a reset lays, 1 and up: the spawner's)"},
        {R"({"chunks": ["start.json", "../a.json", "b.json"], "tutorial": ["b.json"]})",
         File("chunks.json") + ": chunks[1]: expected a file name in the same folder (is "
                               "\"../a.json\")"},
        {R"({"chunks": ["start.json", "a.json", "b.json"]})",
         File("chunks.json") + ": tutorial: missing"},
        {R"({"chunks": ["start.json", "a.json", "b.json"], "tutorial": []})",
         File("chunks.json") + ": tutorial: expected at least 1 files"},
        {R"({"chunks": ["start.json", "a.json", "b.json"], "tutorial": ["start.json"]})",
         File("chunks.json") + ": tutorial[0]: start.json is named \"Chunk_0\", which only the "
                               "start piece may be: it is never removed"},
        {R"({"chunks": ["a.json", "start.json", "b.json"], "tutorial": ["b.json"]})",
         File("chunks.json") + ": chunks[0]: the first template is the start piece and must be "
                               "named \"Chunk_0\" (a.json is named \"test\")"},
        {R"({"chunks": ["start.json", "a.json", "start.json"], "tutorial": ["b.json"]})",
         File("chunks.json") + ": chunks[2]: start.json is named \"Chunk_0\", which only the "
                               "start piece may be: it is never removed"},
        {R"({"chunks": ["start.json", "a.json", "gone.json"], "tutorial": ["b.json"]})",
         File("gone.json") + ": cannot be read"},
        {R"({"chunks": ["start.json", "a.json", "broken.json"], "tutorial": ["b.json"]})",
         File("broken.json") + ": size: must be more than 0 (is 0)"},
    };
    // Written once before the loop; only the last case lists it, so the others are not affected by
    // it.
    Write("broken.json", R"({"name": "x", "size": 0, "pieces": []})");
    for (const Case& c : cases) {
        Write("chunks.json", c.index);
        EXPECT_EQ(IndexError(), c.message) << c.index;
    }
    // The counterpart to the cases: the same three files under a correct index do load, so the
    // failures above came from what each case changed. It also shows that one file may serve both
    // lists.
    Write("chunks.json",
          R"({"chunks": ["start.json", "a.json", "b.json"], "tutorial": ["b.json"]})");
    EXPECT_EQ(IndexError(), "loaded");
}

}  // namespace
