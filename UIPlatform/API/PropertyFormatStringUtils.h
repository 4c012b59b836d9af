#pragma once

// Turns model values into the text the user reads: converted into the user's
// display unit, written in the application locale (taken once per process)
// with the display precision of the quantity, followed by the unit's suffix.
// Stations are written in the plus form (12+34.50), grades as percentages.
//
// Flags shared by every formatter: `withSuffix` appends the unit suffix with
// no space; `minimumPrecision` keeps only the decimals the value needs. A
// precision of -1 means the display precision of the unit type.
//
// The suffix always names the unit the number is written in: with an explicit
// target unit, that unit; otherwise the display unit of the quantity.
//
// Display units are read on every call, so a change is seen at once.

#include <Oriv_Platform/Units/UnitTypes.h>

#include <QString>

#include <optional>

namespace kvon {

class PropertyFormatStringUtils {
public:
    PropertyFormatStringUtils() = delete;

    // Suffixes. Foot "'", inch "\"", percent "%", degree U+00B0, nothing for
    // the dimensionless unit and no unit, otherwise the translated
    // abbreviation (empty when the unit has none).
    static QString getSuffix(Unit unit);
    static QString getUnitSuffix(); // length
    static QString getStationUnitSuffix();
    static QString getStressUnitSuffix();
    static QString getMomentUnitSuffix();
    static QString getAngleUnitSuffix();
    static QString getPercentUnitSuffix();
    // The length unit's suffix for embedding in a JSON string: an inch is
    // written as backslash and double quote.
    static QString getRestrictorUnitSuffix();

    // Values already in the display unit of their quantity. Moment, speed,
    // stress and weight always show at least one decimal.
    static QString getFormattedDistance(const double& value, bool withSuffix, bool minimumPrecision);
    static QString getFormattedElevation(const double& value, bool withSuffix, bool minimumPrecision);
    static QString getFormattedMoment(const double& value, bool withSuffix, bool minimumPrecision);
    static QString getFormattedSpeed(const double& value, bool withSuffix, bool minimumPrecision);
    static QString getFormattedStress(const double& value, bool withSuffix, bool minimumPrecision);
    static QString getFormattedWeight(const double& value, bool withSuffix, bool minimumPrecision);

    // Converted, then formatted as above. Three forms each: from one unit into
    // another (unchanged when they are the same), from the base unit into a
    // unit, and from the base unit into the display unit. Empty when the
    // target unit does not belong to the quantity.
    static QString getConvertedAndFormattedDistance(double value, Unit from, Unit to, bool withSuffix,
                                                    bool minimumPrecision);
    static QString getConvertedAndFormattedDistance(double value, Unit to, bool withSuffix, bool minimumPrecision);
    static QString getConvertedAndFormattedDistance(double value, bool withSuffix, bool minimumPrecision);

    static QString getConvertedAndFormattedElevation(double value, Unit from, Unit to, bool withSuffix,
                                                     bool minimumPrecision);
    static QString getConvertedAndFormattedElevation(double value, Unit to, bool withSuffix, bool minimumPrecision);
    static QString getConvertedAndFormattedElevation(double value, bool withSuffix, bool minimumPrecision);

    static QString getConvertedAndFormattedMoment(double value, Unit from, Unit to, bool withSuffix,
                                                  bool minimumPrecision);
    static QString getConvertedAndFormattedMoment(double value, Unit to, bool withSuffix, bool minimumPrecision);
    static QString getConvertedAndFormattedMoment(double value, bool withSuffix, bool minimumPrecision);

    static QString getConvertedAndFormattedSpeed(double value, Unit from, Unit to, bool withSuffix,
                                                 bool minimumPrecision);
    static QString getConvertedAndFormattedSpeed(double value, Unit to, bool withSuffix, bool minimumPrecision);
    static QString getConvertedAndFormattedSpeed(double value, bool withSuffix, bool minimumPrecision);

    static QString getConvertedAndFormattedStress(double value, Unit from, Unit to, bool withSuffix,
                                                  bool minimumPrecision);
    static QString getConvertedAndFormattedStress(double value, Unit to, bool withSuffix, bool minimumPrecision);
    static QString getConvertedAndFormattedStress(double value, bool withSuffix, bool minimumPrecision);

    static QString getConvertedAndFormattedWeight(double value, Unit from, Unit to, bool withSuffix,
                                                  bool minimumPrecision);
    static QString getConvertedAndFormattedWeight(double value, Unit to, bool withSuffix, bool minimumPrecision);
    static QString getConvertedAndFormattedWeight(double value, bool withSuffix, bool minimumPrecision);

