#include "SelectionSet.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <iterator>

namespace kvon {
namespace api {

namespace {

using SelectionMap = std::map<ClassID, std::set<int64_t>>;

std::set<int64_t> selectionSetIntersect(const std::set<int64_t>& a, const std::set<int64_t>& b)
{
    std::set<int64_t> out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

void selectionSetDropEmpty(SelectionMap& selection)
{
    for (auto it = selection.begin(); it != selection.end();) {
        if (it->second.empty())
            it = selection.erase(it);
        else
            ++it;
    }
}

} // namespace

SelectionSet::SelectionSet(const Database* db)
    : m_db(db)
{
}

SelectionSet::~SelectionSet() = default;

void SelectionSet::change(const std::function<Selection(const Selection&)>& apply)
{
    // Will-change only for a change that changes something, so look first;
    // then apply again to the state current after the notification (a
    // listener may have changed the selection meanwhile).
    // A selected part goes with any change: the same feature again is its
    // whole self.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_part == -1 && apply(m_selection) == m_selection)
            return;
    }
    selectionWillChange.emit(true);
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Selection next = apply(m_selection);
        changed = next != m_selection || m_part != -1;
        m_selection = std::move(next);
        m_part = -1;
    }
    if (changed)
        selectionChanged.emit(true);
}

void SelectionSet::combine(int op, const Selection& given, const std::set<ClassID>& scope, bool allClasses)
{
    change([&](const Selection& current) {
        Selection next;
        switch (op) {
        case Replace:
            next = given;
            break;
        case Add:
            next = current;
            for (const auto& [classID, ids] : given)
                next[classID].insert(ids.begin(), ids.end());
            break;
        case Remove:
            next = current;
            for (const auto& [classID, ids] : given) {
                auto it = next.find(classID);
                if (it == next.end())
                    continue;
                for (int64_t id : ids)
                    it->second.erase(id);
            }
            break;
        case Intersect:
            for (const auto& [classID, ids] : current) {
                if (!allClasses && !scope.count(classID)) {
                    next[classID] = ids;
                    continue;
                }
                auto it = given.find(classID);
                if (it != given.end())
                    next[classID] = selectionSetIntersect(ids, it->second);
            }
            break;
        default:
            KVON_LOG(Log::Warning, "SelectionSet: unknown combine operation " << op);
            return current;
        }
        selectionSetDropEmpty(next);
        return next;
    });
}

void SelectionSet::clear(ClassID id)
{
    change([id](const Selection& current) {
        if (id == -1)
            return Selection();
        Selection next = current;
        next.erase(id);
        return next;
    });
}

void SelectionSet::combineFeature(int op, ClassID classID, int64_t featureID)
{
    combineFeatures(op, {ClassFeatureID(classID, featureID)});
}

void SelectionSet::combineFeatures(int op, const std::vector<ClassFeatureID>& ids)
{
    Selection given;
    std::set<ClassID> scope;
    for (const ClassFeatureID& id : ids) {
        if (!id.isValid())
            continue;
        given[id.classID].insert(id.featureID);
        scope.insert(id.classID);
    }
    combine(op, given, scope, false);
}

void SelectionSet::combineFilter(int op, ClassID classID, const fdo::Expression& filter)
{
    // Resolved to ids now: the selection names rows, not a query.
    std::vector<ClassID> classes;
    if (classID != -1)
        classes.push_back(classID);
    else if (m_db)
        classes = m_db->GetAllClassIDs();

    Selection given;
    for (ClassID c : classes) {
        DatabaseTable table(m_db, c);
        if (!m_db || !table.isValid()) {
            KVON_LOG(Log::Warning, "SelectionSet: no feature class " << c);
            continue;
        }
        std::vector<int64_t> ids = table.queryIDs(filter);
        if (!ids.empty())
            given[c].insert(ids.begin(), ids.end());
    }
    combine(op, given, std::set<ClassID>(classes.begin(), classes.end()), classID == -1);
}

void SelectionSet::combineSet(int op, const SelectionSet& other)
{
    if (&other == this) {
        // Combining a set with itself: replace, add and intersect keep it,
        // remove empties it.
        if (op == Remove)
            clear(-1);
        return;
    }
    Selection given;
    {
        std::lock_guard<std::mutex> lock(other.m_mutex);
        given = other.m_selection;
    }
    combine(op, given, {}, true);
}

size_t SelectionSet::queryClassFeatureIDs(ClassID id, std::vector<ClassFeatureID>& out, size_t limit) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t count = 0;
    for (const auto& [classID, ids] : m_selection) {
        if (id != -1 && classID != id)
            continue;
        for (int64_t featureID : ids) {
            if (limit != 0 && count == limit)
                return count;
            out.emplace_back(classID, featureID);
            ++count;
        }
    }
    return count;
}

