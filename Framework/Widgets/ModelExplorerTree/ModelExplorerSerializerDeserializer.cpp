/*
 * Saves the explorer tree as JSON and builds it again. Rows go into two main files, one for
 * structure (names, classes, links) and one for state (colours, icons, switches), paired by equal
 * keys; a subset gets its own pair of files, named after its guid, and refers to its parent by
 * guid. Writing walks the tree from the top and stops at the first failure. Reading first builds a
 * default tree from the database's classes, then replaces the rows for which the files give a
 * valid one, taking subsets from a cache that reads the folder once per load.
 */
#include "ModelExplorerSerializerDeserializer.h"

#include "CategoryItem.h"
#include "FeatureTypeItem.h"
#include "ModelExplorerConfigFiles.h"
#include "ModelExplorerModel.h"
#include "SubTypeItem.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/PreviewFeatures/PreviewFeatureManager.h>
#include <Framework/Utils/AssetUtil.h>
#include <Framework/Utils/SchemaTranslator.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardItemModel>

#include <deque>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kvon {

const QString ModelExplorerDeserializer::AssetsCategory = QStringLiteral("Assets");

namespace {

const char* const mesdVersion = "1.1";

std::string mesdUtf8(const QString& text)
{
    return text.toStdString();
}

QString mesdText(const Dom& value)
{
    return QString::fromStdString(value.asString());
}

// Empty without a model. The write helpers refuse an empty folder or path, and the reader then
// builds its rows without looking for subsets.
std::wstring modelExplorerFolder(const KvonModel* model)
{
    return model ? ModelExplorerConfig::ConfigFolder(model->getUnverDataFolder()) : std::wstring();
}

QString modelExplorerConfigPath(const KvonModel* model)
{
    return QString::fromStdWString(ModelExplorerConfig::DefaultConfigFile(modelExplorerFolder(model)));
}

QString modelExplorerUserConfigPath(const KvonModel* model)
{
    return QString::fromStdWString(ModelExplorerConfig::UserConfigFile(modelExplorerFolder(model)));
}

// Both files of a subset; empty paths for a guid that names no file.
void subsetFilePaths(const KvonModel* model, const QString& guid, std::wstring& structurePath, std::wstring& statePath)
{
    const std::wstring folder = modelExplorerFolder(model);
    structurePath = ModelExplorerConfig::SubtypeDefaultFile(folder, guid);
    statePath = ModelExplorerConfig::SubtypeUserFile(folder, guid);
}

bool mesdWriteFile(const std::wstring& path, const Dom& value)
{
    // An empty path counts as a failed write, so a guid that names no file is reported here and
    // never reaches the file layer.
    if (path.empty() || !SideFile::WriteJson(path, value)) {
        KVON_LOG(Log::Error, "Failed to write to file: '" << QString::fromStdWString(path).toStdString() << "'.");
        return false;
    }
    return true;
}

// A file that cannot be read is set aside, so the next save writes it anew.
bool mesdReadFile(const QString& path, Dom& value)
{
    const SideFile::Status status = SideFile::ReadJson(path.toStdWString(), SideFile::DataCap, value);
    // A file that parses but has, say, an array at its root is refused as well, because the
    // callers look members up by key. The read itself ended with Ok in that case, so it is set
    // aside here.
    if (status == SideFile::Status::Ok && !value.isObject())
        SideFile::SetAside(path.toStdWString(), "it holds no object");
    if (status != SideFile::Status::Ok || !value.isObject()) {
        KVON_LOG(Log::Error, "Failed to read from file '" << path.toStdString() << "'.");
        return false;
    }
    return true;
}

bool mesdCreateFolder(const std::wstring& folder)
{
    if (folder.empty() || !SideFile::MakeFolder(folder)) {
        KVON_LOG(Log::Error, "Failed to create folder " << QString::fromStdWString(folder).toStdString() << ".");
        return false;
    }
    return true;
}

QString mesdIconPath(const Database* db, const QString& className)
{
    return AssetUtil::GetDefaultIconPath(db ? db->GetClassType(className.toStdWString()) : ClassType_Unknown);
}

QString mesdDisplayName(const Database* db, const QString& className)
{
    // Without a database the class name itself goes through the translator, so the row still gets
    // a text.
    const std::wstring shown = db ? SchemaInfo(db).displayName(className.toStdWString()) : className.toStdWString();
    return SchemaTranslator::Translate(shown.c_str());
}

// The subset files of the explorer folder, read once per load: every row
// that may hold subsets looks its children up here instead of listing and
// parsing the folder again.
struct mesdSubsetFiles {
    struct Entry {
        Dom structure;
        Dom state;
    };
    bool loaded = false;
    // A deque, because byParent keeps pointers to the entries and push_back on a deque leaves the
    // existing elements where they are; a vector could move them as it grows.
    std::deque<Entry> entries;
    // (className, parentGuid) -> entries in file name order
    std::map<std::pair<QString, QString>, std::vector<const Entry*>> byParent;

