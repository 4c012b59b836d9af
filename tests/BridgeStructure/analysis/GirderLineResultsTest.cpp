// The girder-line results manager over the hand-worked bridge: the run
// folders it looks in, what it reads from the output file, its cache per
// bridge, and the names from a result file it refuses.

#include "../TextbookBridgeModel.h"

#include <BridgeStructure/analysis/BridgeGirderLineAnalysisManager.h>

#include <Oriv_ModelCore/IBridgeExtendedServices.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace girderlineresultstest {

using namespace kvon;
using namespace kvon::BridgeAnalysis;
using bridge_textbook_test::TextbookBridgeModel;

namespace {

// Two bridges, the first with two spans; girder "G1" in both spans (the
// later wins), "G2" without results, and file names of every kind.
const char* const twoBridgeOutput = R"({
  "version": "%1",
  "bridges": [{
    "bridgeRef": "first",
    "messages": {"errors": ["span 2 too long"]},
    "spans": [
      {"spanRef": 1, "longitudinalBeams": [
        {"girderLineRef": 1, "girderRef": "G1", "reportFile": "early.pdf"},
        {"girderLineRef": 2, "girderRef": "G2", "modelFile": "/etc/passwd", "logFile": "../../../outside.txt",
         "reportFile": "pages/g2.pdf"}]},
      {"spanRef": 2, "longitudinalBeams": [
        {"girderLineRef": 1, "girderRef": "G1", "reportFile": "late.pdf",
         "result": {"status": "OK", "performance": [
           {"groupCombination": 1, "ratio": 0.8, "criticalPos": 17.5, "analysisType": "LIVE_BENDING",
            "loadOriginType": "MAX_POS", "limitState": "ULS"},
           {"groupCombination": 2, "ratio": 0.4, "criticalPos": 3.0, "analysisType": "LIVE_SHEAR",
            "loadOriginType": "MAX_NEG", "limitState": "SLS"}]}}]}]
  }, {
    "bridgeRef": "second", "spans": []
  }]
})";

struct GirderLineModel : TextbookBridgeModel {
    QTemporaryDir dir;
    std::shared_ptr<BridgeGirderLineAnalysisManager> manager = std::make_shared<BridgeGirderLineAnalysisManager>();

    GirderLineModel()
    {
        services->dataFolder = QDir(dir.path()).filePath("model.files/").toStdWString();
        services->appData = QDir(dir.path()).filePath("app/").toStdWString();
        setAnalysis(L"A", L"Job", L"17");
    }
    bool setAnalysis(const std::wstring& id, const std::wstring& job, const std::wstring& number)
    {
        const auto b = current();
        ModelCore::BridgeModelSettings settings = b->settings();
        settings.analysis.analysisId = id;
        settings.analysis.jobName = job;
        settings.analysis.jobNumber = number;
        return b->setSettings(settings) && b->updateSettings();
    }
    // The run folder of the current bridge and analysis under one of the two roots.
    QString runFolder(bool kept, const QString& analysis = QStringLiteral("A")) const
    {
        const QString run = QStringLiteral("(%1)%2/%3/")
                                .arg(bridge->id().featureID)
                                .arg(QString::fromStdWString(bridge->guid()), analysis);
        return kept ? QDir(dir.path()).filePath("model.files/Resources/LineGirderAnalysis/" + run)
                    : QDir(dir.path()).filePath("app/BridgeAnalysis/" + run);
    }
    bool writeRun(const QString& folder, const QStringList& subfolders, const char* version = "1.0.0")
    {
        QDir().mkpath(folder + "Json");
        for (const QString& sub : subfolders)
            QDir().mkpath(folder + sub);
        QFile file(folder + "Json/BVOutput.json");
        return file.open(QIODevice::WriteOnly)
               && file.write(QString::fromLatin1(twoBridgeOutput).arg(QLatin1String(version)).toUtf8()) > 0;
    }
};

} // namespace

