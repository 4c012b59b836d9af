#include "TerrainOverlaySupport.h"

#include <Oriv_Data/TerrainBase.h>

#include "RasterFileInspector.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Image/ImageIO.h>
#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/TerrainOverlayConfig.h>

#include <QFileInfo>
#include <QImage>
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

std::wstring overlaySettingsPath(const Database* db)
{
    return db->FilesPath() + TerrainOverlaySupport::GetSettingsFileName();
}

// The settings file; an empty object when there is none. False when it
// exists but does not read.
bool overlaySettingsRead(const Database* db, Dom& settings)
{
    settings = Dom::Object();
    const std::wstring path = overlaySettingsPath(db);
    if (!QFileInfo::exists(QString::fromStdWString(path)))
        return true;
    std::string error;
    if (!DomReaderJson::FromFilename(path, settings, &error) || !settings.isObject()) {
        KVON_LOG(Log::Warning, "Cannot read the terrain overlay settings " << QString::fromStdWString(path).toStdString()
                                                                << ": " << error);
        settings = Dom::Object();
        return false;
    }
    return true;
}

// The overlay's entry in the settings; null when it has none.
const Dom* overlaySettingsEntry(const Dom& settings, int64_t featureId)
{
    for (const Dom& overlay : settings["overlays"].array())
        if (overlay["featureId"].asInt(-1) == featureId)
            return &overlay;
    return nullptr;
}

bool overlayRowExists(const Database* db, const ClassFeatureID& id)
{
    if (!db || id.classID != TerrainOverlaySupport::GetOverlayClassID(db) || id.classID == -1)
        return false;
    DatabaseTable row(db, id.classID);
    return row.isValid() && row.queryID(id.featureID);
}

// The image a row names ("Uri", relative to the files folder); null when it
// names none, leaves the folder or does not read.
QImage overlayImage(const Database* db, const ClassFeatureID& id)
{
    DatabaseTable row(db, id.classID);
    if (!row.queryID(id.featureID))
        return QImage();
    const std::wstring uri = row.get(CityObject::_Uri()).AsString();
    if (uri.empty())
        return QImage();
    if (!File::IsPathInsideFolder(uri)) {
        KVON_LOG(Log::Warning, L"Terrain overlay image \"" << uri << L"\" is outside the model's files folder");
        return QImage();
    }
    const QString path = QString::fromStdWString(db->FilesPath() + uri);
    std::wstring error;
    QImage image = ImageIO::ReadCheckedFile(path.toStdWString(), &error);
    // An imported GeoTIFF has no Qt reader here, and a picture too large to
    // decode whole is read scaled: GDAL reads them, as a draped image.
    api::RasterFileInspector* inspector = image.isNull() ? api::RasterFileInspector::Get(error) : nullptr;
    if (inspector && !inspector->readImage(path.toStdWString(), 4096, image, error))
        image = QImage();
    if (image.isNull())
        KVON_LOG(Log::Warning, L"Cannot read the terrain overlay image " << path.toStdWString() << L": " << error);
    return image;
}

// Images imported as terrain textures: rows of the type-101 classes that
// keep imported files (Uri and DataSourceID, as the import asks) naming a
// file, draped over their extent like overlays. Their source's visibility
// is theirs.
struct DrapedImageRow {
    ClassFeatureID id;
    std::wstring uri;
    BBox2d extent;
    bool visible = true;
};

std::vector<DrapedImageRow> drapedImageRows(const Database* db)
{
    std::set<std::wstring> hidden;
    if (const fdo::DbHandle reader = db->GetPooledConnection(); reader && reader->HasTable(L"kvon_datasource")) {
        fdo::Statement st = reader->Prepare("SELECT guid FROM kvon_datasource WHERE visible = 0");
        while (st.isValid() && st.step())
            hidden.insert(st.text(0));
    }
    std::vector<DrapedImageRow> rows;
    for (ClassID cls : db->GetClassIDs(ClassType_TerrainTexture)) {
        CityObject table(const_cast<Database*>(db), cls);
        if (!table.isValid() || table.getTableDef()->IndexOf(CityObject::_Uri()) < 0
            || table.getTableDef()->IndexOf(CityObject::_DataSourceID()) < 0 || !table.querySequential())
            continue;
        while (table.readNext()) {
            if (table.isNull(CityObject::_Uri()) || table.getUri().empty() || table.getExtent().isEmpty())
                continue;
            const bool visible = table.isNull(CityObject::_DataSourceID())
                                 || !hidden.count(table.get(CityObject::_DataSourceID()).AsString());
            rows.push_back({ClassFeatureID(cls, table.getID()), table.getUri(), table.getExtent(), visible});
        }
        table.endQuery();
    }
    return rows;
}

