/*
 * Tests the preview section of the overview page from the user's side: its rows are clicked, the
 * dialogs they open are answered, and the outcome is read from the preview object, the switch, the
 * stored settings, the log and the recorded analytics. Previews are registered with a shared
 * manager first, then the section is filled from it. Dialogs open during a click and must be
 * closed before the test can go on, so their answers are queued beforehand in a helper that a
 * timer drives. The fixture empties the manager before and after a test, because its previews
 * would otherwise show up in the next one.
 */
#include "HomeTestApp.h"

#include <Studio/Features/Home/Impl/HomeWidget.h>
#include <Studio/Features/Home/Impl/OverviewWidget.h>
#include <Studio/Features/Home/Impl/OverviewWidget/PreviewWidget.h>

#include <Framework/PreviewFeatures/PreviewFeature.h>
#include <Framework/PreviewFeatures/PreviewFeatureManager.h>

#include <common/LogCapture.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <UIPlatform/API/LabeledToggleButton.h>
#include <UIPlatform/API/ListSectionRow.h>
#include <UIPlatform/API/Qt/LabeledToggleButtonQWidget.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using kvon::PreviewFeature;
using kvon::PreviewFeatureManager;
using kvon::PreviewWidget;
using kvon::uiplatform::controls::LabeledToggleButton;
using kvon::uiplatform::listsection::ListSectionRow;

namespace {

// What the user saw in one dialog.
struct SeenDialog {
    QString title;
    QString text;
    // The three flags stay false when the dialog has no widget of the name looked for, so a
    // missing box reads the same as a hidden one.
    bool checkBoxShown = false;
    bool checkBoxTicked = false;
    bool hasImage = false;
};

// Answers the dialogs as they open, one step each, like a user would.
class PreviewDialogUser {
public:
    using Step = std::function<void(QWidget* dialog)>;

    // The timer keeps firing in the event loop that runs while a dialog is open, which is how an
    // answer gets in while the test itself is still inside its click. Steps must therefore be
    // queued before the click.
    PreviewDialogUser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }
    // A step left over means that an expected dialog did not open. The tests put the helper in a
    // block of its own so that this is checked right after the click, and so that two helpers
    // never compete for one dialog.
    ~PreviewDialogUser() { EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " dialog(s) never opened"; }

    void then(Step step) { m_steps.push_back(std::move(step)); }
    // Ticks or unticks "I Agree", then closes with the named button.
    void then(bool tick, const char* button)
    {
        // In the terms dialog the tick decides, not the button: ticked and closed with
        // m_pushButtonCancel activates a preview, unticked and closed with the same button leaves
        // it off or turns it off.
        then([tick, button](QWidget* dialog) {
            auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("m_CheckBox"));
            // Clicks only when the box differs from the wanted state; clicking a box that is
            // already right would reverse it.
            if (box && box->isChecked() != tick)
                box->click();
            press(dialog, button);
        });
    }
    static void press(QWidget* dialog, const char* button)
    {
        auto* found = dialog->findChild<QAbstractButton*>(QString::fromLatin1(button));
        // The assertion leaves this function alone, not the test, and needs a function that
        // returns void.
        ASSERT_NE(found, nullptr) << button;
        found->click();
    }

    std::vector<SeenDialog> seen;

