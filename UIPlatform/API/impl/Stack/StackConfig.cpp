#include <UIPlatform/API/impl/Stack/StackConfig.h>

#include <UIPlatform/API/impl/Stack/Stack.h>

#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QFileInfo>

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
    // Read as a side file: never through a link, never a FIFO, within a cap.
    Dom dom;
    std::string error;
    const SideFile::Status status =
        SideFile::ReadJson(path, SideFile::SettingsCap, dom, &error, std::wstring(), true);
    if (status == SideFile::Status::Missing)
        return;
    if (status != SideFile::Status::Ok) {
        keepAside(path, error);
        return;
    }
    deserialize(dom);
}

StackConfig::StackConfig(const Dom& dom)
{
    deserialize(dom);
}

void StackConfig::keepAside(const std::wstring& path, const std::string& message)
{
    m_unreadable = true;
    stackConfigLog(Log::Warning, message);
    // The application's own file: logged, not reported with a model's files.
    m_keptAsidePath = SideFile::SetAside(path, std::string(), std::wstring(), SideFile::Report::LogOnly);
    if (m_keptAsidePath.empty())
        m_protectedPath = QFileInfo(QString::fromStdWString(path)).canonicalFilePath().toStdWString();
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

bool StackConfig::setPanelSortKey(const std::string& tag, const std::string& key)
{
    const auto it = panelConfigs.find(tag);
    if (it == panelConfigs.end())
        return false;
    it->second.stackSortKey = key;
    return true;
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
    return SideFile::Write(path, serialize().ToJson("    ", "\n") + "\n");
}

} // namespace kvon
