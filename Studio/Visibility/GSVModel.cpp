/*
 * Builds a checkable tree of surface layers from the database behind a KvonModel and writes the
 * user's edits back. init reads imported sources and sketched classes, and addGroup turns them
 * into rows whose order stands for render priority. Edits live in the items: a check box is copied
 * to VisibleRole in column 0, and dataChanged or rowsRemoved raises the dirty flag. commit
 * compares order and roles with the stored values, saves them and gathers the areas to regenerate.
 * The data source connection is cut while commit runs, because its slot reloads the tree.
 */
#include <Studio/Visibility/GSVModel.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Utils/AssetUtil.h>
#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/BuildingPad.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Data/RenderPriority.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Tessaly/IPrimitiveScheduler.h>

#include <QIcon>

#include <algorithm>
#include <map>

namespace kvon {

namespace {

constexpr int kGsvRoadsGroup = RenderPriority::SurfaceLayerGroup_RoadsAndRailways;
constexpr int kGsvTooltipLength = 128;
const char* const kGsvGroupIcon = ":/Icons/Common/folder.ico";

// Features without a data source. A class without the data-source column
// has imported none, so all its features count.
fdo::Expression gsvSketchedFilter(const CityObject& table)
{
    const fdo::TableDef* def = table.getTableDef();
    if (def && def->IndexOf(CityObject::_DataSourceID()) < 0)
        return {};
    return CityObject::CreateNullFilterByDataSourceID();
}

bool gsvHasSketchedFeatures(const Database* db, ClassType type)
{
    // Looks at the first class id of the type alone, the same one addGroup takes with front(). A
    // type that passes here is known to have an id, which addGroup relies on without checking
    // again.
    const std::vector<ClassID> ids = db->GetClassIDs(type);
    if (ids.empty())
        return false;
    const CityObject table(db, ids.front());
    return table.isValid() && table.queryCount(gsvSketchedFilter(table)) > 0;
}

void gsvAddArea(ClassAreaMap& areas, ClassID classId, const BBox2d& box)
{
    // Filters for the callers, which pass ids and boxes on unchecked. Boxes of one class are
    // appended as they come, overlaps included.
    if (classId >= 0 && !box.isEmpty())
        areas[classId].push_back(box);
}

void gsvAddSketchedExtent(const Database* db, ClassID classId, ClassAreaMap& areas)
{
    const CityObject table(db, classId);
    if (table.isValid())
        gsvAddArea(areas, classId, table.queryExtent(gsvSketchedFilter(table)));
}

BBox2d gsvIntersection(const BBox2d& a, const BBox2d& b)
{
    // For x ranges 0..10 and 6..20 this gives 6..10. For 0..10 and 20..30 it gives min 20 and max
    // 10, an inverted box, so a result has to pass an isEmpty test like the one in gsvAddArea
    // before use.
    BBox2d result;
    for (int i = 0; i < 2; ++i) {
        result.min[i] = std::max(a.min[i], b.min[i]);
        result.max[i] = std::min(a.max[i], b.max[i]);
    }
    return result;
}

// A column item that only takes room: neither selectable nor enabled.
QStandardItem* gsvFiller()
{
    auto* item = new QStandardItem;
    item->setFlags(Qt::NoItemFlags);
    item->setSizeHint(QSize());
    return item;
}

QStandardItem* gsvCheckItem(bool visible)
{
    auto* item = new QStandardItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

GSVModel::GSVModel(KvonModel* model)
{
    // The first load comes before the connections, so filling the rows can't reach the slots.
    // qOverload<>() picks the updateDirty without arguments, which sets the flag to true whatever
    // the signal carried. A move shows up as rowsRemoved, since moveChildRow takes the row out
    // first.
    initModel(model);
    connect(this, &QStandardItemModel::itemChanged, this, &GSVModel::onVisibilityChanged);
    connect(this, &QAbstractItemModel::dataChanged, this, qOverload<>(&GSVModel::updateDirty));
    connect(this, &QAbstractItemModel::rowsRemoved, this, qOverload<>(&GSVModel::updateDirty));
}

GSVModel::~GSVModel() = default;

KvonModel* GSVModel::kvonModel() const
{
    return m_model.data();
}

void GSVModel::initModel(KvonModel* model)
{
    clear();
    // The previous model's signals would otherwise keep reloading these rows. A null model leaves
    // an empty tree, with no connection and no ModelDataInitialized.
    if (m_dataSourceConnection)
        disconnect(m_dataSourceConnection);
    m_model = model;
    if (!model)
        return;
    init();
    connectDataSourceChanged();
}

void GSVModel::connectDataSourceChanged()
{
    // The handle is kept so that commit and initModel can cut just this connection. Call this
    // while no such connection stands: a second one would run init twice per signal, and the first
    // handle would be lost.
    if (m_model)
        m_dataSourceConnection =
            connect(m_model.data(), &KvonModel::DataSourceChanged, this, &GSVModel::onDataSourceChanged);
}

void GSVModel::init()
{
    if (m_dirty)
        KVON_LOG(Log::Debug, "reloading data while having unsaved changes!");
    clear();

    const Database* db = m_model ? m_model->Db() : nullptr;
    if (db) {
        Sources all;
        m_model->getDataImportConfigs([&all](std::shared_ptr<api::DataImportConfig> record) {
            all.push_back(std::move(record));
            return true;
        });
        std::map<int, Sources> byGroup;
        for (auto& record : all) {
            if (!record->hasBeenImported())
                continue;
            // The type of the target class decides the group. A record outside these four groups
            // gets no row, so commit leaves its priority alone.
            const int group =
                RenderPriority::GetSurfaceLayerGroupForImportedType(db->GetClassType(record->targetClassName));
            if (group == 1 || group == 2 || group == 4 || group == 5)
                byGroup[group].push_back(std::move(record));
        }

        // The order of types shows on screen, because addGroup inserts them one by one at row 0:
        // building pads end on top, then Water, Coverage and LandArea.
        std::vector<ClassType> imagery;
        for (ClassType type : {ClassType_LandArea, ClassType_Coverage, ClassType_Water})
            if (gsvHasSketchedFeatures(db, type))
                imagery.push_back(type);
        if (BuildingPad::IsBuildingPadDesignEnabled(db) && gsvHasSketchedFeatures(db, BuildingPad::ClassTypeNumber))
            imagery.push_back(BuildingPad::ClassTypeNumber);
        std::vector<ClassType> roads;
        for (ClassType type : {ClassType_Road, ClassType_Railway})
            if (gsvHasSketchedFeatures(db, type))
                roads.push_back(type);

        const ModelSettings* settings = db->GetModelSettings();
        const std::unordered_set<ClassID> hidden =
            settings ? settings->getExcludedSketchedAssetClassIdCollection() : std::unordered_set<ClassID>();
        // The top level reads 5, 4, 2, 1 from the top, and addGroup skips a group with nothing to
        // show. A group's row number therefore varies, which is why groupIndex searches by group
        // number.
        addGroup(5, std::move(byGroup[5]), roads, hidden);
        addGroup(4, std::move(byGroup[4]), {}, hidden);
        addGroup(2, std::move(byGroup[2]), imagery, hidden);
        addGroup(1, std::move(byGroup[1]), {}, hidden);
    }

    // The flag is cleared before the signal, so a slot on ModelDataInitialized finds a clean
    // model. The signal also goes out without a database, with zero rows.
    updateDirty(false);
    Q_EMIT ModelDataInitialized();
}

void GSVModel::addGroup(int group, Sources sources, const std::vector<ClassType>& sketched,
                        const std::unordered_set<ClassID>& hidden)
{
    if (sources.empty() && sketched.empty())
        return;
    const Database* db = m_model->Db();

    // The id breaks ties, so equal priorities give the same order on repeated loads. Priorities 3,
    // 1, 2 are sorted to 1, 2, 3 and, inserted at row 0 one after another, read 3, 2, 1 from the
    // top.
    std::stable_sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) {
        if (a->renderPriority != b->renderPriority)
            return a->renderPriority < b->renderPriority;
        return a->id() < b->id();
    });