// The image of a draped row, through GDAL (GeoTIFF has no Qt reader here),
// at most 4096 pixels a side; null, logged, when it cannot be read.
QImage drapedImage(const Database* db, const DrapedImageRow& row)
{
    if (!File::IsPathInsideFolder(row.uri)) {
        KVON_LOG(Log::Warning, L"Draped image \"" << row.uri << L"\" is outside the model's files folder");
        return QImage();
    }
    std::wstring error;
    QImage image;
    api::RasterFileInspector* inspector = api::RasterFileInspector::Get(error);
    if (!inspector || !inspector->readImage(File::ConcatPaths(db->FilesPath(), row.uri), 4096, image, error)) {
        KVON_LOG(Log::Warning, L"The draped image \"" << row.uri << L"\" is not drawn: " << error);
        return QImage();
    }
    return image;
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
        if (overlay["renderPriority"].isNumber())
            canvas->setTerrainOverlayRenderPriority(id, int(overlay["renderPriority"].asInt(0)));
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
    const std::vector<DrapedImageRow> draped = drapedImageRows(m_db);
    std::set<ClassID> drapedClasses;
    for (ClassID cls : m_db->GetClassIDs(ClassType_TerrainTexture))
        if (cls != overlayClass)
            drapedClasses.insert(cls);
    std::set<ClassFeatureID> drapedIds;
    for (const DrapedImageRow& row : draped)
        drapedIds.insert(row.id);
    for (const ClassFeatureID& id : canvas->terrainOverlays())
        if ((id.classID == overlayClass && !stored.count(id)) || (drapedClasses.count(id.classID) && !drapedIds.count(id)))
            canvas->removeTerrainOverlay(id);
    for (const DrapedImageRow& row : draped) {
        if (!canvas->containsOverlay(row.id)) {
            canvas->addTerrainOverlay(row.id);
            const QImage image = drapedImage(m_db, row);
            if (!image.isNull())
                canvas->setTerrainOverlayImage(row.id, image);
        }
        // Over its extent, north up (the renderer puts an image's first row at v = 1).
        Mat<3, float> matrix;
        matrix(0, 0) = float(row.extent.max[0] - row.extent.min[0]);
        matrix(1, 1) = float(row.extent.max[1] - row.extent.min[1]);
        canvas->setTerrainOverlayPlacement(row.id, Vec3d(row.extent.min[0], row.extent.min[1], 0.0), matrix);
        canvas->setTerrainOverlayVisible(row.id, row.visible);
    }
    for (const ClassFeatureID& id : stored) {
        if (!canvas->containsOverlay(id)) {
            canvas->addTerrainOverlay(id);
            const QImage image = overlayImage(m_db, id);
            if (!image.isNull())
                canvas->setTerrainOverlayImage(id, image);
        }
        // The footprint is the placement: an undone move draws where the row now says.
        TerrainOverlayConfig placement;
        if (ReadPlacement(id, m_db, placement))
            canvas->setTerrainOverlayPlacement(id, placement.position, placement.matrix);
    }
    const bool applied = applySettings(canvas, nullptr);
    // The row's opacity, where its class keeps one, is what the properties
    // panel last stored: it wins over the settings file's.
    if (overlayClass != -1) {
        DatabaseTable rows(m_db, overlayClass);
        if (rows.isValid() && rows.getTableDef()->IndexOf(GetOpacityColumnName()) >= 0 && rows.querySequential()) {
            while (rows.readNext())
                if (!rows.isNull(GetOpacityColumnName()))
                    canvas->setTerrainOverlayOpacity(ClassFeatureID(overlayClass, rows.getID()),
                                                     float(rows.get(GetOpacityColumnName()).AsReal()));
            rows.endQuery();
        }
    }
    return applied;
}

