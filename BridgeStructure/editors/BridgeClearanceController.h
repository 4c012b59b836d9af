#pragma once

// The clearance envelopes of a bridge, for the view that draws them while
// the bridge's clearance display is on: one envelope per clearance lying
// inside the bridge with a positive height, its road stations and six
// outline points (left and right at the middle, the start and the end), and
// the ground under a stretch of the bridge for the envelope's bottom. It
// reads only.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class GeometryBuffer;
class IStructureStationGeometryDetailsProvider;

namespace ModelCore {
class IBridgeElevationProvider;
class IBridgeModel;
} // namespace ModelCore

struct BridgeClearanceViewEnvelope {
    int index = -1; // among the accepted clearances, from 0
    double startStation = 0.0, endStation = 0.0;
    double height = 0.0;
    double baseElevation = 0.0;
    double skew = 0.0;
    // Empty, or middle left, middle right, start left, start right, end
    // left, end right (model coordinates).
    std::vector<Vec3d> points;
};

class IBridgeClearanceElevationProvider {
public:
    virtual ~IBridgeClearanceElevationProvider();
    // Mean ground elevation under the bridge sampled at `count` stations from
    // `startStation` on; NaN when the ground cannot be asked.
    virtual double getMidElevation(double startStation, double endStation, unsigned count) const = 0;
};

// The bridge services' ground under one bridge.
class BridgeClearanceElevationProvider : public IBridgeClearanceElevationProvider {
public:
    BridgeClearanceElevationProvider(int64_t context, const ClassFeatureID& bridgeId);
    double getMidElevation(double startStation, double endStation, unsigned count) const override;

private:
    ClassFeatureID m_bridge;
    int64_t m_context = 0;
    std::shared_ptr<ModelCore::IBridgeElevationProvider> m_provider;
};

class IBridgeClearanceView {
public:
    virtual ~IBridgeClearanceView();
    virtual void setStructureName(const std::wstring& name) = 0;
    virtual void setStructureLength(double length) = 0;
    virtual void setElevationProvider(std::shared_ptr<IBridgeClearanceElevationProvider> provider) = 0;
    virtual void setEnvelopes(const std::vector<BridgeClearanceViewEnvelope>& envelopes) = 0;
    // The road's station geometry over the bridge, after the length; the
    // road's own geometry, last.
    virtual void setGeometryDetailsProvider(std::shared_ptr<IStructureStationGeometryDetailsProvider>) {}
    virtual void setRoadGeometry(std::shared_ptr<GeometryBuffer>) {}
};

class BridgeClearanceController {
public:
    explicit BridgeClearanceController(int64_t context);
    virtual ~BridgeClearanceController();

    // False (the view told nothing) when the bridge is not there, its
    // clearance display is off or it carries no road.
    bool initialize(IBridgeClearanceView* view, const ClassFeatureID& bridgeId);
    const std::shared_ptr<BridgeClearanceElevationProvider>& elevationProvider() const { return m_elevation; }

    static std::vector<BridgeClearanceViewEnvelope> buildEnvelopes(const ModelCore::IBridgeModel& bridge);

private:
    ClassFeatureID m_bridge{-1, -1};
    IBridgeClearanceView* m_view = nullptr;
    int64_t m_context = 0;
    std::shared_ptr<BridgeClearanceElevationProvider> m_elevation;
    // Made anew by each pass that reaches the bridge's road.
    std::shared_ptr<IStructureStationGeometryDetailsProvider> m_geometry;
};

} // namespace kvon
