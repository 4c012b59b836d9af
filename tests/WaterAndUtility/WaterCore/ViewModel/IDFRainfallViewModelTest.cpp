#include <WaterAndUtility/WaterCore/ViewModel/IDFRainfallViewModel.h>

#include "../Rainfall/RainfallModelFixture.h"
#include "../TestModelCoreServices.h"

#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Json/Dom.h>
#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <functional>
#include <limits>

using kvon::IDFRainfallViewModel;

class IDFRainfallViewModelTest : public RainfallManagerTest {
protected:
    // The shipped drainage rules name the rainfall a model goes back to.
    void SetUp() override
    {
        RainfallManagerTest::SetUp();
        services->resources = QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();
        water_test::ModelCoreServices::registerService(services);
    }
    void TearDown() override
    {
        water_test::ModelCoreServices::unregisterService();
        RainfallManagerTest::TearDown();
    }
    std::shared_ptr<water_test::ModelCoreServices> services = std::make_shared<water_test::ModelCoreServices>();
    std::shared_ptr<solvane::EquationRainfall> equation(const std::string& text) const
    {
        auto rainfall = std::make_shared<solvane::EquationRainfall>();
        rainfall->setExpression(text, false);
        rainfall->setParamTable({{2, {{"B", 52.0}, {"D", 9.5}}}, {10, {{"B", 73.0}, {"D", 10.5}}}}, true);
        return rainfall;
    }
};

TEST(IDFRainfallViewModel, FormatsReturnPeriodsWithTheDigitsTheyNeed)
{
    const std::pair<double, const char*> cases[] = {
        {10, "1/10"}, {100, "1/100"}, {2.5, "1/2.5"}, {0.5, "1/0.5"}, {1.58, "1/1.58"}, {1.234, "1/1.23"}};
    for (const auto& c : cases)
        EXPECT_EQ(IDFRainfallViewModel::GetFormattedAEP(c.first), c.second) << c.first;
}

