#include <UIPlatform/API/impl/Stack/AnalysisHubImpl.h>

#include <UIPlatform/API/ContainerWidget.h>
#include <UIPlatform/API/Qt/AnalysisHubQWidget.h>
#include <UIPlatform/API/impl/Stack/HubItem.h>

#include <QHBoxLayout>
#include <QLayoutItem>

namespace kvon::uiplatform::stack {

AnalysisHubImpl::AnalysisHubImpl(QWidget* hubWidget)
    : ContainerWidgetImpl(L"stack/AnalysisHub.qss", std::wstring())
    , m_hubWidget(hubWidget)
{
    // The base applied the sheet before the widget was known.
    setStyleSheetFileName(L"stack/AnalysisHub.qss", std::wstring());
}

AnalysisHubImpl::~AnalysisHubImpl()
{
    releaseItems();
    secondaryHubVisibilityChanged.disconnect_all(false);
}

void AnalysisHubImpl::releaseItems()
{
    for (auto& entry : m_toggledConnections)
        entry.second.disconnect(false);
    m_toggledConnections.clear();
    clearSecondaryRow();
    for (const WidgetPtr& child : m_children)
        removeChildQWidget(child);
}

QWidget* AnalysisHubImpl::getQWidget() const
{
    return m_hubWidget.data();
}

AnalysisHubQWidget* AnalysisHubImpl::hubWidget() const
{
    return qobject_cast<AnalysisHubQWidget*>(m_hubWidget.data());
}

QLayout* AnalysisHubImpl::getLayout() const
{
    const AnalysisHubQWidget* hub = hubWidget();
    return hub ? hub->primaryHubLayout() : nullptr;
}

void AnalysisHubImpl::onChildAdded(const WidgetPtr& child)
{
    if (!child)
        return;
    if (auto* layout = qobject_cast<QBoxLayout*>(getLayout()))
        if (QWidget* widget = child->getQWidget())
            layout->addWidget(widget);

    // Only an item that arrives with secondary items opens the row.
    if (auto* primary = dynamic_cast<PrimaryHubItem*>(child.get())) {
        if (primary->secondaryHubItemsCount() > 0) {
            signals::connection& connection = m_toggledConnections[primary];
            connection.disconnect(false);
            connection = primary->toggled.connect([this, primary](bool checked) {
                if (checked)
                    openSecondaryHub(*primary);
                else
                    closeSecondaryHub();
            });
        }
    }
    ContainerWidgetImpl::onChildAdded(child);
}

void AnalysisHubImpl::onChildRemoved(const WidgetPtr& child)
{
    if (!child)
        return;
    if (auto* primary = dynamic_cast<PrimaryHubItem*>(child.get())) {
        const auto found = m_toggledConnections.find(primary);
        if (found != m_toggledConnections.end()) {
            found->second.disconnect(false);
            m_toggledConnections.erase(found);
        }
    }
    removeChildQWidget(child);
    ContainerWidgetImpl::onChildRemoved(child);
}

void AnalysisHubImpl::updateUI()
{
    if (!m_children.empty())
        show();
    else
        hide();
}

void AnalysisHubImpl::clearSecondaryRow()
{
    AnalysisHubQWidget* hub = hubWidget();
    if (!hub)
        return;
    QHBoxLayout* row = hub->secondaryHubLayout();
    while (QLayoutItem* entry = row->takeAt(0)) {
        if (QWidget* widget = entry->widget())
            widget->setParent(nullptr);
        delete entry;
    }
}

void AnalysisHubImpl::openSecondaryHub(PrimaryHubItem& item)
{
    // Unchecking the others closes a row one of them had open.
    const std::vector<WidgetPtr> children = m_children;
    for (const WidgetPtr& child : children)
        if (auto* other = dynamic_cast<PrimaryHubItem*>(child.get()); other && other != &item)
            other->setChecked(false);

    clearSecondaryRow();
    if (item.secondaryHubItemsCount() == 0)
        return;
    AnalysisHubQWidget* hub = hubWidget();
    if (!hub)
        return;
    for (const auto& secondary : item.getSecondaryHubItems())
        if (QWidget* widget = secondary ? secondary->getQWidget() : nullptr)
            hub->secondaryHubLayout()->addWidget(widget);
    hub->setSecondaryHubVisible(true);
    secondaryHubVisibilityChanged.emit(true, true);
}

void AnalysisHubImpl::closeSecondaryHub()
{
    if (AnalysisHubQWidget* hub = hubWidget())
        hub->setSecondaryHubVisible(false);
    secondaryHubVisibilityChanged.emit(true, false);
}

} // namespace kvon::uiplatform::stack
