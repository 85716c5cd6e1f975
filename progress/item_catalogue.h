#pragma once
// How many bikes and road themes the game sells: what the statistics count the unlocked shares
// against. The shop above is the one catalogue (ShopManager, from its tables); the statistics hold
// it as a scene reference. Main thread only.

#include <cstddef>

class ItemCatalogue {
public:
    virtual std::size_t BikeCount() const = 0;
    virtual std::size_t ThemeCount() const = 0;

protected:
    ~ItemCatalogue() = default;
};
