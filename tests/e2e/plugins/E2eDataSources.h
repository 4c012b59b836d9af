#pragma once

// What the flows through the Data Sources dock share: the panel of the main
// window, its dock opened from the Window menu, its database button clicked,
// and the modal dialog shown.

#include "E2eFlow.h"

#include <Studio/DataSources/DataSourceExplorer.h>
#include <Studio/StudioMainWindow.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace oriv::e2e {

template <class Dialog>
Dialog* modalOf()
{
    return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

inline kvon::DataSourceExplorer* dataSourceExplorer()
{
    auto* window = qobject_cast<StudioMainWindow*>(mainWindow());
    return window ? window->GetDataSourceExplorer() : nullptr;
}

// Clicked from the event loop: what it opens runs a loop of its own.
inline void clickLater(QAbstractButton* button)
{
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
}

// A step: done once the dock's panel is shown.
inline bool openDataSourcesDock()
{
    kvon::DataSourceExplorer* explorer = dataSourceExplorer();
    if (explorer && explorer->isVisible())
        return true;
    trigger(action("action_Window_DataSources"));
    return false;
}

// The panel's database button, once it is shown and nothing modal is open;
// false until then.
inline bool clickDatabaseButton()
{
    kvon::DataSourceExplorer* explorer = dataSourceExplorer();
    auto* button = explorer ? explorer->findChild<QToolButton*>(QStringLiteral("btnAddDbDataSource")) : nullptr;
    if (!button || !button->isVisible() || QApplication::activeModalWidget())
        return false;
    clickLater(button);
    return true;
}

// What the dock flows do around their steps: start once the main window is
// shown, close the dialog left open by a failure, and name it on a timeout.
inline void setUpDialogFlow(Flow& flow)
{
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(mainWindow()) && windowShown(); };
    flow.onFailure = [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    };
    flow.timeoutDetail = [] {
        QWidget* modal = QApplication::activeModalWidget();
        return QStringLiteral("dialog %1").arg(modal ? QLatin1String(modal->metaObject()->className()) : QStringLiteral("none"));
    };
}

} // namespace oriv::e2e
