#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/prefs/preference_store.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "framework/protected_prefs.h"
#include "progress/zorvane_utils.h"
#include "shop/item_views.h"
#include "tests/support/test_engine.h"

namespace {

using engine::SceneObject;

/// Which decorations are shown, in the order Toggle, Lock, Check, RotationLight, YellowFrame,
/// WhiteFrame, PinkFrame, Mask.
using Shown = std::array<bool, 8>;

class ItemViewTest : public ::testing::Test {
protected:
    template <typename View>
    View& Make(int index) {
        SceneObject& item = host.World().CreateObject("Item");
        auto& view = item.AddComponent<View>();
        view.Index = index;
        // Fills the view's fields through their addresses, so every decoration exists before the
        // view first updates and each has an active flag to read.
        for (SceneObject** decoration : Decorations(view)) {
            *decoration = &host.World().CreateObject("Decoration", &item.GetTransform());
        }
        view.ItemImg = &host.World()
                            .CreateObject("ItemImg", &item.GetTransform())
                            .AddComponent<engine::Image>();
        return view;
    }
    // The order here must match Shown, because the expected values are compared by position.
    // Pointers to the fields let one list serve both for setting them and for reading them.
    static std::array<SceneObject**, 8> Decorations(Item& v) {
        return {&v.Toggle,      &v.Lock,       &v.Check,     &v.RotationLight,
                &v.YellowFrame, &v.WhiteFrame, &v.PinkFrame, &v.Mask};
    }
    static Shown ShownOf(Item& v) {
        Shown shown{};
        const auto decorations = Decorations(v);
        for (std::size_t i = 0; i < decorations.size(); ++i) {
            shown[i] = (*decorations[i])->ActiveSelf();
        }
        return shown;
    }

    test::TestEngine host;
    // Declared after the engine whose store and log it uses, so it is released before the engine
    // is destroyed.
    framework::ProtectedPrefs::Binding binding =
        framework::ProtectedPrefs::Bind(host->GetPrefs(), host->GetLog());
};

TEST_F(ItemViewTest, DecorationsTellOwnedLockedAndCurrentApart) {
    struct Case {
        const char* what;
        bool owned;
        bool current;
        Shown shown;
    };
    // Read by column: Lock follows not owned, RotationLight and WhiteFrame follow current, and
    // Mask is the opposite of current. Check and YellowFrame need both owned and current, while
    // PinkFrame is hidden only then. Toggle is hidden only for an item that is owned but not
    // current.
    const Case cases[] = {
        //                      Toggle Lock   Check  Light  Yellow White  Pink   Mask
        {"owned, current", true, true, {true, false, true, true, true, true, false, false}},
        {"owned", true, false, {false, false, false, false, false, false, true, true}},
        {"locked, current", false, true, {true, true, false, true, false, true, true, false}},
        {"locked", false, false, {true, true, false, false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        BikeItemView& bike = Make<BikeItemView>(3);
        ThemeItemView& theme = Make<ThemeItemView>(3);
        if (c.owned) {
            Zorvane::Utils::SetBuyedItem(3);
            Zorvane::Utils::SetBuyedTheme(3);
        }
        // Item 0 takes the current place when item 3 shouldn't have it.
        Zorvane::Utils::SetCurrItem(c.current ? 3 : 0);
        Zorvane::Utils::SetCurrTheme(c.current ? 3 : 0);
        bike.UpdateStatus();
        theme.UpdateStatus();
        EXPECT_EQ(ShownOf(bike), c.shown) << "bike: " << c.what;
        EXPECT_EQ(ShownOf(theme), c.shown) << "theme: " << c.what;
        // Ownership is written but never taken back within a case, so without this the locked
        // cases would find item 3 still owned.
        host->GetPrefs().DeleteAll();
    }
}

TEST_F(ItemViewTest, ItemZeroIsOwnedOnAnEmptyStoreAndStartsAtTheBaseScale) {
    BikeItemView& bike = Make<BikeItemView>(0);
    ThemeItemView& theme = Make<ThemeItemView>(0);
    // The scale is 1 until the view's first frame sets it to the base scale of 0.7.
    EXPECT_EQ(bike.CurrLocalScale.x, 1.0f);
    host.Frames(1);
    EXPECT_EQ(bike.CurrLocalScale.x, 0.7f);
    EXPECT_EQ(theme.CurrLocalScale.x, 0.7f);
    // Nothing was written to the store, so item 0 has to count as both owned and current by
    // default.
    const Shown ownedAndCurrent{true, false, true, true, true, true, false, false};
    EXPECT_EQ(ShownOf(bike), ownedAndCurrent);
    EXPECT_EQ(ShownOf(theme), ownedAndCurrent);
}

}  // namespace
