#pragma once

// The drainage pipeline of a pipeline row, made by the feature cache for
// every row of that class type. Its inverts are the heights of its line's
// ends; commit writes what changed as one update of the row.

#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelManip.h>

#include <memory>

namespace kvon {
class Database;
class DatabaseTable;
}

namespace kvon::ModelCore::ModelWater {

class DrainagePipelineFeature final : public IDrainagePipelineModelManip {
public:
    struct Values {
        GeometryBuffer geometry{2, GeometryBuffer::Dim_XYZ, false};
        std::wstring style, material, networkName;
        int pipeType = PipelineType_Circular, utilityType = 0;
        double width = 0.0, height = 0.0;
    };

    // With `newRow` (a new row of its class, its name and owner set) it is a
    // new pipeline of the session, which its first commit inserts.
    DrainagePipelineFeature(const ClassFeatureID& id, ClassType classType, std::wstring guid, const BBox2d& extent,
                            int64_t context, Values values,
        std::shared_ptr<DatabaseTable> newRow = nullptr);

    static std::shared_ptr<IFeature> Make(const Database* db, int64_t ctx, const ClassFeatureID& id, int classType,
                                          const std::wstring& guid, const BBox2d& extent);

    int getForDrainage() const override { return m_values.utilityType == 1 ? 1 : 0; }
    PipelineType getPipeType() const override { return static_cast<PipelineType>(m_values.pipeType); }
    const GeometryBuffer& getGeometry() const override { return m_values.geometry; }
    std::wstring getStyleName() const override { return m_values.style; }
    std::wstring getMaterial() const override { return m_values.material; }
    std::wstring getNetworkName() const override { return m_values.networkName; }
    Vec2d getSize() const override;
    double getLength() const override;
    double getSlope() const override;
    double getStartInvert() const override;
    double getEndInvert() const override;

    void setStyleName(const std::wstring& style) override { m_values.style = style; }
    void setMaterial(const std::wstring& material) override { m_values.material = material; }
    void setSize(const Vec2d& size) override;
    void setPipeType(PipelineType type) override { m_values.pipeType = type; }
    void setUtilityType(int type) override { m_values.utilityType = type; }
    void setNetworkName(const std::wstring& name) override { m_values.networkName = name; }
    void setPoints(const Vec3d& start, const Vec3d& end) override;
    void setStartInvert(double elevation) override;
    void setEndInvert(double elevation) override;
    void setEndPoint(const Vec3d& invert) override;
    std::optional<ClassFeatureID> splitAtPoint(const Vec3d& point) override;

    // False when nothing changed, the row is gone, or the class lacks a
    // column a changed value needs (then nothing is written).
    bool commit() override;

private:
    void setInvert(size_t index, double elevation);
    bool insertNew();


    Values m_values;
    Values m_stored;
    std::shared_ptr<DatabaseTable> m_newRow; // until a new pipeline is stored
};

} // namespace kvon::ModelCore::ModelWater