    const std::vector<const Entry*>* children(const std::wstring& folder, const QString& className,
                                              const QString& parentGuid);
};

// Builds a row and everything below it from the structure `e` and the state `u`. On true the
// caller owns the items in `row`; on false `row` is empty and nothing is left to free. Declared
// ahead because the subset cache and this function are defined further down.
bool mesdRowFromJson(QList<QStandardItem*>& row, const Dom& e, const Dom& u, const QString& kind, KvonModel* model,
                     QStringList& ancestors, mesdSubsetFiles& subsets);

// Members of an object by key: Dom looks a key up by a scan, which would
// make a pass over a large file's members quadratic.
std::unordered_map<std::string, const Dom*> mesdIndexMembers(const Dom& object)
{
    std::unordered_map<std::string, const Dom*> index;
    index.reserve(object.size());
    // The index points into the object, which must outlive it and stay unchanged. emplace leaves a
    // key that is already there alone, so the first of two equal keys counts.
    for (const Dom::Member& member : object.objects())
        index.emplace(member.first, &member.second);
    return index;
}

const Dom& mesdMember(const std::unordered_map<std::string, const Dom*>& index, const std::string& key)
{
    const auto found = index.find(key);
    // A missing key gives Dom::Null() and no error. An element without state therefore still
    // reaches mesdRowFromJson, which checks for the keys it needs.
    return found == index.end() ? Dom::Null() : *found->second;
}

AModelExplorerItem* mesdItem(QStandardItem* item)
{
    // Null for a null item and for a plain QStandardItem; both make the write fail.
    return dynamic_cast<AModelExplorerItem*>(item);
}

} // namespace

// `kind` is 0 for a category that is no layer, 1 for a layer with feature rows below it and 2 for
// point clouds, where the category row itself stands for the class. `visible` and `lod` count only
// for kinds 1 and 2, `className` only for 2.
void ModelExplorerDeserializer::CreateCategoryRow(QList<QStandardItem*>& row, const QString& name,
                                                  const QString& className, int kind, bool visible, bool lod)
{
    // Just the shown text is translated. The item also keeps `name` as it came, which is what the
    // writer stores.
    const QString text = kind != 0 ? QCoreApplication::translate("ModelExplorer", name.toUtf8().constData())
                                   : SchemaTranslator::Translate(name.toStdWString().c_str());
    auto* item = new CategoryItem(name, text, QString());
    item->setData(kind != 0, AModelExplorerItem::LayerRole);
    if (kind != 0) {
        item->setData(visible, AModelExplorerItem::VisibleRole);
        item->setData(lod, AModelExplorerItem::LodRole);
    }
    if (kind == 2)
        item->setData(className, AModelExplorerItem::ClassNameRole);
    item->setData(kind == 2, AModelExplorerItem::ClassLayerRole);
    item->createRow(row);
}

void ModelExplorerDeserializer::CreateFeatureTypeRow(QList<QStandardItem*>& row, bool layer,
                                                     const QString& className, const QString& displayName,
                                                     const QColor& color, bool selectable, bool lod, bool visible,
                                                     const QString& iconPath, const QString& link)
{
    auto* item = new FeatureTypeItem(displayName, AModelExplorerItem::FeatureType, iconPath);
    item->setData(selectable, AModelExplorerItem::SelectableRole);
    item->setData(color, AModelExplorerItem::ColorRole);
    item->setData(className, AModelExplorerItem::ClassNameRole);
    item->setData(link, AModelExplorerItem::LinkRole);
    item->setData(layer, AModelExplorerItem::LayerRole);
    // The features of a layer get no switches of their own for visibility and level of detail:
    // their category row carries them, and the writer follows the same split.
    if (!layer) {
        item->setData(lod, AModelExplorerItem::LodRole);
        item->setData(visible, AModelExplorerItem::VisibleRole);
    }
    item->createRow(row);
}

void ModelExplorerDeserializer::CreateSubTypeRow(QList<QStandardItem*>& row, quint64 id, const QString& guid,
                                                 const QString& className, const QString& prettyPrint,
                                                 const QString& proposalName, const QString& filter,
                                                 const QColor& color, const QString& iconPath)
{
    auto* item = new SubTypeItem(prettyPrint, filter, iconPath);
    item->setData(id, AModelExplorerItem::IdRole);
    item->setData(guid, AModelExplorerItem::GuidRole);
    item->setData(className, AModelExplorerItem::ClassNameRole);
    item->setData(color, AModelExplorerItem::ColorRole);
    // The role stays unset for a subset without a proposal, so the writer leaves the key out and
    // the proxy's filter lets the row through.
    if (!proposalName.isEmpty())
        item->setData(proposalName, AModelExplorerItem::ProposalNameRole);
    item->createRow(row);
}


