#pragma once

// The navigation cube's right-click menu: Home, Set Current View as Home,
// Reset Home and Properties. Made on the stack for one Show.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

#include <QObject>
#include <QPointer>

class QWidget;

namespace Gyrant {

class ViewManager;

class NadrixContextMenu : public QObject {
    Q_OBJECT

public:
    NadrixContextMenu(ViewManager* viewManager, QObject* parent = nullptr);

    // Runs menu 4 at the cursor over the widget's window; false for other
    // ids, without a cube or camera operations, or while a menu runs.
    bool Show(QWidget* widget, MenuID menu);
    // The menu's entries, for callers that show it their own way.
    QStringList entryTexts() const;

public Q_SLOTS:
    void goHome();
    void setCurrentViewAsHome();
    void resetHome();
    void setCurrentViewAsFront();
    void resetFront();
    void properties();
    void help();

private:
    ViewManager* m_viewManager;
    QPointer<QWidget> m_widget;
    bool m_running = false;
};

} // namespace Gyrant
