/*
 * Loads, stores and validates a railway style on top of the shared transportation part. One static
 * field table maps the nested body onto flat members and serves both reading and writing. The base
 * class runs first in these overrides, and in `from` it can refuse the body before the railway's
 * own members change. `readyToUse` then compares the measures with one another, which reading does
 * not do.
 */
#include "RailwayStyle.h"

#include <Styles/StyleFieldTable.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

namespace {

const sf::FieldTable<RailwayStyle>& railwayFields()
{
    using R = RailwayStyle;
    using Fields = sf::FieldTable<R>;
    // Built once, on the first call. The groups shape just the body: "size" under "rail" goes to
    // `railSize` and "size" under "sleeper" to `sleeperSize`, so equal names do not clash.
    static const Fields fields =
        Fields()
            .group("geometry",
                   Fields()
                       .group("track", Fields().whole("count", &R::trackCount).number("spacing", &R::trackSpacing))
                       .group("rail", Fields()
                                          .vec("size", &R::railSize)
                                          .number("gauge", &R::railGauge)
                                          .flag("flush", &R::railFlush))
                       .group("sleeper", Fields().vec("size", &R::sleeperSize).number("spacing", &R::sleeperSpacing))
                       .group("ballast", Fields()
                                             .number("width", &R::ballastWidth)
                                             .number("rise", &R::ballastRise)
                                             .number("run", &R::ballastRun))
                       .group("railbed", Fields()
                                             .number("cess", &R::railbedCess)
                                             .number("rise", &R::railbedRise)
                                             .number("run", &R::railbedRun)
                                             .number("subgrade", &R::railbedSubgrade)))
            .group("categories", Fields()
                                     .text("rail", &R::railCategory)
                                     .text("sleeper", &R::sleeperCategory)
                                     .text("ballast", &R::ballastCategory)
                                     .text("railbed", &R::railbedCategory)
                                     .text("crossing", &R::crossingCategory))
            .list("decorations", &R::decorations, TransportationStyle::ReadDecoration,
                  TransportationStyle::WriteDecoration)
            .list(
                "customProfiles", &R::customProfiles,
                [](R::CustomProfile2D& profile, const Dom& item) { profile.from(item); },
                [](const R::CustomProfile2D& profile, Dom& item) { profile.to(item); })
            .number("heightTransitionZone", &R::heightTransitionZone);
    return fields;
}

} // namespace

RailwayStyle::~RailwayStyle() = default;

bool RailwayStyle::from(const Dom& body)
{
    if (!TransportationStyle::from(body))
        return false;
    // A body can pass the base test and still lack its tracks. It is refused before the table
    // runs, so the railway members keep their old values.
    const Dom& geometry = body["geometry"];
    if (!geometry.isObject() || !geometry["track"].isObject())
        return false;
    railwayFields().read(body, *this);
    return true;
}

void RailwayStyle::to(Dom& body) const
{
    TransportationStyle::to(body);
    railwayFields().write(body, *this);
}

void RailwayStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    TransportationStyle::referencedStyles(visitor);
    // The base reports its own references first; the models that the decorations place are added
    // here.
    for (const Decoration& decoration : decorations)
        sf::visit(visitor, decoration.instancedModel);
}

bool RailwayStyle::readyToUse(const StyleCache* cache, const PathResolver* resolver,
                              const StyleReportCallback& callback) const
{
    bool ok = TransportationStyle::readyToUse(cache, resolver, callback);
    // Each test runs whatever the earlier ones gave, so one call can report several faults. `ok`
    // starts from the base result and can only turn from true to false.
    const auto check = [&](bool failed, const wchar_t* message) {
        if (failed) {
            sf::report(callback, message);
            ok = false;
        }
    };
    const double railWidth = railSize.x;
    const double sleeperLength = sleeperSize.x;
    // Counts the sleeper sides that are zero or less. One is allowed, two are not: 2.0 by 0.2 by 0
    // counts 1 and passes, 2.0 by 0 by 0 counts 2 and fails.
    const int flatSleeper = int(sleeperSize.x <= 0) + int(sleeperSize.y <= 0) + int(sleeperSize.z <= 0);
    check(heightTransitionZone < 0, L"Invalid height transition zone width.");
    check(trackCount <= 0, L"Invalid number of tracks.");
    check(trackSpacing < 0, L"Invalid track spacing.");
    check(railSize.x <= 0 || railSize.y <= 0, L"Invalid rail size.");
    check(railWidth >= railGauge, L"Invalid rail gauge.");
    // Flush rails are measured against the ballast. With the default sizes 3 * 0.1 + 1.5 = 1.8,
    // which fits the width of 3.0.
    check(railFlush && 3 * railWidth + railGauge > ballastWidth, L"Incompatible width of rail, gauge and ballast.");
    // Other rails are measured against the sleeper: 0.1 + 1.5 = 1.6 fits the default length of
    // 2.0, while a gauge of 1.95 gives 2.05 and fails.
    check(!railFlush && railWidth + railGauge > sleeperLength, L"Incompatible width of rail, gauge and sleeper.");
    check(flatSleeper >= 2, L"Invalid sleeper size.");
    check(sleeperSpacing < 0, L"Invalid sleeper spacing.");
    // With flush rails the sleeper may be longer than the ballast is wide; a negative rise fails
    // either way.
    check((!railFlush && sleeperLength > ballastWidth) || ballastRise < 0, L"Invalid ballast size.");
    check(ballastRun < 0, L"Invalid ballast run; must not be negative.");
    check(railbedCess < 0, L"Invalid cess size.");
    check(railbedRise < 0, L"Invalid railbed height.");
    check(railbedRun < 0, L"Invalid railbed run; must not be negative.");
    check(railbedSubgrade < 0, L"Invalid railbed subgrade; must not be negative.");
    return ok;
}

} // namespace kvon
