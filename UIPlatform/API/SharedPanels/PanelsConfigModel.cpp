/*
 * Runs the mode in which the user customizes the stack, acting as the view model of a second set
 * of panels. Each client template gets a config template with the same tag, where a toggle row
 * stands for each row that is not dynamic, and a search box adds or removes optional rows. Edits
 * stay in the toggle values, the config templates and the property definitions until storeSettings
 * copies them to the client's templates and saves those. restoreStack then brings back the stack's
 * earlier state and shows the client's panels again. Two-way links between the sets are made by
 * panel tag and property name.
 */
#include <UIPlatform/API/SharedPanels/PanelsConfigModel.h>

#include <UIPlatform/API/LayoutManagement/SimpleViewModelProperty.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/SearchComboBox.h>
#include <UIPlatform/API/SearchComboBoxItem.h>
#include <UIPlatform/API/SearchComboBoxItemList.h>
#include <UIPlatform/API/SharedPanels/IPanelView.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutHelper.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/PanelsConfigPropertyDefList.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/SharedPanels/SharedPanel.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/impl/Stack/StackPanel.h>

#include <Oriv_Platform/Properties/Property.h>

#include <algorithm>
#include <set>

namespace kvon {

using Platform::Properties::Property;
using uiplatform::SearchComboBoxItem;
using uiplatform::SearchComboBoxItemList;
using uiplatform::stack::Stack;

// Serves as both the row name and the key in m_properties. The loops that compare or store rows
// skip this name, as it matches no client property.
const char* const PanelsConfigModel::SearchBoxName = "config_mode_custom_attribute_search_box";

namespace {

const wchar_t* const kPcmToggleStyleSheet = L"stack/StackManagementAttributeCustomizeControl.qss";

// A missing property and a value that is not a string both give an empty string, so callers need
// no null check.
std::string pcmString(const std::shared_ptr<Property>& property)
{
    if (!property || !property->getValue().isString())
        return std::string();
    return property->getValue().asString();
}

bool pcmBool(const std::shared_ptr<Property>& property, bool fallback)
{
    return property ? property->getValue().asBool(fallback) : fallback;
}

// The stack panel that shows a template, or null while it has no view.
StackPanel* pcmPanelOf(const PanelLayoutTemplate& panelTemplate)
{
    const auto shared = panelTemplate.sharedPanel();
    IPanelView* view = shared ? shared->getPanelView() : nullptr;
    return view ? &view->panel() : nullptr;
}

// Dynamic rows get no toggle. setupUi, settingsChanged and storeSettings must all leave them out
// in the same way, or they would look like rows the user removed.
bool pcmIsDynamic(const PropertyLayoutDescriptor& descriptor)
{
    return pcmBool(descriptor.rowConfig()->dynamic(), false);
}

} // namespace

// The order of the steps matters: setupUi and createPropertyMetaData both read
// m_hasAvailableProperties and the client's panels. m_configPanels is built from the member
// m_stackClient because the parameter has been moved from, so m_stackClient must stay declared
// before it.
PanelsConfigModel::PanelsConfigModel(std::shared_ptr<StackClient> stackClient)
    : m_stackClient(std::move(stackClient))
    , m_assetID("CONFIG_")
    , m_configPanels(std::make_shared<PanelLayoutTemplatesCollection>(m_stackClient))
{
    if (m_stackClient) {
        m_clientPanels = m_stackClient->getPanels();
        m_clientViewModel = m_stackClient->getViewModelHelper();
    }
    if (m_clientViewModel) {
        // The prefix keeps the config panels' key apart from the client's: an asset id of WALL
        // gives CONFIG_WALL. A null id leaves just the prefix.
        if (const char* id = m_clientViewModel->assetID())
            m_assetID += id;
        m_clientViewModel->releaseConnections();
    }
    if (m_stackClient && m_stackClient->allowCustomization()) {
        std::vector<StackClientPropertyDef> available;
        m_stackClient->getAvailableProperties(available);
        m_hasAvailableProperties = !available.empty();
    }
    setupUi();
    createPropertyMetaData();
}

PanelsConfigModel::~PanelsConfigModel()
{
    *m_alive = false;
    signals::disconnect_all(m_connections, true);
    // Combo box items may be gone already, so their properties are held weakly and unbound only if
    // they still exist.
    for (const auto& hook : m_itemHooks)
        if (const auto property = hook.lock())
            property->unbind(static_cast<const void*>(this));
    // A toggle value can be held by others after the model is gone, and its callback captures
    // this, so the binding must be removed here.
    for (const auto& entry : m_properties)
        if (entry.second && entry.second->value())
            entry.second->value()->unbind(static_cast<const void*>(this));
}

// The second argument is not used; one value serves a property name in all config panels.
std::shared_ptr<IViewModelProperty> PanelsConfigModel::getProperty(const std::string& name, const std::string&)
{
    const auto found = m_properties.find(name);
    return found == m_properties.end() ? nullptr : found->second;
}

// Passes on the client's title, so the stack keeps the same heading during the mode. It is null
// when there is no client view model.
IViewModelHelper::PropertyPtr PanelsConfigModel::stackTitle()
{
    return m_clientViewModel ? m_clientViewModel->stackTitle() : nullptr;
}

IViewModelHelper::PropertyPtr PanelsConfigModel::assetDisplayName()
{
    return m_clientViewModel ? m_clientViewModel->assetDisplayName() : nullptr;
}

// The pointer refers to the model's own string and is valid no longer than the model.
const char* PanelsConfigModel::assetID() const
{
    return m_assetID.c_str();
}

bool PanelsConfigModel::hasData()
{
    return !m_properties.empty();
}

// Saves the stack's states, prepares the panels and fills the config templates. It also starts
// m_changeCount, which counts the differences from the default setup: one for each disabled panel
// and one for each row that is custom or hidden. One disabled panel and two hidden rows give 3.
void PanelsConfigModel::setupUi()
{
    if (Stack* stack = Stack::Instance()) {
        // Must come before the setters below, because restoreStack returns to the states saved
        // here.
        stack->storePreviousStates();
        stack->setAutohideEnabled(false);
        stack->setAutohideButtonEnabled(false);
        stack->setManageButtonEnabled(false);
    }
    updateManagementSaveButton(false);
    if (!m_clientPanels)
        return;
    for (const auto& source : m_clientPanels->panels()) {
        // The config template takes the client's tag, which is how getPanel later pairs the two
        // templates.
        const auto target = m_configPanels->addPanel(source->panelTag(), std::string(), std::string());
        if (StackPanel* panel = pcmPanelOf(*target)) {
            // The panel's states are saved before it is forced on and open, so that even a panel
            // the user disabled can be seen and switched on again.
            panel->storePreviousStates();
            panel->setEnabled(true);
            panel->setInStack(true);
            panel->setCollapsed(false);
            const std::string tag = source->panelTag();
            // The tag is captured by value, since the callback runs long after this loop has
            // ended.
            m_connections += panel->enableButtonToggled.connect(
                [this, tag](bool enabled) { onPanelEnableToggled(tag, enabled); });
        }
        m_enableChoices.emplace(source->panelTag(), source->isEnabled());
        if (!source->isEnabled())
            ++m_changeCount;

        PanelLayoutTemplate::Descriptors custom;
        if (m_hasAvailableProperties) {
            // The search box goes in first, so it is the top row of each config panel.
            // settingsChanged counts it as one extra row.
            addSearchBox(target);
            custom = source->customProperties();
        }
        for (const auto& descriptor : source->properties()) {
            const bool isCustom = std::find(custom.begin(), custom.end(), descriptor) != custom.end();
            // A row that is both custom and hidden counts once, not twice.
            if (isCustom || descriptor->isIgnored())
                ++m_changeCount;
            const auto& config = descriptor->rowConfig();
            if (pcmIsDynamic(*descriptor))
                continue;
            addProperty(descriptor->propertyName(), *target, pcmString(config->title()), !descriptor->isIgnored(),
                        pcmBool(config->hideable(), false), isCustom);
        }
    }
}

// Adds a toggle row to the target and, for a name not seen before, the value behind it. The
// editable argument decides whether the user can switch the row.
void PanelsConfigModel::addProperty(const std::string& name, PanelLayoutTemplate& target, const std::string& title,
                                    bool shown, bool editable, bool custom)
{
    target.add(RowConfig::ToggleButton(name, title, kPcmToggleStyleSheet)).setEditable(editable, true);
    if (m_properties.count(name))
        return; // a property added again keeps its earlier toggle value
    auto value = std::make_shared<Property>(nullptr, name, Dom(shown), Property::ReadWrite);
    // Bound after the start value is set, so the counter does not move for it. The custom flag is
    // fixed when the value is made.
    value->bindChanged(this, [this, custom](const Property*, const Dom& v) { onToggled(custom, v.asBool(false)); });
    auto editableProperty = std::make_shared<Property>(nullptr, "editable", Dom(true));
    m_properties.emplace(name, std::make_shared<SimpleViewModelProperty>(value, editableProperty));
}

// Each panel gets its own search box row, but all of them share one entry in m_properties, made
// with the first.
void PanelsConfigModel::addSearchBox(const std::shared_ptr<PanelLayoutTemplate>& target)
{
    target->add(createSearchBoxRowConfig(target)).setEditable(true, true);
    if (m_properties.count(SearchBoxName))
        return;
    auto value = std::make_shared<Property>(nullptr, SearchBoxName, Property::ReadWrite);
    auto editableProperty = std::make_shared<Property>(nullptr, "editable", Dom(true));
    m_properties.emplace(SearchBoxName, std::make_shared<SimpleViewModelProperty>(value, editableProperty));
}

// Returns a row configuration whose factory builds the box when the row is created, not now. This
// lets setupUi add the row before createPropertyMetaData has made the definitions that fill it.
std::shared_ptr<RowConfig> PanelsConfigModel::createSearchBoxRowConfig(const std::shared_ptr<PanelLayoutTemplate>& target)
{
    const std::string tag = target->panelTag();
    std::weak_ptr<bool> alive = m_alive;
    auto factory = [this, alive, tag](const RowConfig& config) -> RowConfig::RowPtr {
        auto box = std::make_shared<uiplatform::controls::SearchComboBox>(SearchBoxName, L"SearchComboBox.qss",
                                                                           L"stack/StackConfig.qss");
        // The tooltip callback holds the box weakly, so the row configuration does not keep the
        // box alive.
        std::weak_ptr<uiplatform::controls::SearchComboBox> weakBox = box;
        config.tooltip()->bindChanged(box.get(), [weakBox](const Property*, const Dom& value) {
            if (const auto b = weakBox.lock())
                b->setToolTip(value.isString() ? value.asString() : std::string());
        });
        // Sets the text the tooltip holds now; the binding above handles changes.
        box->setToolTip(pcmString(config.tooltip()));

        auto list = std::make_shared<SearchComboBoxItemList>();
        // A row built after the mode ended lists nothing.
        if (alive.expired() || !m_propertyDefs) {
            box->setData(list);
            return config.createRow(box);
        }
        for (const auto& definition : m_propertyDefs->properties()) {
            const std::string panel = definition->panel();
            // Lists what is on this panel and what is configurable but on no panel. For panel A, a
            // free configurable property is listed unchecked, one on A is listed checked, and one
            // on B is left out.
            if (!((definition->configurable() && panel.empty()) || panel == tag))
                continue;
            const std::string name = definition->metaData()->name();
            SearchComboBoxItem* item = list->createAndAddItem(name.c_str(), definition->metaData()->title(),
                                                              definition->configurable(), panel == tag);
            // Bound after the item has its first checked state, so filling the list does not
            // change any definition.
            bindComboBoxItem(item, tag);
        }
        // Keeps the boxes of all panels in step. When a property goes to panel A, the box of A
        // checks its item and the box of B drops it, so a property cannot be picked for two
        // panels.
        m_propertyDefs->propertyAddedToPanel.connect(
            [list, tag](PanelsConfigPropertyDef* definition, const std::string& panel) {
                const std::string name = definition->metaData()->name();
                SearchComboBoxItem* item = list->getItem(name.c_str());
                if (!item)
                    return;
                if (panel == tag)
                    item->setChecked(true);
                else
                    list->removeItem(name.c_str());
            });
        // The box that still has the item unchecks it. The other boxes dropped it when it was
        // added, so they create it again, with a new binding, and can offer it once more.
        m_propertyDefs->propertyRemovedFromPanel.connect(
            [this, list, tag](PanelsConfigPropertyDef* definition, const std::string&) {
                const std::string name = definition->metaData()->name();
                if (SearchComboBoxItem* item = list->getItem(name.c_str())) {
                    item->setChecked(false);
                    return;
                }
                SearchComboBoxItem* item = list->createAndAddItem(name.c_str(), definition->metaData()->title(),
                                                                  definition->configurable(), false);
                bindComboBoxItem(item, tag);
            });
        box->setData(list);
        return config.createRow(box);
    };
    return RowConfig::Generic(factory, SearchBoxName);
}

// Links an item's check box to its property definition. The callback only sets the definition's
// panel; the rows, the counter and the other boxes are changed by the handlers of the definition
// list's signals.
void PanelsConfigModel::bindComboBoxItem(SearchComboBoxItem* item, const std::string& panelTag)
{
    if (!item)
        return;
    const auto checked = item->checked().lock();
    if (!checked)
        return;
    // The id is copied, so the callback does not depend on the item itself.
    const std::string key = item->id();
    checked->bindChanged(this, [this, key, panelTag](const Property*, const Dom& value) {
        if (!m_propertyDefs)
            return;
        // Checking assigns this panel's tag; unchecking assigns the empty tag, which means on no
        // panel.
        if (PanelsConfigPropertyDef* definition = m_propertyDefs->getProperty(key))
            definition->setPanel(value.asBool(false) ? panelTag : std::string());
    });
    // Remembered so that the destructor can remove the binding, which captures this.
    m_itemHooks.push_back(checked);
}

// Makes one list of definitions from two sources: the rows already on the client's panels, with
// their panel's tag, and then the available properties that are on none. Without available
// properties there is no list, and callers check m_propertyDefs for null.
void PanelsConfigModel::createPropertyMetaData()
{
    if (!m_hasAvailableProperties || !m_stackClient)
        return;
    m_propertyDefs = std::make_unique<PanelsConfigPropertyDefList>();
    std::vector<StackClientPropertyDef> available;
    m_stackClient->getAvailableProperties(available);
    const auto findAvailable = [&available](const std::string& name) {
        return std::find_if(available.begin(), available.end(),
                            [&name](const StackClientPropertyDef& def) { return def.name() == name; });
    };
    if (m_clientPanels) {
        for (const auto& source : m_clientPanels->panels()) {
            for (const auto& descriptor : source->properties()) {
                const auto& config = descriptor->rowConfig();
                const std::string name = descriptor->propertyName();
                // Used for a row the client does not list as available; it has just the row's name
                // and title. If the client has a definition of that name, it replaces this one.
                StackClientPropertyDef meta(name, pcmString(config->title()), -2, static_cast<UnitType>(0));
                const auto found = findAvailable(name);
                if (found != available.end())
                    meta = *found;
                m_propertyDefs->addProperty(std::make_shared<PanelsConfigPropertyDef>(
                    meta, pcmBool(config->configurable(), false), source->panelTag()));
            }
        }
    }
    // A property already placed on a panel is skipped, so its definition keeps that panel's tag.
    for (const auto& def : available)
        if (!m_propertyDefs->hasProperty(def.name()))
            m_propertyDefs->addProperty(std::make_shared<PanelsConfigPropertyDef>(def, true, std::string()));
    // Connected once the list is full, so filling it cannot reach the handlers and change the
    // counter.
    m_connections += m_propertyDefs->propertyAddedToPanel.connect(
        [this](PanelsConfigPropertyDef* definition, const std::string& panel) {
            onPropertyAddedToPanel(definition, panel);
        });
    m_connections += m_propertyDefs->propertyRemovedFromPanel.connect(
        [this](PanelsConfigPropertyDef* definition, const std::string& panel) {
            onPropertyRemovedFromPanel(definition, panel);
        });
}

// Adds a toggle row that is shown, editable and custom, and counts it as one change. The panels
// must be shown again for the row to appear.
void PanelsConfigModel::onPropertyAddedToPanel(PanelsConfigPropertyDef* definition, const std::string& panelTag)
{
    const auto target = m_configPanels->getPanel(panelTag);
    if (!target || !definition)
        return;
    addProperty(definition->metaData()->name(), *target, definition->metaData()->title(), true, true, true);
    ++m_changeCount;
    showConfigPanels(nullptr);
    updateManagementSaveButton(true);
}

// Takes the row out and gives back the one change that a custom row counts for. If the only change
// at the start was one custom row, removing it takes the counter from 1 to 0: there is nothing to
// reset, but there is something to save. The toggle value stays in m_properties for a later return
// of the row.
void PanelsConfigModel::onPropertyRemovedFromPanel(PanelsConfigPropertyDef* definition, const std::string& panelTag)
{
    const auto target = m_configPanels->getPanel(panelTag);
    if (!target || !definition)
        return;
    target->removeProperty(target->getProperty(definition->metaData()->name()));
    --m_changeCount;
    showConfigPanels(nullptr);
    updateManagementSaveButton(true);
}

void PanelsConfigModel::onToggled(bool custom, bool shown)
{
    // A custom row already counts as one change, shown or hidden, so its toggle leaves the counter
    // alone. For other rows, hiding adds one and showing takes it away: from 0, hiding gives 1 and
    // showing again gives 0.
    if (!custom) {
        m_changeCount += shown ? -1 : 1;
        updateResetButton();
    }
    updateManagementSaveButton(true);
}

void PanelsConfigModel::onPanelEnableToggled(const std::string& panelTag, bool enabled)
{
    // Kept apart from the client's template, which must not change before storeSettings.
    // onConfigPanelsShown reads it to set the button again.
    m_enableChoices[panelTag] = enabled;
    m_changeCount += enabled ? -1 : 1;
    updateResetButton();
    updateManagementSaveButton(true);
}

// Save follows edits and stays enabled even if the user undoes them by hand, while reset follows
// the counter.
void PanelsConfigModel::updateManagementSaveButton(bool enabled) const
{
    if (Stack* stack = Stack::Instance())
        stack->setManageModeSaveButtonEnabled(enabled);
}

void PanelsConfigModel::updateResetButton() const
{
    // Compares with the default setup, not with the state at the start of the mode, so reset can
    // be enabled before any edit.
    if (Stack* stack = Stack::Instance())
        stack->setManageModeResetButtonEnabled(m_changeCount != 0);
}

// Shows the config templates with this model as their view model. The callback may run after the
// model is gone, so it checks the weak token before it touches any member.
void PanelsConfigModel::showConfigPanels(std::function<void()> done)
{
    std::weak_ptr<bool> alive = m_alive;
    m_configPanels->showPanelsAsync(*this, [this, alive, done = std::move(done)] {
        if (!alive.expired())
            onConfigPanelsShown(done);
    });
}

void PanelsConfigModel::onConfigPanelsShown(const std::function<void()>& done)
{
    if (m_clientPanels) {
        for (const auto& source : m_clientPanels->panels()) {
            // Found through the client's template; both templates of a pair have the same tag and
            // so refer to the same shared panel.
            StackPanel* panel = pcmPanelOf(*source);
            if (!panel)
                continue;
            // The user's choice, not the stored flag: a show after a property
            // moved must not undo a panel the user switched.
            const auto choice = m_enableChoices.find(source->panelTag());
            panel->enableEnableButton(true);
            panel->setEnableButtonChecked(choice != m_enableChoices.end() ? choice->second : source->isEnabled());
            panel->enableMoving(false);
        }
    }
    updateResetButton();
    if (done)
        done();
}

// Compares each config template with its client template without changing either. It looks at the
// enable button, the number of rows, their names and their toggles, and stops at the first
// difference.
bool PanelsConfigModel::settingsChanged() const
{
    if (!m_clientPanels)
        return false;
    for (const auto& target : m_configPanels->panels()) {
        const auto source = m_clientPanels->getPanel(target->panelTag());
        if (!source)
            return true;
        const StackPanel* panel = pcmPanelOf(*target);
        if (panel && source->isEnabled() != panel->isEnableButtonChecked())
            return true;
        // The number of rows the config panel has if none was added or removed. With a search box,
        // four client rows of which one is dynamic give 1 + 3 = 4.
        size_t expected = m_hasAvailableProperties ? 1 : 0;
        for (const auto& descriptor : source->properties())
            if (!pcmIsDynamic(*descriptor))
                ++expected;
        if (expected != target->properties().size())
            return true;
        for (const auto& row : target->properties()) {
            const std::string name = row->propertyName();
            if (name == SearchBoxName)
                continue;
            // Catches one row added and another removed, which leaves the count unchanged.
            const auto descriptor = source->getProperty(name);
            if (!descriptor)
                return true;
            const auto entry = m_properties.find(name);
            const bool shown = entry != m_properties.end() && entry->second && entry->second->value()
                                   ? entry->second->value()->getValue().asBool(false)
                                   : false;
            // The two flags have opposite meanings, so equal values are a difference: a row
            // ignored by the client but switched on here was changed.
            if (descriptor->isIgnored() == shown)
                return true;
        }
    }
    return false;
}

// Copies the edits to the client's templates and then saves them. Rows are added and updated
// before the missing ones are removed, and saving comes last because it writes what the templates
// hold.
void PanelsConfigModel::storeSettings()
{
    if (!m_clientPanels)
        return;
    for (const auto& target : m_configPanels->panels()) {
        const auto source = m_clientPanels->getPanel(target->panelTag());
        if (!source)
            continue;
        if (const StackPanel* panel = pcmPanelOf(*target))
            source->setEnabled(panel->isEnableButtonChecked());
        // Collects the names the config panel still has; a client row that is not among them was
        // removed by the user.
        std::set<std::string> names;
        for (const auto& row : target->properties()) {
            const std::string name = row->propertyName();
            if (name == SearchBoxName)
                continue;
            names.insert(name);
            auto descriptor = source->getProperty(name);
            // The row was added through the search box, so the client's template has no descriptor
            // yet. It is created from the definition and looked up again, so that its toggle can
            // be applied below.
            if (!descriptor && m_propertyDefs) {
                if (const PanelsConfigPropertyDef* definition = m_propertyDefs->getProperty(name)) {
                    PanelLayoutHelper::AddPropertyToPanel(definition->metaData(), source.get());
                    descriptor = source->getProperty(name);
                }
            }
            const auto entry = m_properties.find(name);
            if (descriptor && entry != m_properties.end() && entry->second && entry->second->value())
                descriptor->setIgnored(!entry->second->value()->getValue().asBool(false));
        }
        // Gathered first and removed after the loop, since removing rows while walking the same
        // list would break the iteration. Dynamic rows are kept, as they had no toggle to begin
        // with.
        PanelLayoutTemplate::Descriptors removed;
        for (const auto& descriptor : source->properties())
            if (!pcmIsDynamic(*descriptor) && !names.count(descriptor->propertyName()))
                removed.push_back(descriptor);
        source->removeProperties(removed);
    }
    // Two saves are needed: this one writes which panels and rows are on, and the next one writes
    // which rows are custom.
    m_clientPanels->storeSettings();
    m_clientPanels->storeCustomConfig();
}

// Ends the mode on screen: the stack's saved states come back first, then the client's panels. It
// saves nothing, so edits to keep must go through storeSettings before.
void PanelsConfigModel::restoreStack()
{
    if (Stack* stack = Stack::Instance())
        stack->restorePreviousStates();
    restorePanels();
}

void PanelsConfigModel::restorePanels()
{
    // This model's connections are released before the client's view model takes over the panels.
    // Without a client collection or view model, the method ends after this step.
    releaseConnections();
    if (m_clientPanels && m_clientViewModel)
        m_clientPanels->showPanelsAsync(*m_clientViewModel, nullptr);
}

} // namespace kvon
