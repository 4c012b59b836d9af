#pragma once

// The catalogue of coordinate systems that users choose from, and small
// queries on a system. Thread-safe.
//
// Catalogue categories, in this order: "Arbitrary" (the local systems
// "XY-MM", "XY-CM", "XY-M", "XY-KM", "XY-IN", "XY-FT", "XY-USFT", "XY-YD",
// "XY-MI"), "Geographic" ("LL84" and the geographic 2-D systems of the EPSG
// database) and "Projected" (the projected systems of the EPSG database,
// "EPSG:<code>"). Deprecated EPSG entries are left out.

#include <Oriv_Platform/Math/BBox.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kvon {

class SRSCoordSys;

class SRSUtils {
public:
    struct CoordSysInfo {
        std::wstring code;
        std::wstring description;
        bool arbitrary = false;
        bool geographic = false;
    };
    using CoordSysList = std::multimap<std::wstring, CoordSysInfo>;

    // Calls `callback` with each category name, in catalogue order, until it
    // answers false. Waits for SRSCoordSys::Init.
    static void GetCategories(const std::function<bool(const wchar_t*)>& callback);

    // Category name to system. Built on the first call (SRSCoordSys::
    // InitCatalogue); empty when PROJ has no database. Valid until
    // SRSCoordSys::Cleanup.
    static const CoordSysList& GetCoordinateSystemList();

    // The code that SRSCoordSys::Create accepts (its WKT for a system
    // without a code); empty for null.
    static std::wstring GetAbbreviation(const SRSCoordSys* sys);
    static std::wstring GetAbbreviation(const std::shared_ptr<const SRSCoordSys>& sys);
    // The system's name; empty for null.
    static std::wstring GetDescription(const SRSCoordSys* sys);
    static std::wstring GetDescription(const std::shared_ptr<const SRSCoordSys>& sys);

    // Where the system is meant to be used, in its own coordinates (its area
    // of use). Systems without one (arbitrary, custom definitions) have the
    // whole range of doubles; null gives the empty box.
    static BBox2d GetDomain(const SRSCoordSys* sys);
    static BBox2d GetDomain(const std::shared_ptr<const SRSCoordSys>& sys);

private:
    friend class SRSCoordSys;
    static void SetCatalogue(CoordSysList list);
};

} // namespace kvon
