#pragma once

// Preparing the on-screen editing of one girder group of a bridge: its view
// is given the group's stations, nominal length, lateral spacings and
// flags, and the plan lines of its first two girders (as they are laid
// out: the girders keep no fixed end slices to measure them by). It changes
// nothing itself: the spacings the view takes are written through the
// group's panel view model. Main thread only.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <memory>

namespace kvon {

class IStructureStationGeometryDetailsProvider;
class StructureStationGeometryDetailsProvider;

namespace ModelCore {
class IBridgeGirderGroup;
class IBridgeModel;
} // namespace ModelCore

class IBridgeGirderGroupEditorView {
public:
    virtual ~IBridgeGirderGroupEditorView() = default;
    // The road's station geometry over the bridge, first.
    virtual void setGeometryDetailsProvider(std::shared_ptr<IStructureStationGeometryDetailsProvider>) {}
    virtual void setStartStation(double station) = 0;
    virtual void setEndStation(double station) = 0;
    virtual void setNominalLength(double length) = 0;
    virtual void setFirstGirderLine(const Vec3d& start, const Vec3d& end) = 0;
    virtual void setSecondGirderLine(const Vec3d& start, const Vec3d& end) = 0;
    virtual void setStartLateralSpacing(double spacing) = 0;
    virtual void setEndLateralSpacing(double spacing) = 0;
    virtual void setConcreteGirders(bool concrete) = 0;
    virtual void setGirdersInPlan(bool inPlan) = 0;
};

class BridgeGirderGroupEditorController {
public:
    // A feature that is no girder group, or one without a bridge on a road,
    // leaves the controller unset: `initialize` then tells its view nothing.
    BridgeGirderGroupEditorController(int64_t context, const ClassFeatureID& groupId);
    virtual ~BridgeGirderGroupEditorController();
    BridgeGirderGroupEditorController(const BridgeGirderGroupEditorController&) = default;
    BridgeGirderGroupEditorController& operator=(const BridgeGirderGroupEditorController&) = default;

    // Tells the view, in this order: the road's station geometry, stations (the group's ends, on the
    // road), nominal length, the concrete and in-plan flags, the first two
    // girders' lines (only with two girders or more), the spacings.
    void initialize(IBridgeGirderGroupEditorView* view);

    const ClassFeatureID& groupId() const { return m_groupId; }
    // Invalid while unset.
    const ClassFeatureID& bridgeId() const { return m_bridgeId; }

private:
    void setupInternal(const ModelCore::IBridgeGirderGroup& group);
    std::shared_ptr<ModelCore::IBridgeGirderGroup> groupModel() const;
    std::shared_ptr<ModelCore::IBridgeModel> bridgeModel() const;

    IBridgeGirderGroupEditorView* m_view = nullptr;
    ClassFeatureID m_groupId;
    ClassFeatureID m_bridgeId{-1, -1};
    int64_t m_context = 0;
    std::shared_ptr<StructureStationGeometryDetailsProvider> m_provider;
};

} // namespace kvon