    QString caption;
    switch (group) {
    case 1: caption = tr("Terrain Surfaces"); break;
    case 2: caption = tr("Ground Imagery & Coverages"); break;
    case 4: caption = tr("Watersheds & Streams"); break;
    case 5: caption = tr("Roads & Railways"); break;
    default: break;
    }
    auto* groupItem = new QStandardItem(QIcon(QString::fromLatin1(kGsvGroupIcon)), caption);
    groupItem->setToolTip(caption);
    groupItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    groupItem->setData(group, IdRole);

    // Each row goes on top, so the last one sorted (the highest priority)
    // ends first.
    for (const auto& source : sources) {
        auto* item = new QStandardItem(QString::fromStdWString(source->name));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        item->setToolTip(QString::fromStdWString(
            StringUtils::EllipsesShorten(source->connectionString, kGsvTooltipLength, StringUtils::EllipsesPos(1))));
        // The model store keeps no icons of its own per class: the type's default.
        item->setIcon(QIcon(AssetUtil::GetDefaultIconPath(db->GetClassType(source->targetClassName))));
        // SketchedRole has to go along with the id, since a source id and a class id may be the
        // same number. The visible state is held twice, in VisibleRole and in the check box, and
        // both start from the same value.
        item->setData(QVariant::fromValue<qlonglong>(source->id()), IdRole);
        item->setData(source->visible, VisibleRole);
        item->setData(false, SketchedRole);
        groupItem->insertRow(0, {item, gsvCheckItem(source->visible), gsvFiller()});
    }

