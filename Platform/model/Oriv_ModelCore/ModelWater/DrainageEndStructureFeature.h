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
        std::wstring networkName;
        Part part;
    };

    DrainageEndStructureFeature(const ClassFeatureID& id, ClassType classType, std::wstring guid,
                                const BBox2d& extent, int64_t context, Values values);

    static std::shared_ptr<IFeature> Make(const Database* db, int64_t ctx, const ClassFeatureID& id, int classType,
                                          const std::wstring& guid, const BBox2d& extent);

    Vec3d getInsertionPoint() const override;
    int getPartType() const override { return m_values.part.partType; }
    std::wstring getPartFamilyName() const override { return m_values.part.family; }
    std::wstring getPartSizeId() const override { return m_values.part.sizeId; }
    std::wstring getNetworkName() const override { return m_values.networkName; }
    double getConnectionSize() const override { return m_values.part.connectionSize; }
    double getRotation() const override { return m_values.part.rotation; }
    Part getPart() const override { return m_values.part; }

    void setInsertionPoint(const Vec3d& point) override;
    void setPart(const Part& part) override;

    bool commit() override;

private:
    Values m_values;
    Values m_stored;
};

} // namespace kvon::ModelCore::ModelWater
