#include "FeaturePropertyCommit.h"

#include "FdoPropertyManager.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Utils/FdoQtMapper.h>

#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Building.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/JsonBaseObject.h>
#include <Oriv_FeatureStore/ColumnDef.h>
#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QPointer>

#include <map>
#include <mutex>

namespace kvon {

namespace {

// Above this many features of one class, the class is told and regenerated
// as a whole instead of feature by feature.
constexpr size_t kCommitPerFeatureLimit = 20;

QString commitTr(const char* text)
{
    return QCoreApplication::translate("kvon::CityObjectPropertyWidget", text);
}

} // namespace

FeaturePropertyCommit::Result FeaturePropertyCommit::Run(KvonDocument& document, FdoPropertyManager& manager,
                                                         const api::SelectionSet& selection,
                                                         const std::vector<ClassID>& classIDs, QString* error)
{
    std::vector<QtProperty*> changed;
    std::vector<QtProperty*> changedPaths; // attributes in the feature's JSON data
    for (QtProperty* property : manager.properties()) {
        const PropertyData* record = manager.data(property);
        if (!record || !record->column || !manager.isModified(property))
            continue;
        (manager.isJsonColumn(record->column) ? changedPaths : changed).push_back(property);
    }
    if (changed.empty() && changedPaths.empty())
        return NothingModified;

    KvonModel* model = document.Model();
    Database* db = model ? model->Db() : nullptr;
    const auto fail = [error](const QString& why) {
        KVON_LOG(Log::Warning, "Feature properties not written: " << why.toStdString());
        if (error)
            *error = why;
        return Failed;
    };
    if (!db)
        return fail(commitTr("The model is not open."));

    EditTool::UpdateGizmosDisabler noGizmoUpdates(&document);
    std::map<ClassID, std::vector<int64_t>> written;
    bool oneFeatureWritten = false;
    {
        // All classes change together or not at all.
        std::lock_guard<std::recursive_mutex> lock(db->StoreLock());
        const fdo::Database& writer = db->WriterConnection();
        if (!writer.Exec("SAVEPOINT kvon_feature_properties"))
            return fail(commitTr("The model cannot be written."));
        QString why;
        const auto refused = [&](QtProperty* property) {
            why = commitTr("\"%1\" is not a valid value of %2.")
                      .arg(manager.value(property, false).toString(), property->propertyName());
        };
        // JSON attributes are shown for one feature of one class only.
        const bool oneFeature = classIDs.size() == 1 && selection.getFeatureSet(classIDs.front()).queryCount() == 1;
        for (ClassID classID : classIDs) {
            std::vector<int64_t> ids;
            selection.getFeatureSet(classID).queryFeatureIDs(ids);
            if (ids.empty())
                continue;
            DatabaseTable table(db, classID);
            const fdo::TableDef* def = table.getTableDef();
            std::vector<QtProperty*> columns; // the changed ones this class has
            for (QtProperty* property : changed)
                if (def && def->IndexOf(manager.data(property)->column->Name) >= 0)
                    columns.push_back(property);
            const std::vector<QtProperty*> paths = oneFeature ? changedPaths : std::vector<QtProperty*>();
            if (columns.empty() && paths.empty())
                continue;
            // A building's height or roof edited alone takes the other along.
            std::wstring heightColumn;
            if (db->GetClassType(classID) == ClassType_Building)
                for (QtProperty* property : columns) {
                    const std::wstring& name = manager.data(property)->column->Name;
                    if (name != Building::_Height() && name != Building::_RoofHeight())
                        continue;
                    heightColumn = heightColumn.empty() ? name : std::wstring(L"both");
                }
            for (int64_t id : ids) {
                if (!table.queryID(id))
                    continue; // gone meanwhile: nothing to write
                table.clearPending();
                for (QtProperty* property : columns) {
                    const fdo::ColumnDef* column = manager.data(property)->column;
                    if (!FdoQtMapper::SetValueInObject(table, *column, manager.value(property, false))) {
                        refused(property);
                        break;
                    }
                }
                if (why.isEmpty() && !paths.empty()) {
                    std::unique_ptr<JsonBaseObject> object = JsonBaseObject::ForFeature(table, db->GetClassType(classID));
                    for (QtProperty* property : paths) {
                        const fdo::ColumnDef* column = manager.data(property)->column;
                        int index = -1;
                        const std::wstring path = manager.jsonColumnPath(column, index);
                        if (!FdoQtMapper::SetValueInJsonObject(object.get(), *column, manager.value(property, false), path,
                                                               index)) {
                            refused(property);
                            break;
                        }
                    }
                    if (why.isEmpty() && !object->storeInto(table))
                        why = commitTr("The feature's extended attributes cannot be stored.");
                }
                if (why.isEmpty() && (heightColumn == Building::_Height() || heightColumn == Building::_RoofHeight())
                    && !Building::KeepHeightsTogether(writer, *def, heightColumn, table.get(heightColumn), {id}))
                    why = commitTr("A feature could not be written.");
                if (!why.isEmpty() || !table.update()) {
                    if (why.isEmpty())
                        why = commitTr("A feature could not be written.");
                    break;
                }
                written[classID].push_back(id);
            }
            if (!why.isEmpty())
                break;
        }
        oneFeatureWritten = oneFeature && !written.empty();
        if (why.isEmpty() && written.empty())
            why = commitTr("None of the selected features could be written.");
        if (why.isEmpty() && !writer.Exec("RELEASE kvon_feature_properties"))
            why = commitTr("The model cannot be written.");
        if (!why.isEmpty()) {
            writer.Exec("ROLLBACK TO kvon_feature_properties");
            writer.Exec("RELEASE kvon_feature_properties");
            return fail(why);
        }
    }

    for (QtProperty* property : changed)
        manager.setCommittedValue(property, manager.value(property, false));
    if (oneFeatureWritten)
        for (QtProperty* property : changedPaths)
            manager.setCommittedValue(property, manager.value(property, false));

    // The undo step first, then the notifications; both on the document's
    // (main) thread. The notifications are posted: they rebuild the panel.
    if (!document.UndoCheckpoint(QStringLiteral("Edit feature properties"), UndoType_Default))
        KVON_LOG(Log::Warning, "The undo step \"Edit feature properties\" was not committed");
    QPointer<KvonDocument> guard(&document);
    QMetaObject::invokeMethod(&document, [guard, written] {
        for (const auto& entry : written) {
            if (!guard)
                return;
            if (entry.second.size() > kCommitPerFeatureLimit) {
                guard->SignalFeaturesChanged(entry.first);
                continue;
            }
            for (int64_t id : entry.second)
                guard->SignalFeatureChanged(entry.first, id);
        }
    }, Qt::QueuedConnection);

    std::map<short, std::vector<BBox2d>> regions;
    for (const auto& entry : written) {
        DatabaseTable rows(db, entry.first);
        if (entry.second.size() > kCommitPerFeatureLimit) {
            const BBox2d box = rows.queryExtent(fdo::Expression::CreateInFilter(DatabaseTable::_ID(), entry.second));
            if (box.isValid())
                regions[entry.first].push_back(box);
            continue;
        }
        for (int64_t id : entry.second) {
            const BBox2d box = rows.queryExtent(DatabaseTable::CreateFilterByID(id));
            if (box.isValid())
                regions[entry.first].push_back(box);
        }
    }
    if (!regions.empty())
        model->Generate(&regions, false, false, false, false);
    return Written;
}

} // namespace kvon
