#pragma once

// Shared by the panel tests: a running UI service on the shipped style
// sheets, the main-thread dispatcher, a feature context to hang panels on,
// and the mouse gestures of a title-bar drag.

#include <UIPlatform/API/Panel.h>
#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/service/MainThreadImpl.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include "common/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace oriv::test::panels {

// A feature root with a fixed address.
class PanelTestContext : public kvon::uiplatform::widget::UIContext {
public:
    explicit PanelTestContext(const std::string& uri) { setURI(uri); }
};

// The resource folder the application ships (AppFolder/data/Resources).
inline std::wstring shippedResources()
{
    QDir root(oriv::test::sourceRoot());
    return root.filePath(QStringLiteral("AppFolder/data/Resources")).toStdWString();
}

inline kvon::PanelQWidget* panelWidget(const kvon::uiplatform::widget::Widget& panel)
{
    return qobject_cast<kvon::PanelQWidget*>(panel.getQWidget());
}

// What the user's mouse does to a panel widget, in global coordinates of
// the widget's title bar.
inline void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Presses the title bar at `grab`, drags so that the window's top-left
// lands on `to`, and releases there.
inline void dragPanelWindowTo(kvon::PanelQWidget* widget, const QPoint& to, const QPoint& grab = QPoint(20, 5))
{
    sendMouse(widget, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    const QPoint global = to + grab;
    QMouseEvent move(QEvent::MouseMove, QPointF(grab), QPointF(global), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(grab), QPointF(global), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        kvon::MainThreadImpl::Initialize();
        kvon::uiplatform::service::UIPlatform::Initialize(shippedResources(), nullptr, true, false);
        context = std::make_unique<PanelTestContext>("gui://my_feature/");
    }
    void TearDown() override
    {
        context.reset();
        if (kvon::uiplatform::service::UIPlatform::IsInitialized())
            kvon::uiplatform::service::UIPlatform::Shutdown();
    }

    std::shared_ptr<kvon::uiplatform::panel::Panel> makePanel(const std::string& name = "props",
                                                              const std::string& title = "Properties")
    {
        return std::make_shared<kvon::uiplatform::panel::Panel>(context.get(), title, name);
    }

    std::unique_ptr<PanelTestContext> context;
};

} // namespace oriv::test::panels
