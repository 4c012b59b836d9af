#include "PanelModule.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/SharedPanels/WidgetWrapper.h>

#include <GyrantUI/KvonGyrantManager.h>
#include <UIPlatform/API/PanelMonitor.h>

#include <QWidget>

#include <memory>

namespace kvon {

namespace {

KvonView* panelModuleActiveView()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocumentView() : nullptr;
}

} // namespace

PanelModule::PanelModule() = default;

PanelModule::~PanelModule()
{
    m_dockedBounds.disconnect(true);
}

void PanelModule::onLoad()
{
    uiplatform::PanelMonitor* monitor = uiplatform::PanelMonitor::Instance();
    KvonView* view = panelModuleActiveView();
    QWidget* parent = view ? view->parentWidget() : nullptr;
    monitor->setView(parent ? std::make_shared<WidgetWrapper>(parent) : nullptr);
    // A second load replaces the handler rather than adding one.
    m_dockedBounds.disconnect(true);
    m_dockedBounds = monitor->dockedPanelBoundsChanged.connect(&PanelModule::onDockedPanelBoundsChanged);
}

void PanelModule::onUnload()
{
    uiplatform::PanelMonitor::Instance()->setView(nullptr);
}

void PanelModule::onDockedPanelBoundsChanged(const BBox<2, int>& box)
{
    KvonView* view = panelModuleActiveView();
    KvonGyrantManager* manager = view ? view->gyrantManager() : nullptr;
    if (!manager)
        return;
    // The navigation widgets step left by the docked panel's width.
    manager->adjustScreenOffsets(box.isValid() ? box.min[0] - box.max[0] : 0, 0);
}

} // namespace kvon
