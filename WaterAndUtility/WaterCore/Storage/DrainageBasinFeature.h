#pragma once

// A drainage-basin row (feature type 23): a detention basin or a
// bioretention area, its design values, gradings, analysis record and
// bioretention inputs kept as JSON columns, its volume and the detention
// volume its site needs as numbers. The feature cache makes one for every
// row of the class once the water library registered its factory, and a
// new one through a storage creation context; `commit` inserts a new
// feature's row or updates a stored one. Plan coordinates are the model's.

#include <Oriv_ModelCore/ModelStorage/IDrainageBasinModelManip.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kvon {
class Database;
}

namespace kvon::ModelCore {
class ICreationContext;
}

namespace kvon::storage::core {

class DrainageBasinFeature final : public ModelCore::ModelStorage::IBioretentionModelManip {
public:
    using BasinGrading = ModelCore::ModelStorage::BasinGrading;
    using AnalysisData = ModelCore::ModelStorage::DrainageBasinAnalysisData;

    struct Values {
        int kind = ModelCore::ModelStorage::BasinKind_Detention;
        std::wstring name, parentTable, parentGuid;
        GeometryBuffer geometry{8, GeometryBuffer::Dim_XY, false};
        double bottomElevation = NAN, bottomSlope = 0.0, bermElevation = NAN, bermWidth = NAN, bermSlope = 0.0;
        double freeboardHeight = 0.0, maxDepth = 0.0;
        std::wstring bottomMaterial, bermMaterial;
        std::vector<BasinGrading> inside, outside;
        AnalysisData record;
        std::string bioretentionInputs;
        double volume = 0.0;
        // The bottom's low and flow points, the bottom falling towards the first.
        Vec2d lowPoint, flowPoint;
    };

    DrainageBasinFeature(const ClassFeatureID& id, std::wstring guid, const BBox2d& extent, int64_t context,
                         Values values);

    static std::shared_ptr<ModelCore::IFeature> Make(const Database* db, int64_t ctx, const ClassFeatureID& id,
                                                     int classType, const std::wstring& guid, const BBox2d& extent);
    // A new basin or bioretention area of the session's model (row −1 until
    // committed); null without a drainage-basin class.
    static std::shared_ptr<ModelCore::IFeature> Create(Database* db, int64_t ctx,
                                                       ModelCore::ICreationContext* context);
    static void RegisterFactory();
    static void UnregisterFactory();

    ModelCore::ModelStorage::BasinKind getKind() const override;
    std::wstring getName() const override { return m_values.name; }
    double getArea() const override;
    double getBottomElevation(int) const override { return m_values.bottomElevation; }
    double getBottomSlope() const override { return m_values.bottomSlope; }
    double getBermElevation(int) const override { return m_values.bermElevation; }
    double getBermWidth(int) const override { return m_values.bermWidth; }
    double getBermSlope() const override { return m_values.bermSlope; }
    double getFreeboardHeight(int) const override { return m_values.freeboardHeight; }
    double getMaxDepth(int) const override { return m_values.maxDepth; }
    std::vector<BasinGrading> getInsideGradings() const override { return m_values.inside; }
    std::vector<BasinGrading> getOutsideGradings() const override { return m_values.outside; }
    std::wstring getBottomMaterial() const override { return m_values.bottomMaterial; }
    std::wstring getBermMaterial() const override { return m_values.bermMaterial; }
    double getVolume(int unit) const override;
    AnalysisData getAnalysisData() const override { return m_values.record; }
    std::shared_ptr<GeometryBuffer> getGeometry() const override;
    bool geometryBuffer(GeometryBuffer& geometry) const override;
    std::string getBioretentionInputs() const override { return m_values.bioretentionInputs; }

    void setName(const std::wstring& name) override { m_values.name = name; }
    void setBottomElevation(double value, int) override
    {
        m_values.bottomElevation = value;
        followDepth();
    }
    void setBottomSlope(double slope) override { m_values.bottomSlope = slope; }
    void setBermElevation(double value, int) override
    {
        m_values.bermElevation = value;
        followDepth();
    }
    void setBermWidth(double value, int) override { m_values.bermWidth = value; }
    void setBermSlope(double slope) override { m_values.bermSlope = slope; }
    void setInsideGrading(const BasinGrading& grading, int index) override;
    void setOutsideGrading(const BasinGrading& grading, int index) override;
    void setBottomMaterial(const std::wstring& material) override { m_values.bottomMaterial = material; }
    void setBermMaterial(const std::wstring& material) override { m_values.bermMaterial = material; }
    void setAnalysisData(const AnalysisData& data) override { m_values.record = data; }
    void setGeometry(const std::shared_ptr<GeometryBuffer>& geometry) override;
    void onGeometryChanged() override;
    void setBioretentionInputs(const std::string& json) override { m_values.bioretentionInputs = json; }
    void setParent(const std::wstring& table, const std::wstring& guid) override;
    // The whole pending state (design values set together by storage design).
    Values& values() { return m_values; }

    // Writes the pending values (and the volume) to the row: inserts a new
    // feature's, updates a stored one's; false when nothing changed or the
    // row cannot be written.
    bool commit() override;

private:
    // The depth of water the elevations give: the berm less the freeboard,
    // down to the bottom (may be negative; the panel warns of it).
    void followDepth();
    // The water held up to the berm less the freeboard (m³); 0 when the
    // basin's surface cannot be made.
    double computeVolume() const;

    Values m_values;
    Values m_stored;
    bool m_new = false;
};

} // namespace kvon::storage::core
