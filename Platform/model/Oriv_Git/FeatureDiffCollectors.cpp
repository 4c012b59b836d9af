/*
 * Gathers a reported difference into a DiffStat and, in the derived collector, into per-class
 * lists. Rows carry no class of their own here, so BeginClass must come before the Feature calls
 * it covers. Every callback returns true, even when there is nothing to store.
 */
#include <Oriv_Git/FeatureDiffCollectors.h>

namespace kvon {

namespace {

BBox2d collectorExtentOf(const fdo::Row& row)
{
    // All four bounds must be numbers; a single one that is not gives a default box, not a partial
    // one.
    const fdo::Value* v[4] = {&row.Get(L"MinX"), &row.Get(L"MinY"), &row.Get(L"MaxX"), &row.Get(L"MaxY")};
    for (const fdo::Value* x : v)
        if (!x->IsNumber())
            return {};
    return BBox2d(Vec2d(v[0]->AsReal(), v[1]->AsReal()), Vec2d(v[2]->AsReal(), v[3]->AsReal()));
}

} // namespace

bool AFeatureDiffReadCallback::FileFrom(const std::wstring& path)
{
    if (m_diff && !path.empty())
        m_diff->files.insert(path);
    return true;
}

bool AFeatureDiffReadCallback::FileTo(const std::wstring& path)
{
    if (m_diff && !path.empty())
        m_diff->files.insert(path);
    return true;
}

bool AFeatureDiffReadCallback::BeginClass(const std::wstring& className)
{
    m_class = className;
    return true;
}

bool AFeatureDiffReadCallback::Feature(DiffMode mode, const fdo::Row& row)
{
    if (!m_diff)
        return true;
    // Before-rows count here too: a feature moved from x 0..1 to x 5..6 contributes both places.
    m_diff->extent.extend(collectorExtentOf(row));
    // One row per change: the state after it, or a removed row's last values.
    if (mode != DiffMode::ModifiedBefore)
        m_diff->addRow(m_class, row);
    return true;
}

bool ModifiedFeatureCollector::BeginClass(const std::wstring& className)
{
    AFeatureDiffReadCallback::BeginClass(className);
    // Drops an unpaired before-row, so it cannot pair with a row of the next class.
    m_hasBefore = false;
    // A class reported again continues its first entry, which keeps names unique.
    for (const ClassChanges& c : m_changes)
        if (c.className == className)
            return true;
    m_changes.push_back(ClassChanges{className, {}, {}, {}});
    return true;
}

bool ModifiedFeatureCollector::Feature(DiffMode mode, const fdo::Row& row)
{
    AFeatureDiffReadCallback::Feature(mode, row);
    ClassChanges* c = nullptr;
    for (ClassChanges& e : m_changes)
        if (e.className == currentClass())
            c = &e;
    if (!c)
        return true;
    switch (mode) {
    case DiffMode::Added:
        c->added.push_back(row);
        break;
    case DiffMode::Removed:
        c->removed.push_back(row);
        break;
    case DiffMode::ModifiedBefore:
        m_before = row;
        m_hasBefore = true;
        break;
    case DiffMode::ModifiedAfter:
        // An after-row with no before-row pending adds no pair.
        if (m_hasBefore)
            c->modified.emplace_back(m_before, row);
        m_hasBefore = false;
        break;
    }
    return true;
}

} // namespace kvon
