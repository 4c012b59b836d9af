// A drawn design road made a component road as a user does it: a
// right-click on the road, the menu's "Convert to Component Road", the
// convert panel's assembly link, the assembly clicked in the content browser
// (beside the docked stack, not under it) and "Convert". Each function is a
// flow's step: true once done, false while waiting; what stops it ends the
// flow. Inline, as E2eFlow.h.

#pragma once

#include "E2eDesignGeometry.h"
#include "E2eFlow.h"

#include <Studio/CanvasUI/HUDContentBrowserPanel.h>
#include <UIPlatform/API/impl/Stack/Stack.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace oriv::e2e {

// A right-click at the pixel of the selected road, from the event loop (the
// menu runs its own), once its edit gizmo is there.
inline bool rightClickSelectedRoad(const QPoint& at)
{
    if (!designEditGizmo())
        return false; // the edit gizmo of the new road comes with a later tick
    QTimer::singleShot(0, activeView(), [at] {
        sendMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        sendMouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        sendMouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    });
    return true;
}

inline bool chooseConvertToComponentRoad(Flow& flow)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    QAction* convert = menu->findChild<QAction*>(QStringLiteral("kConvertToComponentRoad"));
    if (!convert || !convert->isVisible() || !convert->isEnabled()) {
        menu->close();
        flow.finish(false, QStringLiteral("the road's menu offers no Convert to Component Road"));
        return false;
    }
    flow.note(QStringLiteral("menu %1").arg(convert->text()));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(convert).center());
    return true;
}

// The visible button of a top-level panel whose text is `text`.
inline QAbstractButton* panelButton(const QString& text)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text().trimmed() == text)
                return button;
    return nullptr;
}

inline kvon::HUDContentBrowserPanel* contentBrowser()
{
    QWidget* view = activeView();
    for (auto* browser : view ? view->findChildren<kvon::HUDContentBrowserPanel*>() : QList<kvon::HUDContentBrowserPanel*>())
        if (browser->isVisible())
            return browser;
    return nullptr;
}

// The panel's assembly link: the content browser slides in beside the docked stack.
inline bool openAssemblyBrowser(Flow& flow)
{
    if (!panelButton(QStringLiteral("Convert")))
        return false; // the panel opens once the tool runs
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text().trimmed().startsWith(QLatin1String("Choose"))) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
    flow.finish(false, QStringLiteral("the convert panel has no assembly link"));
    return false;
}

inline bool pickAssembly(Flow& flow, const QString& assembly)
{
    kvon::HUDContentBrowserPanel* browser = contentBrowser();
    QListWidget* list = browser ? browser->styleList() : nullptr;
    if (!list || list->count() == 0)
        return false;
    auto* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    const QRect shown(browser->mapToGlobal(QPoint(0, 0)), browser->size());
    const QRect docked = column && column->isVisible() ? QRect(column->mapToGlobal(QPoint(0, 0)), column->size()) : QRect();
    flow.note(QStringLiteral("browser at %1,%2 %3x%4, stack from x %5")
                  .arg(shown.x())
                  .arg(shown.y())
                  .arg(shown.width())
                  .arg(shown.height())
                  .arg(docked.isNull() ? -1 : docked.x()));
    // Still sliding in, the browser may have no height yet: its columns count.
    if (!docked.isNull() && shown.right() >= docked.left()) {
        flow.finish(false, QStringLiteral("the content browser opens under the docked stack"));
        return false;
    }
    const QList<QListWidgetItem*> found = list->findItems(assembly, Qt::MatchExactly);
    if (found.isEmpty()) {
        flow.finish(false, QStringLiteral("the content browser does not offer %1").arg(assembly));
        return false;
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.front()).center());
    return true;
}

inline bool pressConvert(Flow& flow)
{
    QAbstractButton* convert = panelButton(QStringLiteral("Convert"));
    if (!convert) {
        flow.finish(false, QStringLiteral("the convert panel went away"));
        return false;
    }
    QTest::mouseClick(convert, Qt::LeftButton);
    return true;
}

// The steps from a right-click on the selected road at `onRoad` (read when
// the step runs) to Convert pressed with the assembly picked.
inline void appendConvertToComponentRoad(std::vector<Step>& steps, Flow& flow, const QPoint& onRoad,
                                         const QString& assembly)
{
    steps.push_back({QStringLiteral("a right-click on the road"), [&onRoad] { return rightClickSelectedRoad(onRoad); }});
    steps.push_back({QStringLiteral("Convert to Component Road"), [&flow] { return chooseConvertToComponentRoad(flow); }});
    steps.push_back({QStringLiteral("the panel's assembly link"), [&flow] { return openAssemblyBrowser(flow); }});
    steps.push_back({QStringLiteral("the assembly clicked in the content browser"),
                     [&flow, assembly] { return pickAssembly(flow, assembly); }});
    steps.push_back({QStringLiteral("Convert"), [&flow] { return pressConvert(flow); }});
}

} // namespace oriv::e2e
