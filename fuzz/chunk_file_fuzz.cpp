// Chunk template files and their index: the bytes as a file through ReadJsonFile, checked as an
// index, and loaded as a chunk template (checked and built) by LoadChunkTemplate. Every problem
// must come out as a ChunkFileError; any other exception is a fault. A template that loads is
// placed in a physics world under the game's gravity with a body of the bike's weight standing
// in its first boost area (or over its start) and stepped for a second: the world must stay
// finite, as the game's would.

#include <cmath>
#include <cstdint>

#include "content/bike_factory.h"
#include "content/chunk_file.h"
#include "content/chunk_loader.h"
#include "content/riding_behaviours.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "fuzz/fuzz_support.h"
#include "road/chunk_caracs.h"
#include "tests/support/test_engine.h"

namespace {

/// One engine for every input: a fresh one costs a store and a folder.
class PhysicsBench {
public:
    PhysicsBench() {
        host_->AddSystem(std::make_unique<engine::PhysicsSystem>(*host_))
            .SetGravity(content::kRidingGravity);
    }

    void Ride(const engine::ObjectTemplate& chunk) {
        engine::World& world = host_.World();
        // The probe comes first: boost areas look for the "Player" when they start.
        engine::SceneObject& probe = world.CreateObject("Probe");
        probe.SetTag("Player");
        probe.AddComponent<engine::Rigidbody>();
        auto& box = probe.AddComponent<engine::BoxCollider>();
        box.SetSize({1.5f, 0.45f});
        box.SetDensity(2.0f);  // about the bike's 1.35 kg
        engine::SceneObject& copy = world.Instantiate(chunk);
        const float half = 0.5f * copy.GetComponent<ChunkCaracs>()->size;
        engine::Vec2 start{-half + 1.0f, 1.0f};
        if (engine::Transform* boost = copy.GetTransform().FindChild("Boost")) {
            start = boost->Position() + engine::Vec2{0.0f, 0.3f};
        }
        probe.GetTransform().SetPosition(start);
        for (int frame = 0; frame < 60; ++frame) {
            host_.Frames(1);
            const engine::Vec2 at = probe.GetTransform().Position();
            fuzz::Require(std::isfinite(at.x) && std::isfinite(at.y),
                          "a body riding a chunk that loaded stays at a finite position");
        }
        world.Destroy(copy);
        world.Destroy(probe);
        host_.Frames(1);
    }

private:
    test::TestEngine host_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (content::RegisterRidingBehaviours(), true);
    static const test::TempDir folder;
    static PhysicsBench bench;
    (void)registered;
    const std::filesystem::path file = folder.Path() / "chunk.json";
    fuzz::WriteFile(file, fuzz::AsText(data, size));

    nlohmann::json document;
    try {
        document = content::ReadJsonFile(file);
    } catch (const content::ChunkFileError&) {
        return 0;
    }
    try {
        bench.Ride(content::LoadChunkTemplate(file));
    } catch (const content::ChunkFileError&) {
    }
    try {
        const content::ChunkIndex index = content::ParseIndex(document, "chunks.json");
        fuzz::Require(index.chunks.size() >= 3 && !index.tutorial.empty(),
                      "an index lists at least three templates and one tutorial file");
    } catch (const content::ChunkFileError&) {
    }
    return 0;
}
