#include <UIPlatform/API/impl/Stack/StackConfig.h>

#include <UIPlatform/API/impl/Stack/Stack.h>

#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <functional>
#include <vector>

namespace kvon {

using uiplatform::stack::Stack;

namespace {

void stackConfigLog(Log::Level level, const std::string& text)
{
    if (Log::DoAdd(level))
        Log::Add(level, QString::fromStdString(text).toStdWString(), __FILE__, __LINE__,
                 "kvon::StackConfig::StackConfig");
}

} // namespace

StackConfig::StackConfig(const std::wstring& path)
{
    const QString name = QString::fromStdWString(path);
    if (!QFileInfo::exists(name))
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        keepAside(path, file.errorString().toStdString());
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    bool ok = false;
    std::string error;
    const Dom dom = Dom::FromJson(bytes.toStdString(), &ok, &error);
    if (!ok) {
        keepAside(path, error);
        return;
    }
    deserialize(dom);
}

StackConfig::StackConfig(const Dom& dom)
{
    deserialize(dom);
}

void StackConfig::keepAside(const std::wstring& path, const std::string& reason)
{
    m_unreadable = true;
    const QString name = QString::fromStdWString(path);
    // Never over an earlier copy: each unreadable file keeps its own name.
    QString aside = name + QStringLiteral(".unreadable");
    for (int i = 1; QFileInfo::exists(aside) && i < 1000; ++i)
        aside = name + QStringLiteral(".unreadable-%1").arg(i);
    if (!QFileInfo::exists(aside) && QFile::rename(name, aside)) {
        m_keptAsidePath = aside.toStdWString();
        stackConfigLog(Log::Warning, "The stack configuration " + name.toStdString() + " could not be read (" +
                                         reason + "); it was kept as " + aside.toStdString());
        return;
    }
    m_protectedPath = QFileInfo(name).canonicalFilePath().toStdWString();
    stackConfigLog(Log::Warning, "The stack configuration " + name.toStdString() + " could not be read (" + reason +
                                     ") nor moved aside; it is left as it is");
}

void StackConfig::deserialize(const Dom& dom)
{
    const Dom& settings = dom["panelDefaultSettings"];
    std::vector<PanelConfig> records;
    records.reserve(settings.size());
    if (settings.isArray()) {
        for (const Dom& element : settings.array()) {
            PanelConfig record;
            record.tag = element["tag"].isString() ? element["tag"].asString() : std::string();
            record.collapsed = element["collapsed"].isBool() ? element["collapsed"].asBool(false) : false;
            records.push_back(std::move(record));
        }
    }

    // Midpoint bisection, so the keys stay short and increase with the order.
    std::function<void(size_t, size_t, const std::string&, const std::string&)> assign =
        [&](size_t lo, size_t hi, const std::string& low, const std::string& high) {
            if (lo >= hi)
                return;
            const size_t mid = (lo + hi) / 2;
            const std::string key = Stack::GenerateStackSortKeyBetween(low, high);
            records[mid].stackSortKey = key;
            assign(lo, mid, low, key);
            assign(mid + 1, hi, key, high);
        };
    assign(0, records.size(), std::string(), std::string());

    for (PanelConfig& record : records) {
        const std::string tag = record.tag;
        panelConfigs.emplace(tag, std::move(record));
    }
}

const StackConfig::PanelConfig* StackConfig::findPanelConfig(const std::string& tag) const
{
    const auto it = panelConfigs.find(tag);
    return it == panelConfigs.end() ? nullptr : &it->second;
}

const StackConfig::PanelConfig* StackConfig::insertPanelConfigAfter(const std::string& precedingTag,
                                                                    const std::string& tag, bool collapsed)
{
    if (panelConfigs.count(tag))
        return nullptr;
    std::string key;
    if (panelConfigs.empty()) {
        key = Stack::GenerateStackSortKeyBetween(std::string(), std::string());
    } else if (const PanelConfig* preceding = findPanelConfig(precedingTag)) {
        const std::string& lower = preceding->stackSortKey;
        std::string next;
        bool found = false;
        for (const auto& entry : panelConfigs) {
            const std::string& candidate = entry.second.stackSortKey;
            if (candidate > lower && (!found || candidate < next)) {
                next = candidate;
                found = true;
            }
        }
        key = Stack::GenerateStackSortKeyBetween(lower, found ? next : std::string());
    } else {
        std::string largest;
        for (const auto& entry : panelConfigs)
            largest = std::max(largest, entry.second.stackSortKey);
        key = Stack::GenerateStackSortKeyBetween(largest, std::string());
    }
    PanelConfig record;
    record.tag = tag;
    record.collapsed = collapsed;
    record.stackSortKey = key;
    return &panelConfigs.emplace(tag, std::move(record)).first->second;
}

Dom StackConfig::serialize() const
{
    std::vector<const PanelConfig*> ordered;
    ordered.reserve(panelConfigs.size());
    for (const auto& entry : panelConfigs)
        ordered.push_back(&entry.second);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const PanelConfig* a, const PanelConfig* b) { return a->stackSortKey < b->stackSortKey; });
    Dom dom = Dom::Object();
    Dom& settings = dom["panelDefaultSettings"];
    settings.toArray();
    for (const PanelConfig* record : ordered) {
        Dom element = Dom::Object();
        element["tag"] = Dom(record->tag);
        element["collapsed"] = Dom(record->collapsed);
        settings.append(std::move(element));
    }
    return dom;
}

bool StackConfig::save(const std::wstring& path) const
{
    const QString name = QString::fromStdWString(path);
    if (!m_protectedPath.empty() && QFileInfo(name).canonicalFilePath().toStdWString() == m_protectedPath) {
        stackConfigLog(Log::Error, "The unreadable stack configuration " + name.toStdString() +
                                       " is not written over");
        return false;
    }
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string text = serialize().ToJson("    ", "\n") + "\n";
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kvon
