#include <UIPlatform/API/ErrortipImpl.h>

#include "TipTestSupport.h"
#include "UiTestWidgets.h"

#include <Oriv_Platform/Properties/SimpleAbstractValidator.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using kvon::ErrortipImpl;
using kvon::Platform::Properties::Property;
using oriv::test::TestContainer;
using oriv::test::TestInput;
using oriv::test::tips::findTip;
using oriv::test::tips::tipText;

namespace {

enum class Verdict { Warning, Error };

// Judges every value the same way and never stops one, so that the
// validators after it judge too.
class FixedVerdictValidator : public kvon::Platform::Properties::SimpleAbstractValidator {
public:
    FixedVerdictValidator(Verdict verdict, std::string message)
        : SimpleAbstractValidator(verdict == Verdict::Error)
        , m_message(std::move(message))
    {
    }
    State check(const kvon::Dom&, bool& veto) override
    {
        veto = false;
        setState(failureState());
        return failureState();
    }
    std::string getMessage() const override { return getState() == Valid ? std::string() : m_message; }

private:
    std::string m_message;
};

// An input whose value passes such validators, in the order given.
struct JudgedInput {
    std::shared_ptr<TestInput> input = std::make_shared<TestInput>("field", "12");
    std::vector<std::unique_ptr<Property>> models;

    explicit JudgedInput(const std::vector<std::pair<Verdict, std::string>>& verdicts)
    {
        for (const auto& verdict : verdicts) {
            models.push_back(std::make_unique<Property>(nullptr, "model", kvon::Dom("12")));
            input->value()->bindOneWay(models.back().get(), false,
                                       std::make_shared<FixedVerdictValidator>(verdict.first, verdict.second));
        }
        input->value()->validateValue(input->value()->getValue());
    }
};

class ErrortipImplTest : public oriv::test::tips::TipTest {
protected:
    ErrortipImpl* errortip() const { return findTip<ErrortipImpl>("Errortip"); }

