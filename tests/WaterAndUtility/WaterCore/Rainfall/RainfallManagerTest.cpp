#include <WaterAndUtility/WaterCore/ApplicationContextDrainage.h>
#include <WaterAndUtility/WaterCore/Rainfall/RainfallIDFContent.h>

#include "../TestModelCoreServices.h"
#include "RainfallModelFixture.h"
#include "common/LogCapture.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/ModelSettings.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

TEST_F(RainfallManagerTest, IdentifiersThatCouldLeaveTheirFolderAreRefused)
{
    for (const wchar_t* id : {L"IDF", L"IDF/", L"idf/x", L"IDF//x", L"IDF/a:b", L"IDF/../x", L"IDF/./x", L"/IDF/x",
                              L"IDF/a\\b", L"IDF/a*", L"Other/x", L"", L"IDF/x/.."}) {
        EXPECT_FALSE(RainfallManager::IsValidRainfallID(id)) << QString::fromWCharArray(id).toStdString();
        EXPECT_FALSE(manager().addRainfall(id, table())) << QString::fromWCharArray(id).toStdString();
    }
    for (const wchar_t* id : {L"IDF/Test", L"IDF/sub/Test", L"IDF/13DC308D-3D1F-472A-A4A4-5C962DD7BB9D"})
        EXPECT_TRUE(RainfallManager::IsValidRainfallID(id)) << QString::fromWCharArray(id).toStdString();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(model->getModelLibraryDataFolder()) + "Rules/x.PraxItem"));

    EXPECT_EQ(RainfallManager::ParentCatalog(L"IDF/sub/Test"), L"IDF/sub");
    EXPECT_EQ(RainfallManager::RainfallName(L"IDF/sub/Test"), L"Test");
    EXPECT_EQ(RainfallManager::RainfallID(L"IDF/sub", L"Test"), L"IDF/sub/Test");
}

TEST_F(RainfallManagerTest, ListsReadsAndWritesTheModelsRainfalls)
{
    const std::wstring builtIn = kvon::ModelSettings::DefaultRainfallID;
    auto curve = manager().getRainfall(builtIn);
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->id(), builtIn);
    EXPECT_NEAR(curve->calculate(10, 900, solvane::RainfallUnit_InchPerHour), 4.81, 0.01);
    EXPECT_FALSE(manager().hasLocal(builtIn)); // only the shipped library holds it

    ASSERT_TRUE(manager().addRainfall(L"IDF/sub/Test", table()));
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(manager().hasLocal(L"IDF/sub/Test"));
    std::set<std::wstring> all;
    ASSERT_TRUE(manager().getRainfalls(all, L"", true));
    EXPECT_EQ(all, (std::set<std::wstring>{builtIn, L"IDF/sub/Test"}));
    std::set<std::wstring> top;
    ASSERT_TRUE(manager().getRainfalls(top, L"IDF", false));
    EXPECT_EQ(top, (std::set<std::wstring>{builtIn}));
    const auto back = manager().getRainfall(L"IDF/sub/Test");
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->intensityAt(10, 900), 4.06, 0.01);
    EXPECT_FALSE(manager().getRainfall(L"IDF/None"));
}

TEST_F(RainfallManagerTest, CopyRenameAndDeleteCarryTheCompanionFolder)
{
    ASSERT_TRUE(manager().addRainfall(L"IDF/A", table()));
    QDir().mkpath(local("IDF/A.rainfall"));
    QFile extra(local("IDF/A.rainfall/notes.txt"));
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.close();
    notified = 0;

    ASSERT_TRUE(manager().renameRainfall(L"IDF/A", L"IDF/sub/B"));
    EXPECT_EQ(notified, 3);
    EXPECT_FALSE(manager().hasLocal(L"IDF/A"));
    EXPECT_FALSE(QFileInfo::exists(local("IDF/A.rainfall")));
    EXPECT_TRUE(QFileInfo::exists(local("IDF/sub/B.rainfall/notes.txt")));
    const auto renamed = manager().getRainfall(L"IDF/sub/B");
    ASSERT_TRUE(renamed);
    QFile item(local("IDF/sub/B.PraxItem"));
    ASSERT_TRUE(item.open(QIODevice::ReadOnly));
    EXPECT_TRUE(item.readAll().contains("\"RainfallID\": \"IDF/sub/B\""));

    // The built-in item lives in the shipped library only: it copies, but
    // deleting it (and so renaming it) fails and leaves it as it was.
    const std::wstring builtIn = kvon::ModelSettings::DefaultRainfallID;
    EXPECT_TRUE(manager().copyRainfall(builtIn, L"IDF/Mine"));
    EXPECT_TRUE(manager().hasLocal(L"IDF/Mine"));
    EXPECT_FALSE(manager().deleteRainfall(builtIn));
    EXPECT_FALSE(manager().renameRainfall(builtIn, L"IDF/Other"));
    EXPECT_FALSE(manager().hasLocal(L"IDF/Other"));
    EXPECT_TRUE(manager().getRainfall(builtIn));

    // A rainfall with no item copies nothing and still succeeds.
    EXPECT_TRUE(manager().copyRainfall(L"IDF/Nothing", L"IDF/Nothing2"));
    EXPECT_FALSE(manager().hasLocal(L"IDF/Nothing2"));
}

