// The property stack docked over a live 3-D view: once it hides, the screen
// shows the view's own picture where the column was (CTest label "display";
// run under xvfb-run).

#include "Framework/Views/ViewTestSupport.h"
#include "UIPlatform/API/PanelTestSupport.h"

#include <Framework/PropertyStack/StackModule.h>
#include <Framework/PropertyStack/StackUserSessionModule.h>

#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/service/ModelUIState.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdlib>

namespace {

using kvon::StackFeature;
using kvon::uiplatform::service::UIPlatform;
using kvon::uiplatform::stack::Stack;

class StackOverTheDrawnView : public viewtest::DrawnDocumentViewFixture {
protected:
    void SetUp() override
    {
        showDrawnDocument(800, 500);
        ASSERT_FALSE(HasFatalFailure());
        if (!UIPlatform::IsInitialized())
            UIPlatform::Initialize(oriv::test::panels::shippedResources(), nullptr, true, false);
    }
    void TearDown() override
    {
        StackFeature::SetFeatureEnabled(false);
        if (UIPlatform::IsInitialized())
            UIPlatform::Instance().unregisterFeature(StackFeature::FEATURE_NAME);
        DrawnDocumentViewFixture::TearDown();
    }

    // The screen's pixels of the view, as the user sees them.
    QImage onScreen() const
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPoint at = view->mapTo(view->window(), QPoint(0, 0));
        return screen->grabWindow(view->window()->winId(), at.x(), at.y(), view->width(), view->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The share of the rectangle's pixels where the screen shows the frame.
    static double agreeing(const QImage& screen, const QImage& frame, const QRect& area)
    {
        qint64 probed = 0, same = 0;
        for (int y = area.top(); y <= area.bottom(); y += 3)
            for (int x = area.left(); x <= area.right(); x += 3) {
                if (!screen.rect().contains(x, y) || !frame.rect().contains(x, y))
                    continue;
                const QRgb a = screen.pixel(x, y), b = frame.pixel(x, y);
                ++probed;
                same += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))
                        < 30;
            }
        return probed ? double(same) / double(probed) : 0.0;
    }
};

TEST_F(StackOverTheDrawnView, TheViewShowsAgainWhereTheHiddenStackWas)
{
    kvon::StackUserSessionModule user;
    user.onLoad();
    kvon::StackModule module;
    module.onLoad();
    Stack* stack = Stack::Instance();
    ASSERT_NE(stack, nullptr);
    QWidget* column = stack->getQWidget();
    ASSERT_NE(column, nullptr);
    // As the application runs it: the model screen; the stack feature
    // enables it for a selection and disables it when none is left.
    UIPlatform::Instance().setUIState(std::make_shared<kvon::uiplatform::service::ModelUIState>());
    stack->setEnabled(true);
    ASSERT_TRUE(oriv::test::waitFor([&] { return column->isVisible() && column->width() > 20; }));
    const QRect area = QRect(column->mapTo(view, QPoint(0, 0)), column->size()).intersected(view->rect());
    ASSERT_FALSE(area.isEmpty());
    nextFrame();
    ASSERT_TRUE(oriv::test::waitFor([&] { return agreeing(onScreen(), view->grabFramebuffer().convertToFormat(QImage::Format_RGB32), area) < 0.5; }))
        << "the shown column covers the view";

    stack->setEnabled(false);
    ASSERT_FALSE(column->isVisible());
    nextFrame();
    double share = 0.0;
    EXPECT_TRUE(oriv::test::waitFor([&] {
        share = agreeing(onScreen(), view->grabFramebuffer().convertToFormat(QImage::Format_RGB32), area);
        return share > 0.95;
    })) << "where the column was, the screen shows " << share << " of the view's picture";
    module.onUnload();
    user.onUnload();
}

} // namespace
