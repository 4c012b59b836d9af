/*
 * Keeps named lists of recent entries in memory, newest first, and writes them back together as
 * one map under a single settings key. The store has to be set before loadMRULists, which fills
 * the memory; lookups and updates then work on that memory. Reading through GetMRUList can itself
 * change a list: the city list is pruned of entries that fail validation, and an empty
 * coordinate-system list receives a default. Both update overloads share one template, which picks
 * its type test and comparison by the value's type.
 */
#include "KvonAppMruLists.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QMetaType>
#include <QSettings>

#include <algorithm>
#include <climits>

namespace kvon {

namespace {

const QString kMruListsKey = QStringLiteral("MruLists");
const QString kMruCities = QStringLiteral("Mru.Cities");
const QString kMruCoordinateSystems = QStringLiteral("Mru.CoordinateSystems");

QString kvonMruNormalised(const QVariant& item)
{
    return item.toString().replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The unnamed pointer only selects the overload. QVariant also reports a string list as
// convertible to QString, so that type is ruled out explicitly.
bool kvonMruHoldsType(const QVariant& item, const QString*)
{
    return item.canConvert<QString>() && item.userType() != QMetaType::QStringList;
}

bool kvonMruHoldsType(const QVariant& item, const QStringList*)
{
    return item.canConvert<QStringList>();
}

bool kvonMruEquals(const QVariant& item, const QString& value)
{
    return item.toString() == value;
}

bool kvonMruEquals(const QVariant& item, const QStringList& value)
{
    return item.toStringList() == value;
}
} // namespace

void KvonAppMruLists::loadMRULists()
{
    // Without a stored map the lists already in memory stay as they are.
    if (!m_settings || !m_settings->contains(kMruListsKey))
        return;
    m_lists.clear();
    const QVariantMap stored = m_settings->value(kMruListsKey).toMap();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (it.value().canConvert<QVariantList>())
            m_lists.insert(it.key(), it.value().toList());
}

void KvonAppMruLists::FlushMRULists()
{
    if (!m_settings)
        return;
    QVariantMap map;
    for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it)
        map.insert(it.key(), QVariant(it.value()));
    // The whole map replaces the stored value, so a list removed from memory disappears from the
    // store too.
    m_settings->setValue(kMruListsKey, map);
}

bool KvonAppMruLists::ValidateCityURI(QString& path) const
{
    const std::wstring wide = path.toStdWString();
    if (!File::IsFile(wide) || !File::IsExtensionName(wide, L".sqlite", true))
        return false;
    // The caller's path is rewritten only after both checks pass.
    path = QString::fromStdWString(File::AbsoluteFilePath(wide));
    return true;
}

// Returns a reference to the live entry, and an unknown name gets an empty list in memory. Copy
// the result if it must outlive a later change to the lists.
const QList<QVariant>& KvonAppMruLists::GetMRUList(const QString& name)
{
    QList<QVariant>& list = m_lists[name];
    if (name.compare(kMruCities, Qt::CaseInsensitive) == 0) {
        bool removed = false;
        // Runs from the oldest entry down, so removeAt(i) shifts only entries that were already
        // checked.
        for (int i = list.size() - 1; i >= 0; --i) {
            if (!list.at(i).canConvert<QString>()) {
                KVON_LOG(Log::Debug, "GetMRUList(" << name.toStdString() << "): cannot read MRU item.");
                list.removeAt(i);
                removed = true;
                continue;
            }
            QString path = kvonMruNormalised(list.at(i));
            bool newerCopy = false;
            // Duplicates are matched without regard to case or slash direction. With "D:\a.sqlite"
            // at 0 and "d:/A.sqlite" at 2, entry 2 is dropped and entry 0 is judged later on its
            // own path.
            for (int j = 0; j < i && !newerCopy; ++j)
                newerCopy = kvonMruNormalised(list.at(j)).compare(path, Qt::CaseInsensitive) == 0;
            // The check works on a copy: stored entries are never rewritten.
            if (newerCopy || !ValidateCityURI(path)) {
                list.removeAt(i);
                removed = true;
            }
        }
        if (removed)
            FlushMRULists();
    } else if (name.compare(kMruCoordinateSystems, Qt::CaseInsensitive) == 0 && list.isEmpty()) {
        list.append(QStringLiteral("LL84"));
        FlushMRULists();
    }
    return list;
}

// A plain lookup that neither prunes nor adds a default, so the item may name a file that is gone.
QVariant KvonAppMruLists::GetMRUItem(const QString& name) const
{
    const auto found = m_lists.constFind(name);
    if (found == m_lists.cend() || found->isEmpty())
        return QVariant();
    return found->first();
}

QString KvonAppMruLists::GetMRUItemAsString(const QString& name) const
{
    const QVariant item = GetMRUItem(name);
    return item.canConvert<QString>() ? item.toString() : QString();
}

QStringList KvonAppMruLists::GetMRUStringList(const QString& name)
{
    QStringList result;
    for (const QVariant& item : GetMRUList(name)) {
        if (item.canConvert<QString>())
            result.append(item.toString());
        else
            KVON_LOG(Log::Debug, "GetMRUStringList(" << name.toStdString() << "): cannot read mru item.");
    }
    return result;
}

// Brings the value to the front, or takes it out when remove is set, then trims from the old end.
// Updating [A, B, C] with C and maxCount 2 gives [C, A, B], then [C, A].
template <typename T>
void KvonAppMruLists::updateMRUListImpl(const QString& name, const T& value, unsigned int maxCount, bool remove)
{
    QList<QVariant>& list = m_lists[name];
    bool found = false;
    for (int i = 0; i < list.size(); ++i) {
        if (!kvonMruHoldsType(list.at(i), &value)) {
            KVON_LOG(Log::Debug, "UpdateMRUListImpl(" << name.toStdString() << "): cannot read mru item.");
            continue;
        }
        if (!kvonMruEquals(list.at(i), value))
            continue;
        found = true;
        if (remove)
            list.removeAt(i);
        else
            list.move(i, 0);
        // Stopping here also matters because the list has just shifted under the index.
        break;
    }
    if (!found && !remove)
        list.prepend(QVariant(value));
    // A maxCount of 0 still keeps one entry, and the upper clamp keeps the cast to int from
    // overflowing.
    const int limit = maxCount == 0 ? 1 : static_cast<int>(std::min<unsigned int>(maxCount, INT_MAX));
    while (list.size() > limit)
        list.removeLast();
    FlushMRULists();
}

void KvonAppMruLists::UpdateMRUList(const QString& name, const QString& value, unsigned int maxCount, bool remove)
{
    updateMRUListImpl(name, value, maxCount, remove);
}

void KvonAppMruLists::UpdateMRUList(const QString& name, const QStringList& value, unsigned int maxCount,
                                    bool remove)
{
    updateMRUListImpl(name, value, maxCount, remove);
}

void KvonAppMruLists::RemoveMRUList(const QString& name)
{
    if (m_lists.remove(name) > 0)
        FlushMRULists();
}

QString KvonAppMruLists::getFirstExistingMRUModel() const
{
    const auto found = m_lists.constFind(kMruCities);
    if (found == m_lists.cend())
        return QString();
    for (const QVariant& item : *found) {
        const QString path = item.toString();
        // Missing files are skipped but stay in the list.
        if (!path.isEmpty() && File::Exists(path.toStdWString()))
            return path;
    }
    return QString();
}

} // namespace kvon