// Imported clouds are stored under the platform's number, not the catalogue's.
static bool isPointCloudClassType(ClassType t)
{
    return t == ClassType_PointCloud || t == ClassType_PlatformPointCloud;
}

bool isLayerClassType(ClassType t)
{
    // The types listed here are layers one by one; the default branch adds a whole range, both
    // ends included. That range rests on the order of the enum, so a type inserted between its
    // ends becomes a layer without a change here.
    switch (t) {
    case ClassType_ComponentRoadLast:
    case ClassType_TerrainTexture: case ClassType_TerrainSurface: case ClassType_TerrainOverlay:
    case ClassType_Water: case ClassType_Coverage: case ClassType_Road: case ClassType_Railway:
    case ClassType_Intersection: case ClassType_LandArea: case ClassType_Watershed:
    case ClassType_ParkingRow: case ClassType_ParkingArea: case ClassType_Deck: case ClassType_StructurePart:
    case ClassType_Tunnel: case ClassType_TunnelComponent: case ClassType_Unnamed245:
    case ClassType_DrainageBasin: case ClassType_BuildingPad:
        return true;
    default:
        return t >= ClassType_Stream && t <= ClassType_DrainageEndStructure;
    }
}

int categoryKindFromName(const QString& name)
{
    return ModelExplorerConfig::CategoryKind(name);
}

// ---- Writing ----

bool ModelExplorerSerializer::Write(QStandardItemModel* explorerModel, KvonModel* model)
{
    if (!explorerModel || !model)
        return false;
    // Both main documents are built in memory first, so an item that fails leaves the main files
    // as they were. Subset files are the exception: they are written during the walk.
    Dom structure = Dom::Object();
    Dom state = Dom::Object();
    structure["Version"] = mesdVersion;
    for (int row = 0; row < explorerModel->rowCount(); ++row) {
        // Column 0 holds the item with the data roles; the other columns of a row are not saved.
        AModelExplorerItem* item = mesdItem(explorerModel->item(row, 0));
        if (!item || !CreateElementFromItem(structure, state, item, model, QString())) {
            KVON_LOG(Log::Error, "Failed to serialize model explorer item");
            return false;
        }
    }
    if (!mesdCreateFolder(modelExplorerFolder(model)))
        return false;
    // The state file is not tried when the structure file fails.
    return mesdWriteFile(modelExplorerConfigPath(model).toStdWString(), structure)
           && mesdWriteFile(modelExplorerUserConfigPath(model).toStdWString(), state);
}

