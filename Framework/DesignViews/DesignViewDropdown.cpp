#include "DesignViewDropdown.h"

#include "DesignView.h"
#include "DesignViewItem.h"
#include "DesignViewModule.h"

#include <Oriv_Platform/MainThread.h>
#include <UIPlatform/API/Panel.h>
#include <UIPlatform/API/PushButton.h>
#include <UIPlatform/API/Qt/QElidePlainTextEdit.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>

#include <QAbstractButton>
#include <QIcon>

#include <algorithm>

namespace kvon {

namespace {

using uiplatform::controls::PushButton;
using uiplatform::dropdown::DropdownRow;

const char* const kDesignViewDropdownUri = "gui://DesignViewDropDown";
const wchar_t* const kDesignViewDropdownRowSheet = L"designviews/DesignViewDropdownRow.qss";
const wchar_t* const kDesignViewDropdownButtonSheet = L"designviews/DesignViewDropdownFooterButton.qss";

std::string designViewDropdownTr(const char* text)
{
    return text ? DesignViewModule::tr(text).toStdString() : std::string();
}

} // namespace

DesignViewDropdown::DesignViewDropdown(uiplatform::widget::Widget* parent, const DesignViews& designViews)
    : Flyout(parent, std::string()), m_designViews(&designViews)
{
    init();
}

DesignViewDropdown::DesignViewDropdown(QWidget* parent, const DesignViews& designViews)
    : Flyout(parent, std::string()), m_designViews(&designViews)
{
    init();
}

void DesignViewDropdown::init()
{
    m_module = DesignViewModule::Get();
    // Made for another list than the loaded module's: nothing to follow.
    if (m_module && &m_module->getDesignViews() != m_designViews)
        m_module = nullptr;
    if (!m_module)
        m_designViews = nullptr;

    setURI(kDesignViewDropdownUri);
    setStyleSheetFileName(L"designviews/DesignViewsDropdown.qss", std::wstring());
    setFlatCap(true);
    setOverrideTopCapsVisibilityOnScrollbar(false);
    setTopBottomCapDisableHover(false);
    setShowSelected(true);
    setAnchor(AnchorPosition::Left, 0);

    m_configureView = addFooterButton("m_configureView", nullptr, "Configure current view", "/configureView",
                                      ":/Icons/DesignViews/configure_view_16.png");
    m_configureView->buttonClicked.connect([this] {
        // The panel opens where the drop-down is, clear of what it hangs over.
        if (m_module) {
            const uiplatform::panel::Panel::OpeningAnchor anchor(getBounds());
            m_module->showViewOptionsPanel();
        }
        hide();
    });
    m_resetView = addFooterButton("m_resetView", nullptr, "Resets active view settings to default values",
                                  "/resetView", ":/Icons/Common/refresh_16.png");
    m_resetView->setVisible(m_module && m_module->viewResetable()->getValue().asBool(false));
    m_resetView->buttonClicked.connect([this] {
        if (m_module)
            m_module->resetDefaultView(m_module->getActiveDesignView());
    });
    if (RowPtr cap = getBottomCap())
        cap->addSpacer();
    m_addView = addFooterButton("m_addView", "Add", "Create a new custom view", "/addView", nullptr);
    m_addView->buttonClicked.connect([this] {
        if (m_module)
            m_module->createCustomView(m_module->getActiveDesignView());
    });

    setResizable(true, 0);
    loadSettings(kDesignViewDropdownUri);

    if (!m_module)
        return;
    m_moduleConnections += m_module->customViewCreated.connect([this](const DesignView* view) { onDesignViewAdded(view); });
    m_moduleConnections += m_module->customViewRemoved.connect([this](std::string id) { onDesignViewRemoved(id); });
    m_moduleConnections += m_module->designViewChanged.connect(
        [this](const DesignView*, const DesignView* current) { onActiveDesignViewChanged(current); });
    m_moduleConnections += m_module->unloading.connect([this] { onModuleUnloading(); });
}

DesignViewDropdown::~DesignViewDropdown()
{
    signals::disconnect_all(m_moduleConnections, true);
    signals::disconnect_all(m_itemConnections, true);
}

std::shared_ptr<PushButton> DesignViewDropdown::addFooterButton(const char* objectName, const char* text,
                                                                const char* tooltip, const char* suffix,
                                                                const char* iconPath)
{
    auto button = std::make_shared<PushButton>(designViewDropdownTr(text), designViewDropdownTr(tooltip),
                                               kDesignViewDropdownButtonSheet, std::wstring());
    button->setObjectName(objectName);
    button->setURI(getURI(true) + suffix);
    if (auto* push = qobject_cast<QAbstractButton*>(button->getQWidget()); push && iconPath)
        push->setIcon(QIcon(QLatin1String(iconPath)));
    if (RowPtr cap = getBottomCap())
        cap->addItem(button);
    return button;
}

void DesignViewDropdown::show(const BBox<2, int>& anchorBox)
{
    if (!m_rowsBuilt) {
        m_rowsBuilt = true;
        update([this] { buildRows(); }, true);
    }
    Flyout::show(anchorBox);
}

std::shared_ptr<DesignViewItem> DesignViewDropdown::item(const std::string& id) const
{
    const auto found = m_items.find(id);
    return found == m_items.end() ? nullptr : found->second.lock();
}

void DesignViewDropdown::buildRows()
{
    clear();
    m_items.clear();
    signals::disconnect_all(m_itemConnections, true);
    if (!m_module || !m_designViews)
        return;

    std::vector<DesignView*> sorted;
    for (const auto& view : *m_designViews)
        sorted.push_back(view.get());
    std::sort(sorted.begin(), sorted.end(), [](const DesignView* a, const DesignView* b) {
        if (a->isCustomView() != b->isCustomView())
            return !a->isCustomView();
        return a->priority() < b->priority();
    });
    setShowSelected(false);
    for (DesignView* view : sorted)
        addDesignViewRow(view);
    setShowSelected(true);

    if (const DesignView* active = m_module->getActiveDesignView())
        setSelectedRow(active->id());
}

void DesignViewDropdown::addDesignViewRow(DesignView* view)
{
    if (!view)
        return;
    auto designViewItem = std::make_shared<DesignViewItem>(view);
    const std::string id = view->id();
    const std::string name = view->displayNameLocalized();
    RowPtr row = addAsRow(designViewItem, name, id);
    if (!row)
        return;
    row->setStyleSheetFileName(kDesignViewDropdownRowSheet, std::wstring());
    m_items[id] = designViewItem;

    DesignViewModule* module = m_module;
    m_itemConnections += designViewItem->deleteRequested.connect([module, id] {
        // After the row's click and its confirmation have ended: the removal
        // destroys the row.
        MainThread::InvokeAsync(
            [module, id] {
                if (module && DesignViewModule::Get() == module)
                    module->removeCustomView(id);
            },
            MainThread::Normal);
    });
    std::weak_ptr<DropdownRow> weakRow = row;
    designViewItem->getProperty(DesignViewItem::PropertyName)
        ->bindChanged(this, [weakRow](const Platform::Properties::Property*, const Dom& value) {
            if (RowPtr target = weakRow.lock())
                target->setToolTip(value.isString() ? value.asString() : std::string());
        });
    row->setToolTip(name);
}

void DesignViewDropdown::onDesignViewAdded(const DesignView* view)
{
    if (!view || !m_module)
        return;
    // A name being typed in another row is kept.
    if (RowPtr selected = getSelectedRow())
        if (std::shared_ptr<DesignViewItem> editing = item(selected->getKey()))
            if (DesignViewItemQWidget* widget = editing->itemWidget())
                widget->title()->accept();
    // The module activates the new view next; selection follows from that.
    setShowSelected(false);
    addDesignViewRow(m_module->getDesignView(view->id()));
    setShowSelected(true);
    if (std::shared_ptr<DesignViewItem> added = item(view->id()))
        if (DesignViewItemQWidget* widget = added->itemWidget())
            widget->title()->edit(true);
}

void DesignViewDropdown::onDesignViewRemoved(const std::string& id)
{
    removeRow(id);
    m_items.erase(id);
}

void DesignViewDropdown::onActiveDesignViewChanged(const DesignView* current)
{
    if (!current)
        return;
    setSelectedRow(current->id());
    ensureSelectedRowVisible();
    m_resetView->setVisible(!current->isCustomView());
}

void DesignViewDropdown::onModuleUnloading()
{
    // The list and its views go with the module.
    signals::disconnect_all(m_moduleConnections, false);
    m_module = nullptr;
    m_designViews = nullptr;
    m_rowsBuilt = true;
    clear();
    m_items.clear();
    signals::disconnect_all(m_itemConnections, true);
}

void DesignViewDropdown::onSelectedRowChanged(const DropdownRow& row)
{
    Flyout::onSelectedRowChanged(row);
    if (!m_module)
        return;
    const std::string id = row.getKey();
    const DesignView* active = m_module->getActiveDesignView();
    if (active && active->id() == id)
        return;
    if (!m_module->activateDesignView(id))
        return;
    m_module->trackUsage(DesignViewModule::ViewChanged);
    m_module->trackUsage(DesignViewModule::ContoursChangedByView);
}

} // namespace kvon