    const SchemaInfo* schema = db->GetSchemaInfo();
    // These rows go in after the sources and again at row 0, so they end above them. The tree
    // view's pinnedRows counts on this block being at the top.
    for (ClassType type : sketched) {
        const ClassID classId = db->GetClassIDs(type).front();
        const std::wstring className = db->GetDBClassName(classId);
        const QString displayName =
            QString::fromUtf8(QString::fromStdWString(schema ? schema->displayName(className) : className).toUtf8());
        const bool visible = hidden.count(classId) == 0;
        auto* item = new QStandardItem(QIcon(AssetUtil::GetDefaultIconPath(type)), tr("Sketched %1").arg(displayName));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        item->setData(static_cast<int>(classId), IdRole);
        item->setData(visible, VisibleRole);
        item->setData(true, SketchedRole);
        groupItem->insertRow(0, {item, gsvCheckItem(visible), gsvFiller()});
    }

    // Attached last: while the group item belongs to no model, filling it emits no itemChanged or
    // dataChanged.
    appendRow({groupItem, gsvFiller(), gsvFiller()});
}

bool GSVModel::commit(bool computeAreas)
{
    if (!m_dirty)
        return true;
    Database* db = m_model ? m_model->Db() : nullptr;
    if (!db) {
        KVON_LOG(Log::Warning, "missing database.");
        return false;
    }

    // The commit's own notification must not reload these rows.
    if (m_dataSourceConnection)
        disconnect(m_dataSourceConnection);

    // Don't return early between here and connectDataSourceChanged at the end, or the model would
    // stop following data source changes.
    ModelSettings* settings = db->GetModelSettings();
    const std::unordered_set<ClassID> oldHidden =
        settings ? settings->getExcludedSketchedAssetClassIdCollection() : std::unordered_set<ClassID>();
    std::unordered_set<ClassID> newHidden;
    ClassAreaMap areas;
    bool sourcesChanged = false;
    bool sketchedChanged = false;
    bool recreate = false;
    const bool tessaly = db->IsTessalyMode();

    for (int g = rowCount() - 1; g >= 0; --g) {
        const QStandardItem* group = item(g, 0);
        const bool roadsGroup = group->data(IdRole).toInt() == kGsvRoadsGroup;

        struct Remembered {
            std::shared_ptr<api::DataImportConfig> record;
            bool visible;
            BBox2d extent;
            ClassID classId;
        };
        std::vector<Remembered> remembered; // bottom row first
        for (int r = group->rowCount() - 1; r >= 0; --r) {
            const QStandardItem* row = group->child(r, 0);
            if (!row)
                continue;
            if (row->data(SketchedRole).toBool()) {
                const auto classId = static_cast<ClassID>(row->data(IdRole).toInt());
                const bool hide = !row->data(VisibleRole).toBool();
                if (hide)
                    newHidden.insert(classId);
                // newHidden is filled before this test because it replaces the stored set as a
                // whole, unchanged classes included. If class 7 was hidden and still is, both
                // sides are true and the row is skipped; if it is shown now, false meets true and
                // its extent is collected.
                if (hide == (oldHidden.count(classId) > 0))
                    continue;
                // Collected whatever computeAreas says, as that flag governs data sources alone.
                // Generate can thus run below even when it is false.
                gsvAddSketchedExtent(db, classId, areas);
                sketchedChanged = true;
                if (!tessaly)
                    continue;
                // In this mode a road toggle also concerns the bridge component classes,
                // intersections and one further type, whose sketched extents are added under their
                // own class ids. Railways add no further extents, but both ask for the primitives
                // to be recreated once after the loop.
                const ClassType type = db->GetClassType(classId);
                if (type == ClassType_Road) {
                    std::vector<ClassType> types;
                    Bridge::GetComponentClassTypes(types, false);
                    types.push_back(ClassType_Intersection);
                    types.push_back(ClassType_Unnamed245);
                    for (ClassType t : types)
                        for (ClassID id : db->GetClassIDs(t))
                            gsvAddSketchedExtent(db, id, areas);
                    recreate = true;
                } else if (type == ClassType_Railway) {
                    recreate = true;
                }
            } else {
                Remembered entry{m_model->getDataImportConfig(row->data(IdRole).toLongLong()),
                                 row->data(VisibleRole).toBool(), BBox2d(), -1};
                // A record that can't be found stays in the list as a null entry and is passed
                // over below without using up a priority.
                if (entry.record) {
                    entry.extent = entry.record->queryExtent();
                    entry.classId = db->GetClassID(entry.record->targetClassName);
                }
                remembered.push_back(std::move(entry));
            }
        }

        // Priorities count per group from 1 at the bottom.
        int64_t counter = 0;
        // Rows A, B, C from the top are remembered as C, B, A and get priorities 1, 2, 3. Closing
        // a gap counts as a change too: stored priorities 2 and 5 become 1 and 2 even if no row
        // was moved.
        for (size_t j = 0; j < remembered.size(); ++j) {
            const Remembered& source = remembered[j];
            if (!source.record)
                continue;
            ++counter;
            // Both old values must be read before the record is overwritten, for the change test
            // and for the choice of areas.
            const int64_t oldPriority = source.record->renderPriority;
            const bool oldVisible = source.record->visible;
            if (source.visible != oldVisible || counter != oldPriority)
                sourcesChanged = true;
            source.record->renderPriority = counter;
            source.record->visible = source.visible;
            source.record->save(false);

            if (!computeAreas)
                continue;
            // A toggled source changes the look of its entire extent, so its overlaps need no
            // separate check. A roads source that was merely moved adds no area.
            if (source.visible != oldVisible) {
                gsvAddArea(areas, source.classId, source.extent);
            } else if (!roadsGroup) {
                // Where a visible source that used to lie below this one
                // overlaps it, the ground looks different now. The records
                // above j in this list still hold their stored values.
                for (size_t k = j + 1; k < remembered.size(); ++k) {
                    // Suppose C, B, A are stored with 1, 2, 3 and the user drags C to the top, so
                    // the list is B, A, C. For B (old 2), A's 3 is not lower but C's 1 is, so the
                    // overlap of B and C is added under B's class. For A (old 3) the overlap with
                    // C follows. C has no entry after it and adds nothing.
                    const Remembered& other = remembered[k];
                    if (other.record && other.record->visible && other.record->renderPriority < oldPriority)
                        gsvAddArea(areas, source.classId, gsvIntersection(source.extent, other.extent));
                }
            }
        }
    }

    if (sourcesChanged)
        m_model->dataSourceChanged.emit(true);
    if (settings)
        settings->setExcludedSketchedAssetClassIdCollection(newHidden);

    if (recreate) {
        // The lambda holds its own shared_ptr, which keeps the scheduler alive for as long as the
        // callback exists.
        if (const std::shared_ptr<IPrimitiveScheduler> scheduler = m_model->getPrimitiveScheduler())
            m_model->updateWithProgress([scheduler] { scheduler->RecreateModelPrimitives(52, false); });
    }

    // One checkpoint covers both kinds of edit, so it has to come after the records and the hidden
    // set are written. It goes through the document if that is the active one and shows this very
    // model; otherwise, for instance without an application instance, the model commits directly.
    if (sourcesChanged || sketchedChanged) {
        const UndoType type = sourcesChanged && sketchedChanged ? UndoType_Both
                              : sketchedChanged                 ? UndoType_NoTileCache
                                                                : UndoType_Default;
        const QString text = QStringLiteral("Edit surface layers");
        KvonApplication* app = KvonApplication::Instance();
        KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
        if (doc && doc->Model() == m_model)
            doc->UndoCheckpoint(text, type);
        else
            m_model->CommitChanges(text.toUtf8().constData(), type);
    }

    if (!areas.empty())
        m_model->Generate(&areas, false, false, false, false);

    // The rows already show what was written, so the flag can be cleared without a reload.
    connectDataSourceChanged();
    updateDirty(false);
    return true;
}

void GSVModel::discardChanges()
{
    if (!m_dirty)
        return;
    // Cleared first, so that init doesn't log the message about unsaved changes.
    updateDirty(false);
    init();
}

void GSVModel::moveChildRow(const QModelIndex& parent, int sourceRow, int targetRow)
{
    if (!parent.isValid() || sourceRow == targetRow)
        return;
    QStandardItem* parentItem = itemFromIndex(parent);
    if (!parentItem || sourceRow < 0 || sourceRow >= parentItem->rowCount() || targetRow < 0
        || targetRow >= parentItem->rowCount())
        return;
    // targetRow counts after the removal: with rows A, B, C, D a move from 0 to 2 gives B, C, A,
    // D. takeRow hands over the items without deleting them and insertRow gives them back, so item
    // pointers outlast the move.
    const QList<QStandardItem*> row = parentItem->takeRow(sourceRow);
    parentItem->insertRow(targetRow, row);
}

QModelIndex GSVModel::groupIndex(int group) const
{
    for (int r = 0; r < rowCount(); ++r) {
        const QModelIndex found = index(r, 0);
        if (found.data(IdRole).toInt() == group)
            return found;
    }
    return {};
}

QVariant GSVModel::data(const QModelIndex& index, int role) const
{
    // The text depends on state kept in column 0, so it is composed on request. It names what a
    // click would do, not the present state.
    if (role == Qt::ToolTipRole && index.column() == 1 && index.parent().isValid()) {
        if (const QStandardItem* entry = itemFromIndex(index.sibling(index.row(), 0))) {
            const bool visible = entry->data(VisibleRole).toBool();
            if (entry->data(SketchedRole).toBool())
                return visible ? tr("Hide sketched features") : tr("Show sketched features");
            return visible ? tr("Hide data source contents") : tr("Show data source contents");
        }
    }
    return QStandardItemModel::data(index, role);
}

void GSVModel::onDataSourceChanged()
{
    init();
}

void GSVModel::onVisibilityChanged(QStandardItem* visItem)
{
    // The setData below emits itemChanged again, this time for the column 0 item. The column test
    // ends that second call, so there is no endless recursion.
    if (!visItem || visItem->column() != 1 || !visItem->parent())
        return;
    if (QStandardItem* entry = visItem->parent()->child(visItem->row(), 0))
        entry->setData(visItem->checkState() == Qt::Checked, VisibleRole);
}

void GSVModel::updateDirty(bool dirty)
{
    // Signals real transitions alone: a run of edits gives a single DirtyChanged(true).
    if (dirty == m_dirty)
        return;
    m_dirty = dirty;
    Q_EMIT DirtyChanged(dirty);
}

void GSVModel::updateDirty()
{
    updateDirty(true);
}

} // namespace kvon
