#pragma once

// The active model's land-use classes (a tree, looked up by code), read
// from its land-use document whenever a model becomes active: the model's
// own, N.files/LandUse/628E183F-F820-4A38-A55C-62A4E9F441D6.json, else the
// shipped copy. `save` writes the model's own.

#include <WaterAndUtility/WaterCore/LandUse/LandUseClassification.h>
#include <WaterAndUtility/WaterCore/Utils/ModelDocument.h>

#include <signals.h>

#include <map>
#include <memory>
#include <vector>

namespace kvon {

namespace api {
class CoreModel;
}

class LandUseModel {
public:
    static LandUseModel& Instance();
    virtual ~LandUseModel();

    std::shared_ptr<LandUseClassification> classification(int code) const;
    std::vector<std::shared_ptr<LandUseClassification>> classifications() const { return m_classifications; }

    // A null model is ignored.
    void reset(api::CoreModel* model);
    void onActiveModelChanged(api::CoreModel* model);
    // False, logged, without an active model, after an unreadable read, or
    // when the file cannot be written.
    bool save();

    signals::signal<void()> classificationsChanged;

    static const wchar_t* const DocumentName;

protected:
    LandUseModel();
    bool readFromJson();
    bool saveToJson() const;

private:
    std::vector<std::shared_ptr<LandUseClassification>> m_classifications;
    LandUseClassification::CodeMap m_codes;
    WaterCore::ModelDocument m_document;
    std::vector<signals::connection> m_connections;
};

} // namespace kvon
