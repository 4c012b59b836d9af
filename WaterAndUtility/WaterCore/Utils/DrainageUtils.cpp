/*
 * Static helpers that turn stored watershed, rainfall and outline data into forms the drainage
 * code can use. The watershed functions start from GetHydrologyMethod, which builds a method from
 * the stored type and parameters; its null result counts as user-defined in one caller and as
 * nothing to copy in the other. The rainfall functions take minutes and pass on seconds.
 * GetLocalPolygon can initialise the LocalCS of its caller, so the first outline passed with a
 * fresh one decides where the shared plane lies.
 */
#include "DrainageUtils.h"

#include <Oriv_Data/Database.h>
#include <Oriv_HydrologyEngine/HydrologyMethodFactory.h>
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IWatershedModel.h>
#include <Oriv_Platform/Log.h>

namespace kvon::ModelCore::ModelWater {

namespace {

// A storm of 15 minutes reaches the rainfall as 900 seconds.
double drainageMinuteToSecond(double minutes)
{
    return minutes * 60.0;
}

} // namespace

// Without a database or a coordinate system no transform is made: points keep their model x and y,
// and `cs` stays untouched. One point that cannot be placed empties the whole result, though an
// earlier point may already have initialised `cs`.
PlanPolygon DrainageUtils::GetLocalPolygon(const Database* db, const GeometryBuffer& geometry, LocalCS& cs)
{
    PlanPolygon polygon;
    if (geometry.point_count() < 2)
        return polygon;
    std::shared_ptr<SRSTransform> toLL;
    if (db && db->GetCoordinateSystem())
        toLL = SRSTransform::Create(db->GetCoordinateSystem(), SRSCoordSys::LL84());
    // A point the transform cannot place would sit in model coordinates
    // among local ones: the outline is then no outline at all.
    bool placed = true;
    auto local = [&](Vec3d point) {
        if (toLL) {
            if (!toLL->Transform(point)) {
                placed = false;
                return Vec2d();
            }
            GlobeMath::LL2Geocentric(point);
            if (!cs.isInitialized())
                cs.initialize(point);
            point = cs.world2LocalPoint(point);
        }
        return Vec2d(point.x, point.y);
    };
    // The first part's outer ring, and its further rings as holes.
    const int rings = geometry.geom_count() > 0 ? geometry.geom_cntr_count(0) : geometry.cntr_count();
    // A geometry without contours counts 0 rings, yet its points still form one outer ring, so the
    // loop has to run at least once.
    for (int contour = 0; contour < std::max(rings, 1); ++contour) {
        const size_t start = geometry.cntr_count() ? geometry.cntr_start(contour) : 0;
        size_t size = geometry.cntr_count() ? geometry.cntr_size(contour) : geometry.point_count();
        // A square stored as 5 points, the last equal to the first, becomes a ring of 4: size
        // drops to 4 and the loop below stops before the repeat.
        if (size >= 2 && geometry.GetPoint(start) == geometry.GetPoint(start + size - 1))
            --size; // the closing repeat
        std::vector<Vec2d> ring;
        for (size_t i = start; i < start + size; ++i)
            ring.push_back(local(geometry.GetPoint(i)));
        if (contour == 0)
            polygon.ring = std::move(ring);
        else
            polygon.holes.push_back(std::move(ring));
        if (!placed) {
            KVON_LOG(Log::Warning, "An outline point could not be placed in longitude and latitude; the outline is left out.");
            return PlanPolygon();
        }
    }
    return polygon;
}

double DrainageUtils::calculateInMinute(std::shared_ptr<solvane::Rainfall> rainfall, double frequency,
                                        double durationMin)
{
    return rainfall ? rainfall->intensityAt(frequency, drainageMinuteToSecond(durationMin)) : 0.0;
}

double DrainageUtils::calculateInMinute(std::shared_ptr<solvane::Rainfall> rainfall, double frequency,
                                        double durationMin, solvane::RainfallUnit unit)
{
    return rainfall ? rainfall->calculate(frequency, drainageMinuteToSecond(durationMin), unit) : 0.0;
}

std::shared_ptr<IHydrologyMethod> DrainageUtils::GetHydrologyMethod(const std::shared_ptr<IWatershedModel>& watershed)
{
    if (!watershed)
        return nullptr;
    return HydrologyMethodFactory::createHydrologyMethod(watershed->getHydrologyMethodType(),
                                                         watershed->getHydrologyParameters());
}

bool DrainageUtils::IsUserDefinedHydrology(const std::shared_ptr<IWatershedModel>& watershed)
{
    // A null watershed gives a null method too, so a true result does not prove that a
    // user-defined method is stored.
    const auto method = GetHydrologyMethod(watershed);
    if (!method) {
        KVON_LOG(Log::Error, "Hydrology method is null.");
        return true;
    }
    return method->getMethodType() == IHydrologyMethod::MethodType_UserDefined;
}

bool DrainageUtils::CopyHydrology(const std::shared_ptr<IWatershedModel>& source,
                                  std::shared_ptr<IWatershedModel>& target)
{
    if (!source || !target || source->getIdentifier().classFeatureID == target->getIdentifier().classFeatureID)
        return false;
    const auto method = GetHydrologyMethod(source);
    if (!method || method->getMethodType() == IHydrologyMethod::MethodType_UserDefined)
        return false;
    // The source's parameters go through a separate method of the same type, which may refuse
    // them. This comes before the target is touched, so the returns up to here have nothing to
    // undo.
    const auto copy = HydrologyMethodFactory::createHydrologyMethod(method->getMethodType());
    if (!copy || !copy->setParameters(source->getHydrologyParameters()))
        return false;
    const int previousType = target->getHydrologyMethodType();
    const HydrologyParameters previousParameters = target->getHydrologyParameters();
    target->setHydrologyParameters(copy->getParameters());
    target->setHydrologyMethodType(copy->getMethodType());
    if (target->save())
        return true;
    KVON_LOG(Log::Error, "The hydrology of watershed " << target->getIdentifier().classFeatureID.featureID
                                                       << " could not be saved; it keeps its own.");
    // Puts back the object in memory only, type and parameters as a pair; no second save is tried.
    target->setHydrologyMethodType(previousType);
    target->setHydrologyParameters(previousParameters);
    return false;
}

bool DrainageUtils::SaveDomToJsonFile(const std::wstring& path, const kvon::Dom& document)
{
    return !path.empty() && kvon::DomWriterJson::ToFilename(path, document, "\t", "\r\n");
}

} // namespace kvon::ModelCore::ModelWater
