#pragma once

// Readers of a store difference (IDiffReadCallback) that gather it:
// AFeatureDiffReadCallback fills a DiffStat (the changed classes with their
// rows, the files and the extent of the rows before and after);
// ModifiedFeatureCollector also keeps, per class, the added rows, the
// removed rows and the modified pairs (before, after) for a derived EndDiff.

#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/IDiffReadCallback.h>

#include <Oriv_FeatureStore/TableDef.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

// Gives the table definition of a class of the store.
class SchemaInfoCallback {
public:
    virtual ~SchemaInfoCallback() = default;
    virtual std::shared_ptr<const fdo::TableDef> GetTableDef(const std::wstring& className) const = 0;
};

class AFeatureDiffReadCallback : public IDiffReadCallback {
public:
    explicit AFeatureDiffReadCallback(DiffStat* diff) : m_diff(diff) {}
    bool FileFrom(const std::wstring& path) override;
    bool FileTo(const std::wstring& path) override;
    bool BeginClass(const std::wstring& className) override;
    bool Feature(DiffMode mode, const fdo::Row& row) override;
    using IDiffReadCallback::Feature;

protected:
    DiffStat* diffStat() const { return m_diff; }
    const std::wstring& currentClass() const { return m_class; }

private:
    DiffStat* m_diff;
    std::wstring m_class;
};

class ModifiedFeatureCollector : public AFeatureDiffReadCallback {
public:
    struct ClassChanges {
        std::wstring className;
        std::vector<fdo::Row> added;
        std::vector<fdo::Row> removed;
        std::vector<std::pair<fdo::Row, fdo::Row>> modified; // before, after
    };

    // `diff` may be null: only the collections are kept.
    ModifiedFeatureCollector(SchemaInfoCallback* schema, DiffStat* diff)
        : AFeatureDiffReadCallback(diff), m_schema(schema)
    {
    }
    bool BeginClass(const std::wstring& className) override;
    bool Feature(DiffMode mode, const fdo::Row& row) override;
    using AFeatureDiffReadCallback::Feature;

    // In the order the classes were reported.
    const std::vector<ClassChanges>& changes() const { return m_changes; }
    SchemaInfoCallback* schema() const { return m_schema; }

private:
    SchemaInfoCallback* m_schema;
    std::vector<ClassChanges> m_changes;
    fdo::Row m_before;
    bool m_hasBefore = false;
};

} // namespace kvon
