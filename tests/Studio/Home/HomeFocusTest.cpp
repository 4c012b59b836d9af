// Where the keyboard starts when the home screen shows: on the models, not
// on the first control of the window.

#include "HomeStudioWindowApp.h"

#include <Studio/Features/Home/Impl/HomeFeature.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <UIPlatform/API/Qt/TileWidgetQView.h>
#include <common/TestSupport.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using kvon::uiplatform::studio::HomeFeature;

TEST(HomeFocus, TheKeyboardStartsOnTheModelsWhenTheHomeScreenShows)
{
    kvon::Analytics::UnInitialize();
    hometest::HomeAppFixtureT<hometest::HomeStudioWindowApp> fixture;
    fixture.makeModel(QStringLiteral("Harbour"));
    ASSERT_TRUE(fixture.resetModels(1));
    QPointer<StudioMainWindow> window = qobject_cast<StudioMainWindow*>(fixture.app->CreateMainWindow());
    ASSERT_NE(window, nullptr);
    window->Initialize();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, oriv::test::hangTimeoutMs));

    window->ShowHomeScreen(true);
    ASSERT_TRUE(HomeFeature::Get()->isHomeActive());
    auto* tiles = window->findChild<kvon::uiplatform::qt::TileWidgetQView*>(QStringLiteral("m_modelTilesView"));
    ASSERT_NE(tiles, nullptr);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused == tiles || tiles->isAncestorOf(focused))
        << "focus is on " << focused->metaObject()->className() << " " << focused->objectName().toStdString();
    delete window.data();
}

} // namespace
