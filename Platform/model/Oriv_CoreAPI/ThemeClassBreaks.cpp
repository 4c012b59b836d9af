/*
 * Turns a list of numbers into ascending buckets and finds the bucket of a single number. Compute
 * filters and sorts its own copy of the values, answers small cases with one bucket per distinct
 * value, and otherwise hands the sorted list to the code for the distribution. The helpers rely on
 * that preparation: sorted, finite input with more distinct values than buckets. BucketOf then
 * reads the resulting ranges.
 */
#include "ThemeClassBreaks.h"

#include "ThemingConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon::api {

namespace {

using ClassRange = ThemeClassBreaks::Range;

std::vector<ClassRange> classBreaksDistinct(const std::vector<double>& sorted)
{
    std::vector<ClassRange> out;
    for (size_t i = 0; i < sorted.size(); ++i)
        if (i == 0 || sorted[i] != sorted[i - 1])
            out.emplace_back(sorted[i], sorted[i]);
    return out;
}

// Bucket i holds the values from rank i*n/k to rank (i+1)*n/k - 1; a bucket
// starts where the last one ended when equal values straddle the cut.
std::vector<ClassRange> classBreaksQuantile(const std::vector<double>& sorted, unsigned k)
{
    std::vector<ClassRange> out;
    const size_t n = sorted.size();
    for (unsigned i = 0; i < k; ++i) {
        // For 10 values and 4 buckets the ranks are 0-1, 2-4, 5-6 and 7-9. There must be at least
        // k values, or last would wrap below zero; Compute sees to that by returning early unless
        // there are more distinct values than buckets.
        const size_t first = size_t(i) * n / k, last = size_t(i + 1) * n / k - 1;
        if (last < first)
            continue;
        out.emplace_back(sorted[first], sorted[last]);
    }
    return out;
}

std::vector<ClassRange> classBreaksStdDev(const std::vector<double>& sorted, unsigned k)
{
    double mean = 0.0;
    for (double v : sorted)
        mean += v;
    mean /= double(sorted.size());
    double var = 0.0;
    for (double v : sorted)
        var += (v - mean) * (v - mean);
    const double sd = std::sqrt(var / double(sorted.size()));
    const double lo = sorted.front(), hi = sorted.back();
    if (sd == 0.0 || k == 1)
        return {{lo, hi}};
    // Buckets one standard deviation wide, centred on the mean; the outer
    // ones reach to the smallest and largest value.
    std::vector<double> cuts;
    // With mean 10, deviation 2 and k = 4 the cuts are 8, 10 and 12. Cuts outside the data are
    // dropped, so there can be fewer than k buckets.
    for (unsigned i = 1; i < k; ++i) {
        const double cut = mean + (double(i) - double(k) / 2.0) * sd;
        if (cut > lo && cut < hi)
            cuts.push_back(cut);
    }
    std::vector<ClassRange> out;
    double from = lo;
    for (double cut : cuts) {
        out.emplace_back(from, cut);
        from = cut;
    }
    out.emplace_back(from, hi);
    return out;
}

// Fisher's exact optimal partition (Jenks): least sum of squared
// deviations within the classes.
std::vector<ClassRange> classBreaksNatural(const std::vector<double>& all, unsigned k)
{
    std::vector<double> v;
    const size_t cap = ThemeClassBreaks::NaturalBreaksSampleSize;
    if (all.size() > cap) {
        v.reserve(cap);
        for (size_t i = 0; i < cap; ++i)
            v.push_back(all[i * (all.size() - 1) / (cap - 1)]);
    } else {
        v = all;
    }
    const size_t n = v.size();
    std::vector<double> prefix(n + 1, 0.0), prefix2(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i) {
        prefix[i + 1] = prefix[i] + v[i];
        prefix2[i + 1] = prefix2[i] + v[i] * v[i];
    }
    // Squared deviation of v[a..b] (inclusive).
    auto ssd = [&](size_t a, size_t b) {
        // The sum of squares less the squared sum over the count: 1, 2, 4 give 21 - 49/3, about
        // 4.67. The running sums make this constant time, and the clamp absorbs rounding that
        // would dip below zero.
        const double cnt = double(b - a + 1), s = prefix[b + 1] - prefix[a];
        return std::max(0.0, prefix2[b + 1] - prefix2[a] - s * s / cnt);
    };
    const double inf = std::numeric_limits<double>::infinity();
    // cost[c][j]: best cost of v[0..j] in c+1 classes; from[c][j]: start of the last class.
    std::vector<std::vector<double>> cost(k, std::vector<double>(n, inf));
    std::vector<std::vector<size_t>> from(k, std::vector<size_t>(n, 0));
    for (size_t j = 0; j < n; ++j)
        cost[0][j] = ssd(0, j);
    // Class c takes v[s..j] after the best split of v[0..s-1] into c classes; s starts at c so
    // that each earlier class keeps at least one value. For 1, 2, 9, 10 and two classes, s = 2
    // costs 0.5 + 0.5 and beats s = 1 and s = 3, which cost 38.
    for (unsigned c = 1; c < k; ++c)
        for (size_t j = c; j < n; ++j)
            for (size_t s = c; s <= j; ++s) {
                const double total = cost[c - 1][s - 1] + ssd(s, j);
                if (total < cost[c][j]) {
                    cost[c][j] = total;
                    from[c][j] = s;
                }
            }
    std::vector<size_t> starts(k, 0);
    size_t end = n - 1;
    // Walks back from the last value: the start of each class fixes the end of the one before.
    // With n at least k, a stored start is at least c, so the subtraction does not wrap.
    for (unsigned c = k - 1; c > 0; --c) {
        starts[c] = from[c][end];
        end = starts[c] - 1;
    }
    std::vector<ClassRange> out;
    for (unsigned c = 0; c < k; ++c) {
        const size_t a = starts[c], b = c + 1 < k ? starts[c + 1] - 1 : n - 1;
        out.emplace_back(v[a], v[b]);
    }
    // With a sample the outer bounds are still the data's.
    out.front().first = all.front();
    out.back().second = all.back();
    return out;
}

} // namespace

