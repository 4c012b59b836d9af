#pragma once

// Splits numeric values into buckets, one [lower, upper] pair per bucket in
// ascending order, by the distributions of a theme (ThemingConfig).

#include <cstddef>
#include <utility>
#include <vector>

namespace kvon::api {

class ThemeClassBreaks {
public:
    using Range = std::pair<double, double>;

    // Natural breaks are computed on at most this many values: an evenly
    // spaced sample of the sorted values when there are more (the exact
    // method takes time in the square of the count).
    static constexpr size_t NaturalBreaksSampleSize = 2000;

    // `values` in any order; NaN and infinities are left out. Fewer distinct
    // values than buckets give one bucket per distinct value. No values or
    // no buckets give none. Distribution numbers as in ThemingConfig; the
    // individual-values distribution gives one bucket per distinct value.
    // The logarithmic distribution leaves out values that are not positive.
    static std::vector<Range> Compute(std::vector<double> values, unsigned distribution, unsigned buckets);

    static std::vector<Range> EqualInterval(double min, double max, unsigned buckets);
    // The bucket holding `value`: the first whose upper bound is not below
    // it, when it lies within the first lower and the last upper bound; -1
    // otherwise. `ranges` must be ascending.
    static int BucketOf(const std::vector<Range>& ranges, double value);
};

} // namespace kvon::api
