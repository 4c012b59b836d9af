#include "TerrainOverlaySupport.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QFileInfo>
#include <QString>

#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace kvon {

namespace {

// The copied footprints, by database id.
std::mutex s_overlayPlacementMutex;
std::map<int64_t, QByteArray> s_overlayPlacements;

// The selected overlays; false when the selection holds anything else.
bool overlayPlacementSelected(const api::SelectionSet* selection, const Database* db,
                              std::vector<ClassFeatureID>& overlays)
{
    overlays.clear();
    const ClassID overlayClass = TerrainOverlaySupport::GetOverlayClassID(db);
    if (!selection || overlayClass == -1)
        return false;
    std::vector<ClassFeatureID> selected;
    selection->queryClassFeatureIDs(-1, selected);
    for (const ClassFeatureID& id : selected) {
        if (id.classID != overlayClass)
            return false;
        overlays.push_back(id);
    }
    return !overlays.empty();
}

QByteArray overlayPlacementFootprint(const Database* db, const ClassFeatureID& id)
{
    DatabaseTable row(db, id.classID);
    return row.isValid() && row.queryID(id.featureID) ? row.getGeometry() : QByteArray();
}
} // namespace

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
    const std::vector<ClassID> ids = db->GetClassIDs(ClassType_PlatformTerrainOverlay);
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

void TerrainOverlaySupport::CheckCopyPastePlacement(const api::SelectionSet* selection, const Database* db,
                                                   ICanvas*, bool& showCopy, bool& copyPossible, bool& showPaste,
                                                   bool& pastePossible)
{
    std::vector<ClassFeatureID> overlays;
    showCopy = showPaste = overlayPlacementSelected(selection, db, overlays);
    copyPossible = showCopy && overlays.size() == 1 && !overlayPlacementFootprint(db, overlays.front()).isEmpty();
    std::lock_guard<std::mutex> lock(s_overlayPlacementMutex);
    pastePossible = showPaste && s_overlayPlacements.count(db->Id()) > 0;
}

bool TerrainOverlaySupport::CopyPlacement(const api::SelectionSet* selection, const Database* db, ICanvas*)
{
    std::vector<ClassFeatureID> overlays;
    if (!overlayPlacementSelected(selection, db, overlays) || overlays.size() != 1)
        return false;
    const QByteArray footprint = overlayPlacementFootprint(db, overlays.front());
    if (footprint.isEmpty())
        return false;
    std::lock_guard<std::mutex> lock(s_overlayPlacementMutex);
    s_overlayPlacements[db->Id()] = footprint;
    return true;
}

bool TerrainOverlaySupport::PastePlacement(const api::SelectionSet* selection, Database* db, ICanvas*)
{
    std::vector<ClassFeatureID> overlays;
    if (!overlayPlacementSelected(selection, db, overlays))
        return false;
    QByteArray footprint;
    {
        std::lock_guard<std::mutex> lock(s_overlayPlacementMutex);
        const auto copied = s_overlayPlacements.find(db->Id());
        if (copied == s_overlayPlacements.end())
            return false;
        footprint = copied->second;
    }
    bool written = true;
    for (const ClassFeatureID& id : overlays) {
        DatabaseTable row(db, id.classID);
        if (!row.isValid() || !row.queryID(id.featureID)) {
            written = false;
            continue;
        }
        row.setGeometry(footprint);
        written = row.update() && written;
    }
    return written;
}

} // namespace kvon
