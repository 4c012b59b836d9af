#include "TerrainOverlaySupport.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QFileInfo>
#include <QString>

#include <set>

namespace kvon {

namespace {
constexpr ClassType TerrainOverlayClassType = 4;
}

TerrainOverlaySupport::TerrainOverlaySupport(const Database* db, ChangeCallback callback)
    : m_db(db), m_callback(std::move(callback))
{
}

TerrainOverlaySupport::~TerrainOverlaySupport() = default;

const std::wstring& TerrainOverlaySupport::GetSettingsFileName()
{
    static const std::wstring name = L"TerrainOverlaySettings.json";
    return name;
}

ClassID TerrainOverlaySupport::GetOverlayClassID(const Database* db)
{
    if (!db)
        return -1;
    const std::vector<ClassID> ids = db->GetClassIDs(TerrainOverlayClassType);
    return ids.empty() ? ClassID(-1) : ids.front();
}

bool TerrainOverlaySupport::applySettings(ICanvas* canvas, const api::SelectionSet*)
{
    if (!m_db || !canvas)
        return false;
    const std::wstring path = m_db->FilesPath() + GetSettingsFileName();
    if (!QFileInfo::exists(QString::fromStdWString(path)))
        return true;

    Dom settings;
    std::string error;
    if (!DomReaderJson::FromFilename(path, settings, &error)) {
        KVON_LOG(Log::Warning, "Cannot read the terrain overlay settings " << QString::fromStdWString(path).toStdString()
                                                                << ": " << error);
        return false;
    }
    const ClassID overlayClass = GetOverlayClassID(m_db);
    if (overlayClass == -1)
        return true;
    for (const Dom& overlay : settings["overlays"].array()) {
        const ClassFeatureID id(overlayClass, overlay["featureId"].asInt(-1));
        if (!id.isValid())
            continue;
        if (overlay["opacity"].isNumber())
            canvas->setTerrainOverlayOpacity(id, overlay["opacity"].asFloat(1.0f));
        if (overlay["visible"].isBool())
            canvas->setTerrainOverlayVisible(id, overlay["visible"].asBool(true));
    }
    return true;
}

bool TerrainOverlaySupport::updateDbTerrainOverlays(ICanvas* canvas)
{
    if (!m_db || !canvas)
        return false;
    const ClassID overlayClass = GetOverlayClassID(m_db);
    std::set<ClassFeatureID> stored;
    if (overlayClass != -1) {
        DatabaseTable overlays(m_db, overlayClass);
        for (int64_t id : overlays.queryIDs())
            stored.insert(ClassFeatureID(overlayClass, id));
    }
    for (const ClassFeatureID& id : canvas->terrainOverlays())
        if (id.classID == overlayClass && !stored.count(id))
            canvas->removeTerrainOverlay(id);
    for (const ClassFeatureID& id : stored)
        if (!canvas->containsOverlay(id))
            canvas->addTerrainOverlay(id);
    return applySettings(canvas, nullptr);
}

void TerrainOverlaySupport::removeAllDbTerrainOverlays(ICanvas* canvas)
{
    if (!m_db || !canvas)
        return;
    const ClassID overlayClass = GetOverlayClassID(m_db);
    if (overlayClass == -1)
        return;
    for (const ClassFeatureID& id : canvas->terrainOverlays())
        if (id.classID == overlayClass)
            canvas->removeTerrainOverlay(id);
}

} // namespace kvon
