#pragma once

// A coordinate reference system, made by PROJ from a code or a definition.
// Objects are immutable and shared (std::shared_ptr); every query may be
// made from any thread.
//
// Codes (the catalogue's abbreviations, see SRSUtils):
//   "LL84"             longitude and latitude on WGS 84, in degrees, x = longitude
//   "EPSG:32633"       any AUTHORITY:CODE of PROJ's database; a bare number is EPSG
//   "XY-M", "XY-FT"... arbitrary (local engineering) systems, see SRSUtils
// Definitions: WKT (1 or 2, also the ESRI form of .prj files), PROJJSON, PROJ
// strings ("+proj=utm +zone=33 +datum=WGS84 +type=crs"), or the exact name of
// a system in PROJ's database.
//
// Coordinates are always easting/longitude first (x) and northing/latitude
// second (y), whatever axis order the system's definition declares.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <future>
#include <memory>
#include <string>

namespace kvon {

class SRSCoordSys {
public:
    enum class Kind { Geographic, Projected, Arbitrary, Geocentric, Other };

    virtual ~SRSCoordSys();

    // The definition as WKT: 0 WKT2:2019, 1 WKT1 (GDAL), 2 WKT1 (ESRI, for
    // .prj files). Empty for another format or when PROJ cannot write the
    // system in that form.
    virtual std::wstring GetWKT(int format = 0) const;
    virtual bool IsGeographic() const;
    // Local engineering systems, not placed on the earth: no transformation
    // leads into or out of them.
    virtual bool IsArbitrary() const;

    // Starts Init on a pool thread and returns at once: for a program's first
    // steps, so that loading PROJ and checking its database overlap what the
    // program does meanwhile. The caller keeps the future and waits for it
    // before the process may end (PROJ must not be working while it ends).
    static std::future<bool> InitAhead();
    // Checks PROJ's database and makes LL84. Meant for a background task at
    // start-up; runs once (later calls wait for the first and answer as it
    // did). False, with an error logged, when PROJ cannot find its database:
    // no system can then be made.
    static bool Init();
    // After Init, builds the catalogue of SRSUtils on the first call (later
    // calls wait for it). Not part of Init: listing PROJ's database takes
    // longer than the rest of start-up, and only choosing a system needs it.
    static void InitCatalogue();
    // Releases the catalogue; Init builds it again. LL84 stays.
    static void Cleanup();

    // Longitude/latitude on WGS 84 (code "LL84"). Does not wait for Init.
    // Null only when PROJ cannot find its database.
    static std::shared_ptr<SRSCoordSys> LL84();

    // Null, with a warning logged, when the text names no coordinate system
    // (an empty text gives null without a log line).
    static std::shared_ptr<SRSCoordSys> Create(const std::wstring& codeOrDefinition);

    Kind GetKind() const { return m_kind; }

    // The short code ("LL84", "EPSG:32633"); empty for a system that has
    // none. With `creatable` a system without a code answers its WKT, so the
    // answer is always a text that Create accepts.
    std::wstring GetCode(bool creatable = false) const;
    // PROJ's name of the system, such as "WGS 84 / UTM zone 33N".
    std::wstring GetName() const { return m_name; }

    // The unit of the horizontal coordinates: a length unit, UOM_Degree or
    // UOM_Radian for geographic systems, UOM_None for a unit that the units
    // library does not have (GetUnitFactor still tells its size).
    Unit GetUnit() const { return m_unit; }
    // Metres (radians for angles) per unit of the horizontal coordinates.
    double GetUnitFactor() const { return m_unitFactor; }

    // Decimals that show coordinates of this system to 10^resolutionExponent
    // metres: -2 gives 2 for metres, 2 for feet, 8 for degrees.
    int GetPrecision(int resolutionExponent) const;

    // Whether both describe the same system (axis order of geographic systems
    // aside: LL84 and EPSG:4326 are the same here).
    bool IsEquivalent(const SRSCoordSys& other) const;

    // The WGS 84 UTM projection (EPSG:326zz north, 327zz south) of the zone
    // holding the centre of `box`, given in this system. Null for an empty
    // box, an arbitrary system or when the centre cannot be located.
    std::shared_ptr<SRSCoordSys> GetBestFittingUTM84Projection(const BBox2d& box) const;

    // What PROJ makes this system from (UTF-8), for transformations.
    const std::string& Definition() const { return m_definition; }

private:
    SRSCoordSys() = default;
    friend class SRSCoordSysFactory;

    std::string m_definition;
    std::wstring m_code;
    std::wstring m_name;
    std::wstring m_wkt;
    Kind m_kind = Kind::Other;
    Unit m_unit = UOM_None;
    double m_unitFactor = 1.0;
};

} // namespace kvon
