// The girder-line card: its status line, results and girder rows from the
// job's states and the stored ratios, which files it opens, and its opener
// over a real view.

#include "../CanvasUI/HUDTestSupport.h"
#include "../../BridgeStructure/TextbookBridgeModel.h"

#include <Studio/AnalysisCard/AnalysisCardManager.h>
#include <Studio/AnalysisCard/AnalysisCardNavigationBar.h>
#include <Studio/AnalysisCard/BridgeAnalysisGirderLineCard.h>
#include <Studio/AnalysisCard/BridgeAnalysisGirderLineCardGirder.h>
#include <Studio/AnalysisCard/BridgeAnalysisGirderLineCardProject.h>
#include <Studio/AnalysisCard/BridgeAnalysisGirderLineCardResults.h>
#include <Studio/AnalysisCard/BridgeAnalysisGirderLineCardSummary.h>
#include <Studio/AnalysisCard/BridgeGirderDesignImp.h>
#include <Studio/AnalysisCard/BridgeGirderObjectCard.h>
#include <Studio/AnalysisCard/BridgeUIAnalysisManager.h>
#include <Studio/CanvasUI/ObjectCardHost.h>
#include <Studio/RozuzDarkStyle.h>

#include <Oriv_Flarex/FlarexBindableUIManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Flarex/FlarexBinding.h>
#include <Oriv_Platform/Services/FeatureToggles.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using kvon::BridgeAnalysisGirderLineCardGirder;
using kvon::BridgeAnalysisGirderLineCardSummary;
using kvon::BridgeDesignStandardRatioType;
using kvon::Dom;

