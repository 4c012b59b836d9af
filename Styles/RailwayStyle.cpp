#include "RailwayStyle.h"

#include <Styles/StyleFields.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

RailwayStyle::~RailwayStyle() = default;

bool RailwayStyle::from(const Dom& body)
{
    if (!TransportationStyle::from(body))
        return false;
    const Dom& geometry = body["geometry"];
    if (!geometry.isObject() || !geometry["track"].isObject())
        return false;
    const Dom& track = geometry["track"];
    trackCount = int32_t(track["count"].asInt(trackCount));
    trackSpacing = track["spacing"].asDouble(trackSpacing);
    const Dom& rail = geometry["rail"];
    sf::readVec(rail["size"], railSize);
    railGauge = rail["gauge"].asDouble(railGauge);
    railFlush = rail["flush"].asBool(railFlush);
    const Dom& sleeper = geometry["sleeper"];
    sf::readVec(sleeper["size"], sleeperSize);
    sleeperSpacing = sleeper["spacing"].asDouble(sleeperSpacing);
    const Dom& ballast = geometry["ballast"];
    ballastWidth = ballast["width"].asDouble(ballastWidth);
    ballastRise = ballast["rise"].asDouble(ballastRise);
    ballastRun = ballast["run"].asDouble(ballastRun);
    const Dom& railbed = geometry["railbed"];
    railbedCess = railbed["cess"].asDouble(railbedCess);
    railbedRise = railbed["rise"].asDouble(railbedRise);
    railbedRun = railbed["run"].asDouble(railbedRun);
    railbedSubgrade = railbed["subgrade"].asDouble(railbedSubgrade);
    const Dom& categories = body["categories"];
    railCategory = sf::text(categories["rail"]);
    sleeperCategory = sf::text(categories["sleeper"]);
    ballastCategory = sf::text(categories["ballast"]);
    railbedCategory = sf::text(categories["railbed"]);
    crossingCategory = sf::text(categories["crossing"]);
    sf::readList(body["decorations"], decorations, TransportationStyle::ReadDecoration);
    sf::readList(body["customProfiles"], customProfiles,
             [](CustomProfile2D& profile, const Dom& item) { profile.from(item); });
    heightTransitionZone = body["heightTransitionZone"].asDouble(heightTransitionZone);
    return true;
}

void RailwayStyle::to(Dom& body) const
{
    TransportationStyle::to(body);
    Dom& geometry = body["geometry"];
    Dom& track = geometry["track"];
    track["count"] = int(trackCount);
    track["spacing"] = trackSpacing;
    Dom& rail = geometry["rail"];
    rail["size"] = sf::vecDom(railSize);
    rail["gauge"] = railGauge;
    rail["flush"] = railFlush;
    Dom& sleeper = geometry["sleeper"];
    sleeper["size"] = sf::vecDom(sleeperSize);
    sleeper["spacing"] = sleeperSpacing;
    Dom& ballast = geometry["ballast"];
    ballast["width"] = ballastWidth;
    ballast["rise"] = ballastRise;
    ballast["run"] = ballastRun;
    Dom& railbed = geometry["railbed"];
    railbed["cess"] = railbedCess;
    railbed["rise"] = railbedRise;
    railbed["run"] = railbedRun;
    railbed["subgrade"] = railbedSubgrade;
    Dom& categories = body["categories"];
    categories["rail"] = sf::utf8(railCategory);
    categories["sleeper"] = sf::utf8(sleeperCategory);
    categories["ballast"] = sf::utf8(ballastCategory);
    categories["railbed"] = sf::utf8(railbedCategory);
    categories["crossing"] = sf::utf8(crossingCategory);
    Dom& decorationsBody = body["decorations"];
    decorationsBody.toArray();
    for (const Decoration& decoration : decorations)
        WriteDecoration(decoration, decorationsBody.append());
    Dom& profiles = body["customProfiles"];
    profiles.toArray();
    for (const CustomProfile2D& profile : customProfiles)
        profile.to(profiles.append());
    body["heightTransitionZone"] = heightTransitionZone;
}

void RailwayStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    TransportationStyle::referencedStyles(visitor);
    for (const Decoration& decoration : decorations)
        sf::visit(visitor, decoration.instancedModel);
}

bool RailwayStyle::readyToUse(const StyleCache* cache, const PathResolver* resolver,
                              const StyleReportCallback& callback) const
{
    bool ok = TransportationStyle::readyToUse(cache, resolver, callback);
    const auto check = [&](bool failed, const wchar_t* message) {
        if (failed) {
            sf::report(callback, message);
            ok = false;
        }
    };
    const double railWidth = railSize.x;
    const double sleeperLength = sleeperSize.x;
    const int flatSleeper = int(sleeperSize.x <= 0) + int(sleeperSize.y <= 0) + int(sleeperSize.z <= 0);
    check(heightTransitionZone < 0, L"Invalid height transition zone width.");
    check(trackCount <= 0, L"Invalid number of tracks.");
    check(trackSpacing < 0, L"Invalid track spacing.");
    check(railSize.x <= 0 || railSize.y <= 0, L"Invalid rail size.");
    check(railWidth >= railGauge, L"Invalid rail gauge.");
    check(railFlush && 3 * railWidth + railGauge > ballastWidth, L"Incompatible width of rail, gauge and ballast.");
    check(!railFlush && railWidth + railGauge > sleeperLength, L"Incompatible width of rail, gauge and sleeper.");
    check(flatSleeper >= 2, L"Invalid sleeper size.");
    check(sleeperSpacing < 0, L"Invalid sleeper spacing.");
    check((!railFlush && sleeperLength > ballastWidth) || ballastRise < 0, L"Invalid ballast size.");
    check(ballastRun < 0, L"Invalid ballast run; must not be negative.");
    check(railbedCess < 0, L"Invalid cess size.");
    check(railbedRise < 0, L"Invalid railbed height.");
    check(railbedRun < 0, L"Invalid railbed run; must not be negative.");
    check(railbedSubgrade < 0, L"Invalid railbed subgrade; must not be negative.");
    return ok;
}

} // namespace kvon