size_t SelectionSet::queryCount(ClassID id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (id != -1) {
        auto it = m_selection.find(id);
        return it == m_selection.end() ? 0 : it->second.size();
    }
    size_t count = 0;
    for (const auto& entry : m_selection)
        count += entry.second.size();
    return count;
}

bool SelectionSet::queryIsEmpty(ClassID id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return id == -1 ? m_selection.empty() : m_selection.find(id) == m_selection.end();
}

bool SelectionSet::queryContains(const ClassFeatureID& id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_selection.find(id.classID);
    return it != m_selection.end() && it->second.count(id.featureID) != 0;
}

bool SelectionSet::queryContainsOnly(ClassID classID, int64_t featureID) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_selection.size() == 1 && m_selection.begin()->first == classID
           && m_selection.begin()->second.size() == 1
           && *m_selection.begin()->second.begin() == featureID;
}

std::vector<ClassID> SelectionSet::queryNonEmptyClassIDs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<ClassID> out;
    for (const auto& entry : m_selection)
        out.push_back(entry.first);
    return out;
}

std::vector<ClassID> SelectionSet::getUsedClassIDs() const
{
    return queryNonEmptyClassIDs();
}

BBox2d SelectionSet::queryExtent() const
{
    BBox2d extent;
    if (!m_db)
        return extent;
    for (ClassID classID : queryNonEmptyClassIDs()) {
        DatabaseTable table(m_db, classID);
        if (!table.isValid())
            continue;
        extent.extend(table.queryExtent(getFilter(classID)));
    }
    return extent;
}

ClassFeatureID SelectionSet::getOnlySelectedItem() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_selection.size() != 1 || m_selection.begin()->second.size() != 1)
        return {};
    return ClassFeatureID(m_selection.begin()->first, *m_selection.begin()->second.begin());
}

void SelectionSet::selectFeaturePart(ClassID classID, int64_t featureID, int64_t partID)
{
    if (classID == -1 || featureID == -1)
        return;
    const Selection wanted{{classID, {featureID}}};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_selection == wanted && m_part == partID)
            return;
    }
    selectionWillChange.emit(true);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_selection = wanted;
        m_part = partID;
    }
    selectionChanged.emit(true);
}

void SelectionSet::selectParentFeature()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_part == -1)
            return;
    }
    selectionWillChange.emit(true);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_part = -1;
    }
    selectionChanged.emit(true);
}

ObjectInfo SelectionSet::getOnlySelectedObject() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_selection.size() != 1 || m_selection.begin()->second.size() != 1)
        return {};
    return ObjectInfo(m_selection.begin()->first, *m_selection.begin()->second.begin(), m_part);
}

std::vector<int64_t> SelectionSet::idsOf(ClassID classID) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_selection.find(classID);
    if (it == m_selection.end())
        return {};
    return std::vector<int64_t>(it->second.begin(), it->second.end());
}

fdo::Expression SelectionSet::getFilter(ClassID classID) const
{
    return getFeatureSet(classID).getFilter();
}

FeatureSet SelectionSet::getFeatureSet(ClassID classID) const
{
    return FeatureSet(classID, idsOf(classID));
}

void SelectionSet::setSelectableClassID(ClassID classID, bool selectable)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        changed = selectable ? m_unselectable.erase(classID) != 0
                             : m_unselectable.insert(classID).second;
    }
    if (changed)
        selectableClassIDsHaveChanged.emit(true);
}

bool SelectionSet::isSelectableClassID(ClassID classID) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unselectable.count(classID) == 0;
}

void SelectionSet::getSelectableClassIDs(const std::function<bool(ClassID)>& receiver) const
{
    if (!m_db || !receiver)
        return;
    for (ClassID classID : m_db->GetAllClassIDs()) {
        if (isSelectableClassID(classID) && !receiver(classID))
            return;
    }
}

const Database* SelectionSet::getDatabase() const
{
    return m_db;
}

} // namespace api
} // namespace kvon