std::vector<ThemeClassBreaks::Range> ThemeClassBreaks::EqualInterval(double min, double max, unsigned buckets)
{
    std::vector<Range> out;
    if (buckets == 0 || !(min <= max))
        return out;
    if (min == max)
        return {{min, max}};
    // The last upper bound is max itself, since a rounded sum could fall just short of it and
    // leave the largest value in no bucket.
    const double width = (max - min) / double(buckets);
    for (unsigned i = 0; i < buckets; ++i)
        out.emplace_back(min + width * double(i), i + 1 == buckets ? max : min + width * double(i + 1));
    return out;
}

std::vector<ThemeClassBreaks::Range> ThemeClassBreaks::Compute(std::vector<double> values, unsigned distribution,
                                                              unsigned buckets)
{
    // NaN must go before the sort, because it breaks the ordering std::sort needs.
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); }),
                 values.end());
    if (distribution == ThemingConfig::Distribution_Logarithmic)
        values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v <= 0.0; }), values.end());
    if (values.empty() || buckets == 0)
        return {};
    std::sort(values.begin(), values.end());
    std::vector<Range> distinct = classBreaksDistinct(values);
    if (distribution == ThemingConfig::Distribution_IndividualValues || distinct.size() <= buckets)
        return distinct;
    switch (distribution) {
    case ThemingConfig::Distribution_Quantile:
        return classBreaksQuantile(values, buckets);
    case ThemingConfig::Distribution_Logarithmic: {
        // Equal steps in the exponent: 1 to 1000 in 3 buckets gives 1-10, 10-100 and 100-1000. The
        // outer bounds are then set back to the data's, as log10 and pow may not round-trip
        // exactly.
        std::vector<Range> out = EqualInterval(std::log10(values.front()), std::log10(values.back()), buckets);
        for (Range& r : out)
            r = {std::pow(10.0, r.first), std::pow(10.0, r.second)};
        out.front().first = values.front();
        out.back().second = values.back();
        return out;
    }
    case ThemingConfig::Distribution_StandardDeviation:
        return classBreaksStdDev(values, buckets);
    case ThemingConfig::Distribution_NaturalBreaks:
        return classBreaksNatural(values, buckets);
    default:
        return EqualInterval(values.front(), values.back(), buckets);
    }
}

int ThemeClassBreaks::BucketOf(const std::vector<Range>& ranges, double value)
{
    // The negated comparisons also turn NaN away. With ranges 1-2 and 3-5, the value 2 gives 0,
    // 2.5 falls in the gap and gives 1, and 6 gives -1.
    if (ranges.empty() || !(value >= ranges.front().first) || !(value <= ranges.back().second))
        return -1;
    // First bucket whose upper bound is not below the value.
    const auto it = std::lower_bound(ranges.begin(), ranges.end(), value,
                                     [](const Range& r, double v) { return r.second < v; });
    return it == ranges.end() ? -1 : int(it - ranges.begin());
}

} // namespace kvon::api