TEST(GirderLineResults, TheKeptRunsFirstBridgeIsReadWithItsFoldersAndGirders)
{
    GirderLineModel m;
    ASSERT_TRUE(m.bridge);
    const QString kept = m.runFolder(true);
    ASSERT_TRUE(m.writeRun(kept, {"Report", "Model"}));
    ASSERT_TRUE(m.writeRun(m.runFolder(false), {"Log"})); // the last run loses to the kept one

    const auto results = m.manager->getResults(m.ctx, m.bridge->id());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->bridgeReferenceID(), L"first");
    EXPECT_EQ(results->analysisId(), L"A");
    EXPECT_EQ(results->featureId(), m.bridge->id());
    EXPECT_EQ(results->reportFolder(), (kept + "Report/").toStdWString());
    EXPECT_EQ(results->modelFolder(), (kept + "Model/").toStdWString());
    EXPECT_EQ(results->logFolder(), L"") << "the kept run has no Log folder";
    ASSERT_NE(results->errorStates(), nullptr);
    EXPECT_EQ(results->errorStates()->errors(), std::vector<std::wstring>{L"span 2 too long"});

    ASSERT_EQ(results->girderResults().size(), 2u);
    const auto& g1 = results->girderResults().at(L"G1");
    EXPECT_EQ(g1->spanReferenceID(), 2u) << "the later beam of a girder wins";
    EXPECT_EQ(g1->designReportFileName(), L"late.pdf");
    EXPECT_EQ(g1->status(), AnalysisResultType::OK);
    ASSERT_EQ(g1->performanceRatios().size(), 2u);
    const auto& ratio = *g1->performanceRatios()[0];
    EXPECT_EQ(ratio.groupCombination(), 1u);
    EXPECT_DOUBLE_EQ(ratio.ratio(), 0.8);
    EXPECT_DOUBLE_EQ(ratio.criticalPosition(), 17.5);
    EXPECT_EQ(ratio.analysisType(), PerformanceRatioAnalysisType::LIVE_BENDING);
    EXPECT_EQ(ratio.loadOriginType(), PerformanceRatioLoadOriginType::MAX_POS);
    EXPECT_EQ(ratio.limitStateType(), PerformanceRatioLimitStateType::ULS);

    const auto& g2 = results->girderResults().at(L"G2");
    EXPECT_EQ(g2->status(), AnalysisResultType::NotSet);
    EXPECT_TRUE(g2->performanceRatios().empty());
    ASSERT_NE(g2->errorStates(), nullptr);
    EXPECT_TRUE(g2->errorStates()->fatals().empty() && g2->errorStates()->warnings().empty());
    // Names from the file stay inside their run folder.
    EXPECT_EQ(g2->modelFileName(), L"");
    EXPECT_EQ(g2->logFileName(), L"");
    EXPECT_EQ(g2->designReportFileName(), L"pages/g2.pdf");
}

TEST(GirderLineResults, TheLastRunGivesNoReportOrModelFolder)
{
    GirderLineModel m;
    ASSERT_TRUE(m.bridge);
    const QString last = m.runFolder(false);
    ASSERT_TRUE(m.writeRun(last, {"Log", "Report", "Model"}));
    const auto results = m.manager->getResults(m.ctx, m.bridge->id());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->logFolder(), (last + "Log/").toStdWString());
    EXPECT_EQ(results->reportFolder(), L"");
    EXPECT_EQ(results->modelFolder(), L"");
}

TEST(GirderLineResults, ResultsStayCachedUntilClearedOrTheAnalysisChanges)
{
    GirderLineModel m;
    ASSERT_TRUE(m.bridge);
    ASSERT_TRUE(m.writeRun(m.runFolder(true), {}));
    const auto first = m.manager->getResults(m.ctx, m.bridge->id());
    ASSERT_TRUE(first);
    ASSERT_TRUE(QDir(m.runFolder(true)).removeRecursively());
    EXPECT_EQ(m.manager->getResults(m.ctx, m.bridge->id()), first) << "the file is not read again";

    m.manager->clearResults(m.ctx, ClassFeatureID(m.bridge->id().classID, 999999)); // no such bridge
    EXPECT_EQ(m.manager->getResults(m.ctx, m.bridge->id()), first);
    m.manager->clearResults(m.ctx, m.bridge->id());
    EXPECT_FALSE(m.manager->getResults(m.ctx, m.bridge->id())) << "the folder is gone";

    ASSERT_TRUE(m.writeRun(m.runFolder(true), {}));
    ASSERT_TRUE(m.manager->getResults(m.ctx, m.bridge->id()));
    ASSERT_TRUE(m.setAnalysis(L"B", L"Job", L"17"));
    EXPECT_FALSE(m.manager->getResults(m.ctx, m.bridge->id())) << "analysis B has no run";
    ASSERT_TRUE(m.writeRun(m.runFolder(true, "B"), {}));
    const auto b = m.manager->getResults(m.ctx, m.bridge->id());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->analysisId(), L"B");

    m.manager->clearResults();
    ASSERT_TRUE(QDir(m.runFolder(true, "B")).removeRecursively());
    EXPECT_FALSE(m.manager->getResults(m.ctx, m.bridge->id()));
}

