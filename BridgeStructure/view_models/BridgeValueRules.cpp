/*
 * Decides whether a typed bridge or tunnel value is accepted and words the refusal. Each check
 * compares plain numbers passed in by the caller and keeps no state, so the checks can be called
 * in any order. A refusal goes through one helper that fills in the translated message, with its
 * limits shown in the display unit, while the comparisons stay in metres, percent or degrees. Most
 * range tests are written so that NaN fails them.
 */
#include "BridgeValueRules.h"

#include <Oriv_Data/Tunnel.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cmath>

namespace kvon {
namespace BridgeViewModels {

namespace {

QString bridgeRulesText(const char* text)
{
    // The context string is part of the translation key; changing it would detach the texts from
    // their translations.
    return QCoreApplication::translate("BridgeValueRules", text);
}

BridgeValueCheck bridgeRulesRefuse(const QString& message)
{
    // An empty message is allowed: the value is then refused without a word, as
    // checkClearanceOffset does for an unchanged offset.
    BridgeValueCheck check;
    check.accepted = false;
    check.message = message.toStdString();
    return check;
}

QString bridgeRulesLength(double metres)
{
    return QString::fromStdString(displayLength(metres));
}

bool bridgeRulesWithin(double value, double low, double high)
{
    // Both limits count as inside. NaN fails both comparisons, and a range whose low end lies
    // above its high end accepts nothing; the pier and abutment checks rely on that.
    return value >= low && value <= high;
}

} // namespace

std::string displayLength(double metres)
{
    const Unit unit = UnitsManager::getUnit(UT_Length);
    const double value = UnitConverter::MetersToUnit(unit, metres);
    // A negative precision is taken as 0 decimals.
    QString text = QString::number(value, 'f', std::max(0, UnitsManager::getPrecision(UT_Length)));
    // Zeros are cut only behind a decimal point: "13.10" becomes "13.1" and "4.00" becomes "4",
    // while "100" keeps its zeros.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative length rounds to this: -0.001 with two decimals prints as "-0.00" and is cut
    // to "-0" above.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    const char* abbreviation = UnitConverter::UnitToEnglishAbbr(unit);
    if (abbreviation && *abbreviation)
        text += QLatin1Char(' ') + QString::fromUtf8(abbreviation);
    return text.toStdString();
}

BridgeValueCheck checkNonNegative(double value)
{
    // NaN fails this comparison too and is refused.
    if (value >= 0.0)
        return {};
    return bridgeRulesRefuse(bridgeRulesText("Enter a value of 0 or more"));
}

// The limits themselves are refused: a box 6 m high with 3 m walls fails, since 6 is not above 2 x
// 3, while 2.9 m walls pass if the width allows them.
BridgeValueCheck checkTunnelSection(double width, double height, double wallThickness)
{
    // Walls of half the box or more leave no tube to drive through.
    if (wallThickness > 0.0 && std::isfinite(width) && std::isfinite(height) && width > 2.0 * wallThickness
        && height > 2.0 * wallThickness)
        return {};
    return bridgeRulesRefuse(bridgeRulesText("The wall thickness (%1) must be above 0 and below half the width (%2) "
                                             "and half the height (%3)")
                                 .arg(bridgeRulesLength(wallThickness), bridgeRulesLength(width),
                                      bridgeRulesLength(height)));
}

BridgeValueCheck checkRoundTunnelSection(double radius, double wallThickness, double centerOffset)
{
    // The tube's own reader decides, so the panel accepts the sections that Tunnel::Tube::From can
    // read. The keys must be the ones it looks up; the tube it fills is dropped afterwards.
    Dom values = Dom::Object();
    values["Radius"] = radius;
    values["WallTh"] = wallThickness;
    values["CenterOffset"] = centerOffset;
    Tunnel::Tube tube;
    if (std::isfinite(radius) && std::isfinite(wallThickness) && Tunnel::Tube::From(values, tube))
        return {};
    return bridgeRulesRefuse(bridgeRulesText("The lining (%1) must be above 0, and the centre's height over the road "
                                             "(%2) above minus the radius (%3) and below the radius less the lining")
                                 .arg(bridgeRulesLength(wallThickness), bridgeRulesLength(centerOffset),
                                      bridgeRulesLength(radius)));
}

BridgeValueCheck checkAbutmentSkew(double degrees)
{
    // Nearer 90° the abutment would run along the road.
    if (std::isfinite(degrees) && degrees >= -89.0 && degrees <= 89.0)
        return {};
    return bridgeRulesRefuse(bridgeRulesText("Enter a skew from -89° to 89°"));
}

BridgeValueCheck checkDiaphragmWidth(double width)
{
    // Never coerced: a width just below the minimum is a typing slip, not 0.1.
    if (width == 0.0 || bridgeRulesWithin(width, 0.1, 5.0))
        return {};
    return bridgeRulesRefuse(bridgeRulesText("Enter 0 or a width from %1 to %2")
                                 .arg(bridgeRulesLength(0.1), bridgeRulesLength(5.0)));
}

BridgeValueCheck checkPierOffset(double offset, double bridgeLength, double startAbutment, double endAbutment,
                                 std::vector<double> otherPierOffsets)
{
    const double abutmentClearance = 4.0;
    const double pierClearance = 2.0;
    const QString message = bridgeRulesText("A pier must stay %1 from the abutments and %2 from other piers")
                                .arg(bridgeRulesLength(abutmentClearance), bridgeRulesLength(pierClearance));
    // Written as negated comparisons so that a NaN offset is refused here.
    if (!(offset > 0.0) || !(offset < bridgeLength))
        return bridgeRulesRefuse(message);

    // With a 40 m bridge and abutments 1 m and 2 m in from their ends, a pier may stand from 1 + 4
    // = 5 m to 40 - 2 - 4 = 34 m.
    const double first = startAbutment + abutmentClearance;
    const double last = bridgeLength - endAbutment - abutmentClearance;
    if (otherPierOffsets.empty())
        return bridgeRulesWithin(offset, first, last) ? BridgeValueCheck{} : bridgeRulesRefuse(message);

    // The gaps between neighbours only mean something in station order.
    std::sort(otherPierOffsets.begin(), otherPierOffsets.end());
    // Before the first pier or after the last one. With a single other pier at 20 m in the 5 m to
    // 34 m range, 5 to 18 m and 22 to 34 m pass.
    if (bridgeRulesWithin(offset, first, otherPierOffsets.front() - pierClearance)
        || bridgeRulesWithin(offset, otherPierOffsets.back() + pierClearance, last))
        return {};
    // Between neighbours at 10 m and 20 m, 12 to 18 m passes. Neighbours less than 4 m apart leave
    // a reversed range that takes no pier.
    for (size_t i = 1; i < otherPierOffsets.size(); ++i) {
        if (bridgeRulesWithin(offset, otherPierOffsets[i - 1] + pierClearance, otherPierOffsets[i] - pierClearance))
            return {};
    }
    return bridgeRulesRefuse(message);
}

BridgeValueCheck checkAbutmentOffset(double offset, double bridgeLength, double otherAbutment,
                                     const std::vector<double>& pierDistances)
{
    const double clearance = 4.0;
    // The other abutment is the nearest support until a pier lies closer. On a 50 m bridge with
    // the other abutment at 2 m this starts at 48 m; a pier at 15 m lowers it to 15 m, so offsets
    // from 0 to 11 m pass.
    double nearest = bridgeLength - otherAbutment;
    for (const double distance : pierDistances)
        nearest = std::min(nearest, distance);
    // A support closer than 4 m makes the upper limit negative, and then no offset passes.
    if (bridgeRulesWithin(offset, 0.0, nearest - clearance))
        return {};
    return bridgeRulesRefuse(bridgeRulesText("An abutment must stay on the bridge and %1 from the piers and the other "
                                             "abutment")
                                 .arg(bridgeRulesLength(clearance)));
}

BridgeValueCheck checkInitialPrestress(double percent)
{
    if (bridgeRulesWithin(percent, 0.0, 100.0))
        return {};
    return bridgeRulesRefuse(bridgeRulesText("Enter a value from 0 to 100"));
}

BridgeValueCheck checkPrestressFactor(double factor)
{
    if (bridgeRulesWithin(factor, 0.0, 1.0))
        return {};
    return bridgeRulesRefuse(bridgeRulesText("Enter a value from 0 to 1"));
}

BridgeValueCheck checkConcreteStrength(double strength, double strengthAtTransfer)
{
    // Runs first so that a negative or NaN strength gets its own message instead of the one about
    // the transfer strength.
    BridgeValueCheck check = checkNonNegative(strength);
    if (!check)
        return check;
    // An unset strength at transfer does not hold the strength back.
    if (std::isnan(strengthAtTransfer) || strength >= strengthAtTransfer)
        return {};
    return bridgeRulesRefuse(bridgeRulesText("The concrete strength must not be below the strength at transfer"));
}

BridgeValueCheck checkNumberGirders(double count)
{
    // The count arrives as a double, so a fraction such as 12.5 lies within the limits but fails
    // the comparison with its floor.
    if (bridgeRulesWithin(count, 1.0, 100.0) && count == std::floor(count))
        return {};
    return bridgeRulesRefuse(bridgeRulesText("Enter a number of girders from 1 to 100"));
}

BridgeValueCheck checkFoundationPlacement(double metres)
{
    if (bridgeRulesWithin(metres, -1000.0, 1000.0))
        return {};
    return bridgeRulesRefuse(bridgeRulesText("Enter a distance from %1 to %2")
                                 .arg(bridgeRulesLength(-1000.0), bridgeRulesLength(1000.0)));
}

BridgeValueCheck checkFoundationOffset(double offset, double pierOffset, double bridgeLength)
{
    // The limits are measured from the pier: for a pier at 30 m on a 100 m bridge the offset may
    // run from -30 m to 70 m.
    if (std::isfinite(pierOffset) && bridgeRulesWithin(offset, -pierOffset, bridgeLength - pierOffset))
        return {};
    return bridgeRulesRefuse(bridgeRulesText("A foundation must stay under the bridge"));
}

BridgeValueCheck checkSliceOffset(double parentLength, double percent, const std::vector<double>& otherSlicePercents,
                                  double* adjustedPercent)
{
    // Has to come before the rest: the length turns percent into metres and is the divisor when an
    // offset is moved.
    if (!std::isfinite(parentLength) || parentLength <= 0.0)
        return bridgeRulesRefuse(bridgeRulesText("This part has no length to place a slice on"));
    // Negated so that NaN is refused as well; both ends of the parent are out of bounds.
    if (!(percent > 0.0) || !(percent < 100.0))
        return bridgeRulesRefuse(bridgeRulesText("Enter an offset above 0 % and below 100 %"));

    const double nearDistance = 0.1;
    // Distances are compared in metres, not in percent. On a 20 m parent one percent is 0.2 m, so
    // 50 % lies at 10 m, and a slice at 50.4 %, at 10.08 m, counts as near.
    const double unit = parentLength * 0.01;
    const double target = percent * unit;
    int nearCount = 0;
    double nearest = 0.0;
    for (double other : otherSlicePercents) {
        // A stored NaN offset reads as the far end.
        const double d = (std::isnan(other) ? 100.0 : other) * unit;
        if (std::fabs(d - target) <= nearDistance) {
            ++nearCount;
            // Read below only when exactly one slice is near, so it then holds that slice's
            // position.
            nearest = d;
        }
    }
    if (nearCount >= 2)
        return bridgeRulesRefuse(bridgeRulesText("Two other slices lie within %1 of this offset")
                                     .arg(bridgeRulesLength(nearDistance)));
    const double minimumGap = 0.001;
    if (nearCount == 1 && adjustedPercent && std::fabs(target - nearest) < minimumGap) {
        // The offset stays on its own side of the slice; an equal one moves towards the far end.
        // On the 20 m parent, 50 % typed onto a slice at 50 % goes from 10 m to 10.001 m, which is
        // 50.005 %.
        const double moved = target < nearest ? nearest - minimumGap : nearest + minimumGap;
        *adjustedPercent = moved * 100.0 / parentLength;
    }
    return {};
}

BridgeValueCheck checkClearanceOffset(bool isStart, double value, double currentStart, double currentEnd,
                                      double bridgeLength, bool hasClearance)
{
    if (!hasClearance)
        return bridgeRulesRefuse(bridgeRulesText("This bridge has no clearance; show it first"));
    if (!bridgeRulesWithin(value, 0.0, bridgeLength))
        return bridgeRulesRefuse(bridgeRulesText("Enter an offset from %1 to %2")
                                     .arg(bridgeRulesLength(0.0), bridgeRulesLength(bridgeLength)));
    const double current = isStart ? currentStart : currentEnd;
    const double difference = value - current;
    // Squaring leaves out the sign; 1e-6 is 0.001 m squared. From 5 m, a value of 5.0005 m gives
    // 2.5e-7 and is refused, while 5.002 m gives 4e-6 and goes on.
    if (!(difference * difference > 1e-6))
        return bridgeRulesRefuse(QString()); // unchanged: nothing to say
    // The typed value is paired with the other end as it stands now, so either end can be checked
    // by the same comparison.
    const double start = isStart ? value : currentStart;
    const double end = isStart ? currentEnd : value;
    // Equal ends pass, so a clearance of zero length is accepted.
    if (end < start)
        return bridgeRulesRefuse(bridgeRulesText("The clearance must end after it starts"));
    return {};
}

} // namespace BridgeViewModels
} // namespace kvon