    // True for the warning look, false for the error look.
    bool showsWarningLook() const
    {
        const QString sheet = errortip()->styleSheet();
        EXPECT_NE(sheet.contains(QStringLiteral("150")), sheet.contains(QStringLiteral("200, 0, 0")))
            << sheet.toStdString();
        return sheet.contains(QStringLiteral("150"));
    }
};

TEST_F(ErrortipImplTest, TheWorstResultSetsTheLook)
{
    const struct {
        std::vector<std::pair<Verdict, std::string>> verdicts;
        bool warningLook;
        const char* text;
    } cases[] = {
        {{{Verdict::Warning, "Below the standard"}}, true, "Below the standard"},
        {{{Verdict::Error, "Too steep"}}, false, "Too steep"},
        {{{Verdict::Warning, "Below the standard"}, {Verdict::Error, "Too steep"}}, false,
         "Below the standard<br>Too steep"},
        // An error followed by a warning is still an error.
        {{{Verdict::Error, "Too steep"}, {Verdict::Warning, "Below the standard"}}, false,
         "Too steep<br>Below the standard"},
        {{{Verdict::Warning, "Below the standard"}, {Verdict::Warning, ""}, {Verdict::Warning, "Short"}}, true,
         "Below the standard<br>Short"},
        // A message that quotes the user's entry is shown as text.
        {{{Verdict::Error, "<b>x</b> & y"}}, false, "&lt;b&gt;x&lt;/b&gt; &amp; y"},
    };
    for (const auto& c : cases) {
        JudgedInput judged(c.verdicts);
        manager().showErrortip(judged.input.get());
        ASSERT_NE(errortip(), nullptr);
        EXPECT_TRUE(errortip()->isVisible()) << c.text;
        EXPECT_EQ(tipText("Errortip"), QString::fromUtf8(c.text));
        EXPECT_EQ(showsWarningLook(), c.warningLook) << c.text;
        manager().hideErrortip(nullptr);
        EXPECT_FALSE(errortip()->isVisible());
    }
}

TEST_F(ErrortipImplTest, TwoMessagesShowOnTwoLines)
{
    JudgedInput one({{Verdict::Error, "Too steep"}});
    manager().showErrortip(one.input.get());
    const int oneLine = errortip()->getContents()->sizeHint().height();
    JudgedInput two({{Verdict::Warning, "Below the standard"}, {Verdict::Error, "Too steep"}});
    manager().showErrortip(two.input.get());
    EXPECT_GT(errortip()->getContents()->sizeHint().height(), oneLine * 3 / 2);
}

TEST_F(ErrortipImplTest, WithoutMessagesNothingIsShown)
{
    JudgedInput valid({});
    manager().showErrortip(valid.input.get());
    ASSERT_NE(errortip(), nullptr);
    EXPECT_FALSE(errortip()->isVisible());
    EXPECT_EQ(errortip()->getWidget(), valid.input.get());

    TestInput noValidators("plain");
    manager().showErrortip(&noValidators);
    EXPECT_FALSE(errortip()->isVisible());
}

TEST_F(ErrortipImplTest, DestroyingTheWidgetClosesTheTip)
{
    auto judged = std::make_unique<JudgedInput>(std::vector<std::pair<Verdict, std::string>>{{Verdict::Error, "Bad"}});
    manager().showErrortip(judged->input.get());
    ASSERT_TRUE(errortip()->isVisible());
    judged.reset();
    EXPECT_FALSE(errortip()->isVisible());
    EXPECT_EQ(errortip()->getWidget(), nullptr);
    // Events after that find no widget.
    QWidget other;
    QMoveEvent move(QPoint(1, 1), QPoint(0, 0));
    QCoreApplication::sendEvent(&other, &move);
    manager().hideErrortip(nullptr);
}

TEST_F(ErrortipImplTest, HideOnlyForItsOwnWidgetOrAny)
{
    JudgedInput first({{Verdict::Error, "Bad"}});
    JudgedInput second({{Verdict::Error, "Worse"}});
    manager().showErrortip(first.input.get());
    manager().hideErrortip(second.input.get());
    EXPECT_TRUE(errortip()->isVisible());

    // A null widget forgets the old one but keeps the shown tip.
    manager().showErrortip(nullptr);
    EXPECT_TRUE(errortip()->isVisible());
    EXPECT_EQ(errortip()->getWidget(), nullptr);
    manager().hideErrortip(first.input.get());
    EXPECT_TRUE(errortip()->isVisible());
    manager().hideErrortip(nullptr);
    EXPECT_FALSE(errortip()->isVisible());
}

TEST_F(ErrortipImplTest, SitsCentredAboveTheInputAndPointsAtIt)
{
    QWidget window;
    window.setGeometry(200, 250, 300, 100);
    auto* layout = new QVBoxLayout(&window);
    JudgedInput judged({{Verdict::Error, "Too steep"}});
    layout->addWidget(judged.input->getQWidget());
    window.show();
    ASSERT_TRUE(oriv::test::waitFor([&] { return window.isActiveWindow(); }));

    manager().showErrortip(judged.input.get());
    ErrortipImpl* tip = errortip();
    ASSERT_TRUE(tip->isVisible());
    // An arrow of even width, as the sheets make it, keeps the tip's width
    // when the arrow moves.
    auto* positioner = tip->findChild<QPushButton*>(QStringLiteral("m_positioner"));
    auto* arrow = tip->findChild<QPushButton*>(QStringLiteral("m_anchor"));
    arrow->setFixedSize(12, 6);
    manager().showErrortip(judged.input.get());
    QWidget* edit = judged.input->getQWidget();
    const QRect anchor(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    EXPECT_EQ(tip->getAnchor(), anchor);
    const QSize size = tip->sizeHint();
    const int centre = (anchor.left() + anchor.left() + anchor.width()) / 2;
    EXPECT_EQ(tip->x(), centre - size.width() / 2);
    EXPECT_EQ(tip->y(), anchor.top() - size.height() - 2);

    // The arrow's centre at three quarters of the anchor, within the tip.
    const int half = arrow->sizeHint().width() / 2;
    const int wanted = anchor.left() + anchor.width() * 3 / 4 - tip->x();
    const int expected = std::max(half, std::min(wanted, tip->sizeHint().width() - half)) - half;
    EXPECT_EQ(positioner->maximumWidth(), expected);

    // It follows its window.
    window.move(260, 300);
    ASSERT_TRUE(oriv::test::waitFor([&] { return tip->getAnchor().topLeft() == edit->mapToGlobal(QPoint(0, 0)); }));
    EXPECT_EQ(tip->y(), tip->getAnchor().top() - tip->sizeHint().height() - 2);
}

TEST_F(ErrortipImplTest, LosingTheFocusClosesIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    JudgedInput judged({{Verdict::Error, "Too steep"}});
    auto* other = new QLineEdit(&window);
    layout->addWidget(judged.input->getQWidget());
    layout->addWidget(other);
    window.show();
    ASSERT_TRUE(oriv::test::waitFor([&] { return window.isActiveWindow(); }));
    judged.input->getQWidget()->setFocus();
    ASSERT_TRUE(oriv::test::waitFor([&] { return judged.input->getQWidget()->hasFocus(); }));

    manager().showErrortip(judged.input.get());
    ASSERT_TRUE(errortip()->isVisible());
    // While the input has the focus, moving the mouse away keeps the tip.
    QMouseEvent away(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(other, &away);
    EXPECT_TRUE(errortip()->isVisible());

    other->setFocus();
    EXPECT_TRUE(oriv::test::waitFor([&] { return !errortip()->isVisible(); }));
}

TEST_F(ErrortipImplTest, ContainerHintsShowAndMarkersHideTheTip)
{
    TestContainer container;
    JudgedInput judged({{Verdict::Error, "Too steep"}});
    container.addChild(judged.input);
    container.evaluateAllMarkers(false);
    ASSERT_EQ(container.getMarker(), 4);

    container.displayHints();
    ASSERT_NE(errortip(), nullptr);
    EXPECT_TRUE(errortip()->isVisible());
    EXPECT_EQ(errortip()->getWidget(), judged.input.get());
    container.evaluateAllMarkers(false);
    EXPECT_FALSE(errortip()->isVisible());

    container.displayHints();
    EXPECT_TRUE(errortip()->isVisible());
    container.clearAllMarkers();
    EXPECT_FALSE(errortip()->isVisible());

    // Without a manager the container's calls do nothing.
    kvon::uiplatform::service::UITooltipManager::Shutdown();
    container.evaluateAllMarkers(true);
    container.displayHints();
    container.clearAllMarkers();
    EXPECT_EQ(errortip(), nullptr);
}

} // namespace