TEST_F(RainfallManagerTest, ScriptFormsAndTheModelDefault)
{
    // An item with a script form: its rainfall must be an equation.
    QDir().mkpath(local("IDF"));
    QFile bad(local("IDF/Script.PraxItem"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"EmbeddedData": {"RainfallType": "IDF", "SubType": "Tabular", "Data": {"EquationJSForm": "1+1",
                "IntensityTable": []}}})");
    bad.close();
    EXPECT_FALSE(manager().getRainfall(L"IDF/Script"));

    // A script form that is not arithmetic gives no value and the rainfall
    // answers with its own form, logged.
    addScriptedCopy("B/Math.pow(D+TOC,E)");
    oriv::test::LogCapture log(kvon::Log::Warning);
    const auto scripted = manager().getRainfall(L"IDF/Js");
    ASSERT_TRUE(scripted);
    EXPECT_NEAR(scripted->intensityAt(10, 900), 4.81, 0.01);
    EXPECT_TRUE(log.contains(L"its own form is used"));

    solvane::RainfallConfig config;
    config.setRainfallFilePath(local("IDF/Js.PraxItem").toStdWString());
    ASSERT_TRUE(RainfallManager::UpdateRainfallConfigForPraxItem(config));
    EXPECT_NE(config.getRainfallFilePath(), local("IDF/Js.PraxItem").toStdWString());
    EXPECT_FALSE(QString::fromStdWString(config.getRainfallFilePath()).startsWith(QDir::tempPath() + "/Js"));
    EXPECT_TRUE(config.getEquationParser());
    QFile copy(QString::fromStdWString(config.getRainfallFilePath()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll().contains("\"EquationForm\": \"B/Math.pow(D+TOC,E)\""));
    solvane::RainfallConfig missing;
    missing.setRainfallFilePath(L"/no/such.PraxItem");
    EXPECT_FALSE(RainfallManager::UpdateRainfallConfigForPraxItem(missing));
    EXPECT_EQ(missing.getRainfallFilePath(), L"/no/such.PraxItem");

    // An empty setting reads and stores the built-in curve.
    model->setDefaultRainfallID(L"");
    EXPECT_EQ(manager().getModelDefaultRainfall(), kvon::ModelSettings::DefaultRainfallID);
    EXPECT_EQ(model->getDefaultRainfallID(), kvon::ModelSettings::DefaultRainfallID);
    // Only a default that changes tells the shown analyses to run again.
    int told = 0;
    signals::connections heard;
    heard += manager().rainfallsChanged.connect([&told] { ++told; });
    EXPECT_FALSE(manager().setModelDefaultRainfall(kvon::ModelSettings::DefaultRainfallID));
    EXPECT_FALSE(manager().setModelDefaultRainfall(L"IDF/../x"));
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(manager().setModelDefaultRainfall(L"IDF/Js"));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(manager().isModelDefaultRainfall(L"IDF/Js"));
    EXPECT_FALSE(manager().isModelDefaultRainfall(L"IDF/js"));
}

TEST_F(RainfallManagerTest, TheDrainageRulesNameTheDefaultRainfall)
{
    EXPECT_EQ(RainfallManager::getDefaultRainfallFromRule(QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString()),
              kvon::ModelSettings::DefaultRainfallID);
    QTemporaryDir empty;
    EXPECT_EQ(RainfallManager::getDefaultRainfallFromRule(empty.path().toStdWString()), L"");

    // Reset takes the rule's rainfall from the service's resource folder.
    ASSERT_TRUE(manager().setModelDefaultRainfall(L"IDF/Other"));
    auto services = std::make_shared<water_test::ModelCoreServices>();
    services->resources = QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();
    water_test::ModelCoreServices::registerService(services);
    manager().resetModelDefaultRainfall();
    EXPECT_EQ(manager().getModelDefaultRainfall(), kvon::ModelSettings::DefaultRainfallID);

    // A folder whose rule names no valid rainfall changes nothing, logged.
    ASSERT_TRUE(manager().setModelDefaultRainfall(L"IDF/Other"));
    services->resources = empty.path().toStdWString();
    oriv::test::LogCapture log(kvon::Log::Error);
    manager().resetModelDefaultRainfall();
    water_test::ModelCoreServices::unregisterService();
    EXPECT_EQ(manager().getModelDefaultRainfall(), L"IDF/Other");
    EXPECT_EQ(log.count(kvon::Log::Error, L"default rainfall is invalid in the Rule file."), 1u);
}

TEST_F(RainfallManagerTest, AnArithmeticScriptFormIsEvaluatedByTheRuleSession)
{
    // The script form doubles the curve, so its value shows.
    addScriptedCopy("2*B/(D+TOC)^E");
    oriv::test::LogCapture log(kvon::Log::Warning);
    const auto scripted = manager().getRainfall(L"IDF/Js");
    ASSERT_TRUE(scripted);
    EXPECT_NEAR(scripted->intensityAt(10, 900), 2 * 4.81, 0.02);
    EXPECT_FALSE(log.contains(L"its own form is used"));
}

// The manager lets go of a model that closes or is destroyed (nothing of it
// is read or written afterwards) and binds the model opened next.
TEST_F(RainfallManagerTest, AClosedOrDestroyedModelIsLetGoAndTheNextOneBound)
{
    const std::wstring builtIn = kvon::ModelSettings::DefaultRainfallID;
    ASSERT_TRUE(manager().addRainfall(L"IDF/Kept", table()));
    ASSERT_TRUE(manager().setModelDefaultRainfall(L"IDF/Kept"));

    const auto expectUnbound = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(manager().isValid());
        EXPECT_EQ(manager().getModelDefaultRainfall(), L"");
        EXPECT_FALSE(manager().getRainfall(builtIn));
        EXPECT_FALSE(manager().addRainfall(L"IDF/After", table()));
        EXPECT_FALSE(manager().setModelDefaultRainfall(builtIn));
        std::set<std::wstring> ids;
        EXPECT_FALSE(manager().getRainfalls(ids, L"", true));
    };
    const std::wstring dbPath = shipped.sample.dbPath;
    const QString after = local("IDF/After.PraxItem");
    kvon::api::CoreModelManager models;
    kvon::DatabaseUpgradeJournal journal;
    const auto reopen = [&] {
        std::shared_ptr<kvon::api::CoreModel> next = models.openCityModel(dbPath, journal);
        EXPECT_TRUE(next);
        EXPECT_TRUE(next && manager().init(next.get()));
        return next;
    };

    kvon::ApplicationContextDrainage::GetInstance()->onDocumentClosing(nullptr); // another model: kept
    EXPECT_EQ(manager().getModelDefaultRainfall(), L"IDF/Kept");
    kvon::ApplicationContextDrainage::GetInstance()->onDocumentClosing(model.get());
    expectUnbound("closed");
    model.reset();
    shipped.model.reset();

    std::shared_ptr<kvon::api::CoreModel> again = reopen();
    ASSERT_TRUE(again);
    EXPECT_EQ(manager().getModelDefaultRainfall(), L"IDF/Kept");
    EXPECT_TRUE(manager().getRainfall(L"IDF/Kept"));
    EXPECT_FALSE(QFileInfo::exists(after));

    // Destroyed without a closing notice.
    again.reset();
    expectUnbound("destroyed");
    again = reopen();
    ASSERT_TRUE(again);
    EXPECT_TRUE(manager().getRainfall(builtIn));
    model = again; // the fixture's paths
}