const std::wstring& TerrainOverlaySupport::GetOpacityColumnName()
{
    static const std::wstring name = L"OPACITY";
    return name;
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

std::vector<ClassFeatureID> TerrainOverlaySupport::getOverlays(bool stackingOrder) const
{
    std::vector<ClassFeatureID> ids;
    const ClassID overlayClass = GetOverlayClassID(m_db);
    if (overlayClass == -1)
        return ids;
    DatabaseTable rows(m_db, overlayClass);
    for (int64_t id : rows.queryIDs())
        ids.push_back(ClassFeatureID(overlayClass, id));
    if (stackingOrder) {
        Dom settings;
        overlaySettingsRead(m_db, settings);
        std::map<ClassFeatureID, int64_t> priority;
        for (const ClassFeatureID& id : ids) {
            const Dom* entry = overlaySettingsEntry(settings, id.featureID);
            priority[id] = entry ? (*entry)["renderPriority"].asInt(0) : 0;
        }
        std::stable_sort(ids.begin(), ids.end(), [&priority](const ClassFeatureID& a, const ClassFeatureID& b) {
            return priority[a] > priority[b];
        });
    }
    return ids;
}

bool TerrainOverlaySupport::getOverlayProperties(const ClassFeatureID& id, bool& visible, int& renderPriority,
                                                 std::wstring& name, std::wstring& description) const
{
    visible = true;
    renderPriority = 0;
    name.clear();
    description.clear();
    if (!overlayRowExists(m_db, id))
        return false;
    DatabaseTable row(m_db, id.classID);
    row.queryID(id.featureID);
    name = row.get(L"Name").AsString();
    description = row.get(L"Description").AsString();
    Dom settings;
    overlaySettingsRead(m_db, settings);
    if (const Dom* entry = overlaySettingsEntry(settings, id.featureID)) {
        visible = (*entry)["visible"].asBool(true);
        renderPriority = int((*entry)["renderPriority"].asInt(0));
    }
    return true;
}

bool TerrainOverlaySupport::getVisibility(const ClassFeatureID& id, bool& visible) const
{
    int priority = 0;
    std::wstring name, description;
    return getOverlayProperties(id, visible, priority, name, description);
}

bool TerrainOverlaySupport::getRenderPriority(const ClassFeatureID& id, int& renderPriority) const
{
    bool visible = true;
    std::wstring name, description;
    return getOverlayProperties(id, visible, renderPriority, name, description);
}

bool TerrainOverlaySupport::getSelectability(const ClassFeatureID& id, bool& selectable) const
{
    selectable = true;
    if (!overlayRowExists(m_db, id))
        return false;
    Dom settings;
    overlaySettingsRead(m_db, settings);
    if (const Dom* entry = overlaySettingsEntry(settings, id.featureID))
        selectable = (*entry)["selectable"].asBool(true);
    return true;
}

bool TerrainOverlaySupport::writeSetting(const std::vector<ClassFeatureID>& ids, const char* key,
                                         const std::function<Dom(const ClassFeatureID&)>& value)
{
    for (const ClassFeatureID& id : ids)
        if (!overlayRowExists(m_db, id))
            return false;
    Dom settings;
    // A file that does not read is not overwritten: it would lose the others' settings.
    if (!overlaySettingsRead(m_db, settings))
        return false;
    Dom& overlays = settings["overlays"];
    if (!overlays.isArray())
        overlays = Dom::Array();
    for (const ClassFeatureID& id : ids) {
        Dom* entry = nullptr;
        for (Dom& overlay : overlays.array())
            if (overlay["featureId"].asInt(-1) == id.featureID)
                entry = &overlay;
        if (!entry) {
            Dom added = Dom::Object();
            added["featureId"] = Dom(static_cast<long long>(id.featureID));
            entry = &overlays.append(std::move(added));
        }
        (*entry)[key] = value(id);
    }
    const std::wstring path = overlaySettingsPath(m_db);
    if (!DomWriterJson::ToFilename(path, settings)) {
        KVON_LOG(Log::Error, "Cannot write the terrain overlay settings " << QString::fromStdWString(path).toStdString());
        return false;
    }
    if (m_callback)
        m_callback(ids);
    return true;
}

bool TerrainOverlaySupport::setVisibility(const ClassFeatureID& id, bool visible)
{
    return writeSetting({id}, "visible", [visible](const ClassFeatureID&) { return Dom(visible); });
}

bool TerrainOverlaySupport::setSelectability(const ClassFeatureID& id, bool selectable, ICanvas*,
                                             api::SelectionSet* selection)
{
    if (!writeSetting({id}, "selectable", [selectable](const ClassFeatureID&) { return Dom(selectable); }))
        return false;
    if (!selectable && selection && selection->queryContains(id))
        selection->combineFeature(api::SelectionSet::Remove, id.classID, id.featureID);
    return true;
}

bool TerrainOverlaySupport::applyRenderPriorities(const std::map<ClassFeatureID, int>& priorities)
{
    std::vector<ClassFeatureID> ids;
    for (const auto& entry : priorities)
        ids.push_back(entry.first);
    if (ids.empty())
        return true;
    return writeSetting(ids, "renderPriority",
                        [&priorities](const ClassFeatureID& id) { return Dom(priorities.at(id)); });
}

bool TerrainOverlaySupport::UpdatePlacement(const ClassFeatureID& id, const TerrainOverlayConfig& config, Database* db)
{
    if (!overlayRowExists(db, id))
        return false;
    GeometryBuffer footprint;
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : corners) {
        const Vec2d offset = TerrainOverlayConfig::planOffset(config.matrix, corner[0], corner[1]);
        footprint.LineTo(config.position.x + offset.x, config.position.y + offset.y, config.position.z);
    }
    footprint.Close();
    footprint.SetGeometryType(GeometryBuffer::GT_Polygon);
    DatabaseTable row(db, id.classID);
    if (!row.queryID(id.featureID))
        return false;
    row.setGeometryBuffer(footprint);
    return row.update();
}