private:
    // Handles at most one new dialog per tick. Reading the dialog comes before answering it, so
    // the record holds what the user saw on opening and not the result of the step.
    void poll()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // An answered dialog can still be visible at the next tick, and comparing with the
            // last one keeps it from using up a second step.
            if (window->objectName() != QLatin1String("GenericModalDialogQWidget") || !window->isVisible()
                || window == m_last)
                continue;
            // Set before the step runs: if the step lets events through, the timer can call this
            // function again, and the same window must then be passed over.
            m_last = window;
            SeenDialog dialog;
            if (auto* title = window->findChild<QLabel*>(QStringLiteral("m_Title")))
                dialog.title = title->text();
            if (auto* text = window->findChild<QLabel*>(QStringLiteral("m_Text")))
                dialog.text = text->text();
            if (auto* box = window->findChild<QCheckBox*>(QStringLiteral("m_CheckBox"))) {
                dialog.checkBoxShown = !box->isHidden();
                dialog.checkBoxTicked = box->isChecked();
            }
            if (auto* image = window->findChild<QWidget*>(QStringLiteral("m_ImageFrame")))
                dialog.hasImage = !image->isHidden();
            seen.push_back(dialog);
            if (m_steps.empty()) {
                ADD_FAILURE() << "an unexpected dialog: " << dialog.title.toStdString();
                // With no answer queued the dialog would stay open and the test would hang in its
                // click, so it is hidden after the failure is noted.
                window->hide();
                return;
            }
            // Taken off the queue before it runs, so that a nested call finds the next step and
            // not this one again.
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            step(window);
            // The list of windows was made before the step, which may have deleted some of them,
            // so the loop must not go on.
            return;
        }
    }

    std::deque<Step> m_steps;
    // Becomes null when the dialog is deleted, so a later dialog created at the same address is
    // not mistaken for the one already answered.
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

class PreviewWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvon::Analytics::ClearRecorded();
        // The session is begun before the manager is fetched, and TearDown ends it after the
        // section and the previews are gone.
        ASSERT_TRUE(fixture.app->beginAppSession());
        manager = PreviewFeatureManager::Get();
        ASSERT_NE(manager, nullptr);
        // Loops over a Features object of its own, since unregistering changes the manager's list.
        // Afterwards the tests see just the previews they add.
        for (const auto& entry : PreviewFeatureManager::Features(manager->getAllRegisteredPreviewFeatures()))
            manager->unRegisterPreviewFeature(entry.first);
        writeText(termsFile("tou.txt"), "Our terms for features.");
        writeText(termsFile("eula.txt"), "Our licence for applications.");
    }

    void TearDown() override
    {
        section.reset();
        // TearDown also runs when SetUp stopped at an assertion, in which case the manager can
        // still be null.
        if (manager)
            for (const auto& entry : PreviewFeatureManager::Features(manager->getAllRegisteredPreviewFeatures()))
                manager->unRegisterPreviewFeature(entry.first);
        fixture.app->endAppSession();
    }

    // Relative to the application folder, in the language folder.
    QString termsFile(const char* name) const
    {
        return fixture.app->GetLocaleStr() + QStringLiteral("/html/") + QLatin1String(name);
    }
    void writeText(const QString& name, const QByteArray& text)
    {
        // Creates the language folder and its html folder, which the new application folder need
        // not have.
        QDir(fixture.folder.path()).mkpath(QFileInfo(name).path());
        fixture.write(name, text);
    }

    std::shared_ptr<PreviewFeature> add(const std::string& id, const std::string& name, bool application = false,
                                        const std::string& thumbnail = ":/Pictures/LandAreasPreview.png")
    {
        // The id becomes the tail of the settings key: "LandAreas" is stored as
        // PreviewFeature_LandAreas, and with the application flag set "Gantry" is stored as
        // PreviewApplication_Gantry.
        auto preview = std::make_shared<PreviewFeature>(id, name, thumbnail, "<p>What it does.</p>", application);
        EXPECT_TRUE(manager->registerPreviewFeature(preview));
        return preview;
    }

    // The section as the overview page makes it, filled at the end of start-up.
    void fill()
    {
        // Call this after add(), so that the previews are registered by the time the section fills
        // its rows.
        section = std::make_unique<PreviewWidget>(nullptr, "Preview", "preview");
        section->getQWidget()->resize(400, 300);
        section->getQWidget()->show();
        section->onApplicationInitialized();
        QApplication::processEvents();
    }

    std::vector<std::shared_ptr<ListSectionRow>> rows() const
    {
        // Contains the read-me and feedback rows too, as the last two, so the first preview is at
        // the front and the feedback row at the back.
        std::vector<std::shared_ptr<ListSectionRow>> found;
        for (const auto& child : section->getChildObjects())
            if (auto row = std::dynamic_pointer_cast<ListSectionRow>(child))
                found.push_back(row);
        return found;
    }
    static std::shared_ptr<LabeledToggleButton> toggleOf(const std::shared_ptr<ListSectionRow>& row)
    {
        for (const auto& child : row->getChildObjects())
            if (auto toggle = std::dynamic_pointer_cast<LabeledToggleButton>(child))
                return toggle;
        // Null for a row without a switch, such as the read-me row.
        return nullptr;
    }
    // The switch itself, as the user clicks it.
    static void clickSwitch(const std::shared_ptr<LabeledToggleButton>& toggle)
    {
        auto* widget = static_cast<kvon::uiplatform::qt::LabeledToggleButtonQWidget*>(toggle->getQWidget());
        // Goes to the inner switch and not to the control around it, because a click on the row
        // takes the longer way through the activate dialog.
        QTest::mouseClick(widget->toggleButton(), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The row around the switch: the pointer is over it when it is pressed.
    static void clickRow(const std::shared_ptr<ListSectionRow>& row)
    {
        QWidget* widget = row->getQWidget();
        // A press counts for the row when the pointer is over it, and a test has no real pointer,
        // so the enter event is sent first.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(widget, &enter);
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QApplication::processEvents();
    }
    // A key that was never written gives an invalid value, which toBool() reads as false.
    // Comparing with QVariant(false) is stricter: there the key must have been stored.
    QVariant stored(const QString& key) const { return fixture.app->UserSettings()->value(key); }

    // Declared first and so destroyed last, after the section whose widgets need the application.
    hometest::HomeAppFixture fixture{hometest::shippedResources()};
    PreviewFeatureManager* manager = nullptr;
    std::unique_ptr<PreviewWidget> section;
};

TEST_F(PreviewWidgetTest, ListsThePreviewsInIdOrderThenTheReadMeAndFeedbackRows)
{
    // Registered in an order unlike the expected one. By id, "Alpha" comes before "LandAreas", and
    // "zeta" comes last.
    add("zeta", "Zeta");
    add("LandAreas", "Land Areas & Grading Behaviors");
    add("Alpha", "Alpha");
    fill();
    EXPECT_EQ(section->getType(), "PreviewWidget");
    EXPECT_FALSE(section->getQWidget()->isHidden());
    const auto all = rows();
    // Three previews and the two closing rows. Stops here if the count is wrong, as the indexes
    // below depend on it.
    ASSERT_EQ(all.size(), 5u);
    const std::vector<std::string> titles = {"Alpha", "Land Areas & Grading Behaviors", "Zeta"};
    for (size_t i = 0; i < titles.size(); ++i) {
        const auto toggle = toggleOf(all[i]);
        ASSERT_TRUE(toggle) << i;
        EXPECT_EQ(toggle->getTitle(), titles[i]);
        EXPECT_FALSE(toggle->getChecked());
        // The argument is the state the switch is in, and the tip names what a click would do:
        // true, being active, gives "deactivate".
        EXPECT_EQ(toggle->getToggleTooltip(true), "Click to deactivate the feature");
        EXPECT_EQ(toggle->getToggleTooltip(false), "Click to activate the feature");
    }
    EXPECT_EQ(all[3]->getChildObjects().front()->getName(), "ReadMePage");
    EXPECT_EQ(all[4]->getChildObjects().front()->getName(), "UserFeedback");

    // A renamed or withdrawn preview is followed by its row.
    const auto alpha = manager->getPreviewFeature("Alpha");
    alpha->setName("Alpha 2");
    // The row was fetched before the renaming, so this shows that the existing row is updated and
    // not replaced.
    EXPECT_EQ(toggleOf(all[0])->getTitle(), "Alpha 2");
    alpha->setAvailable(false);
    // A withdrawn preview keeps its row, which is hidden and comes back when the preview is
    // available again.
    EXPECT_FALSE(all[0]->isVisible());
    alpha->setAvailable(true);
    EXPECT_TRUE(all[0]->isVisible());
}

TEST_F(PreviewWidgetTest, WithoutPreviewsTheSectionIsHidden)
{
    fill();
    EXPECT_FALSE(section->isVisible());
    EXPECT_TRUE(section->getQWidget()->isHidden());
    // The read-me and feedback rows are left out as well, so nothing of the section remains.
    EXPECT_TRUE(rows().empty());
}

// Off to on only through a ticked "I Agree"; on to off at once from the switch.
TEST_F(PreviewWidgetTest, TheSwitchNeedsTheTermsToActivateAndNoneToDeactivate)
{
    const auto preview = add("LandAreas", "Land Areas & Grading Behaviors");
    fill();
    const auto toggle = toggleOf(rows().front());
    {
        PreviewDialogUser user;
        // The box starts unticked, so this step closes the dialog without touching it, like a user
        // who does not agree.
        user.then(false, "m_pushButtonCancel");
        clickSwitch(toggle);
        ASSERT_EQ(user.seen.size(), 1u);
        EXPECT_EQ(user.seen[0].title, QStringLiteral("Terms of Use"));
        EXPECT_EQ(user.seen[0].text, QStringLiteral("Our terms for features."));
        EXPECT_TRUE(user.seen[0].checkBoxShown);
        EXPECT_FALSE(user.seen[0].checkBoxTicked);
    }
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_FALSE(toggle->getChecked()) << "the switch went back";
    // Accepts both a missing key and a stored false, since nothing was activated yet.
    EXPECT_FALSE(stored(QStringLiteral("PreviewFeature_LandAreas")).toBool());
    {
        PreviewDialogUser user;
        // The same button as in the refusal above; the tick alone makes the difference.
        user.then(true, "m_pushButtonCancel");
        clickSwitch(toggle);
    }
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_TRUE(toggle->getChecked());
    EXPECT_TRUE(stored(QStringLiteral("PreviewFeature_LandAreas")).toBool());

    // No dialog: the dialog user would fail on any.
    {
        PreviewDialogUser user;
        clickSwitch(toggle);
        EXPECT_TRUE(user.seen.empty());
    }
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_FALSE(toggle->getChecked());
    // Deactivating writes false and does not remove the key.
    EXPECT_EQ(stored(QStringLiteral("PreviewFeature_LandAreas")), QVariant(false));
}

TEST_F(PreviewWidgetTest, TheRowShowsTheActivateDialogThenTheTermsWithTheCurrentState)
{
    const auto preview = add("LandAreas", "Land Areas & Grading Behaviors");
    fill();
    const auto row = rows().front();
    const auto toggle = toggleOf(row);
    {
        // Closed without "Activate": nothing changes.
        PreviewDialogUser user;
        user.then([](QWidget* dialog) { PreviewDialogUser::press(dialog, "m_PanelCloseButton"); });
        clickRow(row);
        // One dialog, so the terms are not shown unless the first dialog is left through its
        // activate button.
        ASSERT_EQ(user.seen.size(), 1u);
        EXPECT_EQ(user.seen[0].title, QStringLiteral("Land Areas & Grading Behaviors"));
        EXPECT_TRUE(user.seen[0].text.contains(QStringLiteral("What it does.")));
        EXPECT_TRUE(user.seen[0].hasImage) << "the shipped thumbnail under Visual_Assets";
    }
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_FALSE(toggle->getChecked());
    {
        PreviewDialogUser user;
        // Two steps for two dialogs: the first press accepts the activate dialog, and the terms
        // that follow take the second step.
        user.then([](QWidget* dialog) { PreviewDialogUser::press(dialog, "m_pushButtonOK"); });
        user.then(true, "m_pushButtonCancel");
        clickRow(row);
        ASSERT_EQ(user.seen.size(), 2u);
        EXPECT_FALSE(user.seen[1].checkBoxTicked);
    }
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_TRUE(toggle->getChecked());
    {
        // An active preview: the terms open ticked, and unticking deactivates it.
        PreviewDialogUser user;
        user.then([](QWidget* dialog) { PreviewDialogUser::press(dialog, "m_pushButtonOK"); });
        user.then(false, "m_pushButtonCancel");
        clickRow(row);
        // The row goes through both dialogs even for an active preview, unlike the switch, which
        // turns it off with none.
        ASSERT_EQ(user.seen.size(), 2u);
        EXPECT_TRUE(user.seen[1].checkBoxTicked);
    }
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_FALSE(toggle->getChecked());
    EXPECT_EQ(stored(QStringLiteral("PreviewFeature_LandAreas")), QVariant(false));
}

TEST_F(PreviewWidgetTest, APreviewApplicationShowsTheLicenceAndStoresUnderItsOwnKey)
{
    const auto preview = add("Gantry", "Gantry", true, "");
    fill();
    {
        PreviewDialogUser user;
        user.then(true, "m_pushButtonCancel");
        clickSwitch(toggleOf(rows().front()));
        ASSERT_EQ(user.seen.size(), 1u);
        // The application flag selects the text of eula.txt; the previews added without it show
        // tou.txt.
        EXPECT_EQ(user.seen[0].text, QStringLiteral("Our licence for applications."));
    }
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_TRUE(stored(QStringLiteral("PreviewApplication_Gantry")).toBool());
    // The two kinds must not share a key, or a feature and an application with the same id would
    // switch each other.
    EXPECT_FALSE(fixture.app->UserSettings()->contains(QStringLiteral("PreviewFeature_Gantry")));
    {
        // No thumbnail: the activate dialog has no image.
        PreviewDialogUser user;
        user.then([](QWidget* dialog) { PreviewDialogUser::press(dialog, "m_PanelCloseButton"); });
        // The application was activated above, and the row still opens its activate dialog first.
        clickRow(rows().front());
        ASSERT_EQ(user.seen.size(), 1u);
        EXPECT_FALSE(user.seen[0].hasImage);
    }
}

TEST_F(PreviewWidgetTest, AMissingTermsFileIsLoggedAndShowsAnEmptyText)
{
    const auto preview = add("LandAreas", "Land Areas & Grading Behaviors");
    // SetUp wrote this file, so it is removed again before the section is filled.
    ASSERT_TRUE(QFile::remove(fixture.folder.filePath(termsFile("tou.txt"))));
    fill();
    // Starts after the filling, so what it catches comes from the click: the file is looked for
    // when the terms are to be shown.
    oriv::test::LogCapture log;
    {
        PreviewDialogUser user;
        user.then(true, "m_pushButtonCancel");
        clickSwitch(toggleOf(rows().front()));
        ASSERT_EQ(user.seen.size(), 1u);
        EXPECT_TRUE(user.seen[0].text.isEmpty());
    }
    EXPECT_TRUE(log.contains(L"The file containing the terms of use for previews could not be found: "
                             + QDir(fixture.folder.path()).absoluteFilePath(termsFile("tou.txt")).toStdWString()));
    EXPECT_TRUE(preview->isEnabled()) << "the check box still works";
}

TEST_F(PreviewWidgetTest, TheFeedbackAnswerIsReportedAndTheDialogRemembersItWasShown)
{
    add("LandAreas", "Land Areas & Grading Behaviors");
    fill();
    const auto feedbackRow = rows().back();
    struct Case {
        const char* button;
        bool answer;
    };
    // Closing without a button (the window goes) gives the previous answer:
    // false before any showing, true once the flag was cleared. There is no
    // title-bar close: it would end the run as "Yes, I agree".
    const Case cases[] = {{nullptr, false}, {"m_pushButtonCancel", true}, {"m_pushButtonOK", false}, {nullptr, true}};
    // The cases build on each other through the stored settings, so their order matters. Going by
    // the button names is misleading: m_pushButtonCancel records true and m_pushButtonOK records
    // false. The last case records true although the one before it answered false, so the fallback
    // does not repeat the last button.
    for (const Case& c : cases) {
        // Cleared per case, so that exactly one record afterwards belongs to this click.
        kvon::Analytics::ClearRecorded();
        PreviewDialogUser user;
        const char* button = c.button;
        // Starts as true so that the check below fails if the step never ran. The step may refer
        // to this local because it runs inside clickRow().
        bool closeShown = true;
        user.then([button, &closeShown](QWidget* dialog) {
            auto* close = dialog->findChild<QWidget*>(QStringLiteral("m_PanelCloseButton"));
            closeShown = close && !close->isHidden();
            if (button)
                PreviewDialogUser::press(dialog, button);
            else
                dialog->hide();
        });
        clickRow(feedbackRow);
        const std::string which = button ? button : "closed";
        ASSERT_EQ(user.seen.size(), 1u) << which;
        EXPECT_FALSE(closeShown);
        EXPECT_EQ(user.seen[0].title, QStringLiteral("User Feedback Agreement (Optional)"));
        // Cleared by the first showing already, even though that dialog was closed without an
        // answer.
        EXPECT_EQ(stored(QStringLiteral("ShowUserFeedbackAgreement")), QVariant(false));
        const auto recorded = kvon::Analytics::RecordedWaypoints();
        ASSERT_EQ(recorded.size(), 1u) << which;
        EXPECT_EQ(recorded[0].name(), L"Pravo.UserFeedbackAgreement");
        EXPECT_EQ(recorded[0].state(), L"Pravo.UserFeedbackAgreement_State");
        // The pointer is null when the attribute is missing, hence the assertion before it is
        // read. std::get then throws if the value is not a bool.
        const auto* status = recorded[0].attribute(L"Pravo.UserFeedbackAgreementStatus");
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(std::get<bool>(*status), c.answer) << which;
    }
}

TEST_F(PreviewWidgetTest, TheReadMeRowOpensOnlyAWebAddress)
{
    add("LandAreas", "Land Areas & Grading Behaviors");
    fill();
    // An address that points to a file instead of a web page; the row must refuse it and say so in
    // the log.
    fixture.app->UserSettings()->setValue(QLatin1String(PreviewWidget::ReadMePageUrlKey),
                                          QStringLiteral("file:///etc/passwd"));
    oriv::test::LogCapture log;
    // With one preview registered, row 0 is the preview, row 1 the read-me and row 2 the feedback.
    clickRow(rows()[1]);
    EXPECT_TRUE(log.contains(L"The url: file:///etc/passwd could not be opened"));
}

TEST(PreviewWidgetPaths, AbsoluteFormKeepsTheClosingSeparator)
{
    // The ".." takes "b" away, leaving "/a/c", and the closing separator is kept when the input
    // had one. The second line has none and gets none.
    EXPECT_EQ(kvon::qtAbsoluteFilePath(QStringLiteral("/a/b/../c/")), QStringLiteral("/a/c/"));
    EXPECT_EQ(kvon::qtAbsoluteFilePath(QStringLiteral("/a/b/../c")), QStringLiteral("/a/c"));
    // An empty path stays empty and does not turn into the working folder.
    EXPECT_EQ(kvon::qtAbsoluteFilePath(QString()), QString());
}

// The home screen the program opens on carries the section on its overview page.
TEST_F(PreviewWidgetTest, TheHomeScreenCarriesTheSectionBelowTheNotices)
{
    // SetUp took out whatever was registered, so the built-in previews are put back for this test.
    fixture.app->InitBuiltinPreviewFeatures();
    auto home = std::make_unique<kvon::HomeWidget>(nullptr, nullptr);
    const auto overview = home->getOverviewWidget();
    auto* page = static_cast<kvon::OverviewQWidget*>(overview->getHostedQWidget());
    ASSERT_EQ(page->childrenLayout()->count(), 2);
    EXPECT_EQ(page->childrenLayout()->itemAt(0)->widget(), overview->getNoticesWidget()->getQWidget());
    EXPECT_EQ(page->childrenLayout()->itemAt(1)->widget(), overview->getPreviewWidget()->getQWidget());
    EXPECT_EQ(overview->getPreviewWidget()->getName(), "preview");
    EXPECT_EQ(overview->getPreviewWidget()->getTitle(), "Preview");
    // Called by hand to fill the section, as fill() does for the section made on its own.
    overview->getPreviewWidget()->onApplicationInitialized();
    EXPECT_FALSE(overview->getPreviewWidget()->getQWidget()->isHidden());
    const auto first = std::dynamic_pointer_cast<ListSectionRow>(overview->getPreviewWidget()->getChildObjects().front());
    ASSERT_TRUE(first);
    EXPECT_EQ(toggleOf(first)->getTitle(), "Land Areas & Grading Behaviors");
    home.reset();
}

} // namespace
