#pragma once

// What an undo, redo or checkout changed: the changed classes in the order
// they were first changed, the full rows of each class at the same index
// (the state after the change; for a deleted row its last values), the
// changed files relative to the files folder ('/'-separated, case kept), the
// keys of the changed model values and the 2-D extent of the changed rows
// (before and after; empty when nothing spatial changed). The journal and
// the proposals fill it; the version store (Oriv_Git) and the document read it.

#include <Oriv_FeatureStore/Row.h>
#include <Oriv_Platform/Math/BBox.h>

#include <QMetaType>

#include <set>
#include <string>
#include <vector>

namespace kvon {

struct DiffStat {
    std::vector<std::wstring> classNames;
    std::vector<std::vector<fdo::Row>> rows;
    std::set<std::wstring> files;
    std::set<std::string> values; // model values (keys of kvon_meta) an undo or redo changed
    BBox2d extent;

    bool empty() const { return classNames.empty() && files.empty() && values.empty(); }
    void clear() { *this = DiffStat(); }

    // Index of a class in classNames; -1 when it did not change.
    int indexOf(const std::wstring& className) const
    {
        for (size_t i = 0; i < classNames.size(); ++i)
            if (classNames[i] == className)
                return static_cast<int>(i);
        return -1;
    }
    // Appends the row to its class (added at the end when new).
    void addRow(const std::wstring& className, fdo::Row row)
    {
        int i = indexOf(className);
        if (i < 0) {
            classNames.push_back(className);
            rows.emplace_back();
            i = static_cast<int>(classNames.size()) - 1;
        }
        rows[static_cast<size_t>(i)].push_back(std::move(row));
    }
};

} // namespace kvon

Q_DECLARE_METATYPE(kvon::DiffStat)
