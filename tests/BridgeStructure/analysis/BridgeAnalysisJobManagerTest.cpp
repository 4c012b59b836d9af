// The job manager runs the real analysis program over the hand-worked
// bridge, and stand-ins that crash or will not stop.

#include "../TextbookBridgeModel.h"

#include <BridgeStructure/analysis/BridgeAnalysisJobManager.h>
#include <BridgeStructure/analysis/BridgeGirderLineAnalysisManager.h>
#include <BridgeStructure/editors/BridgeCompEditorController.h>
#include <BridgeStructure/analysis/Output/AnalysisResults.h>
#include <BridgeStructure/analysis/Output/Bridge.h>
#include <BridgeStructure/analysis/Output/Span.h>

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/FeatureIdentifier.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Styles/parametric/CatalogManager.h>

#include "common/FolderSnapshot.h"
#include "common/FuzzLoop.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace job_manager_test {

using namespace kvon;
using namespace kvon::BridgeAnalysis;
using bridge_textbook_test::TextbookBridgeModel;

struct Seen {
    int state;
    int64_t completed, pending;
};

struct JobManagerFixture : ::testing::Test {
    TextbookBridgeModel model;
    QTemporaryDir dataFolder;
    BridgeAnalysisJobManager manager;
    std::vector<Seen> seen;
    std::wstring id = L"0a1b2c3d-0000-4000-8000-00000000abcd";
    signals::connection subscription;

    std::shared_ptr<ParametricPartCatalog::CatalogManager> catalog;