// Adds one item and its subtree to the two documents. A category or feature becomes a member of
// `structure` and `state`; a subset leaves both alone and goes to its own files, which is the one
// case that uses `parentGuid`.
bool ModelExplorerSerializer::CreateElementFromItem(Dom& structure, Dom& state, AModelExplorerItem* item,
                                                    KvonModel* model, const QString& parentGuid)
{
    const int type = item->type();
    // The mask tests overlap, so their order matters: a type of 0x3F9 has all the bits of 0x3F0
    // and also all those of 0x3E9, and is taken as a category because this test comes first. A
    // type of 0x3E9 lacks the bit 0x10 and falls through to the feature branch.
    if ((type & 0x3F0) == 0x3F0) {
        auto* category = dynamic_cast<CategoryItem*>(item);
        // The category's own name goes into the key and the "name" member, since the reader
        // compares it with fixed category names. The shown text, which may be translated, is only
        // the fallback for an item that is no CategoryItem.
        const QString name = category ? category->categoryName() : item->text();
        const std::string key = mesdUtf8(ModelExplorerConfig::CategoryKeyPrefix + name);
        Dom& s = structure[key];
        Dom& u = state[key];
        if (item->data(AModelExplorerItem::LayerRole).toBool()) {
            u["selectable"] = item->data(AModelExplorerItem::SelectableRole).toBool();
            u["visible"] = item->data(AModelExplorerItem::VisibleRole).toBool();
            u["lod"] = item->data(AModelExplorerItem::LodRole).toBool();
        }
        u["name"] = mesdUtf8(name);
        s["name"] = mesdUtf8(name);
        if (!SetElementPropertiesFromItem(s, u, item, model, QString())) {
            KVON_LOG(Log::Error, "Failed to set json properties");
            return false;
        }
        return true;
    }
    if ((type & 0x3E9) == 0x3E9) {
        const QString className = item->data(AModelExplorerItem::ClassNameRole).toString();
        // The key must be the same in both documents: the reader takes a feature's state from the
        // member with the key it found in the structure.
        const std::string key = mesdUtf8(ModelExplorerConfig::FeatureKeyPrefix + className);
        Dom& s = structure[key];
        Dom& u = state[key];
        u["className"] = mesdUtf8(className);
        s["className"] = mesdUtf8(className);
        u["selectable"] = item->data(AModelExplorerItem::SelectableRole).toBool();
        // Mirrors CreateFeatureTypeRow, which gives these two roles only to features outside the
        // layers.
        if (!item->data(AModelExplorerItem::LayerRole).toBool()) {
            u["visible"] = item->data(AModelExplorerItem::VisibleRole).toBool();
            u["lod"] = item->data(AModelExplorerItem::LodRole).toBool();
        }
        const QString link = item->data(AModelExplorerItem::LinkRole).toString();
        if (!link.isEmpty())
            s["Link"] = mesdUtf8(link);
        if (!SetElementPropertiesFromItem(s, u, item, model, QString())) {
            KVON_LOG(Log::Error, "Failed to set json properties");
            return false;
        }
        return true;
    }
    if (type == AModelExplorerItem::SubsetType) {
        auto* subset = dynamic_cast<SubTypeItem*>(item);
        const QString guid = item->data(AModelExplorerItem::GuidRole).toString();
        // Fresh objects, not members of the parent's: a subset is tied to its parent by
        // "parentGuid" alone. Directly under a feature that guid is empty, and the reader looks
        // the subset up by class and empty guid.
        Dom s = Dom::Object();
        Dom u = Dom::Object();
        s["Version"] = mesdVersion;
        s["guid"] = mesdUtf8(guid);
        s["parentGuid"] = mesdUtf8(parentGuid);
        s["className"] = mesdUtf8(item->data(AModelExplorerItem::ClassNameRole).toString());
        s["id"] = static_cast<unsigned long long>(item->data(AModelExplorerItem::IdRole).toULongLong());
        const QVariant proposal = item->data(AModelExplorerItem::ProposalNameRole);
        if (proposal.isValid() && !proposal.isNull())
            s["proposalName"] = mesdUtf8(proposal.toString());
        s["prettyPrint"] = mesdUtf8(item->text());
        s["fdoExpression"] = mesdUtf8(subset ? subset->fdoExpression() : QString());
        // The nested subsets are written by this call, before the subset's own files. If one of
        // them fails, this subset is not written either.
        if (!SetElementPropertiesFromItem(s, u, item, model, guid)) {
            KVON_LOG(Log::Error, "Failed to set json properties");
            return false;
        }
        // Subsets are met before the main files are written, so the folder
        // may not be there yet.
        if (!mesdCreateFolder(modelExplorerFolder(model)))
            return false;
        std::wstring structurePath, statePath;
        subsetFilePaths(model, guid, structurePath, statePath);
        // The reader finds subsets by listing the state files, so a new subset that has only its
        // structure file is not picked up.
        return mesdWriteFile(structurePath, s) && mesdWriteFile(statePath, u);
    }
    // A type that matches no branch fails the whole write, so a row is not dropped from the files
    // unnoticed.
    return false;
}

// Adds icon and colour to the state, then the children. `guid` is handed on as the children's
// parent guid: the subset's own for a subset, empty for categories and features.
bool ModelExplorerSerializer::SetElementPropertiesFromItem(Dom& structure, Dom& state, AModelExplorerItem* item,
                                                           KvonModel* model, const QString& guid)
{
    if (!item->iconPath().isEmpty())
        state["iconPath"] = mesdUtf8(item->iconPath());
    const QColor color = item->data(AModelExplorerItem::ColorRole).value<QColor>();
    // name() gives the colour without its alpha, so that is stored beside it: red at half opacity
    // becomes "#ff0000" and 128. An invalid colour writes no "Color" member.
    if (color.isValid()) {
        state["Color"]["name"] = mesdUtf8(color.name());
        state["Color"]["alpha"] = color.alpha();
    }
    for (int row = 0; row < item->rowCount(); ++row) {
        AModelExplorerItem* child = mesdItem(item->child(row, 0));
        if (!child || !CreateElementFromItem(structure, state, child, model, guid)) {
            KVON_LOG(Log::Error, "Failed to serialize child model explorer item");
            return false;
        }
    }
    return true;
}

