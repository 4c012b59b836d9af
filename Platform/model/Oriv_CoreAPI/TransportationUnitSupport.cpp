#include "TransportationUnitSupport.h"

#include "SelectionSet.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/TransportationBase.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <QString>

#include <algorithm>
#include <map>

namespace kvon {

const std::wstring& TransportationUnitSupport::_TransportationUnitName()
{
    return TransportationBase::_TransportationUnitName();
}

const std::wstring& TransportationUnitSupport::_TransportationUnitIndex()
{
    return TransportationBase::_TransportationUnitIndex();
}

namespace {

bool tableHasUnitColumns(const DatabaseTable& table)
{
    const fdo::TableDef* def = table.isValid() ? table.getTableDef() : nullptr;
    return def && def->IndexOf(TransportationUnitSupport::_TransportationUnitName()) >= 0
           && def->IndexOf(TransportationUnitSupport::_TransportationUnitIndex()) >= 0;
}

// Apart from road-component part ids (bit 62).
constexpr int64_t kUnitPartFlag = int64_t(1) << 61;

// The model value that names a unit's leader: units are per class.
std::string unitLeaderKey(const Database* db, ClassID classID, const std::wstring& unitName)
{
    return QStringLiteral("TransportationUnitLeader/%1/%2")
        .arg(QString::fromStdWString(db->GetDBClassName(classID)), QString::fromStdWString(unitName))
        .toStdString();
}

} // namespace

int64_t encodeTransportationUnitPartID(int64_t featureID)
{
    return featureID < 0 ? -1 : (featureID & (kUnitPartFlag - 1)) | kUnitPartFlag;
}

ClassFeatureID decodeTransportationUnitPartID(ClassID classID, int64_t partID)
{
    if (classID == -1 || partID < 0 || !(partID & kUnitPartFlag))
        return {};
    return ClassFeatureID(classID, partID & (kUnitPartFlag - 1));
}

bool TransportationUnitSupport::SupportsTransportationUnits(const Database* db, const ClassFeatureID& feature)
{
    return ClassSupportsTransportationUnit(db, feature.classID);
}

bool TransportationUnitSupport::ClassSupportsTransportationUnit(const Database* db, ClassID classID)
{
    return db && classID != -1 && tableHasUnitColumns(DatabaseTable(db, classID));
}

ClassFeatureID TransportationUnitSupport::GetTransportationUnitLeader(const Database* db,
                                                                       const ClassFeatureID& feature)
{
    const std::wstring unit = GetTransportationUnitName(db, feature);
    if (unit.empty())
        return {};
    const std::vector<ClassFeatureID> members = FindTransportationUnitMembers(db, feature.classID, unit);
    if (members.empty())
        return {};
    // A stored leader that left the unit (or a value edited by hand) gives
    // way to the middle member.
    bool ok = false;
    const qint64 stored =
        QString::fromStdWString(db->GetMetaValue(unitLeaderKey(db, feature.classID, unit))).toLongLong(&ok);
    if (ok) {
        const ClassFeatureID leader(feature.classID, stored);
        if (std::find(members.begin(), members.end(), leader) != members.end())
            return leader;
    }
    return members[members.size() / 2];
}

bool TransportationUnitSupport::IsLeader(const Database* db, const ClassFeatureID& feature)
{
    const ClassFeatureID leader = GetTransportationUnitLeader(db, feature);
    return leader.isValid() && leader == feature;
}

bool TransportationUnitSupport::MakeLeader(Database* db, const std::wstring& unitName,
                                           const ClassFeatureID& candidate, std::set<short>& classes,
                                           BBox2d& region)
{
    if (!db || unitName.empty() || GetTransportationUnitName(db, candidate) != unitName)
        return false;
    if (!db->SetMetaValue(unitLeaderKey(db, candidate.classID, unitName), std::to_wstring(candidate.featureID)))
        return false;
    classes.insert(short(candidate.classID));
    DatabaseTable table(db, candidate.classID);
    const std::vector<ClassFeatureID> members = FindTransportationUnitMembers(db, candidate.classID, unitName);
    std::vector<int64_t> ids;
    for (const ClassFeatureID& member : members)
        ids.push_back(member.featureID);
    region.extend(table.queryExtent(fdo::Expression::CreateInFilter(DatabaseTable::_ID(), ids)));
    return true;
}

std::set<std::wstring> TransportationUnitSupport::CollectUniqueTransportationUnitNames(
    const Database* db, const std::vector<ClassFeatureID>& features)
{
    std::set<std::wstring> names;
    for (const ClassFeatureID& feature : features) {
        std::wstring name = GetTransportationUnitName(db, feature);
        if (!name.empty())
            names.insert(std::move(name));
    }
    return names;
}

bool TransportationUnitSupport::AssignUniqueTransportationUnitNames(Database* db,
                                                                   const std::vector<ClassFeatureID>& features)
{
    if (!db)
        return false;
    bool ok = true;
    // Units are per class: the same old name in two classes is two units.
    std::map<std::pair<ClassID, std::wstring>, std::wstring> renamed;
    for (const ClassFeatureID& feature : features) {
        const std::wstring oldName = GetTransportationUnitName(db, feature);
        if (oldName.empty())
            continue;
        std::wstring& newName = renamed[{feature.classID, oldName}];
        if (newName.empty())
            newName = StringUtils::CreateGuid();
        DatabaseTable table(db, feature.classID);
        if (!table.queryID(feature.featureID)) {
            ok = false;
            continue;
        }
        table.set(_TransportationUnitName(), fdo::Value(newName));
        ok = table.update() && ok;
    }
    return ok;
}

std::wstring TransportationUnitSupport::GetTransportationUnitName(const Database* db, const ClassFeatureID& feature)
{
    if (!db)
        return {};
    DatabaseTable table(db, feature.classID);
    const std::wstring& column = _TransportationUnitName();
    if (!table.isValid() || !table.getTableDef() || table.getTableDef()->IndexOf(column) < 0
        || !table.queryID(feature.featureID) || table.isNull(column))
        return {};
    return table.get(column).AsString();
}

std::vector<ClassFeatureID> TransportationUnitSupport::FindTransportationUnitMembers(const Database* db,
                                                                                     ClassID classID,
                                                                                     const std::wstring& unitName)
{
    std::vector<ClassFeatureID> members;
    if (!db || unitName.empty())
        return members;
    DatabaseTable table(db, classID);
    if (!tableHasUnitColumns(table))
        return members;
    const fdo::Expression filter = fdo::Expression::CreateInFilter(_TransportationUnitName(), std::vector<fdo::Value>{fdo::Value(unitName)});
    for (int64_t id : table.queryIDs(filter, _TransportationUnitIndex()))
        members.emplace_back(classID, id);
    return members;
}

void TransportationUnitSupport::CollectUnitNames(const Database* db, ClassID classID,
                                                 const std::vector<int64_t>& featureIDs,
                                                 std::vector<std::wstring>& names)
{
    for (int64_t id : featureIDs) {
        std::wstring name = GetTransportationUnitName(db, ClassFeatureID(classID, id));
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
}

bool TransportationUnitSupport::SynchronizeUnits(Database* db, const std::wstring& /*resourceDataPath*/,
                                                 const std::vector<std::wstring>& names,
                                                 std::vector<ClassFeatureID>* changed)
{
    if (!db)
        return false;
    bool ok = true;
    std::set<std::wstring> done;
    for (const std::wstring& name : names) {
        if (name.empty() || !done.insert(name).second)
            continue;
        // A unit's members are of one class; a name found in several
        // classes makes one unit in each.
        for (ClassID classID : db->GetAllClassIDs()) {
            const std::vector<ClassFeatureID> members = FindTransportationUnitMembers(db, classID, name);
            // A dissolved unit keeps no leader.
            if (members.size() < 2 && db->HasMetaValue(unitLeaderKey(db, classID, name)))
                db->RemoveMetaValue(unitLeaderKey(db, classID, name));
            if (members.empty())
                continue;
            DatabaseTable table(db, classID);
            const bool alone = members.size() < 2;
            int index = -static_cast<int>(members.size() / 2);
            for (const ClassFeatureID& member : members) {
                if (!table.queryID(member.featureID))
                    continue;
                const fdo::Value wanted = alone ? fdo::Value::Null() : fdo::Value(index++);
                const fdo::Value stored = table.get(_TransportationUnitIndex());
                if (!alone && !stored.IsNull() && stored.AsInt64() == wanted.AsInt64())
                    continue;
                table.clearPending();
                if (alone)
                    table.set(_TransportationUnitName(), fdo::Value::Null());
                table.set(_TransportationUnitIndex(), wanted);
                if (!table.update()) {
                    ok = false;
                    continue;
                }
                if (changed)
                    changed->push_back(member);
            }
        }
    }
    return ok;
}

void TransportationUnitSupport::ResolveSelection(api::SelectionSet& selection)
{
    const Database* db = selection.getDatabase();
    if (!db)
        return;
    const std::wstring& column = _TransportationUnitName();
    std::vector<ClassFeatureID> members;
    for (ClassID classID : selection.queryNonEmptyClassIDs()) {
        DatabaseTable table(db, classID);
        if (!table.isValid() || !table.getTableDef() || table.getTableDef()->IndexOf(column) < 0)
            continue;
        std::vector<fdo::Value> units;
        if (table.querySequential(selection.getFilter(classID))) {
            while (table.readNext()) {
                if (!table.isNull(column)) {
                    const std::wstring unit = table.get(column).AsString();
                    if (!unit.empty())
                        units.emplace_back(unit);
                }
            }
            table.endQuery();
        }
        if (units.empty())
            continue;
        for (int64_t id : table.queryIDs(fdo::Expression::CreateInFilter(column, units)))
            members.emplace_back(classID, id);
    }
    if (!members.empty())
        selection.combineFeatures(api::SelectionSet::Add, members);
}

} // namespace kvon