std::vector<ClassFeatureID> TerrainOverlaySupport::updateOverlayGeometries(const api::SelectionSet& selection,
                                                                           std::vector<BBox2d>* before)
{
    std::vector<ClassFeatureID> moved;
    const ClassID overlayClass = GetOverlayClassID(m_db);
    if (overlayClass == -1)
        return moved;
    // The overlays are this database's rows; placing them writes them.
    Database* db = const_cast<Database*>(m_db);
    DatabaseTable rows(db, overlayClass);
    const fdo::TableDef* def = rows.isValid() ? rows.getTableDef() : nullptr;
    if (!def || def->IndexOf(TerrainBase::_OffsetX()) < 0 || def->IndexOf(TerrainBase::_OffsetY()) < 0)
        return moved;
    std::vector<int64_t> ids;
    selection.getFeatureSet(overlayClass).queryFeatureIDs(ids);
    for (int64_t id : ids) {
        const ClassFeatureID overlay(overlayClass, id);
        if (!rows.queryID(id) || rows.isNull(TerrainBase::_OffsetX()) || rows.isNull(TerrainBase::_OffsetY()))
            continue;
        const double x = rows.get(TerrainBase::_OffsetX()).AsReal(), y = rows.get(TerrainBase::_OffsetY()).AsReal();
        const BBox2d extent = rows.getExtent();
        rows.endQuery();
        TerrainOverlayConfig placement;
        if (!ReadPlacement(overlay, m_db, placement))
            continue;
        if (placement.position.x == x && placement.position.y == y)
            continue;
        placement.position.x = x;
        placement.position.y = y;
        if (!UpdatePlacement(overlay, placement, db)) {
            KVON_LOG(Log::Warning, "The terrain overlay " << id << " could not be moved to its offsets");
            continue;
        }
        moved.push_back(overlay);
        if (before && extent.isValid())
            before->push_back(extent);
    }
    return moved;
}

bool TerrainOverlaySupport::ReadPlacement(const ClassFeatureID& id, const Database* db,
                                          TerrainOverlayConfig& config)
{
    if (!overlayRowExists(db, id))
        return false;
    DatabaseTable row(db, id.classID);
    row.queryID(id.featureID);
    GeometryBuffer footprint;
    if (!row.getGeometryBuffer(footprint) || footprint.point_count() < 4) {
        // A row with only an extent lies axis-aligned over it.
        const BBox2d extent = row.getExtent();
        if (extent.isEmpty())
            return false;
        footprint = GeometryBuffer(extent);
    }
    const Vec3d c0 = footprint.GetPoint(0), c1 = footprint.GetPoint(1), c3 = footprint.GetPoint(3);
    config.position = c0;
    config.matrix = Mat<3, float>();
    config.matrix(0, 0) = float(c1.x - c0.x);
    config.matrix(0, 1) = float(c1.y - c0.y);
    config.matrix(1, 0) = float(c3.x - c0.x);
    config.matrix(1, 1) = float(c3.y - c0.y);
    return true;
}

} // namespace kvon
