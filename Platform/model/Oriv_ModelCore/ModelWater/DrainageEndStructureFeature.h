#pragma once

// The drainage end structure of a row of the end-structure class, made by
// the feature cache for every row of that class type; commit writes a moved
// insertion point and a changed part as one update of the row.

#include <Oriv_ModelCore/ModelWater/IDrainageEndStructureModelManip.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <memory>

namespace kvon {
class Database;
}

namespace kvon::ModelCore::ModelWater {

class DrainageEndStructureFeature final : public IDrainageEndStructureModelManip {
public:
    struct Values {
        GeometryBuffer geometry{1, GeometryBuffer::Dim_XYZ, false};
        std::wstring style, sizeId, networkName;
        int partType = 0;
        double connectionSize = 0.0, rotation = 0.0;
        double headwallHeight = 0.0, headwallWidth = 0.0, headwallThickness = 0.0, wingwallLength = 0.0,
               flareAngle = 0.0;
    };

    DrainageEndStructureFeature(const ClassFeatureID& id, ClassType classType, std::wstring guid,
                                const BBox2d& extent, int64_t context, Values values);

    static std::shared_ptr<IFeature> Make(const Database* db, int64_t ctx, const ClassFeatureID& id, int classType,
                                          const std::wstring& guid, const BBox2d& extent);

    Vec3d getInsertionPoint() const override;
    int getPartType() const override { return m_values.partType; }
    std::wstring getPartFamilyName() const override { return m_values.style; }
    std::wstring getPartSizeId() const override { return m_values.sizeId; }
    std::wstring getNetworkName() const override { return m_values.networkName; }
    double getConnectionSize() const override { return m_values.connectionSize; }
    double getRotation() const override { return m_values.rotation; }

    void setInsertionPoint(const Vec3d& point) override;
    void setPart(const Part& part) override;

    bool commit() override;

private:
    Values m_values;
    Values m_stored;
};

} // namespace kvon::ModelCore::ModelWater
