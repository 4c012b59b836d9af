/*
 * Holds the land-use classes of the active model, read from its land-use document and written back
 * on request. A change of the active model runs through onActiveModelChanged to reset, which
 * empties both containers, points the document at the new model, reads it and tells the listeners.
 * The list of top-level classes and the code map share the same objects; the map also covers
 * sub-classes.
 */
#include "LandUseModel.h"

#include <WaterAndUtility/WaterCore/ApplicationContextDrainage.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <mutex>

namespace kvon {

const wchar_t* const LandUseModel::DocumentName = L"628E183F-F820-4A38-A55C-62A4E9F441D6";

LandUseModel& LandUseModel::Instance()
{
    static std::once_flag once;
    static LandUseModel* instance = nullptr;
    // A model that is already active is loaded here, later ones through the signal connected in
    // the constructor. Since reset runs inside call_once, nothing it triggers may call Instance()
    // again: re-entering the same once_flag can deadlock.
    std::call_once(once, [] {
        instance = new LandUseModel(); // lives until the process ends
        const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
        if (services && services->activeModel())
            instance->reset(services->activeModel());
    });
    return *instance;
}

LandUseModel::LandUseModel() : m_document(L"LandUse", DocumentName, "Land use")
{
    m_connections.push_back(ApplicationContextDrainage::GetInstance()->activeModelChanged.connect(
        [this](api::CoreModel* model) { onActiveModelChanged(model); }));
}

LandUseModel::~LandUseModel()
{
    // The connected lambda captures this, so it must not outlive the object.
    for (auto& connection : m_connections)
        connection.disconnect(true);
}

std::shared_ptr<LandUseClassification> LandUseModel::classification(int code) const
{
    const auto it = m_codes.find(code);
    return it == m_codes.end() ? nullptr : it->second;
}

void LandUseModel::onActiveModelChanged(api::CoreModel* model)
{
    // Without a model the classes read last stay in place.
    if (model)
        reset(model);
}

void LandUseModel::reset(api::CoreModel* model)
{
    if (!model)
        return;
    m_codes.clear();
    m_classifications.clear();
    m_document.setModel(model);
    readFromJson();
    // Sent even when reading failed; listeners then find no top-level classes.
    classificationsChanged.emit(true);
}

bool LandUseModel::readFromJson()
{
    Dom root;
    if (!m_document.read("LandUseModel", root))
        return false;
    const Dom& classes = root["Classifications"];
    if (!classes.isArray()) {
        m_document.markUnreadable();
        return false;
    }
    for (const Dom& element : classes.array()) {
        auto classification = std::make_shared<LandUseClassification>();
        if (!classification->fromDom(element, &m_codes)) {
            KVON_LOG(Log::Warning, "Land use class " << classification->code()
                                                     << " left out: its \"SubClasses\" is not an array");
            continue;
        }
        m_classifications.push_back(classification);
        // Entered after fromDom has added the sub-classes, so a top-level class wins over one of
        // its own sub-classes with the same code.
        m_codes[classification->code()] = classification;
    }
    return true;
}

bool LandUseModel::save()
{
    return saveToJson();
}

bool LandUseModel::saveToJson() const
{
    Dom document;
    Dom& root = document["LandUseModel"];
    root["Version"] = "1.00";
    Dom& classes = root["Classifications"].toArray();
    // The first class that fails ends the save before the document is written. The code map is not
    // stored, as reading rebuilds it.
    for (const auto& classification : m_classifications)
        if (!classification->toDom(classes.append()))
            return false;
    return m_document.save(document, "Failed to write the land use model to file.");
}

} // namespace kvon