// The text is a prefix chosen by the state, followed by progress in states 1 and 3 or by the first
// error in states 2 and 10. The prefix keeps its trailing space when nothing follows it, and state
// 4 comes out as two spaces, so these blanks are part of the expected strings.
TEST(GirderLineCardStatus, TheStatusLineFollowsTheJobState)
{
    // Two errors are given so that the rows with errors show that just the first one reaches the
    // status line.
    const std::vector<std::wstring> errors{L"first error", L"second error"};
    const struct {
        int state;
        // The total is completed plus pending: 3 and 7 give 3/10. The percentage is worked out in
        // floating point and cut, not rounded: 2 of 3 gives 66, and 29 of 100 gives 28 because
        // 0.29 * 100 falls just below 29 in a double. A pending count of -1 drops the count, and 0
        // with 0 drops the percentage instead of dividing by zero.
        int64_t completed, pending;
        bool withErrors;
        QString text;
        int colour;
        bool italic, bold;
    } cases[] = {
        {1, 3, 7, false, "Running analysis... 3/10 completed", 0, true, false},
        {1, 3, -1, false, "Running analysis... ", 0, true, false},
        {3, 29, 71, false, "Downloading results...  28% completed", 0, true, false},
        {3, 2, 1, false, "Downloading results...  66% completed", 0, true, false},
        {3, 0, 0, false, "Downloading results... ", 0, true, false},
        {2, -1, -1, true, "Retrying : first error", 0xD84B44, false, true},
        {10, -1, -1, false, " ", 0xD84B44, false, true},
        {10, -1, -1, true, " first error", 0xD84B44, false, true},
        {0, -1, -1, false, "Creating analysis... ", 0, true, false},
        {4, -1, -1, false, "  ", 0, false, false},
        {9, -1, -1, false, "Analysis canceled ", 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(BridgeAnalysisGirderLineCardSummary::composeStatus(c.state, c.completed, c.pending,
                                                                    c.withErrors ? errors : std::vector<std::wstring>()),
                  c.text);
        // The outputs start at values that statusToString has to overwrite: no row expects colour
        // -1, and with both flags starting true a false must really be written, as for state 4.
        int colour = -1;
        bool italic = true, bold = true;
        BridgeAnalysisGirderLineCardSummary::statusToString(c.state, colour, italic, bold);
        EXPECT_EQ(colour, c.colour);
        EXPECT_EQ(italic, c.italic);
        EXPECT_EQ(bold, c.bold);
    }
}

TEST(GirderLineCardGirder, RatiosShowAsNumbersColouredNearAndFailing)
{
    const struct {
        double ratio;
        QString text;
        int colour;
    } cases[] = {
        {0.85, "0.85", 0xF8580A}, {1.0, "1.00", 0xD84B44}, {0.8499, "0.85", 0}, {999.0, "999.00", 0xD84B44},
        {999.0001, QString(QChar(0x221E)), 0xD84B44},     {-1.0, "--", 0}, {0.0, "--", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(BridgeAnalysisGirderLineCardGirder::ratioText(c.ratio), c.text);
        // A ratio of zero or less is shown as "--", so no colour is asked for it and this test
        // fixes none.
        if (c.ratio > 0.0) {
            EXPECT_EQ(BridgeAnalysisGirderLineCardGirder::ratioColour(c.ratio), c.colour);
        }
    }
    // Two long warnings: the first whole, then "..." for the rest.
    const std::wstring sixty(60, L'w');
    // Joined in full, with ". " after each, the two messages would take 124 characters. The
    // expected 123 fits a text cut at 120 characters with three dots added.
    EXPECT_EQ(BridgeAnalysisGirderLineCardGirder::composeMessages({sixty, sixty}).size(), 123u);
    // A full stop is added just where the message lacks one, so "Also." does not get a second, and
    // a space follows every message, the last one included.
    EXPECT_EQ(BridgeAnalysisGirderLineCardGirder::composeMessages({L"Short", L"Also."}), L"Short. Also. ");
}

// The girder section shows its rows highest first; rows below 0.85 carry
// no colour keys, rows without a result "--".
TEST(GirderLineCardGirder, RowsAreSortedHighestFirst)
{
    oriv::test::app();
    // The section works without a card manager and without a card: its bindings are filled by
    // syncUI() and can be read with no window at all.
    BridgeAnalysisGirderLineCardGirder section(nullptr, nullptr);
    section.setGirderDesignType(kvon::ModelCore::BridgeModel::PT_BEAM);
    BridgeAnalysisGirderLineCardGirder::Ratios ratios;
    // Types 0 to 7 all start at -1, the mark for no result, and three of them are then
    // overwritten. Five rows therefore stay equal, which is what the check on the order of equal
    // ratios below needs.
    for (int type = 0; type <= 7; ++type)
        ratios[BridgeDesignStandardRatioType(type)] = -1.0;
    ratios[BridgeDesignStandardRatioType::PT_Shear] = 3.9;
    ratios[BridgeDesignStandardRatioType::PT_UlsSagging] = 0.5;
    ratios[BridgeDesignStandardRatioType::PT_SlsSagging] = 0.9;
    section.setGirderRatioResults(ratios);
    section.syncUI();
    // Row names count from 1, so r1 is the highest ratio and r8 the last of the eight types.
    const auto row = [&](int i) { return section.getBindingByName("gline_analysis_girder_r" + std::to_string(i)); };
    ASSERT_TRUE(row(1) && row(8));
    EXPECT_EQ(row(1)->valueAt("value").asString(), "3.90");
    EXPECT_EQ(row(1)->valueAt("propertyName").asString(), "Shear");
    EXPECT_EQ(row(1)->valueAt("propertyValueTextColor").asInt(0), 0xD84B44);
    EXPECT_EQ(row(2)->valueAt("value").asString(), "0.90");
    EXPECT_EQ(row(2)->valueAt("propertyNameTextColor").asInt(0), 0xF8580A);
    EXPECT_EQ(row(3)->valueAt("value").asString(), "0.50");
    // Null is checked here and not a colour of 0: ratioColour() gives 0 for an uncoloured ratio,
    // but passing that on would paint the text black, so the key is left out.
    EXPECT_TRUE(row(3)->valueAt("propertyValueTextColor").isNull());
    EXPECT_EQ(row(4)->valueAt("value").asString(), "--");
    // The five rows at -1 tie, so only a stable sort gives a fixed first one among them. An
    // unstable sort could let rows change places between two syncs.
    EXPECT_EQ(row(4)->valueAt("propertyName").asString(), "Prestress Transfer") << "equal ratios keep their order";
    EXPECT_EQ(section.getBindingByName("gline_analysis_girder_report")->valueAt("value").asString(), "No Report");
}

// Why a girder fails stands in its section whole (not only cut short in a
// tooltip or in its log), with the distribution factors its run applied;
// without messages or factors those rows are hidden.
TEST(GirderLineCardGirder, TheSectionSaysWhyTheGirderFailsAndWhichFactorsItCarries)
{
    oriv::test::app();
    // This message alone is longer than the 110 characters allowed to the tooltip below, so the
    // tooltip cannot pass by holding the whole text.
    const std::wstring governing =
        L"Strength I shear governs: 3.14 at 3.00 m from the span's start, more than 1, so the girder does not satisfy "
        L"it. The input gives no stirrups: the shear resistance counts only the minimum stirrups.";
    const std::wstring hogging = L"Hogging over the piers is not checked: the input gives no deck reinforcement.";
    BridgeAnalysisGirderLineCardGirder section(nullptr, nullptr);
    // The messages are appended in the reverse of the order expected below. The error, though
    // added last, leads the text, and the governing warning stands before the hogging one that was
    // added first.
    section.appendWarnings({hogging});
    section.appendWarnings({governing});
    section.appendErrors({L"Girder line 2 names no girder record."});
    // The last argument, false, is what makes the row end in "(lever rule)". Both factors are
    // written with three decimals, so 1.1 reads 1.100.
    section.setDistributionFactors(1.237, 1.1, false);
    section.syncUI();
    const auto binding = [&](const char* name) { return section.getBindingByName(name); };
    // The binding holds a narrow UTF-8 string and the messages are wide strings, so both sides are
    // turned into QString before they are compared.
    EXPECT_EQ(QString::fromStdString(binding("gline_analysis_results_state")->valueAt("value").asString()),
              QString::fromStdWString(L"Girder line 2 names no girder record.\n" + governing + L"\n" + hogging));
    EXPECT_LT(binding("gline_analysis_results_state")->valueAt("tooltip").asString().size(), 110u)
        << "the tooltip stays the short one";
    EXPECT_EQ(binding("gline_analysis_girder_df")->valueAt("value").asString(),
              "moment 1.237, shear 1.100 lanes per girder (lever rule)");
    EXPECT_FALSE(binding("gline_analysis_girder_df")->valueAt("tooltip").asString().empty());
    EXPECT_FALSE(binding("gline_analysis_results_open")->valueAt("visible").asBool(true)) << "nothing opened yet";

    // A fresh section is used, because the first one already holds messages and factors and could
    // not show the case where nothing was ever set.
    BridgeAnalysisGirderLineCardGirder empty(nullptr, nullptr);
    empty.syncUI();
    EXPECT_FALSE(empty.getBindingByName("gline_analysis_results_state")->valueAt("visible").asBool(true));
    EXPECT_FALSE(empty.getBindingByName("gline_analysis_girder_df")->valueAt("visible").asBool(true));
}

// A click on "View log" or "Get Full Report" always says what became of it.
TEST(GirderLineCardGirder, OpeningARunFileSaysWhatBecameOfIt)
{
    // openNotice() only words the outcome; it opens nothing itself. Its questions have an order:
    // is the file there, is it allowed, was it opened. A missing file is therefore reported as
    // missing even when it is also not allowed, as in the first row.
    QTemporaryDir home;
    const QString log = QDir(home.path()).filePath("Girder__1.log");
    QFile file(log);
    // The file must really exist: the first two rows differ in nothing but their path, and the
    // notice for the missing one depends on what is on the disk.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    file.close();
    const QString missing = QDir(home.path()).filePath("gone.pdf");
    const struct {
        QString path;
        bool allowed;
        const char* handler;
        // The two flags are independent. When the file was opened but the handler is not known,
        // the notice speaks of the desktop's application instead of a name. When it was not
        // opened, the text is the same whether the handler is known or not, and it tells the user
        // where the file is.
        bool known, opened;
        QString said;
    } cases[] = {
        {missing, false, "", true, false, missing + " is not there: run the analysis again to write it."},
        {log, false, "", true, false, log + " is not a report or log of this analysis run: it was not opened."},
        {log, true, "", true, false, "Nothing on this computer opens this file. It is at " + log},
        {log, true, "", false, false, "Nothing on this computer opens this file. It is at " + log},
        {log, true, "viewer.desktop", true, true, "Opened Girder__1.log with viewer.desktop."},
        {log, true, "", false, true, "Opened Girder__1.log with the desktop's application for it."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BridgeAnalysisGirderLineCardGirder::openNotice(c.path, c.allowed, QString::fromLatin1(c.handler),
                                                                 c.known, c.opened),
                  c.said);
}

// Each girder kind and standard family has its rows and texts: names by the
// Bridges toggle 1, combinations and groups filled in, " " for a type the
// family does not know, none for a pair without texts.
TEST(GirderLineCardGirder, RatioTextsFollowTheStandardAndTheToggle)
{
    oriv::test::app();
    using kvon::BridgeCountryType;
    using kvon::BridgeGirderDesignImp;
    namespace BM = kvon::ModelCore::BridgeModel;
    // A pair without texts yields a null object, not one with empty lists, so callers must test
    // the result before they use it.
    EXPECT_FALSE(BridgeGirderDesignImp::Create(BM::SC_BEAM, BridgeCountryType::Australian));
    EXPECT_FALSE(BridgeGirderDesignImp::Create(BM::GirderDesignNone, BridgeCountryType::AASHTO));
    // countryOf() folds a national variant of a standard into its family, so Eurocode_IE shares
    // the rows and texts of Eurocode.
    EXPECT_EQ(BridgeGirderDesignImp::countryOf(BM::Eurocode_IE), BridgeCountryType::Eurocode);
    EXPECT_EQ(BridgeGirderDesignImp::countryOf(BM::British), BridgeCountryType::British);

    const auto au = BridgeGirderDesignImp::Create(BM::PT_BEAM, BridgeGirderDesignImp::countryOf(BM::Australian));
    ASSERT_TRUE(au);
    // The count and the last entry are both checked since designTypes decides which rows a girder
    // shows and in what order they stand before sorting.
    ASSERT_EQ(au->designTypes.size(), 13u);
    EXPECT_EQ(au->designTypes.back(), BridgeDesignStandardRatioType::PT_Shear2);
    EXPECT_EQ(au->ratioTypeName(BridgeDesignStandardRatioType::PT_Shear2), "Shear: 2");
    // The combination is filled into a common sentence. Type 5 is maximum sagging here, and its
    // combination carries the 0.7 factor on the thermal part.
    EXPECT_EQ(au->ratioTypeDescription(BridgeDesignStandardRatioType(5)),
              "Performance ratio for Serviceability Limit State design, maximum sagging, combination "
              "'PE + Transient + 0.7*Thermal'");

    const auto eu = BridgeGirderDesignImp::Create(BM::PT_BEAM, BridgeCountryType::Eurocode);
    const auto us = BridgeGirderDesignImp::Create(BM::PT_BEAM, BridgeCountryType::AASHTO);
    const auto scus = BridgeGirderDesignImp::Create(BM::SC_BEAM, BridgeCountryType::AASHTO);
    ASSERT_TRUE(eu && us && scus);
    EXPECT_EQ(eu->designTypes.size(), 13u);
    EXPECT_EQ(us->designTypes.size(), 8u);
    EXPECT_EQ(scus->designTypes.back(), BridgeDesignStandardRatioType(25));
    // An unknown type gives one space and not an empty string, for the name and for the
    // description alike. Code that tests for an empty text would not notice such a type.
    EXPECT_EQ(scus->ratioTypeName(BridgeDesignStandardRatioType(22)), " ");
    EXPECT_EQ(scus->ratioTypeDescription(BridgeDesignStandardRatioType(22)), " ");
    EXPECT_EQ(us->ratioTypeName(BridgeDesignStandardRatioType(13)), " ");

    // The toggles are one instance shared by the whole process, so an override set here would also
    // be seen by every test that runs later in it.
    auto& toggles = kvon::FeatureToggles::instance();
    const std::string bridges = kvon::FeatureToggles::featureName<kvon::FeatureToggles::Bridges>();
    const struct {
        bool on;
        const char* eu8;
        const char* us3;
    } wordings[] = {
        {false, "Live Bending: ULS: +ve: g1b-5", "Live Bending: Strength I: +ve"},
        {true, "Live Load Bending: ULS: +ve: Group gr1b-gr5", "Live Load Bending: Strength I: +ve"},
    };
    for (const auto& w : wordings) {
        SCOPED_TRACE(w.on);
        // The design objects were created before the toggle is switched and are not created again.
        // The names must therefore be looked up at the time of the call; storing them in Create()
        // would break the second pass.
        toggles.setEnabled(bridges, 1, w.on);
        EXPECT_EQ(eu->ratioTypeName(BridgeDesignStandardRatioType(8)), w.eu8);
        EXPECT_EQ(us->ratioTypeName(BridgeDesignStandardRatioType(3)), w.us3);
        EXPECT_EQ(us->ratioTypeName(BridgeDesignStandardRatioType(7)), "Shear") << "one wording for both";
    }
    // This line must be reached, which is why the loop above uses EXPECT and not ASSERT: an ASSERT
    // that fails returns from the test at once and would leave the override set for the tests
    // after it.
    toggles.clearOverride(bridges, 1);
    EXPECT_EQ(eu->ratioTypeDescription(BridgeDesignStandardRatioType(8)),
              "Performance ratio for Ultimate Limit State: Persistent/Transient design, maximum positive bending, "
              "group gr1b-gr5");

    // The girder section reads the bridge's standard: a failing second shear
    // of an Australian bridge is its first row.
    BridgeAnalysisGirderLineCardGirder section(nullptr, nullptr);
    section.setGirderDesignType(BM::PT_BEAM);
    section.setCurrentDesignStandard(BM::Australian);
    // Only two of the thirteen Australian types are given, so the map may be partial. The second
    // shear at 1.2 has to rise from the end of the type list to the first row.
    section.setGirderRatioResults({{BridgeDesignStandardRatioType::PT_Shear2, 1.2},
                                   {BridgeDesignStandardRatioType::PT_Shear, 0.4}});
    section.syncUI();
    const auto first = section.getBindingByName("gline_analysis_girder_r1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->valueAt("propertyName").asString(), "Shear: 2");
    EXPECT_EQ(first->valueAt("value").asString(), "1.20");
}

// The project card shows placeholders for empty details (never stored),
// a logo by its file name while the file exists, and edits nothing while no
// bridge binds it.
TEST(GirderLineCardProject, EmptyDetailsShowPlaceholdersAndAnUnboundCardEditsNothing)
{
    oriv::test::app();
    kvon::BridgeAnalysisGirderLineCardProject project(nullptr, nullptr);
    // The binding is looked up and read anew on each call, so the result is what the latest
    // syncUI() left there.
    const auto value = [&](const char* name) { return project.getBindingByName(name)->valueAt("value"); };
    project.syncUI();
    EXPECT_EQ(project.cardType(), 1);
    EXPECT_EQ(value("gline_analysis_project_name").asString(), "00-00-00");
    EXPECT_EQ(value("gline_analysis_org_name").asString(), "Corvane, Inc.");
    EXPECT_EQ(value("gline_analysis_org_address").asString(), "Company address");
    // The user name is the exception among these details: it has no placeholder and stays empty.
    EXPECT_EQ(value("gline_analysis_org_user_name").asString(), "");
    EXPECT_EQ(value("gline_analysis_org_logo").asString(), "Select file...");
    EXPECT_FALSE(project.getBindingByName("gline_analysis_org_name")->valueAt("editable").asBool(true));

    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    QFile file(logo);
    // The file is created and closed without content, since the card looks at whether the logo
    // exists and not at whether it is a readable image.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        QString path;
        const char* shown;
    } logos[] = {{logo, "logo.png"}, {dir.filePath(QStringLiteral("gone.png")), "Select file..."}};
    // The missing logo comes second on purpose of order: by then a valid name is on show, so the
    // pass also proves that the old name is replaced by the placeholder.
    for (const auto& l : logos) {
        project.setCompanyLogo(l.path.toStdWString());
        project.syncUI();
        EXPECT_EQ(value("gline_analysis_org_logo").asString(), l.shown) << l.path.toStdString();
    }

    project.setCompanyName(L"Civil Works");
    project.syncUI();
    // The binding accepts the new value and returns true even though no bridge is there to store
    // it. Only the syncUI() after it brings back the stored name, so the return value alone does
    // not tell that an edit was kept.
    ASSERT_TRUE(project.getBindingByName("gline_analysis_org_name")->setValueAt("value", Dom("Other"), nullptr, true));
    project.syncUI();
    EXPECT_EQ(value("gline_analysis_org_name").asString(), "Civil Works") << "no bridge: the edit is not taken";
}

// Reports and logs open as such, a design model only as a .sst file.
TEST(GirderLineCardGirder, OnlyReportsLogsAndModelsOfARunFolderOpen)
{
    QTemporaryDir home;
    QDir root(home.path());
    ASSERT_TRUE(root.mkpath("runs/(5)bridge/id/Report"));
    ASSERT_TRUE(root.mkpath("runs/(5)bridge/id/Model"));
    ASSERT_TRUE(root.mkpath("elsewhere"));
    // One byte is written and the result reported, so a file that could not be made stops the test
    // in the loop below. The QFile closes itself when the lambda returns.
    const auto touch = [&](const QString& path) {
        QFile file(root.filePath(path));
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    // The refused files are created as well. Apart from the two paths named "missing" every case
    // exists on disk, so a refusal there comes from the kind or the place of the file and not from
    // its absence.
    for (const char* name : {"runs/(5)bridge/id/Report/Girder__1.pdf", "runs/(5)bridge/id/Report/run.desktop",
                             "runs/(5)bridge/id/Report/run.sh", "elsewhere/secret.pdf",
                             "runs/(5)bridge/id/Model/Girder__1.sst", "elsewhere/other.sst"})
        ASSERT_TRUE(touch(name));
    // The links stand inside the run folder and carry an accepted ending, but their targets lie
    // outside. They are refused only if the path is resolved to its target before it is compared
    // with the roots.
    ASSERT_TRUE(QFile::link(root.filePath("elsewhere/secret.pdf"), root.filePath("runs/(5)bridge/id/Report/link.pdf")));
    ASSERT_TRUE(QFile::link(root.filePath("elsewhere/other.sst"), root.filePath("runs/(5)bridge/id/Model/link.sst")));
    // "runs" is the one root; "elsewhere" is its sibling in the same temporary folder, so sharing
    // the parent folder is not enough.
    const std::vector<QString> roots{root.filePath("runs")};
    const struct {
        // QDir::filePath() leaves ".." in place, so these paths reach the check as written. From
        // Report, four steps up pass id, (5)bridge and runs and end in the temporary folder, from
        // where the path goes down into "elsewhere".
        const char* path;
        // No row is true in both columns: a report does not pass as a model and a .sst file does
        // not pass as a report, so a caller must choose the check that fits what it opens.
        bool opens, opensAsModel;
    } cases[] = {
        {"runs/(5)bridge/id/Report/Girder__1.pdf", true, false},
        {"runs/(5)bridge/id/Report/../../../../elsewhere/secret.pdf", false, false},
        {"runs/(5)bridge/id/Report/link.pdf", false, false},
        {"runs/(5)bridge/id/Report/run.desktop", false, false},
        {"runs/(5)bridge/id/Report/run.sh", false, false},
        {"runs/(5)bridge/id/Report/missing.pdf", false, false},
        {"runs/(5)bridge/id/Report", false, false},
        {"runs/(5)bridge/id/Model/Girder__1.sst", false, true},
        {"runs/(5)bridge/id/Model/../../../../elsewhere/other.sst", false, false},
        {"runs/(5)bridge/id/Model/link.sst", false, false},
        {"runs/(5)bridge/id/Model/missing.sst", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BridgeAnalysisGirderLineCardGirder::mayOpen(root.filePath(c.path), roots), c.opens) << c.path;
        EXPECT_EQ(BridgeAnalysisGirderLineCardGirder::mayOpenModel(root.filePath(c.path), roots), c.opensAsModel)
            << c.path;
    }
}

// The card offers its analysis for a parametric girder bridge only: a steel
// plate bridge says it is of another kind, and so does its status line.
TEST(GirderLineCardBridge, OnlyAParametricGirderBridgeIsOfferedTheAnalysis)
{
    using Card = kvon::BridgeAnalysisGirderLineCard;
    bridge_textbook_test::TextbookBridgeModel m(true);
    ASSERT_TRUE(m.bridge);
    EXPECT_EQ(Card::AnalysisTypeOf(*m.current()), Card::ParametricGirder) << "steel composite girders are analysed";
    // The same model is changed in place and asked again, so the type has to follow the bridge as
    // it now is and not an answer kept from the first call.
    ASSERT_TRUE(m.makeSteelPlate());
    EXPECT_EQ(Card::AnalysisTypeOf(*m.current()), Card::OtherKind);
}

// The empty subclass adds nothing to the shared fixture; it gives these tests a suite name of
// their own.
class GirderLineCardTest : public hudtest::HUDFixture {};

// The results lines from the card's state and the section's counts.
TEST_F(GirderLineCardTest, TheResultsSayHowManyGirdersSatisfyTheDesign)
{
    // The section keeps a pointer to the card and reads the state through it. The card is declared
    // first so that it is destroyed last.
    kvon::BridgeAnalysisGirderLineCard card(nullptr);
    kvon::BridgeAnalysisGirderLineCardResults results(nullptr, &card);
    const auto line = [&](int i) {
        return results.getBindingByName("gline_analysis_results_tx" + std::to_string(i))->valueAt("value").asString();
    };
    // The state is set on the card and the counts on the section, and nothing shows until
    // results.syncUI() joins the two. Each step below follows this order: change, sync, then read.
    card.setAnalysisState(4);
    card.setAnalysisResutsAvailable(true);
    results.setNumGirdersAnalyzed(12);
    results.setNumGirdersFailed(2);
    results.syncUI();
    EXPECT_EQ(line(1), "Analysis complete");
    EXPECT_EQ(line(2), "12 Girders analyzed");
    // The number satisfied is derived, not stored: 12 analyzed less 2 failed gives 10.
    EXPECT_EQ(line(3), "10 Girders satisfy design requirements");
    EXPECT_EQ(line(5), "Select a girder to view results");
    EXPECT_EQ(results.getBindingByName("gline_analysis_results_tx1")->valueAt("textColor").asInt(0), 0x008E00);

    // The counts of 12 and 2 are still held by the section, but state 5 replaces the lines that
    // would show them, so outdated numbers are not presented as current.
    card.setAnalysisState(5);
    results.setNumGirdersInvalid(1);
    results.syncUI();
    EXPECT_EQ(line(1), "Analysis is out-of-date");
    EXPECT_EQ(line(2), "This bridge has been modified");
    EXPECT_EQ(line(3), "Please re-run analysis");

    // A run of some girder lines says which; a run of all, nothing more.
    card.setAnalysisState(4);
    // The section keeps its counts from one sync to the next, so the invalid girder of the
    // previous step must be taken back before a finished run is shown again.
    results.setNumGirdersInvalid(0);
    results.setNumGirdersAnalyzed(3);
    // The first argument lists the girder lines of the run, the second is the girder count of the
    // whole bridge. With 3 analyzed, the text becomes "3 of the bridge's 9 girders".
    results.setGirderLinesAnalyzed({2}, 9);
    results.syncUI();
    EXPECT_EQ(line(2), "3 Girders analyzed");
    EXPECT_EQ(line(4), "Only girder line 2 was analysed (3 of the bridge's 9 girders): select the bridge and run again "
                       "to analyse all.");
    results.setNumGirdersAnalyzed(6);
    results.setGirderLinesAnalyzed({1, 3}, 9);
    results.syncUI();
    EXPECT_EQ(line(4), "Only girder lines 1, 3 were analysed (6 of the bridge's 9 girders): select the bridge and run "
                       "again to analyse all.");
    // An empty list stands for all lines. The line goes blank although the section still counts 6
    // analyzed of 9, so the list decides and not the comparison of the two numbers.
    results.setGirderLinesAnalyzed({}, 9);
    results.syncUI();
    EXPECT_EQ(line(4), " ");
    // The partial run is put back first, so that the blank line expected next can come only from
    // the change to state 1.
    results.setGirderLinesAnalyzed({2}, 9);
    card.setAnalysisState(1);
    results.syncUI();
    EXPECT_EQ(line(4), " ") << "a running job has no results to qualify";

    card.setAnalysisState(10);
    results.syncUI();
    EXPECT_EQ(line(1), "Analysis failed");
    EXPECT_EQ(line(2), " ");
    // Results were marked as available at the start and that mark was never withdrawn, yet state 1
    // reports none: the state takes precedence over it.
    card.setAnalysisState(1);
    results.syncUI();
    EXPECT_EQ(line(1), "No results available");
}

// Over a real view: one card however often it is shown, its close button
// forgets it, and a card cleared by a document change opens again.
TEST_F(GirderLineCardTest, TheOpenerShowsOneCardAndOpensAgainAfterAClear)
{
    StudioView* view = showModel();
    view->resize(1200, 800);
    kvon::AnalysisCardManager* cards = view->AnalysisCardMan();
    kvon::BridgeUIAnalysisManager* opener = view->BridgeAnalysisMan();
    ASSERT_TRUE(cards && opener);
    opener->ShowGirderLineManager();
    ASSERT_TRUE(opener->IsGirderLineAnalysisRunning());
    // The uid is copied, because the opener's own one changes with the next card and the old value
    // is needed for the comparisons below.
    const std::wstring first = opener->cardUid();
    opener->ShowGirderLineManager();
    EXPECT_EQ(opener->cardUid(), first);
    kvon::ObjectCardHost* host = movie(view)->objectCards();
    QFrame* window = host->card(QString::fromStdWString(first));
    ASSERT_TRUE(window);
    // Checking the uid alone would miss a second window made beside the first, so the host's cards
    // are counted too.
    EXPECT_EQ(host->cardUids().size(), 1u);
    EXPECT_TRUE(window->findChild<QWidget*>("gline_analysis_job_name"));
    EXPECT_TRUE(window->findChild<QWidget*>("gline_analysis_state"));
    EXPECT_TRUE(window->findChild<QWidget*>("gline_analysis_results_tx1")) << "no girder selected: the bridge's results";

    // The close command is addressed by the card's uid through the shared manager, without a mouse
    // click. Afterwards both sides must have let go: the opener reports no card and the host finds
    // no window under the old uid.
    ASSERT_TRUE(kvon::FlarexBindableUIManager::Instance().dispatchCommand(first, "Close", Dom::Array()));
    EXPECT_FALSE(opener->IsGirderLineAnalysisRunning());
    EXPECT_FALSE(host->card(QString::fromStdWString(first)));

    opener->ShowGirderLineManager();
    const std::wstring second = opener->cardUid();
    EXPECT_NE(second, first);
    // The clear goes to the card manager and not through the opener. The opener must still notice
    // that its card is gone; otherwise its next call would take the card for open and show
    // nothing.
    cards->clear();
    EXPECT_FALSE(opener->IsGirderLineAnalysisRunning());
    opener->ShowGirderLineManager();
    EXPECT_TRUE(opener->IsGirderLineAnalysisRunning());
    // A reopened card gets a new uid, so a uid kept from before the clear cannot reach the new
    // card by mistake.
    EXPECT_NE(opener->cardUid(), second);
    opener->HideGirderLineManager();
    EXPECT_TRUE(host->cardUids().empty());
}

// The project card edits the bridge of its line girder card: closing that
// card, or the home screen hiding it, closes the project card with it.
TEST_F(GirderLineCardTest, TheProjectCardGoesWithItsCard)
{
    StudioView* view = showModel();
    kvon::AnalysisCardManager* cards = view->AnalysisCardMan();
    kvon::BridgeUIAnalysisManager* opener = view->BridgeAnalysisMan();
    ASSERT_TRUE(cards && opener);
    kvon::ObjectCardHost* host = movie(view)->objectCards();
    // Both ways of leaving are tried on the same view. The second pass opens a new card, so it
    // also shows that the first pass left nothing behind to hinder it.
    for (const bool byClose : {true, false}) {
        SCOPED_TRACE(byClose ? "closed" : "hidden");
        opener->ShowGirderLineManager();
        const std::wstring card = opener->cardUid();
        // The test holds its own shared reference, so the project card's uid can still be read
        // after the card manager has dropped the card.
        auto project = std::make_shared<kvon::BridgeAnalysisGirderLineCardProject>(cards, nullptr);
        ASSERT_TRUE(cards->addCard(project, true));
        ASSERT_TRUE(host->card(QString::fromStdWString(project->uid())));
        if (byClose)
            ASSERT_TRUE(kvon::FlarexBindableUIManager::Instance().dispatchCommand(card, "Close", Dom::Array()));
        else
            opener->HideGirderLineManager();
        // The manager and the host keep separate records, so both are asked: a card gone from one
        // could still have its window in the other.
        EXPECT_FALSE(cards->findCardById(project->uid()));
        EXPECT_FALSE(host->card(QString::fromStdWString(project->uid())));
        EXPECT_TRUE(host->cardUids().empty());
    }
}

// A card grows with what its sections show once they are bound: wrapped
// texts show every line and the trail's items their whole text, also where
// the text arrives after the window was made.
::testing::AssertionResult cardShowsWhole(QFrame* window, QWidget* control)
{
    // isVisible() is true only when every ancestor is shown too, so the top window has to be shown
    // before this check can succeed.
    if (!window || !control || !control->isVisible())
        return ::testing::AssertionFailure() << "not shown";
    // The control may sit several widgets deep, so its rectangle is mapped into the window's
    // coordinates before the two are compared.
    const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
    if (!window->rect().contains(inWindow))
        return ::testing::AssertionFailure() << "stands outside its card " << window->width() << "x" << window->height();
    // A wrapped label can be wide enough and still lose its last lines, so it is judged by the
    // height its text needs at its present width. Everything else is judged by width against its
    // size hint.
    if (auto* label = qobject_cast<QLabel*>(control); label && label->wordWrap()) {
        if (label->height() < label->heightForWidth(label->width()))
            return ::testing::AssertionFailure() << "cut: " << label->height() << " of "
                                                 << label->heightForWidth(label->width()) << " px";
    } else if (control->width() < control->sizeHint().width()) {
        return ::testing::AssertionFailure() << "cut: " << control->width() << " of " << control->sizeHint().width()
                                             << " px";
    } else if (auto* chooser = qobject_cast<QToolButton*>(control); chooser && chooser->menu()) {
        // The chooser's menu arrow is drawn in its corner: it must stand
        // clear of the text, not over its last letter.
        QMenu* menu = chooser->menu();
        const QString text = chooser->text();
        // The button is drawn three times: with text and arrow, with text only, and bare. The
        // differences between the pictures tell which pixels belong to the text and which to the
        // arrow. They are compared pixel by pixel, so all three must have the same size.
        const QImage withArrow = chooser->grab().toImage();
        // A QToolButton does not own its menu, so taking it off does not delete it and the same
        // menu can be put back below.
        chooser->setMenu(nullptr);
        const QImage withText = chooser->grab().toImage();
        chooser->setText(QString());
        const QImage bare = chooser->grab().toImage();
        // Text and menu are restored before the pixels are examined, because the loops below may
        // return early and the button must not stay changed.
        chooser->setText(text);
        chooser->setMenu(menu);
        // The text runs its advance from its first ink (a last glyph's ink
        // may reach its advance's end).
        int first = bare.width();
        // The search for the leftmost text column needs the whole picture, since the first ink can
        // be in any pixel row. It starts from the width, one past the last column, so any ink
        // found lowers it.
        for (int y = 0; y < bare.height(); ++y)
            for (int x = 0; x < bare.width(); ++x)
                if (withText.pixel(x, y) != bare.pixel(x, y))
                    first = std::min(first, x);
        // With the first ink at column 6 and an advance of 40, the end is 46, and columns 0 to 45
        // must be free of the arrow.
        const int end = first + chooser->fontMetrics().horizontalAdvance(text);
        for (int y = 0; y < bare.height(); ++y)
            for (int x = 0; x < end && x < bare.width(); ++x)
                if (withArrow.pixel(x, y) != withText.pixel(x, y))
                    return ::testing::AssertionFailure() << "its menu arrow stands over \"" << text.toStdString()
                                                         << "\" at " << x << "," << y << " (text ends at " << end
                                                         << ")";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(GirderLineCardTest, CardsGrowToShowTheirTextsWhole)
{
    // Drawn as the program draws them, in its own style.
    const QString before = QApplication::style()->objectName();
    QApplication::setStyle(new RozuzDarkStyle);
    // The style is restored in a destructor so that it happens even when an ASSERT leaves the test
    // early. The name is kept and not a pointer, because QApplication owns its style and deletes
    // the old one when a new one is set.
    struct StyleBack {
        QString name;
        ~StyleBack() { QApplication::setStyle(QStyleFactory::create(name)); }
    } back{before};
    StudioView* view = showModel();
    view->window()->show();
    view->resize(1200, 800);
    kvon::AnalysisCardManager* cards = view->AnalysisCardMan();
    kvon::ObjectCardHost* host = movie(view)->objectCards();
    ASSERT_TRUE(cards && host);

    // The project card as its link opens it: made, then its texts set.
    auto project = std::make_shared<kvon::BridgeAnalysisGirderLineCardProject>(cards, nullptr);
    // The card is added before its texts are synced, so its window is first laid out without them
    // and has to grow afterwards. Syncing first would not exercise that growth.
    ASSERT_TRUE(cards->addCard(project, true));
    project->syncUI();
    settle();
    QFrame* projectWindow = host->card(QString::fromStdWString(project->uid()));
    ASSERT_TRUE(projectWindow);
    auto* intro = projectWindow->findChild<QLabel*>(QStringLiteral("gline_analysis_project_intro"));
    ASSERT_TRUE(intro);
    EXPECT_TRUE(intro->text().startsWith("This information is used in your analysis report."));
    EXPECT_TRUE(cardShowsWhole(projectWindow, intro)) << "the introduction";
    // The last row is the one pushed out at the bottom if the card does not grow by the full
    // height of the wrapped introduction above it.
    EXPECT_TRUE(cardShowsWhole(projectWindow, projectWindow->findChild<QWidget*>("gline_analysis_org_user_initials")))
        << "the last row";

    // A trail shown first, then given a group's place, then a girder's.
    auto bar = std::make_shared<kvon::AnalysisCardNavigationBar>(cards, nullptr);
    // The bar is added with no context at all, so its window starts small and every text below
    // arrives later.
    ASSERT_TRUE(cards->addCard(bar, true));
    QFrame* trailWindow = host->card(QString::fromStdWString(bar->uid()));
    ASSERT_TRUE(trailWindow);
    // Placed against the view's corner while still small.
    ASSERT_TRUE(host->setGeometry(QString::fromStdWString(bar->uid()), QStringLiteral("5000,5000")));
    // The first trail has a child and the second has none, so the second pass also covers an item
    // that was needed before and no longer is.
    const struct {
        const char *parent, *current, *child;
    } trails[] = {{"Bridge 1", "Span 1", "Span 1 girder 1"}, {"Span 1", "Span 1 girder 2", ""}};
    for (const auto& trail : trails) {
        // A new context is built for each trail; reusing one would carry the links added for the
        // first trail into the second.
        kvon::NavigationContext context;
        context.setParentTitle(trail.parent);
        context.addParentLink(trail.parent, {226, 1});
        context.setCurrentTitle(trail.current);
        context.addSiblingLink(trail.current, {227, 4});
        context.addSiblingLink(QStringLiteral("Span 2"), {227, 5});
        // This tests the first character: an empty child string sets neither the title nor the
        // link.
        if (*trail.child) {
            context.setChildrenTitle(trail.child);
            context.addChildLink(trail.child, {228, 10});
        }
        bar->setNavContext(context);
        bar->syncUI();
        settle();
        EXPECT_EQ(trailWindow->findChild<QToolButton*>("navCurrent")->text(), trail.current);
        for (const char* item : {"navHome", "navParent", "navCurrent", "navChild"}) {
            auto* button = trailWindow->findChild<QToolButton*>(item);
            // Items the trail does not use may be absent or hidden and are passed over. Visibility
            // is taken relative to the card's window, whatever the state of the windows above it.
            if (button && button->isVisibleTo(trailWindow)) {
                EXPECT_TRUE(cardShowsWhole(trailWindow, button)) << item << " of " << trail.current;
            }
        }
    }

    // Grown there, it stepped back inside the view.
    EXPECT_LE(trailWindow->geometry().right(), view->width() - 1);
    EXPECT_LE(trailWindow->geometry().bottom(), view->height() - 1);

    // And it narrows again with shorter texts.
    const int wide = trailWindow->width();
    bar->setNavContext(kvon::NavigationContext());
    bar->syncUI();
    settle();
    EXPECT_LT(trailWindow->width(), wide);
}

// Keys typed into a card's field are the field's: none the field leaves
// (releases, arrows, F4, Delete at the end) reaches the view under the card.
TEST_F(GirderLineCardTest, KeysTypedIntoACardFieldStayInTheCard)
{
    // The form is registered statically, for all hosts of the process, under a file and a form
    // name. It is taken out again at the end of the test by registering an empty function.
    kvon::ObjectCardHost::RegisterForm("Keys.swf", "field", [](QWidget* parent) -> QWidget* {
        auto* field = new QLineEdit(parent);
        field->setObjectName(QStringLiteral("field"));
        return field;
    });
    // Qt passes a key event that a widget ignores on to its parent, and this view stands in for
    // the one below the card. It counts presses and releases alike, without handing them on.
    struct KeyCountingView : QWidget {
        int keys = 0;
        void keyPressEvent(QKeyEvent*) override { ++keys; }
        void keyReleaseEvent(QKeyEvent*) override { ++keys; }
    } view;
    view.resize(800, 600);
    view.show();
    // The host asks for its view through a function. It is declared after the view and so
    // destroyed before it, which keeps the captured reference valid for the host's whole life.
    kvon::ObjectCardHost host([&view]() -> QWidget* { return &view; });
    host.showCard("card", "CARD", "card", "Section", QString(), "Keys.swf", "field");
    QFrame* window = host.card("card");
    ASSERT_TRUE(window);
    auto* field = window->findChild<QLineEdit*>("field");
    ASSERT_TRUE(field);
    field->setFocus();
    // Each click is a press and a release: three letters and the five keys below make 16 events,
    // and none of them may arrive at the view.
    QTest::keyClicks(field, "Job");
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_F4, Qt::Key_Delete, Qt::Key_PageUp})
        QTest::keyClick(field, key);
    // The text proves that the letters did reach the field, so the count of zero is not due to
    // lost events. It also shows that Delete at the end removed nothing.
    EXPECT_EQ(field->text(), "Job");
    EXPECT_EQ(view.keys, 0);
    kvon::ObjectCardHost::RegisterForm("Keys.swf", "field", {});
}

} // namespace

namespace {

// The design-model button: shown only for a complete run's .sst model, its
// tooltip by whether the desktop names an application for the model's type.
TEST(GirderLineCardGirder, TheDesignModelButtonFollowsTheRunAndTheDesktop)
{
    oriv::test::app();
    kvon::BridgeAnalysisGirderLineCard card(nullptr);
    const struct {
        // Each hidden row departs from the shown one in a single respect: the state, the file
        // ending or the path being empty. The shown model does not exist on disk, so the button
        // follows the path's form and the run's state and not the file.
        const wchar_t* model;
        int state;
        bool shown;
    } cases[] = {
        {L"/runs/id/Model/Girder__1.sst", 4, true},
        {L"/runs/id/Model/Girder__1.sst", 3, false},
        {L"/runs/id/Model/Girder__1.pdf", 4, false},
        {L"", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        card.setAnalysisState(c.state);
        // The section is made anew in each pass, so the visibility seen comes from this row and is
        // not left over from the one before.
        BridgeAnalysisGirderLineCardGirder section(nullptr, &card);
        section.setAnalysisId(L"{run}");
        section.setGirderReportModelPath(c.model);
        section.syncUI();
        kvon::FlarexBinding* button = section.getBindingByName("gline_analysis_results_drolm");
        ASSERT_TRUE(button);
        EXPECT_EQ(button->valueAt("visible").asBool(true), c.shown);
        // No type of this desktop claims .sst: the product is to be installed.
        if (c.shown) {
            EXPECT_EQ(button->valueAt("tooltip").asString(), "Install Corvane Kestrel to continue with detailed analysis");
        }
    }

    // The desktop's answer, through a stand-in xdg-mime on the path.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile script(QDir(bin.path()).filePath("xdg-mime"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script answers only when all three arguments match, so the check also fixes how xdg-mime
    // is called. For any other type it prints nothing and still exits with 0: having no handler is
    // an empty answer and not an error.
    script.write("#!/bin/sh\n[ \"$1 $2 $3\" = \"query default application/x-girder-model\" ] && echo kestrel.desktop\n"
                 "exit 0\n");
    // The file is closed before it is run, so that its text is written out; Linux also refuses to
    // execute a file that is still open for writing.
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ":" + path);
    EXPECT_EQ(BridgeAnalysisGirderLineCardGirder::mimeHandler("application/x-girder-model"), "kestrel.desktop");
    EXPECT_EQ(BridgeAnalysisGirderLineCardGirder::mimeHandler("application/x-other"), "");
    // The path belongs to the whole process and must be put back before the temporary folder
    // disappears. The two checks above are EXPECTs, so this line is reached even if they fail.
    qputenv("PATH", path);
}

} // namespace