    void SetUp() override
    {
        ASSERT_TRUE(model.bridge) << model.error.toStdString();
        const auto library = std::make_shared<ContentManagement::ContentLibrary>(
            (oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary").toStdWString(), L"/Styles/", nullptr);
        catalog = std::make_shared<ParametricPartCatalog::CatalogManager>(
            library, L"", L"", L"", ParametricPartCatalog::CatalogManager::S_BRIDGE_CONTENT_DOMAIN);
        manager.setCatalogManager(catalog);
        manager.setModel(model.ctx, dataFolder.path() + "/model.files/");
        manager.setProgramPath(ORIV_GIRDERLINE_PROGRAM);
        subscription = manager.jobStateChanged.connect(
            [this](const ClassFeatureID& bridge, const std::wstring& job, BridgeAnalysisStateStatus status) {
                EXPECT_EQ(bridge, model.bridge->id());
                EXPECT_EQ(job, id);
                seen.push_back({status.state, status.completed, status.pending});
            });
    }
    void TearDown() override { subscription.disconnect(); }

    bool waitForState(int state)
    {
        return oriv::test::waitFor([&] { return !seen.empty() && seen.back().state == state; });
    }
    std::vector<int> states() const
    {
        std::vector<int> out;
        for (const auto& s : seen)
            if (out.empty() || out.back() != s.state)
                out.push_back(s.state);
        return out;
    }
    // The bridge's settings name the run `id`, as the card's start stores them.
    bool nameTheRun()
    {
        const auto bridge = model.current();
        ModelCore::BridgeModelSettings settings = bridge->settings();
        settings.analysis.analysisId = id;
        settings.analysis.jobName = L"Job";
        settings.analysis.jobNumber = L"17";
        settings.analysis.status = 1;
        return bridge->setSettings(settings) && bridge->updateSettings();
    }
    // A stand-in program: a script that the system runs by its first line.
    QString standIn(const char* body)
    {
        const QString path = dataFolder.filePath("stand-in.sh");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("#!/bin/sh\n") + body + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
};

// The warning the program gives a prestressed girder line it analyses as one
// beam continuous over the piers.
const wchar_t* const kHoggingWarning = L"Hogging over the piers is not checked: the input gives no deck reinforcement.";

// How many of the results' girders carry that warning.
size_t continuousBeams(const QString& runFolder)
{
    QFile file(runFolder + "/Json/BVOutput.json");
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    Output::AnalysisResults results;
    results.fromJson(file.readAll().toStdString());
    size_t count = 0;
    for (const auto& bridge : results.bridges())
        for (const auto& span : bridge->spans())
            for (const auto& beam : span->longitudinalBeams())
                if (beam->errorStates())
                    for (const auto& warning : beam->errorStates()->warnings())
                        count += warning == kHoggingWarning;
    return count;
}

// The input as the job wrote it.
Dom writtenInput(const QString& runFolder)
{
    QFile file(runFolder + "/Json/BridgeAnalysisInput.json");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    bool ok = false;
    const Dom input = Dom::FromJson(file.readAll().toStdString(), &ok);
    EXPECT_TRUE(ok);
    return input;
}

TEST_F(JobManagerFixture, ARunReportsProgressAndLeavesReadableResults)
{
    oriv::test::app();
    ASSERT_TRUE(manager.sendCreateJobRequest(model.bridge->id(), id, {}));
    EXPECT_FALSE(manager.sendCreateJobRequest(model.bridge->id(), id, {})) << "one job per bridge";
    ASSERT_TRUE(waitForState(BridgeAnalysisStateComplete)) << (seen.empty() ? -1 : seen.back().state);
    EXPECT_EQ(states(), (std::vector<int>{0, 1, 3, 4}));
    // Three girder lines, then nine girders' reports.
    EXPECT_EQ(seen[1].completed, 0);
    EXPECT_EQ(seen[1].pending, 3);
    const auto lastRunning = std::find_if(seen.rbegin(), seen.rend(), [](const Seen& s) { return s.state == 1; });
    EXPECT_EQ(lastRunning->completed, 3);
    EXPECT_EQ(lastRunning->pending, 0);
    EXPECT_EQ(seen[seen.size() - 2].completed, 9);
    EXPECT_EQ(manager.pickJobStateProcess(model.bridge->id(), id), BridgeAnalysisStateComplete);
    EXPECT_LT(manager.pickJobStateProcess(model.bridge->id(), L"another"), 0);

    const QString folder = manager.runFolder(model.bridge->id());
    EXPECT_TRUE(folder.startsWith(dataFolder.path() + "/model.files/Resources/LineGirderAnalysis/("
                                  + QString::number(model.bridge->id().featureID) + ")"));
    EXPECT_TRUE(folder.endsWith("/" + QString::fromStdWString(id)));
    EXPECT_TRUE(QFile::exists(folder + "/Json/BridgeAnalysisInput.json"));
    QFile file(folder + "/Json/BVOutput.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Output::AnalysisResults results;
    results.fromJson(file.readAll().toStdString());
    ASSERT_EQ(results.bridges().size(), 1u);
    EXPECT_EQ(results.bridges()[0]->spans().size(), 3u);
    EXPECT_EQ(QDir(folder + "/Report").entryList(QDir::Files).size(), 9);
    // The default bridge's girders are simply supported, and analysed so.
    EXPECT_EQ(writtenInput(folder)["bridges"][size_t(0)]["superStructure"]["girderContinuity"].asString(),
              "SIMPLY_SUPPORTED");
    EXPECT_EQ(continuousBeams(folder), 0u);

    // The state again, queued.
    seen.clear();
    EXPECT_TRUE(manager.sendGetJobStateRequest(model.bridge->id()));
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(waitForState(BridgeAnalysisStateComplete));
}

// The bridge's kept run is current until the bridge is edited: a girder's
// row changed makes it out of date, set back it is current again, a pier
// moved makes it out of date; without its run's record nothing says it is
// current.
TEST_F(JobManagerFixture, AnEditOfTheBridgeMakesItsRunOutOfDate)
{
    oriv::test::app();
    model.services->dataFolder = (dataFolder.path() + "/model.files/").toStdWString();
    ASSERT_TRUE(nameTheRun());
    BridgeGirderLineAnalysisManager results;
    EXPECT_FALSE(results.analysedBridgeIsCurrent(model.ctx, model.bridge->id(), catalog)) << "no run yet";
    ASSERT_TRUE(manager.sendCreateJobRequest(model.bridge->id(), id, {}));
    ASSERT_TRUE(waitForState(BridgeAnalysisStateComplete));
    EXPECT_TRUE(results.analysedBridgeIsCurrent(model.ctx, model.bridge->id(), catalog));
    EXPECT_FALSE(results.analysedBridgeIsCurrent(model.ctx, model.bridge->id(), nullptr));

    // A value of a girder's row that the analysis input does not carry
    // makes the run out of date all the same: the bridge is not the one
    // analysed. Set back, it is.
    const ClassFeatureID girder = model.current()->girders().front()->id();
    fdo::Value before;
    const auto setStyle = [&](const fdo::Value& style) {
        DatabaseTable row(model.db.get(), girder.classID);
        if (!row.queryID(girder.featureID))
            return false;
        if (before.IsEmpty())
            before = row.get(L"ManualStyle");
        row.set(L"ManualStyle", style);
        ModelCore::CacheManager::Instance()->removeFeatureFromCache(model.ctx, girder);
        return row.update();
    };
    ASSERT_TRUE(setStyle(fdo::Value(std::wstring(L"Edge girder"))));
    EXPECT_FALSE(results.analysedBridgeIsCurrent(model.ctx, model.bridge->id(), catalog)) << "a girder's row changed";
    ASSERT_TRUE(setStyle(before));
    EXPECT_TRUE(results.analysedBridgeIsCurrent(model.ctx, model.bridge->id(), catalog)) << "the analysed bridge again";

    // A pier moved lays the spans out anew.
    for (const auto& pier : model.current()->piers())
        if (std::abs(pier->offset() - 35.0) < 1e-6) {
            BridgeCompEditorController editor(model.ctx, pier->id());
            editor.updateOffset(40.0);
            ASSERT_TRUE(editor.isComplete() && editor.commit().isValid());
        }
    EXPECT_FALSE(results.analysedBridgeIsCurrent(model.ctx, model.bridge->id(), catalog)) << "a pier moved";

    QFile::remove(manager.runFolder(model.bridge->id()) + "/Json/AnalysedBridgeRows.txt");
    EXPECT_FALSE(results.analysedBridgeIsCurrent(model.ctx, model.bridge->id(), catalog));
}

// Every analysis setting the bridge keeps, each away from its default,
// reaches the input the job writes, and a bridge whose girders run
// continuous over the piers is analysed as one continuous beam.
TEST_F(JobManagerFixture, TheBridgesOwnSettingsReachTheInputAndTheProgram)
{
    oriv::test::app();
    const QString logo = dataFolder.filePath("works-logo.png");
    {
        QFile file(logo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("png");
    }
    const auto bridge = model.current();
    ModelCore::BridgeModelSettings settings = bridge->settings();
    ModelCore::BridgeAnalysisSettings& analysis = settings.analysis;
    analysis.jobName = L"Mill Lane crossing";
    analysis.jobNumber = L"J-2207";
    analysis.userName = L"Pat Quinn";
    analysis.userInitials = L"PQ";
    analysis.projectName = L"Ring road stage 2";
    analysis.companyName = L"Civil Works Ltd";
    analysis.companyAddress = L"1 Bridge Street, Ayr";
    analysis.companyLogo = logo.toStdWString();
    analysis.reverseBendingPlot = true;
    analysis.harpTendons = true;
    ASSERT_TRUE(analysis.setPermissibleFactor(0.8));
    settings.deckSection.concreteStrength = 40.0;
    settings.deckSection.superimposedDeadLoad = 1.5;
    settings.deckSection.wearingSurfaceThickness = 0.075;
    settings.deckSection.leftBarrierWidth = 0.5;
    settings.deckSection.rightBarrierWidth = 0.25;
    ASSERT_TRUE(bridge->setFeatureAttribute(ModelCore::FeatureAttribute::Name, L"Mill Lane Bridge"));
    ASSERT_TRUE(bridge->setSettings(settings));
    ASSERT_TRUE(bridge->update(false) && bridge->updateSettings());
    ASSERT_TRUE(model.current()->setGirderContinuity(ModelCore::BridgeModel::DeckAndGirders));
    ASSERT_TRUE(model.setRoadFunction(L"Collector"));

    ASSERT_TRUE(manager.sendCreateJobRequest(model.bridge->id(), id, {}));
    ASSERT_TRUE(waitForState(BridgeAnalysisStateComplete)) << (seen.empty() ? -1 : seen.back().state);
    const QString run = manager.runFolder(model.bridge->id());
    const Dom input = writtenInput(run);

    const Dom& general = input["general"];
    EXPECT_EQ(general["user"].asString(), "PQ") << "the initials, not the user's name";
    EXPECT_EQ(general["projectName"].asString(), "Ring road stage 2");
    EXPECT_TRUE(general["reverseBendingPlot"].asBool(false));
    EXPECT_EQ(general["organization"]["name"].asString(), "Civil Works Ltd");
    EXPECT_EQ(general["organization"]["address"].asString(), "1 Bridge Street, Ayr");
    EXPECT_EQ(general["organization"]["logoFilename"].asString(), "works-logo.png");

    const Dom& record = input["bridges"][size_t(0)];
    EXPECT_EQ(record["bridgeName"].asString(), "Mill Lane Bridge");
    EXPECT_EQ(record["jobName"].asString(), "Mill Lane crossing");
    EXPECT_EQ(record["jobRef"].asString(), "J-2207");
    const Dom& superStructure = record["superStructure"];
    EXPECT_TRUE(superStructure["harpTendons"].asBool(false)) << "prestressed girders may be harped";
    EXPECT_EQ(superStructure["girderContinuity"].asString(), "FULLY_CONTINUOUS");
    EXPECT_DOUBLE_EQ(superStructure["sdl"].asDouble(0), 1.5);
    ASSERT_EQ(superStructure["spans"].size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(superStructure["spans"][i]["sdl"].asDouble(0), 1.5) << i;
    EXPECT_DOUBLE_EQ(superStructure["roadway"]["width"].asDouble(0), TextbookBridgeModel::DeckWidth - 0.75)
        << "the carriageway between the barriers";
    EXPECT_DOUBLE_EQ(superStructure["roadway"]["wearingSurfaceThickness"].asDouble(0), 0.075);
    EXPECT_EQ(superStructure["roadway"]["roadType"].asString(), "OTHER_PUBLIC") << "the road's function, Collector";
    bool deckConcrete = false;
    for (size_t i = 0; i < superStructure["materials"].size(); ++i) {
        const Dom& material = superStructure["materials"][i];
        deckConcrete = deckConcrete
                       || (material["materialType"].asString() == "CONCRETE" && material["strength"].asDouble(0) == 40.0);
    }
    EXPECT_TRUE(deckConcrete) << "the deck's concrete";
    const Dom& design = input["tasks"][size_t(1)]["parameters"];
    EXPECT_DOUBLE_EQ(design["userPermissibleFactor"].asDouble(0), 0.8);

    // The program read the superstructure as continuous: each of the nine
    // girders (three lines over three spans) says so.
    EXPECT_EQ(continuousBeams(run), 9u);
}

// The analysis first writes the dimensions the extension database does not
// keep for this state of the bridge (a new model has none yet).
TEST_F(JobManagerFixture, AnAnalysisWritesTheDimensionsItsBridgeLacks)
{
    oriv::test::app();
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
    ASSERT_TRUE(services);
    const auto bridge = model.current();
    const ModelCore::FeatureIdentifier identifier(bridge->id(), bridge->guid(), model.ctx, {});
    ASSERT_TRUE(services->dimensionsUpdatePending(model.ctx, identifier));
    ASSERT_TRUE(manager.sendCreateJobRequest(model.bridge->id(), id, {}));
    ASSERT_TRUE(waitForState(BridgeAnalysisStateComplete)) << (seen.empty() ? -1 : seen.back().state);
    EXPECT_FALSE(services->dimensionsUpdatePending(model.ctx, identifier));
}

// A run the program never saw end (killed: here its manager goes without a
// word, as with the process, and its analysis program with it) is failed at
// the next look, saying so: its folder with 4 of 9 reports, and the whole
// results of an earlier attempt, set aside and never read; a new run starts.
// A run that ended here, however, is left as it ended.
TEST_F(JobManagerFixture, ARunUnderWayWhenTheProgramEndedIsFailedAtTheNextLook)
{
    oriv::test::app();
    const QString files = dataFolder.path() + "/model.files/";
    model.services->dataFolder = files.toStdWString();
    ASSERT_TRUE(nameTheRun());
    // Ended here (complete, or an earlier attempt's results read, or
    // cancelled): nothing to recover.
    ASSERT_TRUE(manager.sendCreateJobRequest(model.bridge->id(), id, {}));
    ASSERT_TRUE(waitForState(BridgeAnalysisStateComplete));
    const QString run = manager.runFolder(model.bridge->id());
    {
        BridgeAnalysisJobManager next;
        EXPECT_FALSE(next.recoverUnfinishedRun(model.ctx, files, model.bridge->id())) << "a complete run";
        EXPECT_TRUE(BridgeGirderLineAnalysisManager().getResults(model.ctx, model.bridge->id()));
    }
    for (const char* program : {"exit 0", "trap '' TERM\necho progress 0 3\nwhile :; do sleep 0.1; done"}) {
        seen.clear();
        manager.setProgramPath(standIn(program));
        ASSERT_TRUE(manager.sendCreateJobRequest(model.bridge->id(), id, {}));
        ASSERT_TRUE(oriv::test::waitFor([&] { return !seen.empty() && seen.back().state != 0; }));
        manager.sendCancelJobRequest(model.bridge->id());
        ASSERT_TRUE(oriv::test::waitFor([&] { return seen.back().state == 4 || seen.back().state >= 9; }));
        BridgeAnalysisJobManager next;
        EXPECT_FALSE(next.recoverUnfinishedRun(model.ctx, files, model.bridge->id())) << program;
    }

    // Four reports written, then killed with its program.
    const QString started = dataFolder.filePath("started");
    {
        BridgeAnalysisJobManager killed;
        killed.setCatalogManager(catalog);
        killed.setModel(model.ctx, files);
        killed.setProgramPath(standIn(("mkdir -p \"$1/Report\"\nfor i in 1 2 3 4; do echo pdf > \"$1/Report/G$i.pdf\"; "
                                       "echo \"reports $i 9\"; done\necho $$ > '"
                                       + started + "'\nwhile :; do sleep 0.1; done")
                                          .toUtf8()
                                          .constData()));
        ASSERT_TRUE(killed.sendCreateJobRequest(model.bridge->id(), id, {}));
        ASSERT_TRUE(oriv::test::waitFor([&] { return QFile::exists(started) && QFileInfo(started).size() > 0; }));
        ASSERT_TRUE(oriv::test::waitFor([&] {
            return killed.pickJobStateProcess(model.bridge->id(), id) == BridgeAnalysisStateDownloading;
        }));
    }
    ASSERT_TRUE(QFile::exists(run + "/Json/BVOutput.json")) << "the earlier attempt's whole results";
    EXPECT_FALSE(BridgeGirderLineAnalysisManager().getResults(model.ctx, model.bridge->id())) << "not this run's";

    BridgeAnalysisJobManager next;
    std::vector<int> states;
    const auto watch = next.jobStateChanged.connect(
        [&](const ClassFeatureID&, const std::wstring&, BridgeAnalysisStateStatus s) { states.push_back(s.state); });
    EXPECT_TRUE(next.recoverUnfinishedRun(model.ctx, files, model.bridge->id()));
    EXPECT_EQ(states, (std::vector<int>{BridgeAnalysisStateFailed}));
    EXPECT_EQ(next.pickJobStateProcess(model.bridge->id(), id), BridgeAnalysisStateFailed);
    std::vector<std::wstring> errors;
    ASSERT_TRUE(next.getErrors(model.bridge->id(), id, errors));
    EXPECT_EQ(errors, std::vector<std::wstring>{L"The last analysis did not finish."});
    EXPECT_FALSE(QFileInfo::exists(run));
    EXPECT_EQ(QDir(run + ".unfinished/Report").entryList({"G?.pdf"}, QDir::Files).size(), 4);
    EXPECT_FALSE(BridgeGirderLineAnalysisManager().getResults(model.ctx, model.bridge->id()));
    // Its job known now, it is not failed again; a later look still says so.
    EXPECT_FALSE(next.recoverUnfinishedRun(model.ctx, files, model.bridge->id()));
    EXPECT_EQ(states.size(), 1u);
    EXPECT_TRUE(BridgeAnalysisJobManager().recoverUnfinishedRun(model.ctx, files, model.bridge->id()));

    // Offered again, it runs.
    next.setCatalogManager(catalog);
    next.setModel(model.ctx, files);
    next.setProgramPath(ORIV_GIRDERLINE_PROGRAM);
    ASSERT_TRUE(next.sendCreateJobRequest(model.bridge->id(), id, {}));
    ASSERT_TRUE(oriv::test::waitFor(
        [&] { return next.pickJobStateProcess(model.bridge->id(), id) == BridgeAnalysisStateComplete; }));
    EXPECT_TRUE(BridgeGirderLineAnalysisManager().getResults(model.ctx, model.bridge->id()));
    EXPECT_FALSE(BridgeAnalysisJobManager().recoverUnfinishedRun(model.ctx, files, model.bridge->id()));
}

TEST_F(JobManagerFixture, AProgramCrashingTwiceIsRetriedOnceThenFails)
{
    oriv::test::app();
    manager.setProgramPath(standIn("echo oops >&2\nkill -SEGV $$"));
    ASSERT_TRUE(manager.sendCreateJobRequest(model.bridge->id(), id, {}));
    ASSERT_TRUE(waitForState(BridgeAnalysisStateFailed));
    EXPECT_EQ(states(), (std::vector<int>{0, 2, 10}));
    std::vector<std::wstring> errors;
    ASSERT_TRUE(manager.getErrors(model.bridge->id(), id, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], L"The analysis program stopped unexpectedly");
}

// Exit 0 without results, a program that is not there, an id that cannot
// name a folder.
TEST_F(JobManagerFixture, FailuresThatAreNotRetried)
{
    oriv::test::app();
    manager.setProgramPath(standIn("exit 0"));
    ASSERT_TRUE(manager.sendCreateJobRequest(model.bridge->id(), id, {}));
    ASSERT_TRUE(waitForState(BridgeAnalysisStateFailed));
    EXPECT_EQ(states(), (std::vector<int>{0, 10}));

    seen.clear();
    manager.setProgramPath(dataFolder.filePath("no-such-program"));
    ASSERT_TRUE(manager.sendCreateJobRequest(model.bridge->id(), id, {}));
    ASSERT_TRUE(waitForState(BridgeAnalysisStateFailed));
    EXPECT_EQ(states(), (std::vector<int>{0, 10}));

    EXPECT_FALSE(manager.sendCreateJobRequest(model.bridge->id(), L"../x", {}));
}

TEST_F(JobManagerFixture, ACancelStopsAProgramThatIgnoresTerminate)
{
    oriv::test::app();
    manager.setProgramPath(standIn("trap '' TERM\necho progress 0 3\nwhile :; do sleep 0.1; done"));
    ASSERT_TRUE(manager.sendCreateJobRequest(model.bridge->id(), id, {}));
    ASSERT_TRUE(waitForState(BridgeAnalysisStateRunning));
    EXPECT_TRUE(manager.sendCancelJobRequest(model.bridge->id()));
    EXPECT_EQ(seen.back().state, BridgeAnalysisStateCanceling);
    ASSERT_TRUE(waitForState(BridgeAnalysisStateCanceled)) << "killed after 2 s";
    EXPECT_EQ(states(), (std::vector<int>{0, 1, 8, 9}));
    EXPECT_FALSE(manager.sendCancelJobRequest(model.bridge->id()));
}

// A received model can hold links in its files folder. The manager makes
// its run folder and writes the input without following any, and reads the
// results only as a file of the run folder: a planted link fails the job and
// leaves what lies outside as it was.
TEST_F(JobManagerFixture, NoLinkInTheModelFolderIsFollowed)
{
    oriv::test::app();
    QTemporaryDir outside;
    ASSERT_TRUE(QDir(outside.path()).mkpath("folder"));
    Output::AnalysisResults kept;
    kept.bridges().push_back(std::make_shared<Output::Bridge>());
    {
        QFile file(outside.filePath("results.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept.toJson("\t", "\r\n").c_str());
    }
    // Where this bridge's run folder lies, from a run that makes it.
    const QString files = dataFolder.path() + "/model.files";
    manager.setProgramPath(standIn("exit 0"));
    ASSERT_TRUE(manager.sendCreateJobRequest(model.bridge->id(), id, {}));
    ASSERT_TRUE(waitForState(BridgeAnalysisStateFailed));
    const QString run = manager.runFolder(model.bridge->id());
    ASSERT_TRUE(QDir(files + "/Resources").removeRecursively());

    const struct {
        QString link, target;
    } cases[] = {
        {files + "/Resources", outside.filePath("folder")},
        {files + "/Resources/LineGirderAnalysis", outside.filePath("folder")},
        {run, outside.filePath("folder")},
        {run + "/Json", outside.filePath("folder")},
        {run + "/Json/BridgeAnalysisInput.json", outside.filePath("input.json")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.link).path()));
        ASSERT_TRUE(QFile::link(c.target, c.link));
        const auto before = oriv::test::folderSnapshot(outside.path());
        seen.clear();
        ASSERT_TRUE(manager.sendCreateJobRequest(model.bridge->id(), id, {}));
        ASSERT_TRUE(waitForState(BridgeAnalysisStateFailed));
        EXPECT_EQ(states(), (std::vector<int>{10})) << "the program never starts";
        std::vector<std::wstring> errors;
        ASSERT_TRUE(manager.getErrors(model.bridge->id(), id, errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(L"link"), std::wstring::npos) << QString::fromStdWString(errors[0]).toStdString();
        EXPECT_EQ(oriv::test::folderSnapshotDifference(before, oriv::test::folderSnapshot(outside.path())), "");
        ASSERT_TRUE(QFile::remove(c.link));
        ASSERT_TRUE(QDir(files + "/Resources").removeRecursively());
    }

    // Results that are a link to a readable file elsewhere are not this run's.
    seen.clear();
    manager.setProgramPath(standIn(("ln -s '" + outside.filePath("results.json") + "' \"$1/Json/BVOutput.json\"")
                                       .toUtf8()
                                       .constData()));
    ASSERT_TRUE(manager.sendCreateJobRequest(model.bridge->id(), id, {}));
    ASSERT_TRUE(waitForState(BridgeAnalysisStateFailed));
    EXPECT_EQ(states(), (std::vector<int>{0, 10}));
}

} // namespace job_manager_test
