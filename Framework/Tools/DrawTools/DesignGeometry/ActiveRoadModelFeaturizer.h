#pragma once

// The featurizer of roads: reaches the road that drawn or edited design
// geometry shapes. The road model itself belongs to the active document's
// interaction context; this keeps a weak reference to it, the road's state
// when its edit began and the settings a new road is made with. Main thread.

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/Kernel/DesignGeomTypes.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class Database;
class IDesignGeometryDef;

namespace ModelCore {
class IHorizGeomInfo;
class IProfileGeomManip;
class IRoadModel;
struct RoadCreationContext;
} // namespace ModelCore

class ActiveRoadModelFeaturizer {
public:
    using CurveValues = DesignGeom::CurveValues;

    ActiveRoadModelFeaturizer();
    ActiveRoadModelFeaturizer(const short& classID, std::wstring assetStyle, bool flag, const Dom* options);
    virtual ~ActiveRoadModelFeaturizer();

    // Drops the road and the start state.
    virtual void clear();
    // True without a road or while the road is not stored yet.
    virtual bool isNewGeometry() const;

    // Starts editing an existing design road (its definition or one of its
    // features); false, keeping the previous road, when it is none or it
    // cannot be activated.
    virtual bool initializeDesignGeometry(Database* db, const ClassFeatureID& feature);
    // Starts a new road at a position; true only when the interaction
    // context made one.
    virtual bool initializeDesignGeometry(Database* db, const Vec3d& position);
    // The same, with the settings of the new road (a null options tree
    // keeps the previous one).
    virtual bool initializeDesignGeometry(Database* db, const Vec3d& position, short classID,
                                          const std::wstring& assetStyle, bool flag, const Dom* options);

    // Stores the road and returns its identity (invalid on failure). The
    // outputs are reset first; the changed classes, the changed extent
    // (the road's now and before its edit) and, for a new road, each class's
    // changed boxes are filled on success. `points` go to the update as they are.
    virtual ClassFeatureID commitDesignGeometry(Database* db, std::set<short>& changedClasses, BBox2d& extents,
                                                std::map<short, std::vector<BBox2d>>& classExtents,
                                                const std::shared_ptr<std::vector<Vec3d>>& points);
    virtual void refreshDesignGeometry();

    virtual std::shared_ptr<const IDesignGeometryDef> getDesignGeometry() const;
    virtual std::shared_ptr<IDesignGeometryDef> getDesignGeometry();
    virtual ClassFeatureID id() const;
    virtual bool belongsToMe(ClassFeatureID feature) const;
    // The road and its features; empty without a stored road.
    virtual std::set<ClassFeatureID> getMyDatabaseAssets() const;
    virtual short getFeaturizedAssetClassID() const { return m_classID; }
    virtual std::shared_ptr<ModelCore::IProfileGeomManip> getProfileManip();
    // The curve a new PI at `station` starts from; false, leaving `values`
    // as they are, without a road geometry there.
    virtual bool getDefaultHorizontalCurveValues(double station, UnitCulture culture, CurveValues& values,
                                                 bool flag) const;
    virtual void setAssetStyle(const std::wstring& style);
    // The ground a design road without a profile is stored on; by default
    // the active document's view's.
    void setGroundElevation(DesignGeometryFeaturizerBase::GroundElevation ground) { m_ground = std::move(ground); }

    const std::wstring& getAssetStyle() const { return m_assetStyle; }
    const std::wstring& getOverrideStyle() const { return m_overrideStyle; }
    void setOverrideStyle(const std::wstring& style) { m_overrideStyle = style; }
    bool flag() const { return m_flag; }
    const Dom* options() const { return m_options ? &*m_options : nullptr; }

    std::shared_ptr<ModelCore::IRoadModel> getMyRoadModel() const;
    std::shared_ptr<const ModelCore::IHorizGeomInfo> getMyHorizInfo() const;
    const LogicLayer::UpdateManager::StartStateInfo& startState() const { return m_startState; }

protected:
    // What a new road is made from.
    void initializeContext(Database* db, const Vec3d& position, ModelCore::RoadCreationContext& context) const;

private:
    short m_classID = -1;
    std::wstring m_assetStyle;
    bool m_flag = false;
    std::optional<Dom> m_options;
    std::wstring m_overrideStyle;
    std::weak_ptr<ModelCore::IRoadModel> m_roadModel;
    LogicLayer::UpdateManager::StartStateInfo m_startState;
    DesignGeometryFeaturizerBase::GroundElevation m_ground;
};

} // namespace kvon
