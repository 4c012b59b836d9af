// The range finder's cross-hair on the heads-up display's movie: loaded by
// name, it floats over the view at the position given and shows the values
// it was given, bright in valid mode; unloading takes it away.

#include <Studio/CanvasUI/HUDMovie.h>
#include <Studio/CanvasUI/HUDPanel.h>
#include <Studio/CanvasUI/RangeFinderHUDPanel.h>

#include <Oriv_Json/Dom.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

using kvon::Dom;

Dom rangeFinderCall(const char* function, const char* arguments)
{
    Dom call = Dom::Array();
    call.append(Dom(kvon::RangeFinderHUDPanel::PANEL));
    call.append(Dom(function));
    const Dom values = Dom::FromJson(arguments);
    for (size_t i = 0; i < values.size(); ++i)
        call.append(values[i]);
    return call;
}

TEST(RangeFinderHUDPanel, CrossHairFollowsTheCallsOverTheView)
{
    oriv::test::app();
    kvon::RangeFinderHUDPanel::Register();
    QWidget view;
    view.resize(800, 600);
    auto* movie = new kvon::HUDMovie(&view);
    Dom loaded;
    Dom name = Dom::Array();
    name.append(Dom(kvon::RangeFinderHUDPanel::PANEL));
    movie->callFunction("LoadWidget", name, nullptr);
    ASSERT_TRUE(movie->callFunction("IsWidget", name, &loaded));
    ASSERT_TRUE(loaded.asBool(false));
    auto* panel = dynamic_cast<kvon::RangeFinderHUDPanel*>(movie->panel(kvon::RangeFinderHUDPanel::PANEL));
    ASSERT_TRUE(panel);
    QPointer<QWidget> crossHair = panel->crossHair();
    ASSERT_TRUE(crossHair);
    EXPECT_EQ(crossHair->parentWidget(), &view) << "over the view, not in the HUD's column";
    EXPECT_TRUE(crossHair->isHidden());

    movie->callFunction("CallWidgetFunction", rangeFinderCall("setVisible", "[true]"), nullptr);
    movie->callFunction("CallWidgetFunction", rangeFinderCall("setPosition", "[300, 200]"), nullptr);
    movie->callFunction("CallWidgetFunction",
                        rangeFinderCall("setLabels", R"(["90.0°","0.0°","0.0 m","100.0 m"])"), nullptr);
    EXPECT_FALSE(crossHair->isHidden());
    EXPECT_EQ(crossHair->geometry().topLeft() + QPoint(crossHair->width() / 2, crossHair->height() / 2), QPoint(300, 200));
    EXPECT_EQ(panel->labels(), (QStringList{QStringLiteral("90.0°"), QStringLiteral("0.0°"), QStringLiteral("0.0 m"),
                                            QStringLiteral("100.0 m")}));
    EXPECT_TRUE(panel->validMode());
    movie->callFunction("CallWidgetFunction", rangeFinderCall("setValidMode", "[false]"), nullptr);
    EXPECT_FALSE(panel->validMode());
    EXPECT_FALSE(crossHair->grab().isNull());
    movie->callFunction("CallWidgetFunction", rangeFinderCall("setVisible", "[false]"), nullptr);
    EXPECT_TRUE(crossHair->isHidden());

    movie->callFunction("RemoveWidget", name, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(crossHair) << "unloading takes the cross-hair away";
}

} // namespace
