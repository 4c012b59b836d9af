#pragma once

// The numbers of the units library. They are stored in settings and model
// files and passed as plain numbers across the application, so they never
// change: append, never renumber.

#include <QMetaType>

namespace kvon {

// A quantity that has a display unit.
enum UnitType : int {
    UT_None = 0,          // no unit type
    UT_Dimensionless = 1, // a plain number; its only unit is UOM_Dimensionless
    UT_Length = 2,        // length, distance and elevation
    UT_Width = 3,         // width and diameter (the length units)
    UT_Stationing = 4,    // distance along an alignment (UOM_Meter .. UOM_Foot)
    UT_Speed = 5,
    UT_Area = 6,
    UT_Volume = 7,
    UT_Weight = 8,
    UT_Stress = 9,
    UT_Moment = 10,
    UT_Slope = 11,
    UT_Angle = 12,
    UT_Count = 13
};

// Units. Each unit type keeps its units together; the base unit of a type
// (what UnitToMeters gives and MetersToUnit takes, and the model's unit) is
// marked "base".
enum Unit : int {
    // Length (also width; stationing uses 3 to 7). Base: metre.
    UOM_Millimeter = 0,
    UOM_Centimeter = 1,
    UOM_Decimeter = 2,
    UOM_Meter = 3, // base
    UOM_Kilometer = 4,
    UOM_Mile = 5,
    UOM_UsSurveyFoot = 6, // 1200/3937 m
    UOM_Foot = 7,         // 0.3048 m
    UOM_Yard = 8,
    UOM_Inch = 9,
    UOM_UsSurveyInch = 10,
    UOM_UsSurveyYard = 11,
    UOM_UsSurveyMile = 12,
    // Speed. Base: kilometre per hour.
    UOM_KilometerPerHour = 13, // base
    UOM_MeterPerSecond = 14,
    UOM_MilePerHour = 15,
    UOM_FootPerSecond = 16,
    UOM_Knot = 17,
    // Area. Base: square metre.
    UOM_SquareMeter = 18, // base
    UOM_SquareMillimeter = 19,
    UOM_SquareCentimeter = 20,
    UOM_SquareKilometer = 21,
    UOM_SquareInch = 22,
    UOM_Hectare = 23,
    UOM_SquareFoot = 24,
    UOM_Acre = 25,
    UOM_SquareMile = 26,
    // Volume. Base: cubic metre.
    UOM_CubicMeter = 27, // base
    UOM_Liter = 28,
    UOM_CubicCentimeter = 29,
    UOM_CubicMillimeter = 30,
    UOM_CubicFoot = 31,
    UOM_CubicYard = 32,
    UOM_CubicInch = 33,
    UOM_UsGallon = 34,
    UOM_AcreFoot = 35,
    // Weight (mass). Base: kilogram.
    UOM_Kilogram = 36, // base
    UOM_Tonne = 37,
    UOM_Pound = 38,
    // Stress. Base: megapascal.
    UOM_Megapascal = 39, // base
    UOM_Ksi = 40,
    // Moment. Base: kilonewton metre.
    UOM_KilonewtonMeter = 41, // base
    UOM_KipFoot = 42,
    // Slope. Base: the ratio rise/run (0.02 is a 2 % grade).
    UOM_RunPerRise = 43, // horizontal per vertical, 1/ratio (written n:1)
    UOM_SlopeRatio = 44, // base
    UOM_Percent = 45,    // 100 * ratio
    // Angle. Base: degree.
    UOM_Degree = 46, // base
    UOM_Radian = 47,
    // Not measurement units: never converted, no abbreviation.
    UOM_Dimensionless = 48, // the unit of UT_Dimensionless
    UOM_None = 49,          // no unit set; also "the default unit" in settings
    UOM_Count = 50
};

enum UnitCulture : int {
    UC_Metric = 0,
    UC_Imperial = 1
};

} // namespace kvon

// The application signals carry these types, also across threads.
Q_DECLARE_METATYPE(kvon::UnitType)
Q_DECLARE_METATYPE(kvon::Unit)
Q_DECLARE_METATYPE(kvon::UnitCulture)