void ModelExplorerSerializer::CollectSubsetIndexes(QStandardItemModel* explorerModel, const QList<QModelIndex>& indexes,
                                                   QSet<QPersistentModelIndex>& result)
{
    // Each listed index goes in, but only subsets are followed downwards. The set keeps an index
    // once, so a nested subset listed together with its parent does not have its files removed
    // twice.
    for (const QModelIndex& index : indexes) {
        result.insert(index);
        QStandardItem* item = explorerModel->itemFromIndex(index);
        if (!item || item->type() != AModelExplorerItem::SubsetType)
            continue;
        QList<QModelIndex> children;
        for (int row = 0; row < item->rowCount(); ++row)
            children.append(explorerModel->index(row, 0, index));
        CollectSubsetIndexes(explorerModel, children, result);
    }
}

bool ModelExplorerSerializer::RemoveSubsets(QStandardItemModel* explorerModel, KvonModel* model,
                                            const QList<QModelIndex>& indexes)
{
    QSet<QPersistentModelIndex> all;
    CollectSubsetIndexes(explorerModel, indexes, all);
    // Removes the files and leaves the rows to the caller. The set has no fixed order, and the
    // loop ends at the first file that cannot be removed; files removed before that stay removed.
    for (const QPersistentModelIndex& index : all) {
        const QVariant guid = index.data(AModelExplorerItem::GuidRole);
        // A row without a guid has no files of its own and is passed over.
        if (guid.isNull() || guid.toString().isNull())
            continue;
        std::wstring structurePath, statePath;
        subsetFilePaths(model, guid.toString(), structurePath, statePath);
        for (const std::wstring& path : {structurePath, statePath}) {
            if (path.empty() || !SideFile::Remove(path)) {
                KVON_LOG(Log::Error, "Failed to remove file " << QString::fromStdWString(path).toStdString());
                return false;
            }
        }
    }
    return true;
}

// ---- Reading ----

void ModelExplorerDeserializer::Read(ModelExplorerModel* explorerModel, KvonModel* model)
{
    if (!explorerModel || !model)
        return;
    // Blue unless the view's document has a valid highlighting colour. The colour goes to the
    // default rows; rows built from the files bring their own.
    QColor color(0, 0, 255);
    if (KvonView* view = explorerModel->view())
        if (KvonDocument* doc = view->Document()) {
            const QColor documentColor = doc->HighlightingColor(KvonDocument::HighlightExplorer);
            if (documentColor.isValid())
                color = documentColor;
        }
    CreateDefaultTree(explorerModel, model->Db(), color);
    // A false result comes before any row has been changed, so the default tree stays in place
    // then. The replaced rows may show other texts, hence the second sort.
    if (CreateFromJsonConfig(explorerModel, modelExplorerConfigPath(model), modelExplorerUserConfigPath(model), model))
        explorerModel->sort(0, Qt::AscendingOrder);
    else
        KVON_LOG(Log::Error, "Can't read model explorer from existing configuration");
}

void ModelExplorerDeserializer::CreateDefaultTree(QStandardItemModel* explorerModel, const Database* db,
                                                  const QColor& color)
{
    // Cleared before the database is checked, so without one the tree ends up empty and does not
    // keep the previous rows.
    explorerModel->removeRows(0, explorerModel->rowCount());
    if (!db)
        return;
    const PreviewFeatureManager* preview = PreviewFeatureManager::Get();
    // The defaults differ when a service is absent: land areas stay hidden without the preview
    // manager, while outfalls are listed without the water service.
    const bool landAreas = preview && preview->isEnabled("LandAreas");
    const auto water = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
    const bool outfalls = !water || water->isOutfallsEnabled();
    // Without the site-design service nothing holds the site classes back.
    const auto siteService = DynamicServiceManager::getService<ModelCore::ISiteDesignFrameworkService>();
    KvonApplication* app = KvonApplication::Instance();
    const bool siteDesign = !siteService || siteService->isSiteDesignEnabled(app ? app->GetActiveModelDb() : nullptr);
    // Sorted by category, so the classes of one category lie next to each other and the loop below
    // can take them as one run. Within a category they keep the order of GetAllClassIDs.
    std::multimap<QString, QString> classes;
    for (ClassID id : db->GetAllClassIDs()) {
        const ClassType t = db->GetClassType(id);
        const bool kept = isPointCloudClassType(t) || IsListedFeatureClassType(t);
        // Components of bridges and tunnels get no row of their own, even when their type is a
        // listed one. Land areas, drainage end structures and the site classes each depend on the
        // switch read above.
        if (!kept || t == ClassType_Unnamed245 || t == ClassType_StructurePart || Bridge::IsComponentClassType(t, true)
            || Tunnel::IsComponentClassType(t, true) || (t == ClassType_LandArea && !landAreas)
            || (t == ClassType_DrainageEndStructure && !outfalls)
            || ((t == ClassType_ProjectSite || t == ClassType_ParkingRow || t == ClassType_ParkingArea) && !siteDesign))
            continue;
        const QString className = QString::fromStdWString(db->GetDBClassName(id));
        // The point cloud test comes before the layer test, and `kind` below repeats that order.
        // The two must agree, because the category row is made with the kind of its first class.
        const QString category = isPointCloudClassType(t) ? ModelExplorerConfig::PointCloudsCategory
                                 : isLayerClassType(t) ? ModelExplorerConfig::SurfaceLayersCategory
                                                       : AssetsCategory;
        classes.emplace(category, className);
    }
    for (auto it = classes.begin(); it != classes.end();) {
        const QString category = it->first;
        QList<QStandardItem*> categoryRow;
        for (; it != classes.end() && it->first == category; ++it) {
            const QString& className = it->second;
            const ClassType t = db->GetClassType(className.toStdWString());
            const int kind = isPointCloudClassType(t) ? 2 : isLayerClassType(t) ? 1 : 0;
            // The first class of the run creates the category row. Two point cloud classes thus
            // give one category row with the first one's class name and no children, while two
            // layer classes give one row with two children.
            if (categoryRow.isEmpty())
                CreateCategoryRow(categoryRow, category, className, kind, true, true);
            if (isPointCloudClassType(t))
                continue;
            QList<QStandardItem*> row;
            CreateFeatureTypeRow(row, kind != 0, className, mesdDisplayName(db, className), color, true, true, true,
                                 AssetUtil::GetDefaultIconPath(t), QString());
            categoryRow.first()->appendRow(row);
        }
        // Appended once its children are complete, after which the model owns the row.
        explorerModel->appendRow(categoryRow);
    }
    explorerModel->sort(0, Qt::AscendingOrder);
}