TEST(IDFRainfallViewModel, FindsTheParametersOfAnEquation)
{
    using Names = std::vector<std::string>;
    const std::pair<const char*, Names> cases[] = {
        {"B / pow(TOC + D, E)", {"B", "D", "E"}},
        {"2 * TOC", {}},
        {"a*toc + _k - a / 1.5e3", {"a", "_k"}},
        {"B/(D+TOC)^E", {"B", "D", "E"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IDFRainfallViewModel::EquationParameters(c.first), c.second) << c.first;
}

TEST_F(IDFRainfallViewModelTest, ValidatesNamesAgainstTheCatalogue)
{
    ASSERT_TRUE(manager().addRainfall(L"IDF/Other", table()));
    ASSERT_TRUE(manager().addRainfall(L"IDF/Mine", table()));
    IDFRainfallViewModel mine(model.get(), manager().getRainfall(L"IDF/Mine"));
    const std::pair<std::string, IDFRainfallViewModel::ErrorCode> cases[] = {
        {"", IDFRainfallViewModel::Empty},
        {std::string(254, 'a'), IDFRainfallViewModel::TooLong},
        {std::string(253, 'a'), IDFRainfallViewModel::Valid},
        {"a|b", IDFRainfallViewModel::InvalidChars},
        {"a/b", IDFRainfallViewModel::InvalidChars},
        {"OTHER", IDFRainfallViewModel::Exists},
        {"Mine", IDFRainfallViewModel::Valid},
        {"Third", IDFRainfallViewModel::Valid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mine.validateName(c.first), c.second) << c.first;

    EXPECT_EQ(mine.setName("  Third "), IDFRainfallViewModel::Valid);
    EXPECT_EQ(mine.name(), "Third");
    EXPECT_EQ(mine.setName("Mine"), IDFRainfallViewModel::Valid);
    EXPECT_EQ(mine.name(), "Mine");
    EXPECT_EQ(mine.setName("other"), IDFRainfallViewModel::Exists);
    EXPECT_EQ(mine.name(), "Mine");

    // A new rainfall is checked where it will be saved: it cannot take the
    // name of one there and overwrite it.
    IDFRainfallViewModel fresh(model.get(), std::make_shared<solvane::EquationRainfall>());
    fresh.setParentCatalog("IDF");
    EXPECT_EQ(fresh.setName("Other"), IDFRainfallViewModel::Exists);
    EXPECT_FALSE(fresh.save());
}

TEST_F(IDFRainfallViewModelTest, EquationChangesKeepTheValuesOfTheParametersThatStay)
{
    const auto rainfall = equation("B / (TOC + D)");
    IDFRainfallViewModel vm(model.get(), rainfall);
    int parameters = 0;
    std::vector<std::vector<std::string>> values;
    vm.parametersChanged.connect([&] { ++parameters; });
    vm.valuesChanged.connect([&](const std::vector<std::string>& rows) { values.push_back(rows); });

    EXPECT_TRUE(vm.setEquation("B / (TOC + D)"));
    EXPECT_EQ(parameters + values.size(), 0u);
    EXPECT_FALSE(vm.setEquation("B / (TOC + "));
    EXPECT_FALSE(vm.setEquation("B / foo(TOC + D)"));
    EXPECT_EQ(vm.equation(), "B / (TOC + D)");

    ASSERT_TRUE(vm.setEquation("B / (TOC + D) ^ E"));
    EXPECT_EQ(parameters, 1);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_TRUE(values[0].empty());
    EXPECT_EQ(vm.equation(), "B / (TOC + D) ^ E");
    EXPECT_EQ(vm.parameterList(), (std::vector<std::string>{"B", "D", "E"}));
    const auto rows = vm.parameterTable();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].first, "1/10");
    EXPECT_EQ(rows[1].second, (std::vector<std::pair<std::string, double>>{{"B", 73.0}, {"D", 10.5}, {"E", 1.0}}));

    // Only the values: no new parameters.
    ASSERT_TRUE(vm.setEquation("B / (D + TOC) ^ E"));
    EXPECT_EQ(parameters, 1);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_NEAR(rainfall->intensityAt(10, 900), 73.0 / (10.5 + 15.0), 1e-9);

    // A table rainfall has no equation.
    IDFRainfallViewModel tabular(model.get(), table());
    EXPECT_FALSE(tabular.hasEquation());
    EXPECT_FALSE(tabular.setEquation("2 * TOC"));
}

TEST_F(IDFRainfallViewModelTest, ValuesAreSetInsideTheTableOnly)
{
    IDFRainfallViewModel vm(model.get(), equation("B / (TOC + D)"));
    std::vector<std::string> changed;
    vm.valuesChanged.connect([&](const std::vector<std::string>& rows) { changed = rows; });
    const int outside[][2] = {{2, 0}, {-1, 0}, {0, -1}, {0, 2}};
    for (const auto& cell : outside)
        EXPECT_FALSE(vm.setParameterValue(cell[0], cell[1], 1.0)) << cell[0] << "," << cell[1];
    EXPECT_FALSE(vm.setParameterValue(0, 0, std::numeric_limits<double>::quiet_NaN()));
    ASSERT_TRUE(vm.setParameterValue(1, 1, 11.0));
    EXPECT_EQ(changed, std::vector<std::string>{"1/10"});
    EXPECT_EQ(vm.parameterTable()[1].second[1], (std::pair<std::string, double>{"D", 11.0}));

    IDFRainfallViewModel tabular(model.get(), table());
    EXPECT_EQ(tabular.parameterList(), (std::vector<std::string>{"10minutes", "20minutes"}));
    EXPECT_FALSE(tabular.setParameterValue(0, 2, 1.0));
    ASSERT_TRUE(tabular.setParameterValue(0, 1, 3.0));
    EXPECT_EQ(tabular.parameterTable()[0].second[1], (std::pair<std::string, double>{"1200", 3.0}));
    EXPECT_EQ(tabular.intensityUnit(), "in/h");

    // A new equation rainfall starts with the design return period.
    IDFRainfallViewModel fresh(model.get(), std::make_shared<solvane::EquationRainfall>());
    ASSERT_TRUE(fresh.setEquation("B / (TOC + D)"));
    ASSERT_EQ(fresh.parameterTable().size(), 1u);
    EXPECT_EQ(fresh.parameterTable()[0].first, "1/10");
}

TEST_F(IDFRainfallViewModelTest, SavesAddsRenamesAndMakesTheModelDefault)
{
    std::set<std::wstring> before;
    ASSERT_TRUE(manager().getRainfalls(before, L"", true));
    IDFRainfallViewModel fresh(model.get(), equation("B / (TOC + D)"));
    fresh.setParentCatalog("IDF");
    EXPECT_FALSE(fresh.save()); // no name
    std::set<std::wstring> after;
    ASSERT_TRUE(manager().getRainfalls(after, L"", true));
    EXPECT_EQ(after, before);

    ASSERT_EQ(fresh.setName("Storm"), IDFRainfallViewModel::Valid);
    fresh.setDescription("Harbour gauge");
    fresh.setAsDefaultRainfall(true);
    ASSERT_TRUE(fresh.save());
    EXPECT_EQ(fresh.id(), "IDF/Storm");
    EXPECT_EQ(model->getDefaultRainfallID(), L"IDF/Storm");
    const auto stored = manager().getRainfall(L"IDF/Storm");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->description(), L"Harbour gauge");

    // Renamed, the default follows; unchecked, the model goes back to the
    // built-in curve.
    IDFRainfallViewModel again(model.get(), stored);
    EXPECT_TRUE(again.isSetAsDefaultRainfall());
    ASSERT_EQ(again.setName("Storm 2"), IDFRainfallViewModel::Valid);
    ASSERT_TRUE(again.save());
    EXPECT_FALSE(manager().hasLocal(L"IDF/Storm"));
    EXPECT_TRUE(manager().hasLocal(L"IDF/Storm 2"));
    EXPECT_EQ(model->getDefaultRainfallID(), L"IDF/Storm 2");
    again.setAsDefaultRainfall(false);
    ASSERT_TRUE(again.save());
    EXPECT_EQ(model->getDefaultRainfallID(), kvon::ModelSettings::DefaultRainfallID);
}

