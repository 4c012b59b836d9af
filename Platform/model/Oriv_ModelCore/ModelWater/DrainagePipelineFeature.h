#pragma once

// The drainage pipeline of a pipeline row, made by the feature cache for
// every row of that class type. Its inverts are the heights of its line's
// ends; commit writes what changed as one update of the row.

#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelManip.h>

#include <memory>

namespace kvon {
class Database;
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

    DrainagePipelineFeature(const ClassFeatureID& id, ClassType classType, std::wstring guid, const BBox2d& extent,
                            int64_t context, Values values);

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
    void setStartInvert(double elevation) override;
    void setEndInvert(double elevation) override;
    void setEndPoint(const Vec3d& invert) override;
    std::optional<ClassFeatureID> splitAtPoint(const Vec3d& point) override;

    // False when nothing changed, the row is gone, or the class lacks a
    // column a changed value needs (then nothing is written).
    bool commit() override;

private:
    void setInvert(size_t index, double elevation);

    Values m_values;
    Values m_stored;
};

} // namespace kvon::ModelCore::ModelWater
