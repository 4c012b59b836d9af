#pragma once

// Watershed hydrology, rainfall intensity with the storm duration in
// minutes, and drainage documents written as JSON.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/PolygonClip.h>
#include <Oriv_StormSeries/Rainfall.h>

#include <map>
#include <memory>
#include <string>

namespace kvon {
class Database;
class Dom;
class GeometryBuffer;
class LocalCS;
namespace api {
class CoreModel;
}
} // namespace kvon

namespace kvon::ModelCore::ModelWater {

class IHydrologyMethod;
class IWatershedModel;

class DrainageUtils {
public:
    // The watershed's stored method; null when it has none.
    static std::shared_ptr<IHydrologyMethod> GetHydrologyMethod(const std::shared_ptr<IWatershedModel>& watershed);
    // Copies the source's method and parameters onto the target and saves
    // it. False for the same watershed, a source without a method or with a
    // user-defined one, parameters the method refuses, or a failed save
    // (the target then keeps its method and parameters, logged).
    static bool CopyHydrology(const std::shared_ptr<IWatershedModel>& source, std::shared_ptr<IWatershedModel>& target);
    // True for a user-defined method, and for none ("Hydrology method is null.", level 5).
    static bool IsUserDefinedHydrology(const std::shared_ptr<IWatershedModel>& watershed);

    // The rainfall's intensity in its own unit; 0 without a rainfall.
    static double calculateInMinute(std::shared_ptr<solvane::Rainfall> rainfall, double frequency,
                                    double durationMin);
    // The intensity in `unit`; 0 without a rainfall.
    static double calculateInMinute(std::shared_ptr<solvane::Rainfall> rainfall, double frequency,
                                    double durationMin, solvane::RainfallUnit unit);

    // A feature's ring in the local plane: model system → LL84 → geocentric →
    // `cs`, which is initialised at the first point when it is not yet (a
    // model in an arbitrary system keeps its own plane). Empty for fewer than
    // 2 points.
    static PlanPolygon GetLocalPolygon(const Database* db, const GeometryBuffer& geometry, LocalCS& cs);

    // The whole file or nothing, tab indent and CR LF line ends; the folder
    // must exist.
    static bool SaveDomToJsonFile(const std::wstring& path, const kvon::Dom& document);
};

} // namespace kvon::ModelCore::ModelWater
