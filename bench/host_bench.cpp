// The host's own cost per frame: 1,000 behaviours that each do a little work in Update and
// FixedUpdate, on a headless engine with no systems.

#include <benchmark/benchmark.h>

#include "engine/scene/world.h"
#include "tests/support/test_engine.h"

namespace {

struct Spinner : engine::Behaviour {
    float angle = 0.0f;
    void Update() override {
        angle += 90.0f * GetEngine().GetTime().DeltaTime();
        GetTransform().SetLocalRotation(angle);
    }
    void FixedUpdate() override { GetTransform().SetLocalPosition({angle * 0.01f, 0.0f}); }
};

void BM_HostFrameWith1000Behaviours(benchmark::State& state) {
    test::TestEngine engine;
    for (int i = 0; i < 1000; ++i) {
        engine.World().CreateObject("spinner").AddComponent<Spinner>();
    }
    engine->GetTime().SetTimeScale(1.3f);
    engine.Frames(1);
    for (auto _ : state) {
        engine.Frames(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HostFrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
