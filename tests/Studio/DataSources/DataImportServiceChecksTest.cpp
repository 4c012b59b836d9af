/*
 * Checks the questions and notices shown around data import, and the small helpers for file
 * filters, paths and text collection. The prompts block their caller, so each test creates a
 * timer-driven watcher first; it finds the prompt from inside the nested event loop, acts on it
 * and counts it. The consent test changes a flag on the shared translation configuration, so it
 * sets that flag at the start and again at the end. The filter test uses a stub provider whose
 * extensions are given by the test.
 */
#include <common/TestSupport.h>

#include <Framework/Widgets/CheckboxPromptDlg.h>
#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_DataTranslation/TranslationConfiguration.h>
#include <Oriv_DataTranslation/TranslationManager.h>
#include <Studio/DataSources/DataImportServiceChecks.h>
#include <Studio/DataSources/DataSourceExplorer.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class FilterTestProvider : public kvon::api::IDataProvider {
public:
    explicit FilterTestProvider(std::vector<std::wstring> extensions)
        : m_extensions(std::move(extensions))
    {
    }
    std::wstring getName() const override { return L"Parcels"; }
    std::wstring getFriendlyName() const override { return L"Parcel Shapes"; }
    std::wstring getProviderGuid() const override { return L"{filter}"; }
    std::wstring getTooltip() const override { return {}; }
    // Hands over the extensions in the order given to the constructor; the pointers refer to the
    // strings held in this object.
    void getExtensions(const kvon::api::TextSink& sink) const override
    {
        for (const std::wstring& extension : m_extensions)
            sink(extension.c_str());
    }
    bool isCloudDataProvider() const override { return false; }
    bool isEnabled() const override { return true; }
    const char* getTrScope() const override { return "FilterTestProvider"; }

private:
    std::vector<std::wstring> m_extensions;
};

// Answers the next prompt (or message box of the UI platform) once it shows.
class ChecksNextPrompt {
public:
    // Create it before the call that opens the prompt: that call does not return until the prompt
    // closes, and the timer fires in the meantime.
    explicit ChecksNextPrompt(std::function<void(QWidget*)> act)
        : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* shown = QApplication::activeModalWidget();
            // A modal widget of another kind does not count as the prompt. The fallback then looks
            // through the top-level windows by object name, and the visibility test skips a box
            // that is closed but not yet deleted.
            if (!qobject_cast<kvon::CheckboxPromptDlg*>(shown)) {
                shown = nullptr;
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top->objectName() == QLatin1String("ModalMessageBoxQWidget") && top->isVisible())
                        shown = top;
            }
            if (shown) {
                // Counts once per tick that finds a prompt, so the action has to close it; a
                // prompt left open would be counted again at the next tick.
                ++seen;
                m_act(shown);
            }
        });
        m_timer.start();
    }
    int seen = 0;

private:
    std::function<void(QWidget*)> m_act;
    QTimer m_timer;
};

