#include <UIPlatform/API/scripting/Engine.h>

#include "../service/ServiceTestSupport.h"

#include <UIPlatform/API/Panel.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/scripting/Panel.h>
#include <UIPlatform/API/scripting/ScriptingPlatformFeature.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <gtest/gtest.h>

#include <memory>

using kvon::uiplatform::scripting::Engine;
using kvon::uiplatform::scripting::ScriptingPlatformFeature;
using kvon::uiplatform::service::UIPlatform;

namespace {

class ScriptBindingsTest : public oriv::test::service::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        initialize(resources());
        engine = std::make_unique<Engine>();
    }
    void TearDown() override
    {
        engine.reset();
        ServiceTest::TearDown();
    }

    QString eval(const char* script)
    {
        const QScriptValue result = engine->evaluate(QString::fromUtf8(script));
        EXPECT_FALSE(engine->hasUncaughtException()) << result.toString().toStdString();
        return result.toString();
    }

    std::unique_ptr<Engine> engine;
};

TEST_F(ScriptBindingsTest, ScriptBuildsAPanelWithASectionARowAndAWidget)
{
    EXPECT_EQ(eval("var p = new Panel(); p.get('title')"), QStringLiteral("Panel"));
    EXPECT_EQ(eval("var s = p.addSection(); var w = s.addWidget('EditableText');"
                   "w.set('text', 'Harbour Road'); w.get('text')"),
              QStringLiteral("Harbour Road"));
    EXPECT_EQ(eval("s.addWidget('NoSuchControl') === null"), QStringLiteral("true"));
    EXPECT_EQ(eval("var l = s.addLayout(); var v = l.addVertically('ToggleButton'); v !== null"),
              QStringLiteral("true"));
    EXPECT_EQ(eval("w.settings().indexOf('text') >= 0"), QStringLiteral("true"));
    EXPECT_EQ(eval("p.settings().join(',') == p.settings().slice().sort().join(',')"), QStringLiteral("true"));

    auto feature = std::dynamic_pointer_cast<ScriptingPlatformFeature>(UIPlatform::Instance().getFeature("scripting"));
    ASSERT_TRUE(feature);
    ASSERT_TRUE(feature->getRoot());

    // The widget sits in a row of its own in the panel's section.
    auto* widget = qobject_cast<kvon::uiplatform::scripting::Widget*>(
        engine->globalObject().property(QStringLiteral("w")).toQObject());
    auto* section = qobject_cast<kvon::uiplatform::scripting::Section*>(
        engine->globalObject().property(QStringLiteral("s")).toQObject());
    auto* panel = qobject_cast<kvon::uiplatform::scripting::Panel*>(
        engine->globalObject().property(QStringLiteral("p")).toQObject());
    ASSERT_TRUE(widget && section && panel);
    auto* row = dynamic_cast<kvon::uiplatform::panel::Row*>(widget->wrapped()->getParent());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getParent(), section->wrapped().get());
    EXPECT_EQ(section->wrapped()->getParent(), panel->wrapped().get());
    EXPECT_EQ(section->wrapped()->getChildObjects().size(), 2u) << "the widget's row and the layout's row";
    EXPECT_EQ(panel->wrapped()->getURI().rfind("gui://scripting/", 0), 0u) << panel->wrapped()->getURI();
}

TEST_F(ScriptBindingsTest, PropertiesCrossAsTextAndMissingOnesAnswerFalse)
{
    EXPECT_EQ(eval("var p = new Panel(); p.set('title', 42)"), QStringLiteral("true"));
    EXPECT_EQ(eval("typeof p.get('title') + ':' + p.get('title')"), QStringLiteral("string:42"));
    EXPECT_EQ(eval("p.get('noSuchName') === false && p.set('noSuchName', 1) === false"), QStringLiteral("true"));
    EXPECT_EQ(eval("var w = new Widget(); w.settings().length + ':' + w.get('x') + ':' + w.set('x', 1) + ':' +"
                   "w.changed('x', function() {})"),
              QStringLiteral("0:false:false:false"));
    EXPECT_EQ(eval("ui.getPanels().length"), QStringLiteral("0"));
}

TEST_F(ScriptBindingsTest, ChangeCallbacksRunInOrderAndLateOnesWait)
{
    eval("var p = new Panel(); var calls = [];"
         "var late = function(v) { calls.push('late:' + v); };"
         "var first = function(v) { calls.push('first:' + v + ':' + (this.calls === calls));"
         "  p.changed('title', late); };");
    EXPECT_EQ(eval("p.changed('title', 5)"), QStringLiteral("false"));
    EXPECT_EQ(eval("p.changed('title', first) && p.changed('title', function(v) { calls.push('second:' + v); })"),
              QStringLiteral("true"));
    eval("p.set('title', 'X')");
    EXPECT_EQ(eval("calls.join(',')"), QStringLiteral("first:X:true,second:X"));
    eval("calls = []; p.set('title', 'Y')");
    EXPECT_EQ(eval("calls.join(',')"), QStringLiteral("first:Y:true,second:Y,late:Y"));
}

TEST_F(ScriptBindingsTest, AWrapperReachesScriptsAsOneObject)
{
    EXPECT_EQ(eval("var p = new Panel(); var s = p.addSection(); var l = s.addLayout();"
                   "var a = l.addVertically('LabeledSlider'); a === a"),
              QStringLiteral("true"));
    EXPECT_EQ(eval("l.addHorizontally(0, '') === null"), QStringLiteral("true"));
}

TEST_F(ScriptBindingsTest, ASecondEngineRegistersNoSecondFeature)
{
    auto feature = UIPlatform::Instance().getFeature("scripting");
    ASSERT_TRUE(feature);
    Engine second;
    EXPECT_EQ(UIPlatform::Instance().getFeature("scripting"), feature);
    second.evaluate(QStringLiteral("var p = new Panel(); p.addSection();"));
    EXPECT_FALSE(second.hasUncaughtException());
    EXPECT_EQ(second.evaluate(QStringLiteral("p.get('title')")).toString(), QStringLiteral("Panel"));
}

} // namespace
