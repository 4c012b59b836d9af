/*
 * Answers questions about a single system and holds the list of systems to choose from. The list
 * lives in one static object that SRSCoordSys fills and empties through SetCatalogue, while
 * readers trigger its building first. The domain query takes PROJ's area of use in degrees and
 * carries it through an SRSTransform into the system's own coordinates.
 */
#include "SRSUtils.h"

#include <Oriv_Platform/Geo/ProjContext.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>

#include <limits>

namespace kvon {
namespace {

const wchar_t* const kSrsCategories[] = {L"Arbitrary", L"Geographic", L"Projected"};

SRSUtils::CoordSysList& srsCatalogue()
{
    static SRSUtils::CoordSysList list;
    return list;
}

BBox2d srsUnboundedBox()
{
    // The lower bound is -max, since numeric_limits<double>::min() is the smallest positive normal
    // value. The bounds are finite, but max minus min overflows to infinity.
    constexpr double big = std::numeric_limits<double>::max();
    return BBox2d(Vec2d(-big, -big), Vec2d(big, big));
}

} // namespace

void SRSUtils::SetCatalogue(CoordSysList list)
{
    // Called by SRSCoordSys::InitCatalogue and Cleanup under their lock;
    // readers go through InitCatalogue first.
    srsCatalogue() = std::move(list);
}

void SRSUtils::GetCategories(const std::function<bool(const wchar_t*)>& callback)
{
    // Its answer is not used: the names are fixed and are reported even when it fails.
    SRSCoordSys::Init();
    for (const wchar_t* name : kSrsCategories)
        if (!callback(name))
            return;
}

const SRSUtils::CoordSysList& SRSUtils::GetCoordinateSystemList()
{
    // Has to come before the list is touched, as it builds the list or waits for the thread doing
    // so.
    SRSCoordSys::InitCatalogue();
    return srsCatalogue();
}

std::wstring SRSUtils::GetAbbreviation(const SRSCoordSys* sys)
{
    return sys ? sys->GetCode(true) : std::wstring();
}

std::wstring SRSUtils::GetAbbreviation(const std::shared_ptr<const SRSCoordSys>& sys)
{
    return GetAbbreviation(sys.get());
}

std::wstring SRSUtils::GetDescription(const SRSCoordSys* sys)
{
    return sys ? sys->GetName() : std::wstring();
}

std::wstring SRSUtils::GetDescription(const std::shared_ptr<const SRSCoordSys>& sys)
{
    return GetDescription(sys.get());
}

BBox2d SRSUtils::GetDomain(const SRSCoordSys* sys)
{
    if (!sys)
        return BBox2d();
    if (sys->IsArbitrary())
        return srsUnboundedBox();

    PJ_CONTEXT* ctx = ProjContext::current();
    ProjObject crs(ctx ? Proj().create(ctx, sys->Definition().c_str()) : nullptr);
    double west = 0, south = 0, east = 0, north = 0;
    if (!crs || !Proj().get_area_of_use(ctx, crs.get(), &west, &south, &east, &north, nullptr) || west < -180.0)
        return srsUnboundedBox(); // PROJ answers -1000 for an unknown area
    // Keeps minimum x below maximum x: an area from 177 to -177 becomes 177 to 183.
    if (east < west)
        east += 360.0; // across the antimeridian

    BBox2d box(Vec2d(west, south), Vec2d(east, north));
    const std::shared_ptr<SRSCoordSys> ll84 = SRSCoordSys::LL84();
    const std::shared_ptr<SRSTransform> toSys = SRSTransform::Create(ll84.get(), sys);
    // Transform works in place, so box holds the system's own coordinates on success.
    if (!toSys || !toSys->Transform(box)) {
        KVON_LOG(Log::Debug, "coordinate systems: no domain for '" << sys->GetName() << "'");
        return srsUnboundedBox();
    }
    return box;
}

BBox2d SRSUtils::GetDomain(const std::shared_ptr<const SRSCoordSys>& sys)
{
    return GetDomain(sys.get());
}

} // namespace kvon
