#pragma once

// The drainage connector of a pipe-connector row, made by the feature cache
// for every row of that class type. It keeps the row's values and the
// pending edits; commit writes what changed as one update of the row.

#include <Oriv_ModelCore/ModelWater/IDrainageConnectorModelManip.h>

#include <memory>

namespace kvon {
class Database;
class DatabaseTable;
} // namespace kvon

namespace kvon::ModelCore::ModelWater {

class DrainageConnectorFeature final : public IDrainageConnectorModelManip {
public:
    struct Values {
        GeometryBuffer geometry{2, GeometryBuffer::Dim_XYZ, false};
        std::wstring name, style, sizeId, networkName;
        int kind = 0, utilityType = 0;
        double rotation = 0.0, rim = 0.0, bottom = 0.0, sump = 0.0, depression = 0.0;
        double longitudinalSlope = 0.0, crossSlope = 0.0, height = 0.0, floor = 0.0;
        // The part family, where the row keeps it apart from the style; an
        // older row's family is its style.
        std::wstring family;
        bool ownFamily = false;
    };

    // With `newRow` (a new row of its class, its name and owner set) it is a
    // new connector of the session, which its first commit inserts.
    DrainageConnectorFeature(const ClassFeatureID& id, ClassType classType, std::wstring guid,
                             const BBox2d& extent, int64_t context, Values values,
        std::shared_ptr<DatabaseTable> newRow = nullptr);

    // The cache's factory: the row's connector; null when the row cannot be read.
    static std::shared_ptr<IFeature> Make(const Database* db, int64_t ctx, const ClassFeatureID& id, int classType,
                                          const std::wstring& guid, const BBox2d& extent);

    int getConnectorKind() const override { return m_values.kind; }
    int getUtilityType() const override { return m_values.utilityType; }
    const GeometryBuffer& getGeometry() const override { return m_values.geometry; }
    double getRotation() const override { return m_values.rotation; }
    std::wstring getStyleName() const override { return m_values.style; }
    std::wstring getPartFamilyName() const override { return m_values.ownFamily ? m_values.family : m_values.style; }
    std::wstring getPartSizeId() const override { return m_values.sizeId; }
    std::wstring getNetworkName() const override { return m_values.networkName; }
    std::wstring getName() const override { return m_values.name; }
    double getRimElevation() const override { return m_values.rim; }
    double getBottomElevation() const override { return m_values.bottom; }
    double getSumpDepth() const override { return m_values.sump; }
    double getLocalDepression() const override { return m_values.depression; }
    double getLongitudinalSlope() const override { return m_values.longitudinalSlope; }
    double getCrossSlope() const override { return m_values.crossSlope; }
    double getStructureHeight() const override { return m_values.height; }
    double getBaseFloorThickness() const override { return m_values.floor; }

    void setConnectorKind(int kind) override { m_values.kind = kind; }
    void setUtilityType(int type) override { m_values.utilityType = type; }
    void setPosition(double x, double y, double z) override;
    void setRotation(double degrees) override { m_values.rotation = degrees; }
    void setStyleName(const std::wstring& style) override { m_values.style = style; }
    void setPartFamilyName(const std::wstring& family) override;
    void setPartSizeId(const std::wstring& sizeId) override { m_values.sizeId = sizeId; }
    void setNetworkName(const std::wstring& name) override { m_values.networkName = name; }
    void setRimElevation(double elevation) override { m_values.rim = elevation; }
    void setBottomElevation(double elevation) override { m_values.bottom = elevation; }
    void setSumpDepth(double depth) override { m_values.sump = depth; }
    void setLocalDepression(double depth) override { m_values.depression = depth; }
    void setLongitudinalSlope(double slope) override { m_values.longitudinalSlope = slope; }
    void setCrossSlope(double slope) override { m_values.crossSlope = slope; }
    void setStructureHeight(double height) override { m_values.height = height; }
    void setBaseFloorThickness(double thickness) override { m_values.floor = thickness; }

    // Writes the changed values to the row; false when nothing changed, the
    // row is gone, or the class lacks a column a changed value needs (then
    // nothing is written). A new connector is inserted with the values its
    // class has columns for.
    bool commit() override;

private:
    bool insertNew();
    // A class without the family column keeps the family as the style.
    void keepFamilyIn(const DatabaseTable& row);

    Values m_values;
    Values m_stored; // as the row holds them
    std::shared_ptr<DatabaseTable> m_newRow; // until a new connector is stored
};

} // namespace kvon::ModelCore::ModelWater
