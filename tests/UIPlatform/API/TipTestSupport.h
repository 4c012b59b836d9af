#pragma once

// Shared by the tip tests: a running UI service whose style folder holds
// tip sheets that tell their looks apart, a tooltip manager, and access to
// the tip windows the manager made.

#include "UIPlatform/API/service/ServiceTestSupport.h"

#include <UIPlatform/API/TooltipFilterImpl.h>
#include <UIPlatform/API/UITooltipManager.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/Qt/UIPlatformFadingQWindow.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace oriv::test::tips {

// The top-level window with this object name, or null.
template <typename T = kvon::uiplatform::qt::UIPlatformFadingQWindow>
T* findTip(const char* objectName)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(objectName))
            return qobject_cast<T*>(widget);
    return nullptr;
}

inline QString tipText(const char* objectName)
{
    QWidget* tip = findTip<QWidget>(objectName);
    QLabel* label = tip ? tip->findChild<QLabel*>(QStringLiteral("m_Contents")) : nullptr;
    return label ? label->text() : QString();
}

// The desktop area the tips must stay in (the one offscreen screen).
inline kvon::BBox<2, int> tipScreenBounds()
{
    return kvon::uiplatform::coordinates::VirtualDesktop::PrimaryScreen().desktopAvailableBounds();
}

class TipTest : public oriv::test::service::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Each look leaves a mark of its own in the sheet Qt gets.
        writeResource("ui/styles/Tooltip.qss", "QLabel#m_Contents { color: rgb(1, 1, 1); }");
        writeResource("ui/styles/Errortip.qss", "QLabel#m_Contents { color: rgb(200, 0, 0); }");
        writeResource("ui/styles/Warningtip.qss", "QLabel#m_Contents { color: rgb(200, 150, 0); }");
        writeResource("ui/styles/HelpTip.qss", "QFrame#m_contentFrame { color: rgb(2, 2, 2); }");
        initialize(resources());
        kvon::uiplatform::service::UITooltipManager::Initialize();
    }
    void TearDown() override
    {
        kvon::uiplatform::service::UITooltipManager::Shutdown();
        ServiceTest::TearDown();
    }

    static kvon::uiplatform::service::UITooltipManager& manager()
    {
        return kvon::uiplatform::service::UITooltipManager::Instance();
    }
};

// With the application-wide tooltip filter installed, as the UI service does.
class TipFilterTest : public TipTest {
protected:
    void SetUp() override
    {
        TipTest::SetUp();
        kvon::installTooltipFilter();
    }
    void TearDown() override
    {
        kvon::removeTooltipFilter();
        TipTest::TearDown();
    }
};

} // namespace oriv::test::tips
