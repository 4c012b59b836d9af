#pragma once

// The drainage end structure of a row of the end-structure class, made by
// the feature cache for every row of that class type; commit writes a moved
// insertion point and a changed part as one update of the row.

#include <Oriv_ModelCore/ModelWater/IDrainageEndStructureModelManip.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <memory>

namespace kvon {
class Database;
class DatabaseTable;
}

namespace kvon::ModelCore::ModelWater {

class DrainageEndStructureFeature final : public IDrainageEndStructureModelManip {
public:
    struct Values {
        GeometryBuffer geometry{1, GeometryBuffer::Dim_XYZ, false};
        std::wstring networkName;
        int utilityType = 0;
        Part part;
    };

    // With `newRow` (a new row of its class, its name and owner set) it is a
    // new end structure of the session, which its first commit inserts.
    DrainageEndStructureFeature(const ClassFeatureID& id, ClassType classType, std::wstring guid,
                                const BBox2d& extent, int64_t context, Values values,
        std::shared_ptr<DatabaseTable> newRow = nullptr);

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
    void setUtilityType(int type) override { m_values.utilityType = type; }
    void setNetworkName(const std::wstring& name) override { m_values.networkName = name; }

    bool commit() override;

private:
    bool insertNew();

    Values m_values;
    Values m_stored;
    std::shared_ptr<DatabaseTable> m_newRow; // until a new end structure is stored
};

} // namespace kvon::ModelCore::ModelWater