TEST_F(IDFRainfallViewModelTest, AnEditedEquationIsTheOneReadBack)
{
    // An item that carries a script form of its old equation.
    addScriptedCopy("B/Math.pow(D+TOC,E)");

    IDFRainfallViewModel vm(model.get(), manager().getRainfall(L"IDF/Js"));
    ASSERT_TRUE(vm.setEquation("B/(D+TOC)^E/2"));
    ASSERT_TRUE(vm.save());
    const auto back = manager().getRainfall(L"IDF/Js");
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->intensityAt(10, 900), 73.0 / std::pow(10.5 + 15.0, 0.84) / 2, 1e-6);
    EXPECT_EQ(IDFRainfallViewModel(model.get(), back).equation(), "B/(D+TOC)^E/2");
    QFile item(local("IDF/Js.PraxItem"));
    ASSERT_TRUE(item.open(QIODevice::ReadOnly));
    EXPECT_FALSE(item.readAll().contains("EquationJSForm"));
}

namespace {

QByteArray idfStoredBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A table's negative entry is refused as it is typed, in the reader's words,
// and the table is left as it was; a zero is an intensity the reader takes.
TEST_F(IDFRainfallViewModelTest, ANegativeTableEntryIsRefusedAsItIsTyped)
{
    ASSERT_TRUE(manager().addRainfall(L"IDF/Table", table()));
    IDFRainfallViewModel vm(model.get(), manager().getRainfall(L"IDF/Table"));
    int changed = 0;
    vm.valuesChanged.connect([&](const std::vector<std::string>&) { ++changed; });

    EXPECT_FALSE(vm.setParameterValue(0, 1, -1.0));
    EXPECT_EQ(vm.lastRefusal(),
              "Rainfall table gives a negative intensity, -1, for 10 years at 20 min: intensities must not be below 0");
    EXPECT_EQ(vm.parameterTable()[0].second[1].second, 3.5);
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(vm.setParameterValue(0, 5, 1.0)); // outside: no words of the reader's
    EXPECT_EQ(vm.lastRefusal(), "");

    ASSERT_TRUE(vm.setParameterValue(0, 1, 0.0));
    EXPECT_EQ(vm.refusal(), "");
    ASSERT_TRUE(vm.save());
    const auto back = manager().getRainfall(L"IDF/Table");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getIntensityTable(), (solvane::Rainfall::IntensityTable{{10, {{600, 5.0}, {1200, 0.0}}}}));
}