bool ModelExplorerDeserializer::CreateFromJsonConfig(QStandardItemModel* explorerModel, const QString& structurePath,
                                                     const QString& statePath, KvonModel* model)
{
    // Unless both files exist the default tree is kept, and that counts as success. The point
    // cloud category is then made unselectable; it is the one whose ClassLayerRole is true.
    if (!File::Exists(structurePath.toStdWString()) || !File::Exists(statePath.toStdWString())) {
        for (int row = 0; row < explorerModel->rowCount(); ++row) {
            QStandardItem* item = explorerModel->item(row, 0);
            if (item->data(AModelExplorerItem::ClassLayerRole).toBool())
                item->setData(false, AModelExplorerItem::SelectableRole);
        }
        return true;
    }
    Dom structure;
    Dom state;
    // Both files are read before the tree is touched, so a failure leaves the default rows as they
    // are.
    if (!mesdReadFile(structurePath, structure) || !mesdReadFile(statePath, state))
        return false;
    const std::string categoryPrefix = mesdUtf8(ModelExplorerConfig::CategoryKeyPrefix);
    const std::string featurePrefix = mesdUtf8(ModelExplorerConfig::FeatureKeyPrefix);
    auto startsWith = [](const std::string& text, const std::string& prefix) {
        // A text shorter than the prefix compares unequal, so no length check is needed.
        return text.compare(0, prefix.size(), prefix) == 0;
    };
    const auto stateIndex = mesdIndexMembers(state);
    // One pass over the file: for each class, the elements that name it, in
    // file order (the first in a category; a later category overrides).
    struct Candidate {
        // Both pointers lead into the documents above, which must stay alive and unchanged until
        // the rows are built.
        const Dom* structure;
        const Dom* state;
    };
    std::unordered_map<QString, std::vector<Candidate>> candidates;
    const Dom* pointClouds = nullptr;
    const Dom* surfaceLayers = nullptr;
    for (const Dom::Member& c : structure.objects()) {
        if (!startsWith(c.first, categoryPrefix) || c.second.isNull())
            continue;
        // The state is found by the category's key, but the two layer categories are recognised by
        // their "name" member; the first category with that name supplies the switches.
        const Dom& categoryState = mesdMember(stateIndex, c.first);
        const QString categoryName = mesdText(c.second["name"]);
        if (!pointClouds && categoryName == ModelExplorerConfig::PointCloudsCategory)
            pointClouds = &categoryState;
        if (!surfaceLayers && categoryName == ModelExplorerConfig::SurfaceLayersCategory)
            surfaceLayers = &categoryState;
        std::unordered_map<QString, bool> seenHere;
        const auto featureStates = mesdIndexMembers(categoryState);
        for (const Dom::Member& f : c.second.objects()) {
            if (!startsWith(f.first, featurePrefix))
                continue;
            const QString className = mesdText(f.second["className"]);
            // A second element for the same class within one category is ignored.
            if (!seenHere.emplace(className, true).second)
                continue;
            candidates[className].push_back({&f.second, &mesdMember(featureStates, f.first)});
        }
    }
    mesdSubsetFiles subsets;
    // The rows of the default tree lead here, not the file. A class that is only in the file gets
    // no row, and a class the file does not name keeps its default one.
    for (int categoryRow = 0; categoryRow < explorerModel->rowCount(); ++categoryRow) {
        QStandardItem* category = explorerModel->item(categoryRow, 0);
        if (category->data(AModelExplorerItem::LayerRole).toBool()) {
            // A layer category without an entry in the file keeps the values of the default tree.
            const Dom* u = category->data(AModelExplorerItem::ClassLayerRole).toBool() ? pointClouds : surfaceLayers;
            if (u) {
                category->setData((*u)["selectable"].asBool(), AModelExplorerItem::SelectableRole);
                category->setData((*u)["visible"].asBool(), AModelExplorerItem::VisibleRole);
                category->setData((*u)["lod"].asBool(), AModelExplorerItem::LodRole);
            }
        }
        for (int row = 0; row < category->rowCount(); ++row) {
            const QString className = category->child(row, 0)->data(AModelExplorerItem::ClassNameRole).toString();
            const auto found = candidates.find(className);
            if (found == candidates.end())
                continue;
            // The last element that makes a row wins.
            for (auto it = found->second.rbegin(); it != found->second.rend(); ++it) {
                QList<QStandardItem*> newRow;
                QStringList ancestors;
                // The new row is complete before the old one is removed, so a failure leaves the
                // default row in place. Taking out one row and putting one in at the same position
                // also keeps the loop's row numbers right.
                if (mesdRowFromJson(newRow, *it->structure, *it->state, QStringLiteral("Feature"), model, ancestors,
                                    subsets)) {
                    category->removeRow(row);
                    category->insertRow(row, newRow);
                    break;
                }
            }
        }
    }
    return true;
}