    static QString getConvertedAndFormattedStation(double value, Unit from, Unit to, bool withSuffix,
                                                   bool minimumPrecision);
    static QString getConvertedAndFormattedStation(double value, Unit to, bool withSuffix, bool minimumPrecision);
    static QString getConvertedAndFormattedStation(double value, bool withSuffix, bool minimumPrecision);

    // Values of any unit type, not converted, in the display unit of `type`;
    // stationing is written as a station.
    static QString getFormattedValue(const double& value, UnitType type, bool withSuffix, bool minimumPrecision,
                                     int precision);
    static QString getFormatedUnitTypeValue(UnitType type, const double& value, bool withSuffix,
                                            bool minimumPrecision);
    // A plain number followed by `suffix` exactly as given.
    static QString getFormattedValue(const double& value, const QString& suffix, bool minimumPrecision,
                                     int precision);

    // Converted from `from` into `to` when both are units of one type
    // (dimensionless and no unit never convert); otherwise written in `from`.
    static QString getConvertedAndFormattedValue(double value, Unit from, Unit to, bool withSuffix,
                                                 bool minimumPrecision);
    // From the base unit into `unit`.
    static QString getConvertedAndFormattedValue(double value, Unit unit, bool withSuffix, bool minimumPrecision);
    // From the base unit into the display unit of `type`; stationing is
    // written as a plain number.
    static QString getConvertedAndFormattedValue(double value, UnitType type, bool withSuffix,
                                                 bool minimumPrecision);
    // As the previous one, but stationing is written as a station.
    static QString getConvertedAndFormattedValue(UnitType type, const double& value, bool withSuffix,
                                                 bool minimumPrecision);

    // Stations: the value in `unit`, not converted; a "+" three digits before
    // the decimal separator for the station unit of three digits (metre), two
    // for the others.
    static QString getFormattedStation(const double& value, Unit unit, bool withSuffix, bool minimumPrecision,
                                       int precision);
    // In the platform's own current stationing unit.
    static QString getFormattedMTBStation(const double& value, bool withSuffix, bool minimumPrecision);

    // A ratio (0.025) as a percentage ("2.50 %"); the last flag is not used.
    static QString getFormattedGrade(const double& ratio, bool withSuffix, bool);
    // An angle in the display unit, with only the decimals it needs (at
    // least one); the last flag is not used.
    static QString getFormattedAngle(const double& value, bool withSuffix, bool);
    // From radians into the display angle unit; empty when that is no angle
    // unit.
    static QString getConvertedAndFormattedAngle(double radians, bool withSuffix, bool minimumPrecision);

private:
    static QString getSuffix(UnitType type);

    // One row per quantity of the getFormatted* and getConvertedAndFormatted*
    // families: its unit type and whether it always shows a decimal.
    enum class Quantity { Distance, Elevation, Moment, Speed, Stress, Weight, Station };
    struct QuantityRow;
    static const QuantityRow& quantityRow(Quantity quantity);

    // `unit` is the unit the value is in; it names the suffix. Without it,
    // the display unit of the quantity's type.
    static QString formattedQuantity(Quantity quantity, const double& value, bool withSuffix,
                                     bool minimumPrecision, Unit unit);
    static QString formattedQuantity(Quantity quantity, const double& value, bool withSuffix,
                                     bool minimumPrecision);
    // Empty when `to` is no unit of the quantity's type. Without `from` the
    // value is in the base unit; `from` equal to `to`: not converted.
    static QString convertedQuantity(Quantity quantity, double value, std::optional<Unit> from, Unit to,
                                     bool withSuffix, bool minimumPrecision);
    // Into the display unit of the quantity's type, from the base unit.
    static QString convertedQuantity(Quantity quantity, double value, bool withSuffix, bool minimumPrecision);

    // Already in display units; the private forms of getFormatted*.
    static QString formattedDistance(const double& value, bool withSuffix, bool minimumPrecision);
    static QString formattedElevation(const double& value, bool withSuffix, bool minimumPrecision);
    static QString formattedMoment(const double& value, bool withSuffix, bool minimumPrecision);
    static QString formattedSpeed(const double& value, bool withSuffix, bool minimumPrecision);
    static QString formattedStress(const double& value, bool withSuffix, bool minimumPrecision);
    static QString formattedWeight(const double& value, bool withSuffix, bool minimumPrecision);

    static QString formattedValue(const double& value, Unit unit, bool withSuffix, bool minimumPrecision,
                                  int precision);
    static QString formattedStation(const double& value, Unit unit, bool withSuffix, bool minimumPrecision,
                                    int precision);

    static QString formatLocaleDouble(const double& value, int decimals);
    static int getMinimumPrecision(const double& value, int maximum);
};

} // namespace kvon
