#pragma once

// The active model's soil types, read from its soil document whenever a
// model becomes active: the model's own,
// N.files/Soil/3560A851-2F16-44D2-BCF3-855A5A896E11.json, else the shipped
// copy. `save` writes the model's own.

#include <WaterAndUtility/WaterCore/Soil/SoilType.h>
#include <WaterAndUtility/WaterCore/Utils/ModelDocument.h>

#include <signals.h>

#include <memory>
#include <vector>

namespace kvon {

namespace api {
class CoreModel;
}

class SoilModel {
public:
    static SoilModel& Instance();
    virtual ~SoilModel();

    void getSoilTypes(std::vector<std::shared_ptr<SoilType>>& types) const { types = m_types; }
    // The first soil type with the code.
    std::shared_ptr<SoilType> soilType(signed char code) const;

    // A null model is ignored.
    void reset(api::CoreModel* model);
    void onActiveModelChanged(api::CoreModel* model);
    // False, logged, without an active model, after an unreadable read, or
    // when the file cannot be written.
    bool save();

    signals::signal<void()> soilTypesChanged;

    static const wchar_t* const DocumentName;

protected:
    SoilModel();
    bool readFromJson();
    bool saveToJson() const;

private:
    std::vector<std::shared_ptr<SoilType>> m_types;
    WaterCore::ModelDocument m_document;
    std::vector<signals::connection> m_connections;
};

} // namespace kvon
