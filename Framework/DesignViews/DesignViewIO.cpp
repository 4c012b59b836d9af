/*
 * Turns design views into JSON files and back. A file's root holds version, name, icon and
 * priority beside groups of attribute values, and its base name becomes the view's id. Loading
 * reads the presets first and lays a user file of the same name over each; the remaining user
 * files become custom views, and both kinds are sorted into one list. Saving writes to the user
 * folder only, so a preset's own file stays the source of its defaults.
 */
#include "DesignViewIO.h"

#include "DesignView.h"
#include "DesignViewAttributes.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <algorithm>

namespace kvon {

namespace {

// saveDesignView writes these four itself; listing them here keeps it from treating them as
// unknown members of the previous file.
const char* const designViewIoRootMembers[] = {"SchemaVersion", "Name", "Icon", "Priority"};

std::wstring designViewIoAppFolder(bool resources)
{
    const KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return std::wstring();
    const QString folder = resources ? app->GetResourceDataPath() : app->GetAppDataPath();
    if (folder.isEmpty())
        return std::wstring();
    return File::ConcatPaths(folder.toStdWString(), L"Views/");
}

std::vector<std::wstring> designViewIoList(const std::wstring& folder)
{
    std::vector<std::wstring> paths;
    if (folder.empty())
        return paths;
    File::ProcessEntries(
        [&paths](const std::wstring& path) {
            paths.push_back(path);
            return true;
        },
        folder, L"*.json", 19);
    return paths;
}

} // namespace

// Unlike the constructor below, this one creates the preset folder too. An empty path, from a
// missing application or data folder, skips the creation and later gives an empty file list.
DesignViewIO::DesignViewIO(DesignViewAttributes* registry)
    : DesignViewIO(registry, designViewIoAppFolder(true), designViewIoAppFolder(false))
{
    if (!m_presetDir.empty())
        File::CheckCreateDirectory(m_presetDir);
}

DesignViewIO::DesignViewIO(DesignViewAttributes* registry, const std::wstring& presetDir,
                           const std::wstring& userDir)
    : m_presetDir(presetDir)
    , m_userDir(userDir)
    , m_registry(registry)
{
    if (!m_userDir.empty())
        File::CheckCreateDirectory(m_userDir);
}

// The version must match exactly: a missing or non-string one counts as empty text and is refused,
// as "1.1.0" would be.
bool DesignViewIO::readConfigFile(Dom& value, const std::wstring& path) const
{
    if (!DomReaderJson::FromFilename(path, value))
        return false;
    const Dom& version = static_cast<const Dom&>(value)["SchemaVersion"];
    return (version.isString() ? version.asString() : std::string()) == SchemaVersion;
}

// The group's name is not passed on, so an id has to be unique across groups. For {"Name": "A",
// "G": {"x": 1}} the handler runs once, with "x" and 1.
void DesignViewIO::iterateConfigProperties(const Dom& root,
                                           const std::function<void(const std::string&, const Dom&)>& handler)
{
    if (!root.isObject())
        return;
    for (const auto& group : root.objects()) {
        if (!group.second.isObject())
            continue;
        for (const auto& member : group.second.objects())
            handler(member.first, member.second);
    }
}

DesignView* DesignViewIO::createFromFile(const std::wstring& path) const
{
    Dom parsed;
    if (!readConfigFile(parsed, path))
        return nullptr;
    const Dom& root = parsed;
    const Dom& name = root["Name"];
    const Dom& icon = root["Icon"];
    const Dom& priority = root["Priority"];
    auto* view = new DesignView(m_registry, ToUtf8(File::BaseName(path)),
                                name.isString() ? name.asString() : std::string(),
                                icon.isString() ? icon.asString() : std::string());
    view->setPriority(priority.isNumber() ? static_cast<int>(priority.asInt(0)) : 0);
    // Setting both makes the file's values the view's defaults. A user file read later sets
    // current values only, which lets saveDesignView write just the differences of a preset.
    iterateConfigProperties(root, [view](const std::string& id, const Dom& value) {
        view->setDefaultValue(id, value);
        view->setValue(id, value);
    });
    return view;
}

// Takes attribute values only: the name, icon and priority that a preset's user file also carries
// are not read back. An unreadable file leaves the view as it was.
void DesignViewIO::updateDesignViewFromFile(DesignView* view, const std::wstring& path) const
{
    Dom root;
    if (!readConfigFile(root, path))
        return;
    iterateConfigProperties(root, [view](const std::string& id, const Dom& value) { view->setValue(id, value); });
}

std::vector<std::unique_ptr<DesignView>> DesignViewIO::loadPresetDesignViews() const
{
    std::vector<std::unique_ptr<DesignView>> views;
    for (const std::wstring& path : designViewIoList(m_presetDir)) {
        std::unique_ptr<DesignView> view(createFromFile(path));
        if (!view)
            continue;
        view->setPreset(true);
        view->setAdditionalImageDir(m_presetDir);
        views.push_back(std::move(view));
    }
    for (const auto& view : views) {
        const std::wstring userFile = getUri(view.get());
        if (File::Exists(userFile))
            updateDesignViewFromFile(view.get(), userFile);
    }
    return views;
}

std::vector<std::unique_ptr<DesignView>> DesignViewIO::loadCustomDesignViews() const
{
    std::vector<std::unique_ptr<DesignView>> views;
    for (const std::wstring& path : designViewIoList(m_userDir)) {
        // A user file named like a preset holds that preset's changes; without this test it would
        // appear a second time as a custom view.
        if (isPresetFile(File::FileName(path)))
            continue;
        std::unique_ptr<DesignView> view(createFromFile(path));
        if (!view)
            continue;
        view->setPreset(false);
        view->setAdditionalImageDir(m_userDir);
        views.push_back(std::move(view));
    }
    return views;
}

std::vector<std::unique_ptr<DesignView>> DesignViewIO::loadDesignViews(bool includeCustomViews) const
{
    std::vector<std::unique_ptr<DesignView>> views = loadPresetDesignViews();
    if (includeCustomViews) {
        std::vector<std::unique_ptr<DesignView>> custom = loadCustomDesignViews();
        std::move(custom.begin(), custom.end(), std::back_inserter(views));
    }
    // Stable, so views of equal priority keep the folder's (name) order and
    // the list reads the same from one run to the next.
    std::stable_sort(views.begin(), views.end(), [includeCustomViews](const auto& a, const auto& b) {
        // Kind outranks priority: a custom view of priority 7 comes before a preset of priority 1.
        // DesignViewModule relies on this grouping to place new custom views.
        if (includeCustomViews && a->isCustomView() != b->isCustomView())
            return a->isCustomView();
        return a->priority() < b->priority();
    });
    return views;
}

bool DesignViewIO::saveDesignView(DesignView* view) const
{
    if (!view || !view->isDirty())
        return true;
    const std::wstring path = getUri(view);

    // What the previous file holds beyond what this version knows (members
    // and ids of a newer version) is carried over, so saving here does not
    // lose it.
    Dom previous;
    // Read without the version check of readConfigFile, so that a file of another schema version
    // is carried over as well. An unreadable file counts as none.
    const bool hadPrevious = File::Exists(path) && DomReaderJson::FromFilename(path, previous) && previous.isObject();

    Dom root = Dom::Object();
    root["SchemaVersion"] = Dom(SchemaVersion);
    root["Name"] = Dom(view->getDisplayName());
    const Dom& icon = view->iconName()->getValue();
    root["Icon"] = Dom(icon.isString() ? icon.asString() : std::string());
    root["Priority"] = Dom(view->priority());

    bool written = false;
    if (m_registry)
        m_registry->foreachHandler([&](DesignViewAttribute* attribute) {
            const std::string& id = attribute->id;
            const bool enabled = view->isEnabled(id);
            // A preset stores only what differs from its defaults; a custom view stores each
            // enabled value, as it has no other file to take them from.
            if (!view->isCustomView() && view->isDefault(id) && enabled)
                return;
            Dom value;
            if (enabled) {
                value = view->getValue(id);
            } else if (hadPrevious) {
                // The value of a disabled attribute is taken from the old file here, because the
                // carry-over below skips registered ids and would drop it.
                const Dom& group = static_cast<const Dom&>(previous)[attribute->group];
                if (group.isObject() && group.has(id))
                    value = group[id];
            }
            if (value.isNull())
                return;
            root[attribute->group][id] = value;
            written = true;
        });

    bool kept = false;
    if (hadPrevious) {
        for (const auto& member : previous.objects()) {
            const std::string& key = member.first;
            if (std::find(std::begin(designViewIoRootMembers), std::end(designViewIoRootMembers), key) !=
                std::end(designViewIoRootMembers))
                continue;
            if (!member.second.isObject()) {
                if (!root.has(key)) {
                    root[key] = member.second;
                    kept = true;
                }
                continue;
            }
            for (const auto& entry : member.second.objects()) {
                // Registered ids were settled above. Copying them here would bring back the old
                // value of a preset attribute that has just returned to its default.
                if (m_registry && m_registry->hasAttribute(entry.first))
                    continue;
                // Fetched after the skip, so a group holding only registered ids does not leave an
                // empty entry. A new group is still null here and becomes an object with its first
                // value.
                Dom& group = root[key];
                if (!group.isObject() && !group.isNull())
                    continue;
                if (!group.has(entry.first)) {
                    group[entry.first] = entry.second;
                    kept = true;
                }
            }
        }
    }

    // With nothing to store, a leftover user file would lay outdated values over the preset at the
    // next load.
    if (!written && !kept) {
        File::Remove(path);
        view->setDirty(false);
        return true;
    }
    if (!DomWriterJson::ToFilename(path, root)) {
        // The view stays dirty: its changes are in memory only and the next
        // store tries again.
        KVON_LOG(Log::Error, "Failed to write to file: '" + ToUtf8(path) + "'.");
        return false;
    }
    view->setDirty(false);
    return true;
}

bool DesignViewIO::hasCustomFile(const DesignView* view) const
{
    return view && File::Exists(getUri(view));
}

bool DesignViewIO::removeCustomFile(const DesignView* view) const
{
    return view && File::Remove(getUri(view));
}

// Presets and custom views alike map to the user folder: the id "engineering_view" gives
// "engineering_view.json" there, which is how a preset finds its changes.
std::wstring DesignViewIO::getUri(const DesignView* view) const
{
    return File::EnsureExtensionName(File::ConcatPaths(m_userDir, Utf8ToW(view->id())), L"json", true);
}

bool DesignViewIO::isPresetFile(const std::wstring& fileName) const
{
    return !m_presetDir.empty() && File::Exists(File::ConcatPaths(m_presetDir, fileName));
}

} // namespace kvon
