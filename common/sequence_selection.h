#pragma once
// The element of a sequence with the largest (MaxBy) or smallest (MinBy) key: the selector is
// called exactly once per element, and among equal keys the earliest element wins. The comparer
// answers like a three-way comparison (a result above zero: the first key orders after the
// second); the default is the keys' own ordering. An empty sequence throws std::logic_error
// "Sequence contains no elements". Any thread, as far as the selector and comparer allow.

#include <compare>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <utility>

namespace detail {

template <std::ranges::input_range Source, typename Selector, typename Comparer, typename Better>
std::ranges::range_value_t<Source> SelectBy(Source&& source, Selector selector, Comparer comparer,
                                            Better better) {
    auto it = std::ranges::begin(source);
    const auto end = std::ranges::end(source);
    if (it == end) {
        throw std::logic_error("Sequence contains no elements");
    }
    std::ranges::range_value_t<Source> best = *it;
    auto bestKey = selector(best);
    for (++it; it != end; ++it) {
        auto key = selector(*it);
        if (better(comparer(key, bestKey))) {
            best = *it;
            bestKey = std::move(key);
        }
    }
    return best;
}

}  // namespace detail

template <std::ranges::input_range Source, typename Selector,
          typename Comparer = std::compare_three_way>
std::ranges::range_value_t<Source> MaxBy(Source&& source, Selector selector,
                                         Comparer comparer = {}) {
    return detail::SelectBy(std::forward<Source>(source), std::move(selector), std::move(comparer),
                            [](auto order) { return order > 0; });
}

template <std::ranges::input_range Source, typename Selector,
          typename Comparer = std::compare_three_way>
std::ranges::range_value_t<Source> MinBy(Source&& source, Selector selector,
                                         Comparer comparer = {}) {
    return detail::SelectBy(std::forward<Source>(source), std::move(selector), std::move(comparer),
                            [](auto order) { return order < 0; });
}