void answerPrompt(QWidget* prompt, bool check, const char* button)
{
    // The box has to be set before the click, since the click ends the prompt. Both widgets must
    // exist under these object names, as the results of findChild are used directly.
    prompt->findChild<QCheckBox*>(QStringLiteral("ShowFlagCheckBox"))->setChecked(check);
    prompt->findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

TEST(DataImportServiceChecksTest, ConsentWithoutTheCheckBoxHoldsOnceAndWithItForGood)
{
    oriv::test::app();
    kvon::TranslationConfiguration* settings = kvon::TranslationManager::instance()->getTranslationConfiguration();
    ASSERT_NE(settings, nullptr);
    // The configuration is a shared instance, so the starting state is set here rather than
    // assumed.
    settings->setHasCloudPermission(false);

    {
        ChecksNextPrompt cancel([](QWidget* prompt) { answerPrompt(prompt, true, "cancelButton"); });
        EXPECT_FALSE(kvon::confirmCloudPermission());
        EXPECT_EQ(cancel.seen, 1);
        EXPECT_FALSE(settings->getHasCloudPermission()) << "a checked box does not count when cancelled";
    }
    {
        // Two calls with the box unchecked: both return true, yet each one has to ask, which gives
        // a count of 2 and leaves the stored flag false.
        ChecksNextPrompt once([](QWidget* prompt) { answerPrompt(prompt, false, "okButton"); });
        EXPECT_TRUE(kvon::confirmCloudPermission());
        EXPECT_TRUE(kvon::confirmCloudPermission());
        EXPECT_EQ(once.seen, 2) << "asked again the next time";
        EXPECT_FALSE(settings->getHasCloudPermission());
    }
    {
        // The first call asks and stores the consent; the second returns true from the stored
        // flag, so the count stays at 1.
        ChecksNextPrompt always([](QWidget* prompt) { answerPrompt(prompt, true, "okButton"); });
        EXPECT_TRUE(kvon::confirmCloudPermission());
        EXPECT_TRUE(kvon::confirmCloudPermission());
        EXPECT_EQ(always.seen, 1);
        EXPECT_TRUE(settings->getHasCloudPermission());
    }
    // Withdraws the consent stored by the last block, so later tests in this process are asked
    // again.
    settings->setHasCloudPermission(false);
}

TEST(DataImportServiceChecksTest, WithoutAnOptionManagerTheServiceHasNoEndAndNoNoticeIsShown)
{
    oriv::test::app();
    // The largest value of a 32-bit signed int serves as "no end".
    EXPECT_EQ(kvon::daysUntilDataImportServiceEnds(), 2147483647);
    // Should a notice appear after all, this closes it, so the test fails on the count instead of
    // waiting for a user.
    ChecksNextPrompt none([](QWidget* prompt) { prompt->close(); });
    kvon::showDataImportServiceNotice();
    QCoreApplication::processEvents();
    EXPECT_EQ(none.seen, 0);
}

TEST(DataImportServiceChecksTest, TheCityGmlNoticeLinksTheImporterNameAndDropsLineFeeds)
{
    oriv::test::app();
    QMainWindow main;
    main.show();
    struct Case {
        std::wstring text;
        QString shownStart;
        bool linked;
    };
    // The first text lacks the importer's name and gets no link; its line feed goes without a
    // space in its place, hence "itfirst". The second holds the name, so a link starts right after
    // "Get the ".
    const std::vector<Case> cases = {
        {L"Install it\nfirst.", QStringLiteral("Install itfirst."), false},
        {L"Get the CityGML Importer for Terrovan\n<now>.", QStringLiteral("Get the <a href="), true},
    };
    for (const Case& c : cases) {
        QString shown;
        // The text is copied out before the click, because the box may be gone once it is closed.
        ChecksNextPrompt read([&shown](QWidget* box) {
            shown = box->findChild<QLabel*>(QStringLiteral("m_Text"))->text();
            box->findChild<QPushButton*>(QStringLiteral("m_pushButtonOK"))->click();
        });
        kvon::showCityGmlImporterNotice(c.text);
        EXPECT_TRUE(shown.startsWith(c.shownStart)) << shown.toStdString();
        // The closing tags directly after the name show that the link ends there; comparing with
        // the flag also checks that the first text gets no such markup.
        EXPECT_EQ(shown.contains(QStringLiteral("#ef5a21\">CityGML Importer for Terrovan</font></a>")), c.linked);
        EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
        EXPECT_FALSE(shown.contains(QStringLiteral("<now>"))) << "the provider's text is escaped";
    }
}

TEST(DataImportServiceChecksTest, TheFileFilterListsTheProvidersExtensions)
{
    FilterTestProvider two({L".shp", L".dbf"});
    // The label comes from the friendly name, "Parcel Shapes", not from getName(). Each extension
    // gets a star in front, so .shp becomes *.shp, and blanks separate them.
    EXPECT_EQ(kvon::DataSourceExplorer::fileFilterText(two),
              QStringLiteral("Parcel Shapes Files (*.shp *.dbf);;All Files (*.*)"));
    FilterTestProvider none({});
    // Without extensions the parentheses stay empty, and the entry for all files is still offered.
    EXPECT_EQ(kvon::DataSourceExplorer::fileFilterText(none), QStringLiteral("Parcel Shapes Files ();;All Files (*.*)"));
}

TEST(DataImportServiceChecksTest, PathHelpersAndTheTextCollector)
{
    EXPECT_EQ(kvon::qtFileName(QStringLiteral("/data/in/Parcels.v2.SHP")), QStringLiteral("Parcels.v2.SHP"));
    // The extension starts at the last dot, which it includes, and keeps its case: Parcels.v2.SHP
    // gives .SHP, not .v2.SHP. A name without a dot gives an empty string.
    EXPECT_EQ(kvon::qtExtensionName(QStringLiteral("/data/in/Parcels.v2.SHP")), QStringLiteral(".SHP"));
    EXPECT_EQ(kvon::qtExtensionName(QStringLiteral("/data/in/README")), QString());

    QStringList texts;
    // The collector writes into the list passed here, so that list has to outlive it.
    const auto collect = kvon::textCollector(texts);
    EXPECT_TRUE(collect(L"one"));
    EXPECT_TRUE(collect(L"zwei \u00fc"));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("one"), QStringLiteral("zwei \u00fc")}));
}

} // namespace