bool ModelExplorerDeserializer::GetModelExplorerRowFromJsonElement(QList<QStandardItem*>& row, const Dom& e,
                                                                   const Dom& u, const QString& kind, KvonModel* model)
{
    QStringList ancestors;
    // A new cache for each call, so the subset files are read from the folder again. The caller
    // owns the items of a row that was built.
    mesdSubsetFiles subsets;
    return mesdRowFromJson(row, e, u, kind, model, ancestors, subsets);
}

namespace {

// `ancestors` holds the guids of the subsets above the row: a subset file
// that names one of them as its own guid would nest the chain into itself
// (two files with one guid, or a parent chain that loops), so it is left out.
const std::vector<const mesdSubsetFiles::Entry*>* mesdSubsetFiles::children(const std::wstring& folder,
                                                                            const QString& className,
                                                                            const QString& parentGuid)
{
    if (!loaded) {
        // Set before reading, so a folder that yields nothing is not listed again for the next
        // row. From then on `folder` is ignored: one cache serves one folder.
        loaded = true;
        const QString suffix = QString::fromStdWString(ModelExplorerConfig::UserConfigSuffix);
        const QDir dir(QString::fromStdWString(folder));
        const QString pattern = ModelExplorerConfig::SubtypeFilePrefix + QLatin1Char('*') + suffix
                                + QString::fromStdWString(ModelExplorerConfig::FileExtension);
        // The state files are listed and the structure file's name follows by cutting out the
        // suffix. Sorting by name gives subsets with the same parent the same order on each load.
        for (const QString& stateName : dir.entryList({pattern}, QDir::Files | QDir::CaseSensitive, QDir::Name)) {
            const QString statePath = dir.filePath(stateName);
            const QString structurePath = dir.filePath(QString(stateName).remove(suffix, Qt::CaseSensitive));
            Entry entry;
            if (!mesdReadFile(structurePath, entry.structure) || !mesdReadFile(statePath, entry.state))
                continue; // set aside: the model goes on without that subset
            // The guid names the subset's files when they are written again.
            if (!SideFile::IsSafeName(mesdText(entry.structure["guid"]).toStdWString())) {
                SideFile::RefuseValue(structurePath.toStdWString(), "guid", "no file name");
                continue;
            }
            // Moved into the deque before it is indexed, because the index must point to the
            // stored entry and not to the local one.
            entries.push_back(std::move(entry));
            const Entry& kept = entries.back();
            byParent[{mesdText(kept.structure["className"]), mesdText(kept.structure["parentGuid"])}].push_back(&kept);
        }
    }
    // The result is never null: a parent without subsets gets this empty list. The map no longer
    // changes after the first call, so the returned list stays valid while the recursion asks for
    // further children.
    static const std::vector<const Entry*> none;
    const auto found = byParent.find({className, parentGuid});
    return found == byParent.end() ? &none : &found->second;
}

bool mesdRowFromJson(QList<QStandardItem*>& row, const Dom& e, const Dom& u, const QString& kind, KvonModel* model,
                     QStringList& ancestors, mesdSubsetFiles& subsets)
{
    // Deleting an item deletes the children already appended to it, so this frees the whole
    // partial subtree. Clearing `row` keeps the caller from touching deleted items.
    auto discard = [&row] {
        qDeleteAll(row);
        row.clear();
        return false;
    };
    row.clear();
    const Database* db = model ? model->Db() : nullptr;
    const QString className = mesdText(e["className"]);
    // Both state keys must be there, even if the icon path is empty; an empty one is replaced
    // below by the default icon of the class. Nothing has been allocated yet, so a plain false is
    // enough.
    if (className.isEmpty() || !u.has("Color") || !u.has("iconPath"))
        return false;
    QColor color(QString::fromStdString(u["Color"]["name"].asString("#999999")));
    // The stored name has no alpha, so it is set separately: "#ff0000" with 128 gives back
    // half-opaque red. Without an alpha the colour is opaque.
    color.setAlpha(int(u["Color"]["alpha"].asInt(255)));
    QString iconPath = mesdText(u["iconPath"]);
    if (iconPath.isEmpty())
        iconPath = mesdIconPath(db, className);
    QString guid;
    if (kind == QLatin1String("Feature")) {
        const ClassType t = db ? db->GetClassType(className.toStdWString()) : ClassType_Unknown;
        // Whether the feature is a layer is worked out from its class again, not read from the
        // file. For a layer the "lod" and "visible" values passed here are not used.
        ModelExplorerDeserializer::CreateFeatureTypeRow(row, isLayerClassType(t), className,
                                                        mesdDisplayName(db, className), color, u["selectable"].asBool(),
                                                        u["lod"].asBool(), u["visible"].asBool(), iconPath,
                                                        mesdText(e["Link"]));
    } else {
        // 0 is the fallback for a missing id and is refused below, so a subset's id must be above
        // 0.
        const uint64_t id = static_cast<uint64_t>(e["id"].asInt(0));
        guid = mesdText(e["guid"]);
        if (!e.has("fdoExpression") || !e.has("prettyPrint") || id == 0 || guid.isEmpty())
            return false;
        ModelExplorerDeserializer::CreateSubTypeRow(row, id, guid, className, mesdText(e["prettyPrint"]),
                                                    mesdText(e["proposalName"]), mesdText(e["fdoExpression"]), color,
                                                    iconPath);
    }
    const std::string featurePrefix = mesdUtf8(ModelExplorerConfig::FeatureKeyPrefix);
    const auto states = mesdIndexMembers(u);
    // Only members with the feature prefix are child rows; the others are the element's own
    // values, such as "className".
    for (const Dom::Member& member : e.objects()) {
        if (member.first.compare(0, featurePrefix.size(), featurePrefix) != 0)
            continue;
        QList<QStandardItem*> child;
        if (!mesdRowFromJson(child, member.second, mesdMember(states, member.first), QStringLiteral("Feature"), model,
                             ancestors, subsets))
            return discard();
        row.first()->appendRow(child);
    }
    const std::wstring folder = modelExplorerFolder(model);
    if (folder.empty())
        return true;
    // `guid` is still empty for a feature, which selects the subsets directly under it. The class
    // is part of the lookup, so a subset file with another class than its parent is not attached
    // here.
    const std::vector<const mesdSubsetFiles::Entry*>* children = subsets.children(folder, className, guid);
    for (const mesdSubsetFiles::Entry* file : *children) {
        const QString childGuid = mesdText(file->structure["guid"]);
        // Example: with B under A, a file with guid A and parent guid B comes up while B is built.
        // `ancestors` then holds the empty guid of the feature and A, so the file is skipped and
        // the recursion ends. The row's own guid is not in the list yet, hence the separate
        // comparison.
        if (!childGuid.isEmpty() && (childGuid == guid || ancestors.contains(childGuid)))
            continue;
        QList<QStandardItem*> child;
        // On the list only while the child is built, so the same guid does not count as an
        // ancestor for the siblings' branches higher up.
        ancestors.append(guid);
        const bool built = mesdRowFromJson(child, file->structure, file->state, QStringLiteral("SubType"), model,
                                           ancestors, subsets);
        ancestors.removeLast();
        // One child that cannot be built drops this row too, and so on up to the feature;
        // CreateFromJsonConfig then tries an earlier element for the class or keeps the default
        // row.
        if (!built)
            return discard();
        row.first()->appendRow(child);
    }
    return true;
}

} // namespace

} // namespace kvon
