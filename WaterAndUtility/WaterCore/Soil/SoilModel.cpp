#include "SoilModel.h"

#include <WaterAndUtility/WaterCore/ApplicationContextDrainage.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <cstdint>
#include <mutex>

namespace kvon {

const wchar_t* const SoilModel::DocumentName = L"3560A851-2F16-44D2-BCF3-855A5A896E11";

SoilModel& SoilModel::Instance()
{
    static std::once_flag once;
    static SoilModel* instance = nullptr;
    std::call_once(once, [] {
        instance = new SoilModel(); // lives until the process ends
        const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
        if (services && services->activeModel())
            instance->reset(services->activeModel());
    });
    return *instance;
}

SoilModel::SoilModel() : m_document(L"Soil", DocumentName, "Soil")
{
    m_connections.push_back(ApplicationContextDrainage::GetInstance()->activeModelChanged.connect(
        [this](api::CoreModel* model) { onActiveModelChanged(model); }));
}

SoilModel::~SoilModel()
{
    for (auto& connection : m_connections)
        connection.disconnect(true);
}

std::shared_ptr<SoilType> SoilModel::soilType(signed char code) const
{
    for (const auto& type : m_types)
        if (type->code == code)
            return type;
    return nullptr;
}

void SoilModel::onActiveModelChanged(api::CoreModel* model)
{
    if (model)
        reset(model);
}

void SoilModel::reset(api::CoreModel* model)
{
    if (!model)
        return;
    m_types.clear();
    m_document.setModel(model);
    readFromJson();
    soilTypesChanged.emit(true);
}

bool SoilModel::readFromJson()
{
    Dom root;
    if (!m_document.read("SoilModel", root))
        return false;
    const Dom& types = root["SoilTypes"];
    if (!types.isArray()) {
        m_document.markUnreadable();
        return false;
    }
    for (const Dom& element : types.array()) {
        auto type = std::make_shared<SoilType>();
        type->name = Utf8ToW(element["Name"].asString());
        type->description = Utf8ToW(element["Description"].asString());
        type->code = static_cast<signed char>(static_cast<uint8_t>(element["Code"].asInt(0) & 0xff));
        type->color = Utf8ToW(element["Color"].asString());
        type->transparency = element["Transparency"].asDouble(0.0);
        m_types.push_back(type);
    }
    return true;
}

bool SoilModel::save()
{
    return saveToJson();
}

bool SoilModel::saveToJson() const
{
    Dom document;
    Dom& root = document["SoilModel"];
    root["Version"] = "1.00";
    Dom& types = root["SoilTypes"].toArray();
    for (const auto& type : m_types) {
        Dom& element = types.append();
        element["Name"] = ToUtf8(type->name);
        element["Description"] = ToUtf8(type->description);
        element["Code"] = static_cast<int>(type->code);
        element["Color"] = ToUtf8(type->color);
        element["Transparency"] = type->transparency;
    }
    return m_document.save(document, "Failed to write the soil model to file.");
}

} // namespace kvon
