/*
 * Moves one trigger area across another and checks which enter and exit calls reach the behaviours
 * on both sides. Each object carries an area and a journal that writes down the other object's
 * tag, so one overlap shows up in both lists. Overlaps are looked at after a frame has run, so a
 * change of position, size or activity needs a frame before the journals are read.
 */
#include <gtest/gtest.h>

#include "engine/ui/trigger_area.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using Strings = std::vector<std::string>;

/// A centre area that logs what its behaviour hears, and a tagged item that moves across it.
class TriggerAreaTest : public test::UiTest {
protected:
    TriggerAreaTest()
        : centre_(Element("Carousel", {0, 0}, {1000, 400})),
          item_(Element("Bike", {-400, 0}, {100, 100}, &centre_)) {
        // The area covers x -50 to 50 and the item is 100 wide, so the two overlap while the
        // item's x lies between -100 and 100.
        centre_.AddComponent<engine::TriggerArea>().SetSize({100, 100});
        centre_.AddComponent<test::TriggerJournal>(centreHeard_);
        item_.SetTag("Player");
        item_.AddComponent<engine::TriggerArea>();
        item_.AddComponent<test::TriggerJournal>(itemHeard_);
        centre_.SetTag("Carousel");
    }
    void MoveItem(float x) {
        item_.Get<engine::RectNode>().SetAnchoredPosition({x, 0});
        engine_.Frames(1);
    }

    engine::SceneObject& centre_;
    engine::SceneObject& item_;
    Strings centreHeard_;
    Strings itemHeard_;
};

TEST_F(TriggerAreaTest, EnterAndExitAreReportedOnceWithTheOthersTag) {
    engine_.Frames(1);
    EXPECT_TRUE(centreHeard_.empty()) << "the area is smaller than the carousel's rectangle";
    MoveItem(-100);
    EXPECT_TRUE(centreHeard_.empty()) << "touching edges do not overlap";
    MoveItem(-60);
    EXPECT_EQ(centreHeard_, Strings{"enter:Player"});
    EXPECT_EQ(itemHeard_, Strings{"enter:Carousel"});
    // At 0 and at 60 the item is still inside, and staying inside adds no further entry.
    MoveItem(0);
    MoveItem(60);
    EXPECT_EQ(centreHeard_, Strings{"enter:Player"});
    MoveItem(200);
    EXPECT_EQ(centreHeard_, (Strings{"enter:Player", "exit:Player"}));
    EXPECT_EQ(itemHeard_, (Strings{"enter:Carousel", "exit:Carousel"}));

    // The area grows over the item that stands still: the layout is as it was.
    centre_.Get<engine::TriggerArea>().SetSize({600, 100});
    // The area now reaches to 300 and the item covers 150 to 250, so a new overlap begins without
    // a move.
    engine_.Frames(1);
    EXPECT_EQ(centreHeard_, (Strings{"enter:Player", "exit:Player", "enter:Player"}));
}

TEST_F(TriggerAreaTest, LeavingByDeactivationOrDestructionEndsTheOverlap) {
    MoveItem(0);
    item_.SetActive(false);
    engine_.Frames(1);
    EXPECT_EQ(centreHeard_, (Strings{"enter:Player", "exit:Player"}));
    EXPECT_EQ(itemHeard_, Strings{"enter:Carousel"}) << "an inactive object hears nothing";

    // Coming back counts as a new overlap, so the centre hears a second enter.
    item_.SetActive(true);
    engine_.Frames(1);
    EXPECT_EQ(centreHeard_.back(), "enter:Player");
    // The item_ reference must not be used after this. No exit follows, so the last entry stays
    // the enter.
    World().Destroy(item_);
    engine_.Frames(3);
    EXPECT_EQ(centreHeard_.back(), "enter:Player") << "nothing left to name";
}

}  // namespace
