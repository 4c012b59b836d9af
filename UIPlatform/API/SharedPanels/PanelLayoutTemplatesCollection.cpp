/*
 * Moves the user's panel choices between a list of templates and two stores, the user settings and
 * the custom panel file. Both stores are looked up by the asset key that showPanelsAsync takes
 * from the view model, so the load, store and reset methods act for the asset shown last, and for
 * an empty key before the first show. Loading changes the templates in place, and storing writes
 * out what the templates hold at that moment. After the custom panel file is stored or reset
 * successfully, the stack feature is told that the root path content changed.
 */
#include "PanelLayoutTemplatesCollection.h"

#include "PanelLayoutHelper.h"
#include "PanelLayoutTemplate.h"
#include "PropertyLayoutDescriptor.h"
#include "SharedPanel.h"
#include "SharedPanelView.h"

#include <UIPlatform/API/LayoutManagement/CustomPanelFile.h>
#include <UIPlatform/API/LayoutManagement/IViewModelHelper.h>
#include <UIPlatform/API/LayoutManagement/Origin.h>
#include <UIPlatform/API/UISettings.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/impl/Stack/StackPanel.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QSettings>

#include <algorithm>

namespace kvon {

namespace {

const char* const kPltcSettingsValue = "panelConfig";

// Each asset key has its own settings location, so loading, storing and clearing must all build it
// here to meet the same entry.
std::string pltcSettingsUri(const std::string& key)
{
    return "gui://Stack/" + key;
}

} // namespace

PanelLayoutTemplatesCollection::PanelLayoutTemplatesCollection(std::shared_ptr<StackClient> stackClient)
    : m_stackClient(std::move(stackClient))
{
}

// Without a stack feature the client stays null; the templates can still be edited, but showing
// them and the custom panel file methods do nothing.
PanelLayoutTemplatesCollection::PanelLayoutTemplatesCollection(int priority)
{
    if (const auto feature = StackFeature::Get())
        m_stackClient = feature->registerStackClient(priority);
}

// The base is built afresh, since a copy has its own owners, and the assignment does the rest. The
// stack client is shared by both collections, not duplicated.
PanelLayoutTemplatesCollection::PanelLayoutTemplatesCollection(const PanelLayoutTemplatesCollection& other)
    : std::enable_shared_from_this<PanelLayoutTemplatesCollection>()
{
    *this = other;
}

PanelLayoutTemplatesCollection& PanelLayoutTemplatesCollection::operator=(const PanelLayoutTemplatesCollection& other)
{
    // Without this check, clearing m_panels below would also empty the source of the copy.
    if (this == &other)
        return *this;
    m_stackClient = other.m_stackClient;
    m_origin = other.m_origin;
    m_panels.clear();
    for (const auto& panel : other.m_panels)
        m_panels.push_back(std::make_shared<PanelLayoutTemplate>(*panel));
    m_key.clear();
    // Zero is also the hash used when there is no feature, so the copy reads the custom panel file
    // as soon as a different hash is seen.
    m_loadedRootPathHash = 0;
    return *this;
}

PanelLayoutTemplatesCollection::~PanelLayoutTemplatesCollection() = default;

PanelLayoutTemplatesCollection::TemplatePtr
PanelLayoutTemplatesCollection::addPanel(const std::string& name, const std::string& title,
                                         const std::string& afterTag)
{
    const auto feature = StackFeature::Get();
    // A tag that is already registered keeps its shared panel, and then the title and position
    // given here have no effect.
    if (feature && !feature->getSharedPanel(name)) {
        auto shared = std::make_shared<SharedPanel>(name, title, &SharedPanelView::Create);
        shared->setTagDefaultPositionAfter(afterTag);
        feature->registerSharedPanel(shared);
        if (IPanelView* view = shared->getPanelView())
            view->panel().setTitle(title);
    }
    // The template is added whether or not a shared panel was registered. Tags are not checked for
    // duplicates, and getPanel returns the first match.
    return addPanel(std::make_shared<PanelLayoutTemplate>(name));
}

PanelLayoutTemplatesCollection::TemplatePtr
PanelLayoutTemplatesCollection::addPanel(const std::string& name, const std::string& title, int afterSharedPanelId)
{
    const auto id = static_cast<StackFeature::SharedPanelId>(afterSharedPanelId);
    return addPanel(name, title, StackFeature::GetPanelTag(id));
}

PanelLayoutTemplatesCollection::TemplatePtr PanelLayoutTemplatesCollection::addPanel(const TemplatePtr& panel)
{
    m_panels.push_back(panel);
    return panel;
}

PanelLayoutTemplatesCollection::TemplatePtr PanelLayoutTemplatesCollection::addPanel(int sharedPanelId)
{
    return addPanel(std::make_shared<PanelLayoutTemplate>(sharedPanelId));
}

PanelLayoutTemplatesCollection::TemplatePtr PanelLayoutTemplatesCollection::getPanel(const std::string& name) const
{
    for (const auto& panel : m_panels)
        if (panel->panelTag() == name)
            return panel;
    return nullptr;
}

// Compares pointers, not tags, so a different template with the same tag is left alone. A template
// that is not in the list is ignored.
void PanelLayoutTemplatesCollection::removePanel(const TemplatePtr& panel)
{
    const auto found = std::find(m_panels.begin(), m_panels.end(), panel);
    if (found != m_panels.end())
        m_panels.erase(found);
}

void PanelLayoutTemplatesCollection::clearPanels()
{
    // Drops the templates only; shared panels registered by addPanel stay with the stack feature.
    m_panels.clear();
}

// Sets the key before the client is called, so that settings loaded during the show belong to this
// asset. The client gets plain pointers to the collection and the helper, and nothing here extends
// their lifetime. With no stack client, the callback is not called.
void PanelLayoutTemplatesCollection::showPanelsAsync(IViewModelHelper& helper, std::function<void()> shown)
{
    const char* asset = helper.assetID();
    // A std::string must not be built from a null pointer, so a missing asset id becomes the empty
    // key.
    m_key = asset ? asset : "";
    if (m_stackClient)
        m_stackClient->showPanelsAsync(this, &helper, std::move(shown));
}

bool PanelLayoutTemplatesCollection::loadCustomConfig()
{
    const auto feature = StackFeature::Get();
    const int hash = feature ? feature->rootPathHash() : 0;
    // The file is read once per root path hash; a repeated call with the same hash returns false
    // and leaves the rows as they are.
    if (hash == m_loadedRootPathHash || !m_stackClient)
        return false;
    // Stored before the read, so a file that cannot be read is not tried again until the hash
    // changes.
    m_loadedRootPathHash = hash;
    Dom root;
    if (!CustomPanelFile(m_stackClient->customPanelSchemaJsonFilename()).read(root))
        return false;
    std::vector<StackClientPropertyDef> available;
    m_stackClient->getAvailableProperties(available);
    for (const auto& panel : m_panels) {
        // The rows from the file replace the custom rows instead of joining them, otherwise each
        // load would add them again. customProperties returns its own list, so removing rows does
        // not disturb it.
        panel->removeProperties(panel->customProperties());
        for (const auto& name : CustomPanelFile::propertyNames(root, m_key, panel->panelTag())) {
            const auto def = std::find_if(available.begin(), available.end(),
                                          [&](const StackClientPropertyDef& d) { return d.name() == name; });
            // A name in the file that the client does not offer now is skipped.
            if (def != available.end())
                PanelLayoutHelper::AddPropertyToPanel(&*def, panel.get());
        }
    }
    return true;
}

// Panels without custom rows are left out. If no panel has one, the store is still called with an
// empty list for the key.
void PanelLayoutTemplatesCollection::storeCustomConfig()
{
    if (!m_stackClient)
        return;
    const std::wstring path = m_stackClient->customPanelSchemaJsonFilename();
    File::CheckCreateDirectory(File::ParentFolder(path));
    CustomPanelFile::PanelProperties panels;
    for (const auto& panel : m_panels) {
        std::vector<std::string> names;
        for (const auto& descriptor : panel->customProperties())
            names.push_back(descriptor->propertyName());
        if (!names.empty())
            panels.emplace_back(panel->panelTag(), std::move(names));
    }
    if (CustomPanelFile(path).store(m_key, panels))
        if (const auto feature = StackFeature::Get())
            feature->onRootPathContentChanged();
}

// Changes the file only; custom rows already in the templates stay there.
void PanelLayoutTemplatesCollection::resetCustomConfig()
{
    if (!m_stackClient)
        return;
    if (CustomPanelFile(m_stackClient->customPanelSchemaJsonFilename()).reset(m_key))
        if (const auto feature = StackFeature::Get())
            feature->onRootPathContentChanged();
}

bool PanelLayoutTemplatesCollection::loadSettings()
{
    QSettings* store = uiplatform::service::UIPlatform::UserSettings();
    if (!store)
        return false;
    std::string text;
    if (!uiplatform::widget::UISettings(pltcSettingsUri(m_key), *store).tryLoadString(kPltcSettingsValue, text))
        return false;
    const Dom document = Dom::FromJson(text);
    if (document.isNull())
        return false;
    const auto findNamed = [](const Dom& list, const std::string& name) -> const Dom* {
        for (const Dom& entry : list.array())
            if (entry["name"].asString() == name)
                return &entry;
        return nullptr;
    };
    for (const auto& panel : m_panels) {
        const Dom* entry = findNamed(document["panels"], panel->panelTag());
        // A panel with no entry counts as enabled, but an entry without a readable flag counts as
        // disabled.
        panel->setEnabled(entry ? (*entry)["enabled"].asBool(false) : true);
        // The rows of all panels share one list in the document, matched by name. A row with no
        // entry keeps its present state.
        for (const auto& descriptor : panel->properties())
            if (const Dom* property = findNamed(document["properties"], descriptor->propertyName()))
                descriptor->setIgnored(!(*property)["enabled"].asBool(false));
    }
    return true;
}

void PanelLayoutTemplatesCollection::storeSettings()
{
    QSettings* store = uiplatform::service::UIPlatform::UserSettings();
    if (!store)
        return;
    uiplatform::widget::UISettings settings(pltcSettingsUri(m_key), *store);
    // Old values under this key are cleared first, so that nothing from an earlier store stays
    // beside the new document.
    settings.clearKeys();
    Dom document = Dom::Object();
    document["key"] = m_key;
    Dom& panels = document["panels"].toArray();
    Dom& properties = document["properties"].toArray();
    for (const auto& panel : m_panels) {
        Dom& p = panels.append(Dom::Object());
        p["name"] = panel->panelTag();
        p["enabled"] = panel->isEnabled();
        for (const auto& descriptor : panel->properties()) {
            Dom& d = properties.append(Dom::Object());
            d["name"] = descriptor->propertyName();
            // The document stores the opposite of the ignored flag: a hidden row is written as
            // enabled false, and loadSettings turns it back.
            d["enabled"] = !descriptor->isIgnored();
        }
    }
    settings.storeString(kPltcSettingsValue, document.ToJson(" ", "\r\n"));
}

// Switches everything on in memory even when there is no settings store to clear. Custom rows are
// kept; resetCustomConfig deals with their file.
void PanelLayoutTemplatesCollection::resetSettings()
{
    for (const auto& panel : m_panels) {
        panel->setEnabled(true);
        for (const auto& descriptor : panel->properties())
            descriptor->setIgnored(false);
    }
    if (QSettings* store = uiplatform::service::UIPlatform::UserSettings())
        uiplatform::widget::UISettings(pltcSettingsUri(m_key), *store).clearKeys();
}

} // namespace kvon
