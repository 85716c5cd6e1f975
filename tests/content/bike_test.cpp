/*
 * Checks the drawn bikes, the bike template and the riding behaviours that come with the road
 * chunks. The art is measured against the body box and wheel radius from the bike geometry, so
 * picture and physics can't drift apart unnoticed. The other two tests instantiate templates in a
 * headless engine with physics and inspect the resulting objects.
 */
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/bike_art.h"
#include "content/bike_factory.h"
#include "content/bike_geometry.h"
#include "content/chunk_loader.h"
#include "content/riding_behaviours.h"
#include "engine/physics/physics_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "riding/gem_behavior.h"
#include "riding/push_power_up.h"
#include "riding/rotate_script.h"
#include "tests/support/test_engine.h"

namespace test {
namespace {

namespace bike = content::bike;

TEST(BikeArt, EightBikesThatLookTheirOwnAndMatchTheirBody) {
    const auto& designs = content::BikeDesigns();
    ASSERT_EQ(designs.size(), 8u);
    std::set<std::string> names;
    std::set<std::uint32_t> paints;
    // The box is given by its centre and full size, so its top edge is the centre plus half the
    // height.
    const float boxTop = bike::kBodyBoxCentre.y + 0.5f * bike::kBodyBoxSize.y;
    for (const content::BikeDesign& design : designs) {
        SCOPED_TRACE(std::string(design.name));
        names.insert(std::string(design.name));
        const engine::Color c = design.palette.paint;
        // Packs the colour into one number, 8 bits per channel, so that a set can compare paints.
        // Red 1, green 0.5 and blue 0 become 255, 127 and 0, or 0xFF7F00. Shades that differ by
        // less than one step count as the same paint, and alpha is left out.
        paints.insert(static_cast<std::uint32_t>(c.r * 255) << 16 |
                      static_cast<std::uint32_t>(c.g * 255) << 8 |
                      static_cast<std::uint32_t>(c.b * 255));
        const content::BikeSprites sprites = content::DrawBike(design);
        // Nothing of bike and rider rises above the box that stands for them in a crash.
        EXPECT_LE(sprites.body->Bounds().max.y, boxTop + 0.02f);
        // The wheel as drawn is the wheel that rolls (knobs may stand out a little).
        const engine::Vec2 wheel = sprites.wheel->Size() * 0.5f;
        EXPECT_GE(wheel.x, bike::kWheelRadius - 0.01f);
        EXPECT_LE(wheel.x, bike::kWheelRadius + 0.06f);
    }
    // Sets drop duplicates, so equal sizes mean that no two designs share a name or a paint.
    EXPECT_EQ(names.size(), designs.size());
    EXPECT_EQ(paints.size(), designs.size());
}

TEST(BikeTemplate, HasTheWheelChildrenTheShopAndTheControllerLookFor) {
    TestEngine host;
    host->AddSystem(std::make_unique<engine::PhysicsSystem>(*host));
    const content::BikeSprites sprites = content::DrawBike(content::BikeDesigns().at(3));
    engine::SceneObject& b = host.World().Instantiate(content::BikeTemplate(sprites));
    EXPECT_EQ(b.Tag(), "Player");
    EXPECT_EQ(b.GetComponent<engine::SpriteRenderer>()->GetSprite(), sprites.body);
    // An ASSERT, because the loop below dereferences children 0 and 1. Their order matters too:
    // the front wheel is expected first.
    ASSERT_GE(b.GetTransform().ChildCount(), 2);
    const char* names[] = {"F_Wheel", "R_Wheel"};
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject& wheel = b.GetTransform().Child(i)->Object();
        EXPECT_EQ(wheel.Name(), names[i]);
        EXPECT_EQ(wheel.GetComponent<engine::SpriteRenderer>()->GetSprite(), sprites.wheel);
    }
    host.Frames(2);
    EXPECT_EQ(host.World().FindWithTag("Player"), &b);
}

TEST(RidingBehaviours, ChunkFilesGetThemWithTheirParameters) {
    // Has to come before the chunks are loaded, so that the loader can put these behaviours into
    // the templates.
    content::RegisterRidingBehaviours();
    const content::RoadTemplates road =
        content::LoadRoadTemplates(std::filesystem::path(MOTOFLIP_CONTENT_DIR) / "chunks");
    TestEngine host;
    host->AddSystem(std::make_unique<engine::PhysicsSystem>(*host));
    int gems = 0, boosts = 0, spinners = 0;
    for (const engine::ObjectTemplate& chunk : road.chunks) {
        engine::SceneObject& copy = host.World().Instantiate(chunk);
        for (GemBehavior* gem : copy.GetComponentsInChildren<GemBehavior>()) {
            // Counts a gem only if its object also carries the "Gem" tag.
            gems += gem->Object().CompareTag("Gem") ? 1 : 0;
        }
        for (PushPowerUp* push : copy.GetComponentsInChildren<PushPowerUp>()) {
            ++boosts;
            EXPECT_GT(push->boostForce, 0.0f);
            EXPECT_GT(push->direction.Length(), 0.0f);
            // One chunk is checked for exact values, which shows that parameters arrive as
            // written. The direction is kept unnormalised: (0.5, 1) has a length of about 1.12.
            if (chunk.name == "boost_launch") {
                EXPECT_EQ(push->boostForce, 400.0f);
                EXPECT_EQ(push->direction, (engine::Vec2{0.5f, 1.0f}));
                EXPECT_TRUE(push->canDisable);
            }
        }
        for (RotateScript* spin : copy.GetComponentsInChildren<RotateScript>()) {
            ++spinners;
            // A turn about z with a non-zero angle; a zero in either would leave the piece
            // standing still.
            EXPECT_EQ(spin->RotationVector.z, 1.0f);
            EXPECT_NE(spin->angle, 0.0f);
        }
    }
    // The checks inside the loops pass trivially when no behaviour is found, so the totals make
    // sure that each kind turned up at least once.
    EXPECT_GT(gems, 0);
    EXPECT_GT(boosts, 0);
    EXPECT_GT(spinners, 0);
}

}  // namespace
}  // namespace test