// An equation or parameter value that gives a negative intensity is taken
// (it may be a step on the way) and said at once; save refuses it with the
// words the reader logs for that item, and the stored item stays as it was.
TEST_F(IDFRainfallViewModelTest, WhatTheReaderRefusesIsNotSaved)
{
    ASSERT_TRUE(manager().addRainfall(L"IDF/Eq", equation("B / (TOC + D)")));
    const QByteArray stored = idfStoredBytes(local("IDF/Eq.PraxItem"));
    ASSERT_FALSE(stored.isEmpty());
    auto zeroPeriod = std::make_shared<solvane::TabularRainfall>();
    zeroPeriod->setIntensityTable({{0, {{600, 1.0}}}});

    const struct {
        const char* what;
        std::shared_ptr<solvane::Rainfall> rainfall; // null: the stored "IDF/Eq"
        std::function<bool(IDFRainfallViewModel&)> edit;
        std::string refusal;
        bool readerSays; // false: the reader refuses it without words of its own
    } cases[] = {
        {"an equation giving a negative", nullptr, [](IDFRainfallViewModel& vm) { return vm.setEquation("B - TOC"); },
         "Rainfall equation \"B - TOC\" gives a negative intensity, -8, for 2 years at 60 min: "
         "intensities must not be below 0",
         true},
        {"a parameter giving a negative", nullptr,
         [](IDFRainfallViewModel& vm) { return vm.setParameterValue(1, 0, -73.0); },
         "Rainfall equation \"B / (TOC + D)\" gives a negative intensity, -4.70968, for 10 years at 5 min: "
         "intensities must not be below 0",
         true},
        {"a new rainfall without an equation", std::make_shared<solvane::EquationRainfall>(),
         [](IDFRainfallViewModel&) { return true; }, "Rainfall equation is empty", true},
        {"a table that does not read back", zeroPeriod, [](IDFRainfallViewModel&) { return true; },
         "The rainfall would not read back as saved", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool isNew = c.rainfall != nullptr;
        IDFRainfallViewModel vm(model.get(), isNew ? c.rainfall : manager().getRainfall(L"IDF/Eq"));
        if (isNew) {
            vm.setParentCatalog("IDF");
            ASSERT_EQ(vm.setName("Fresh"), IDFRainfallViewModel::Valid);
        }
        ASSERT_TRUE(c.edit(vm));
        EXPECT_EQ(vm.refusal(), c.readerSays ? c.refusal : "");

        oriv::test::LogCapture log(kvon::Log::Warning);
        EXPECT_FALSE(vm.save());
        EXPECT_EQ(vm.lastRefusal(), c.refusal);
        EXPECT_TRUE(log.contains(L"Rainfall not saved: " + QString::fromStdString(c.refusal).toStdWString()));
        EXPECT_EQ(idfStoredBytes(local("IDF/Eq.PraxItem")), stored);
        EXPECT_TRUE(manager().getRainfall(L"IDF/Eq"));
        EXPECT_FALSE(manager().hasLocal(L"IDF/Fresh"));

        // The reader, given the item that would have been written, says the same.
        if (c.readerSays) {
            log.clear();
            EXPECT_FALSE(solvane::RainfallGenerator::fromItem(kvon::Dom::FromJson(vm.rainfall()->toPraxItem())));
            EXPECT_TRUE(log.contains(QString::fromStdString(c.refusal).toStdWString()));
        }
    }

    // Mended, the edit saves and reads back.
    IDFRainfallViewModel vm(model.get(), manager().getRainfall(L"IDF/Eq"));
    ASSERT_TRUE(vm.setParameterValue(1, 0, -73.0));
    EXPECT_FALSE(vm.save());
    ASSERT_TRUE(vm.setParameterValue(1, 0, 80.0));
    ASSERT_TRUE(vm.setEquation("B / (TOC + D) - TOC / 100000"));
    EXPECT_EQ(vm.refusal(), "");
    ASSERT_TRUE(vm.save());
    EXPECT_EQ(vm.lastRefusal(), "");
    const auto back = manager().getRainfall(L"IDF/Eq");
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->intensityAt(10, 300), 80.0 / 15.5 - 5e-5, 1e-12);
}
