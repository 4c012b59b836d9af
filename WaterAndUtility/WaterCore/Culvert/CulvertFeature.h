#pragma once

// The culvert of a culvert row, made by the feature cache for every row of
// that class type (registered with the water library's services). It keeps
// the row's values and the pending edits; commit writes what changed as one
// update of the row and, when a hydraulic input changed, analyses the
// culvert again into "Analysis" in the same update ("CulvertStatus" 1 when
// the analysis failed, with its reason in "Analysis"'s "Error").

#include <Oriv_ModelCore/ModelWater/ICulvertModelManip.h>

#include <memory>
#include <string>

namespace kvon {
class Database;
}
namespace kvon::ModelCore {
class ICreationContext;
}

namespace kvon::WaterCore {

class CulvertFeature final : public ModelCore::ModelWater::ICulvertModelManip {
public:
    struct Values {
        GeometryBuffer geometry{2, GeometryBuffer::Dim_XYZ, false};
        std::wstring name, style, parentGuid, familyId, sizeId;
        int barrels = 0, shape = 0, material = 0, entrance = 0, tailwaterType = 0, status = 0;
        double manning = 0.0, headwallHeight = 0.0, flareAngle = 0.0, designFlow = 0.0, tailwaterElevation = 0.0;
        bool flowFromWatershed = false;
        std::string analysis;
    };

    CulvertFeature(const ClassFeatureID& id, ClassType classType, std::wstring guid, const BBox2d& extent,
                   int64_t context, Values values);

    static std::shared_ptr<ModelCore::IFeature> Make(const Database* db, int64_t ctx, const ClassFeatureID& id,
                                                     int classType, const std::wstring& guid, const BBox2d& extent);
    // A new culvert of the database's culvert class for a culvert creation
    // context, stored (a row inserted) by its first commit; null for
    // another context or without a culvert class.
    static std::shared_ptr<ModelCore::IFeature> Create(Database* db, int64_t ctx,
                                                       ModelCore::ICreationContext* context);
    // Registers Make as the cache's factory of culvert rows, and the water
    // library's creator of new culverts.
    static void RegisterFactory();
    static void UnregisterFactory();

    // The analysis of these values (the "Analysis" text and the status)
    // with the barrel's rise and span from the content catalogue; the
    // stream's tailwater reads the ground of the model `db` in the view.
    static void Analyse(Values& values, const Database* db);

    const GeometryBuffer& getGeometry() const override { return m_values.geometry; }
    Vec3d getEntrance() const override;
    Vec3d getExit() const override;
    std::wstring getName() const override { return m_values.name; }
    std::wstring getStyleName() const override { return m_values.style; }
    std::wstring getParentGuid() const override { return m_values.parentGuid; }
    std::wstring getPartFamilyId() const override { return m_values.familyId; }
    std::wstring getPartSizeId() const override { return m_values.sizeId; }
    int getBarrelCount() const override { return m_values.barrels; }
    int getShape() const override { return m_values.shape; }
    int getMaterial() const override { return m_values.material; }
    double getManning() const override { return m_values.manning; }
    int getEntranceType() const override { return m_values.entrance; }
    double getHeadwallHeight() const override { return m_values.headwallHeight; }
    double getFlareAngle() const override { return m_values.flareAngle; }
    double getDesignFlow() const override { return m_values.designFlow; }
    bool isFlowFromWatershed() const override { return m_values.flowFromWatershed; }
    int getTailwaterType() const override { return m_values.tailwaterType; }
    double getTailwaterElevation() const override { return m_values.tailwaterElevation; }
    int getCulvertStatus() const override { return m_values.status; }
    std::string getAnalysis() const override { return m_values.analysis; }

    void setEnds(const Vec3d& a, const Vec3d& b) override;
    void setName(const std::wstring& name) override { m_values.name = name; }
    void setStyleName(const std::wstring& style) override { m_values.style = style; }
    void setParentGuid(const std::wstring& guid) override { m_values.parentGuid = guid; }
    void setPartFamilyId(const std::wstring& id) override { m_values.familyId = id; }
    void setPartSizeId(const std::wstring& id) override { m_values.sizeId = id; }
    void setBarrelCount(int count) override { m_values.barrels = count; }
    void setShape(int shape) override { m_values.shape = shape; }
    void setMaterial(int material) override { m_values.material = material; }
    void setManning(double n) override { m_values.manning = n; }
    void setEntranceType(int type) override { m_values.entrance = type; }
    void setHeadwallHeight(double height) override { m_values.headwallHeight = height; }
    void setFlareAngle(double degrees) override { m_values.flareAngle = degrees; }
    void setDesignFlow(double flow) override { m_values.designFlow = flow; }
    void setFlowFromWatershed(bool fromWatershed) override { m_values.flowFromWatershed = fromWatershed; }
    void setTailwaterType(int type) override { m_values.tailwaterType = type; }
    void setTailwaterElevation(double elevation) override { m_values.tailwaterElevation = elevation; }

    bool analyse() override;

    // False when nothing changed, the row is gone, or the class lacks a
    // column a changed value needs (then nothing is written). A created
    // culvert is analysed and inserted; its creator caches it then.
    bool commit() override;

private:
    bool insertRow(Database* db);

    Values m_values;
    Values m_stored;
    bool m_new = false;
};

} // namespace kvon::WaterCore
