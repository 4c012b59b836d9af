// The dock base: it joins its window at its start area, takes the placement
// the window saved when asked to, and puts its content in a scroll area.

#include <common/TestSupport.h>

#include <Oriv_UiComponents/DockWidget.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>

namespace {

TEST(DockWidget, JoinsItsWindowAndTakesTheSavedPlacementOnlyWhenAskedTo)
{
    oriv::test::app();
    QByteArray state;
    {
        QMainWindow first;
        kvon::DockWidget dock(QStringLiteral("Log"), QStringLiteral("LogDock"), Qt::AllDockWidgetAreas,
                              Qt::RightDockWidgetArea, true, &first, nullptr);
        EXPECT_EQ(dock.objectName(), QStringLiteral("LogDock"));
        EXPECT_EQ(dock.windowTitle(), QStringLiteral("Log"));
        EXPECT_EQ(dock.mainWindow(), &first);
        EXPECT_EQ(first.dockWidgetArea(&dock), Qt::RightDockWidgetArea);
        first.addDockWidget(Qt::BottomDockWidgetArea, &dock); // the user moves it
        state = first.saveState(1);
    }

    // A later window restores its state before the docks exist, as the
    // main window does at start-up.
    const struct {
        bool keepPlacement;
        Qt::DockWidgetArea expected;
    } cases[] = {{true, Qt::BottomDockWidgetArea}, {false, Qt::RightDockWidgetArea}};
    for (const auto& row : cases) {
        QMainWindow second;
        second.restoreState(state, 1);
        kvon::DockWidget dock(QStringLiteral("Log"), QStringLiteral("LogDock"), Qt::AllDockWidgetAreas,
                              Qt::RightDockWidgetArea, row.keepPlacement, &second, nullptr);
        EXPECT_EQ(second.dockWidgetArea(&dock), row.expected) << row.keepPlacement;
    }

    // Without a window the dock stands alone.
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    kvon::DockWidget loose(QStringLiteral("Loose"), QStringLiteral("LooseDock"), Qt::LeftDockWidgetArea,
                           Qt::LeftDockWidgetArea, true, nullptr, &settings);
    EXPECT_EQ(loose.parent(), nullptr);
    EXPECT_EQ(loose.settings(), &settings);
    EXPECT_EQ(loose.allowedAreas(), Qt::LeftDockWidgetArea);
}

TEST(DockWidget, ShowDockShowsAndHidesAndScrollAreaOwnsTheContent)
{
    oriv::test::app();
    QMainWindow window;
    auto* dock = new kvon::DockWidget(QStringLiteral("Panel"), QStringLiteral("PanelDock"), Qt::AllDockWidgetAreas,
                                      Qt::LeftDockWidgetArea, false, &window, nullptr);
    window.show();
    dock->showDock(false);
    EXPECT_FALSE(dock->isVisible());
    dock->showDock(true);
    EXPECT_TRUE(dock->isVisible());

    EXPECT_EQ(dock->widgetInScrollArea(), nullptr);
    QPointer<QLabel> first = new QLabel(QStringLiteral("first"));
    dock->setWidgetInScrollArea(first);
    auto* scroll = qobject_cast<QScrollArea*>(dock->widget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->widgetResizable());
    EXPECT_EQ(dock->widgetInScrollArea(), first.data());

    dock->setWidgetInScrollArea(nullptr); // nothing changes
    EXPECT_EQ(dock->widgetInScrollArea(), first.data());

    QPointer<QLabel> second = new QLabel(QStringLiteral("second"));
    dock->setWidgetInScrollArea(second);
    EXPECT_EQ(dock->widgetInScrollArea(), second.data());
    EXPECT_TRUE(first.isNull()); // the old content went with its scroll area
    delete dock;
    EXPECT_TRUE(second.isNull());
}

} // namespace
