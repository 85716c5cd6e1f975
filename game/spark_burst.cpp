#include "game/spark_burst.h"

#include <algorithm>

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"

void SparkBurst::OnEnable() {
    age_ = 0.0f;
    Place(age_);
}

void SparkBurst::Update() {
    if (age_ > lifetime) {
        return;
    }
    age_ += GetEngine().GetTime().UnscaledDeltaTime();
    Place(age_);
}

void SparkBurst::Place(float age) {
    const bool over = age > lifetime;
    // Slowing down evenly: by the end each spark has gone half as far as its start speed would take
    // it.
    const float t = std::min(age, lifetime);
    const float travelled = t - 0.5f * t * t / lifetime;
    const float fade = t / lifetime;
    for (const Spark& spark : sparks) {
        spark.rect->Object().SetActive(!over);
        if (over) {
            continue;
        }
        spark.rect->SetAnchoredPosition(spark.start + spark.velocity * travelled -
                                        engine::Vec2{0.0f, 0.5f * gravity * t * t});
        spark.image->SetAlpha(1.0f - fade * fade);
    }
}