TEST(GirderLineResults, NoResultsWithoutACompleteSafeAnalysisOrAReadableFile)
{
    GirderLineModel m;
    ASSERT_TRUE(m.bridge);
    ASSERT_TRUE(m.writeRun(m.runFolder(true), {}));
    struct Case {
        std::wstring id, job, number;
    };
    for (const Case& c : {Case{L"", L"Job", L"17"}, Case{L"A", L"", L"17"}, Case{L"A", L"Job", L""},
                          Case{L"..", L"Job", L"17"}, Case{L"x/../A", L"Job", L"17"}, Case{L"A\\B", L"Job", L"17"}}) {
        ASSERT_TRUE(m.setAnalysis(c.id, c.job, c.number));
        EXPECT_FALSE(m.manager->getResults(m.ctx, m.bridge->id())) << QString::fromStdWString(c.id).toStdString();
    }
    ASSERT_TRUE(m.setAnalysis(L"A", L"Job", L"17"));
    ASSERT_TRUE(m.manager->getResults(m.ctx, m.bridge->id()));
    m.manager->clearResults();
    ASSERT_TRUE(m.writeRun(m.runFolder(true), {}, "1.0.1"));
    EXPECT_FALSE(m.manager->getResults(m.ctx, m.bridge->id())) << "another output version";
    EXPECT_FALSE(m.manager->getResults(m.ctx, ClassFeatureID(-1, -1)));
    DynamicServiceManager::instance().unRegisterService(typeid(ModelCore::IModelCoreServices));
    ASSERT_TRUE(m.writeRun(m.runFolder(true), {}));
    EXPECT_FALSE(m.manager->getResults(m.ctx, m.bridge->id())) << "no model-core service";
}

TEST(GirderLineResults, AnOutputThatIsALinkOrNoRegularFileIsNotRead)
{
    // A received model may hold its kept run with anything in the output's
    // place: a link to results elsewhere, a FIFO that a read would wait on.
    for (const char* kind : {"link", "fifo", "linked folder"}) {
        SCOPED_TRACE(kind);
        GirderLineModel m;
        ASSERT_TRUE(m.bridge);
        const QString outside = QDir(m.dir.path()).filePath("outside/");
        ASSERT_TRUE(m.writeRun(outside, {}));
        const QString kept = m.runFolder(true);
        ASSERT_TRUE(QDir().mkpath(kept));
        const QByteArray output = QFile::encodeName(kept + "Json/BVOutput.json");
        if (std::string(kind) == "linked folder") {
            ASSERT_TRUE(QFile::link(outside + "Json", kept + "Json"));
        } else {
            ASSERT_TRUE(QDir().mkpath(kept + "Json"));
            if (std::string(kind) == "link")
                ASSERT_TRUE(QFile::link(outside + "Json/BVOutput.json", kept + "Json/BVOutput.json"));
            else
                ASSERT_EQ(::mkfifo(output.constData(), 0600), 0);
        }
        EXPECT_FALSE(m.manager->getResults(m.ctx, m.bridge->id()));
    }
}

TEST(GirderLineResults, TheExtensionServiceHandsOutOneManager)
{
    GirderLineModel m;
    const auto service = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
    ASSERT_TRUE(service);
    const auto manager = service->girderLineAnalysisManager();
    ASSERT_TRUE(manager);
    EXPECT_EQ(service->girderLineAnalysisManager(), manager);
    ASSERT_TRUE(m.writeRun(m.runFolder(true), {}));
    EXPECT_TRUE(manager->getResults(m.ctx, m.bridge->id()));
}

} // namespace girderlineresultstest
