#pragma once

// A watershed row of the model as the water library reads and edits it: its
// area in the local plane of its land-use and soil pieces, and the hydrology
// method kept in its columns (kind, −1 none; named parameters as JSON).

#include <Oriv_ModelCore/IWatershedModel.h>

#include <memory>

namespace kvon {
class Database;
}

namespace kvon::ModelCore::ModelWater {

class WatershedFeature : public IWatershedModel {
public:
    // Null when the row cannot be read.
    static std::shared_ptr<WatershedFeature> Open(Database* db, const ClassFeatureID& id);
    // Every watershed of the model, classes and rows in database order.
    static std::vector<std::shared_ptr<WatershedFeature>> All(Database* db);

    FeatureIdentifier getIdentifier() const override { return m_identifier; }
    double getArea() const override { return m_area; }
    int getHydrologyMethodType() const override { return m_methodType; }
    HydrologyParameters getHydrologyParameters() const override { return m_parameters; }
    void setHydrologyParameters(const HydrologyParameters& parameters) override { m_parameters = parameters; }
    void setHydrologyMethodType(int methodType) override { m_methodType = methodType; }
    bool save() override;

    std::wstring getName() const { return m_name; }

private:
    WatershedFeature() = default;

    Database* m_db = nullptr;
    FeatureIdentifier m_identifier;
    std::wstring m_name;
    double m_area = 0.0;
    int m_methodType = -1;
    HydrologyParameters m_parameters;
};

} // namespace kvon::ModelCore::ModelWater
