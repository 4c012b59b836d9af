/*
 * Runs the cube's context menu as a modal popup and carries out the chosen entry on the view
 * manager's cube and camera operations. Show blocks until the popup closes, and the entry's slot
 * runs inside that call, while the widget it was given is still remembered. The home slots look
 * for the application's own camera operations by dynamic_cast, and the front slots work on any
 * CameraOperations.
 */
#include "NadrixContextMenu.h"

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/Nadrix.h>
#include <GyrantUI/GyrantOriv/NadrixPropertiesDialog.h>
#include <GyrantUI/KvonCameraOperations.h>
#include <GyrantUI/KvonGyrantManager.h>

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QWidget>

namespace Gyrant {

NadrixContextMenu::NadrixContextMenu(ViewManager* viewManager, QObject* parent)
    : QObject(parent)
    , m_viewManager(viewManager)
{
}

// Show picks these texts by index, so their order must match the slots connected there: 0 is
// goHome, 3 is properties.
QStringList NadrixContextMenu::entryTexts() const
{
    return {tr("Home"), tr("Set Current View as Home"), tr("Reset Home"), tr("Properties...")};
}

bool NadrixContextMenu::Show(QWidget* widget, MenuID menu)
{
    // m_running rejects a nested call, since exec keeps processing events while the popup, or the
    // dialog opened from it, is up.
    if (!m_viewManager || !widget || !m_viewManager->cameraOperations || !m_viewManager->nadrix || m_running)
        return false;
    if (menu != CubeMenu)
        return false;
    m_widget = widget;
    m_running = true;
    QMenu popup(widget->window());
    const QStringList texts = entryTexts();
    const auto add = [&](const QString& text, void (NadrixContextMenu::*slot)()) {
        auto* action = new QAction(text, this);
        connect(action, &QAction::triggered, this, slot);
        popup.addAction(action);
    };
    add(texts[0], &NadrixContextMenu::goHome);
    add(texts[1], &NadrixContextMenu::setCurrentViewAsHome);
    add(texts[2], &NadrixContextMenu::resetHome);
    popup.addSeparator();
    add(texts[3], &NadrixContextMenu::properties);
    popup.exec(QCursor::pos());
    // Cleared only after exec returns, because properties reads m_widget as the dialog's parent.
    // The result is true even when the popup was dismissed without a choice.
    m_running = false;
    m_widget = nullptr;
    return true;
}

void NadrixContextMenu::goHome()
{
    if (m_viewManager && m_viewManager->nadrix)
        m_viewManager->nadrix->GoHome();
}

void NadrixContextMenu::setCurrentViewAsHome()
{
    CameraOperations* operations = m_viewManager ? m_viewManager->cameraOperations : nullptr;
    if (!operations)
        return;
    // The new home is set first, so the camera handed to the manager is read after the change.
    // Other operations have the current camera written straight into their homeCamera parameter.
    if (auto* application = dynamic_cast<kvon::KvonCameraOperations*>(operations)) {
        application->SetCurrentAsHome();
        if (kvon::KvonGyrantManager* manager = application->gyrantManager())
            manager->triggerSetCurrentViewAsHome(application->GetHomeCamera());
        return;
    }
    operations->QueryCameraParameters(operations->GetApplicationParameters().homeCamera);
}

void NadrixContextMenu::resetHome()
{
    // The cast yields null for a null pointer or for plain CameraOperations, and the reset then
    // does nothing.
    auto* application = m_viewManager ? dynamic_cast<kvon::KvonCameraOperations*>(m_viewManager->cameraOperations)
                                       : nullptr;
    if (!application)
        return;
    // Without this the stored home would outlive its reset.
    application->ResetHome();
    if (kvon::KvonGyrantManager* manager = application->gyrantManager())
        manager->triggerResetHome();
}

void NadrixContextMenu::setCurrentViewAsFront()
{
    CameraOperations* operations = m_viewManager ? m_viewManager->cameraOperations : nullptr;
    if (!operations)
        return;
    CameraParameters camera;
    operations->QueryCameraParameters(camera);
    ApplicationParameters& ap = operations->GetApplicationParameters();
    // Not normalized: eye (0, -10, 0) and target (0, 0, 0) give (0, 10, 0), so the length is the
    // eye-to-target distance.
    ap.worldFront = camera.target - camera.eye;
    ap.worldUp = camera.up;
    operations->RequestApplicationUpdate();
}

void NadrixContextMenu::resetFront()
{
    CameraOperations* operations = m_viewManager ? m_viewManager->cameraOperations : nullptr;
    if (!operations)
        return;
    ApplicationParameters& ap = operations->GetApplicationParameters();
    ap.worldFront = Vector3(0, 1, 0);
    ap.worldUp = Vector3(0, 0, 1);
    operations->RequestApplicationUpdate();
}

void NadrixContextMenu::properties()
{
    NadrixPropertiesDialog dialog(m_viewManager, m_widget.data());
    dialog.exec();
}

void NadrixContextMenu::help() {}

} // namespace Gyrant
