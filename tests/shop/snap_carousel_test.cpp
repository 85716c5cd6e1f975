/*
 * Checks the carousel arithmetic as plain functions, without a scene: the snap point chosen on
 * release, and the scale of an item by its distance from the centre. An empty optional means there
 * is no point to go to or no scale to apply.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "shop/scroll_manager.h"
#include "shop/scroll_rect_ex.h"

namespace {

TEST(SnapCarouselTest, TheNearestSnapPointWinsAndATieKeepsTheEarlierOne) {
    const std::vector<float> points{0.0f, 0.5f, 1.0f};
    struct Case {
        float released;
        float snapped;
    };
    // 0.25 lies exactly between 0 and 0.5 and goes to the earlier point. 0.74 is 0.24 from 0.5 and
    // 0.26 from 1, so it stays with 0.5; a release below the range goes to the first point.
    for (const Case c : {Case{0.25f, 0.0f}, Case{0.74f, 0.5f}, Case{0.76f, 1.0f}, Case{-0.2f, 0.0f},
                         Case{0.5f, 0.5f}}) {
        EXPECT_EQ(SnapCarousel::NearestSnapPoint(points, c.released), c.snapped)
            << "released at " << c.released;
    }
    EXPECT_EQ(SnapCarousel::NearestSnapPoint({}, 0.3f), std::nullopt) << "no point: stay";
}

TEST(SnapCarouselTest, TheShopsZonesScaleItemsNearTheCentre) {
    struct Case {
        float d;
        std::optional<float> scale;
    };
    // d is the carousel's x minus the item's: positive for items left of the centre.
    for (const Case c :
         {Case{200.0f, 0.8f}, Case{-200.0f, 0.802f}, Case{100.0f, 1.0f}, Case{400.0f, std::nullopt},
          Case{165.0f, 1.0f}, Case{165.5f, 0.8345f}, Case{-165.0f, std::nullopt},
          Case{-166.0f, 0.836f}, Case{300.0f, std::nullopt}, Case{299.0f, 0.701f},
          Case{-320.0f, 0.7f}, Case{-330.0f, std::nullopt}}) {
        // With base 0.7 the slope is 0.3 over 300 units: d = 200 gives 1 - 0.2 = 0.8, and d = -200
        // gives 1 - 0.198 = 0.802, as the right side is shifted by 2. At -320 that would be 0.682,
        // but the result stays at the base.
        const std::optional<float> s = ScrollManager::ItemScale(c.d, 0.7f);
        ASSERT_EQ(s.has_value(), c.scale.has_value()) << "d = " << c.d;
        if (s) {
            EXPECT_NEAR(*s, *c.scale, 1e-5f) << "d = " << c.d;
        }
    }
}

TEST(SnapCarouselTest, TheThemePagesZonesRiseFurtherAndItsCentreIsTheBasePlusAFifth) {
    EXPECT_NEAR(*ScrollRectEx::ItemScale(100.0f, 0.7f), 0.9f, 1e-5f);
    // Here the slope is 0.4 and starts from 1.1: about 0.833 on the left and 0.836 on the right,
    // where the distance is again shifted by 2.
    EXPECT_NEAR(*ScrollRectEx::ItemScale(200.0f, 0.7f), 1.1f - 200.0f * 0.4f / 300.0f, 1e-5f);
    EXPECT_NEAR(*ScrollRectEx::ItemScale(-200.0f, 0.7f), -198.0f * 0.4f / 300.0f + 1.1f, 1e-5f);
    EXPECT_EQ(ScrollRectEx::ItemScale(400.0f, 0.7f), std::nullopt);
}

}  // namespace
