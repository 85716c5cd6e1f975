/*
 * Checks picking the element with the largest or smallest key from a sequence, with ties, a custom
 * comparer and empty input.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/sequence_selection.h"

namespace {

struct Entry {
    std::string name;
    int key;
};

TEST(SequenceSelectionTest, EqualKeysKeepTheEarliestAndTheSelectorRunsOncePerElement) {
    const std::vector<Entry> highs{{"a", 3}, {"b", 5}, {"c", 5}};
    int calls = 0;
    auto key = [&](const Entry& e) {
        ++calls;
        return e.key;
    };
    // The keys are 3, 5, 5: c equals b but must not replace it, so only a strictly better key
    // wins. Three calls for three elements mean the best key is remembered, not computed again.
    EXPECT_EQ(MaxBy(highs, key).name, "b");
    EXPECT_EQ(calls, 3);
    const std::vector<Entry> lows{{"a", 2}, {"b", 1}, {"c", 1}};
    EXPECT_EQ(MinBy(lows, key).name, "b");
}

TEST(SequenceSelectionTest, AComparerDecidesTheOrder) {
    const std::vector<Entry> entries{{"a", 3}, {"b", -7}, {"c", 5}};
    // The sign of the result gives the order. Magnitudes are 3, 7 and 5, so b is largest and a
    // smallest; plain order would pick c and b.
    auto byMagnitude = [](int x, int y) { return std::abs(x) - std::abs(y); };
    EXPECT_EQ(MaxBy(
                  entries, [](const Entry& e) { return e.key; }, byMagnitude)
                  .name,
              "b");
    EXPECT_EQ(MinBy(
                  entries, [](const Entry& e) { return e.key; }, byMagnitude)
                  .name,
              "a");
}

TEST(SequenceSelectionTest, AnEmptySequenceFails) {
    const std::vector<int> none;
    auto self = [](int x) { return x; };
    try {
        MaxBy(none, self);
        FAIL() << "no element to return";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Sequence contains no elements");
    }
    EXPECT_THROW(MinBy(none, self), std::logic_error);
}

}  // namespace
