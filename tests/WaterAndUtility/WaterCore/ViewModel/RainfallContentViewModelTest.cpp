#include <WaterAndUtility/WaterCore/ViewModel/RainfallContentViewModel.h>

#include "../Rainfall/RainfallModelFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

using kvon::RainfallContentViewModel;

class RainfallContentViewModelTest : public RainfallManagerTest {
protected:
    std::shared_ptr<solvane::EquationRainfall> equation(std::map<double, std::map<std::string, double>> table) const
    {
        auto rainfall = std::make_shared<solvane::EquationRainfall>();
        rainfall->setExpression("B/(D+TOC)", false);
        rainfall->setParamTable(table, true);
        return rainfall;
    }
    // Every signal of the view model, in order. The model's own handler of
    // its selection (the return periods) was connected first and runs first.
    void record(RainfallContentViewModel& vm)
    {
        vm.contentListChanged.connect([this] { events << "list"; });
        vm.selectionChanged.connect([this](const std::string& id) { events << "select " + QString::fromStdString(id); });
        vm.returnPeriodListChanged.connect([this] { events << "periods"; });
        vm.returnPeriodChanged.connect([this](double p) { events << "period " + QString::number(p); });
    }
    QStringList events;
    // The shipped design standard: its design return period is 10 years.
    static std::wstring shippedResources() { return QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString(); }
};

TEST_F(RainfallContentViewModelTest, OffersEveryRainfallButTheBuiltInCurve)
{
    RainfallContentViewModel vm(shippedResources());
    EXPECT_EQ(vm.name(), "rainfallList");
    EXPECT_TRUE(vm.contentList().empty()); // only the built-in curve is stored
    EXPECT_TRUE(vm.selectedItem().id.empty());
    EXPECT_TRUE(vm.returnPeriodList().empty());

    record(vm);
    ASSERT_TRUE(manager().addRainfall(L"IDF/sub/B", table()));
    ASSERT_TRUE(manager().addRainfall(L"IDF/A", equation({{2, {{"B", 1}, {"D", 1}}}, {25, {{"B", 2}, {"D", 1}}}})));
    ASSERT_EQ(vm.contentList().size(), 2u);
    EXPECT_EQ(vm.contentList()[0], (kvon::DrainageContent::ContentItem{"IDF/A", "A", "icon/equation"}));
    EXPECT_EQ(vm.contentList()[1], (kvon::DrainageContent::ContentItem{"IDF/sub/B", "B", "icon/data_table"}));
    // B came first and was selected; A, listed before it, does not take over.
    EXPECT_EQ(vm.selectedItem().id, "IDF/sub/B");
    EXPECT_EQ(vm.returnPeriodList(), (std::map<double, std::string>{{10, "1/10"}}));
    EXPECT_EQ(vm.selectedReturnPeriod(), 10);

    // Not the design period 10: the first one offered.
    events.clear();
    vm.selectItem("IDF/A");
    EXPECT_EQ(events, (QStringList{"period 2", "periods", "select IDF/A"}));
    EXPECT_EQ(vm.returnPeriodList(), (std::map<double, std::string>{{2, "1/2"}, {25, "1/25"}}));

    events.clear();
    vm.selectReturnPeriod(10); // not offered
    vm.selectReturnPeriod(2);  // already selected
    EXPECT_TRUE(events.isEmpty());
    vm.selectReturnPeriod(25);
    EXPECT_EQ(events, QStringList{"period 25"});
    vm.selectItem("IDF/A");
    EXPECT_EQ(events, QStringList{"period 25"});

    // An unknown rainfall selects the first one, when it is not selected.
    vm.selectItem("IDF/sub/B");
    events.clear();
    vm.selectItem("IDF/None");
    EXPECT_EQ(events, (QStringList{"period 2", "periods", "select IDF/A"}));
    events.clear();
    vm.selectItem("IDF/None");
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(RainfallContentViewModelTest, FollowsTheManagerWhenTheSelectedRainfallGoes)
{
    ASSERT_TRUE(manager().addRainfall(L"IDF/A", equation({{5, {{"B", 1}, {"D", 1}}}, {10, {{"B", 2}, {"D", 1}}}})));
    ASSERT_TRUE(manager().addRainfall(L"IDF/C", equation({{10, {{"B", 1}, {"D", 1}}}, {50, {{"B", 2}, {"D", 1}}}})));
    RainfallContentViewModel vm(shippedResources());
    ASSERT_EQ(vm.selectedItem().id, "IDF/A");
    EXPECT_EQ(vm.selectedReturnPeriod(), 10); // the design period, offered
    record(vm);

    ASSERT_TRUE(manager().deleteRainfall(L"IDF/A"));
    // The period that C offers too stays selected.
    EXPECT_EQ(events, (QStringList{"periods", "select IDF/C", "list", "periods"}));
    EXPECT_EQ(vm.selectedReturnPeriod(), 10);

    // The last one gone: the list is empty and the selection stays.
    ASSERT_TRUE(manager().deleteRainfall(L"IDF/C"));
    EXPECT_TRUE(vm.contentList().empty());
    EXPECT_EQ(vm.selectedItem().id, "IDF/C");
    EXPECT_TRUE(vm.returnPeriodList().empty());
}

// The design return period is the design standard's, not a value of the
// program: a standard of 25 years selects 25 where the rainfall offers it,
// and a standard that cannot be read leaves the rainfall's first period.
TEST_F(RainfallContentViewModelTest, SelectsTheDesignStandardsReturnPeriod)
{
    QTemporaryDir resources;
    ASSERT_TRUE(resources.isValid());
    ASSERT_TRUE(QDir(resources.path()).mkpath(QStringLiteral("Standards/Drainage")));
    QFile shipped(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards/Drainage/InletAnalysis.template"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(shipped.readAll());
    const QRegularExpression ari(QStringLiteral("(\"ARI\": \\[\\s*\\{\\s*\"then\": \\{\\s*\"ari\": )10"));
    const QRegularExpressionMatch found = ari.match(text);
    ASSERT_TRUE(found.hasMatch());
    text.replace(found.capturedEnd(1), 2, QStringLiteral("25"));
    QFile changed(resources.path() + QStringLiteral("/Standards/Drainage/InletAnalysis.template"));
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write(text.toUtf8());
    changed.close();

    ASSERT_TRUE(manager().addRainfall(L"IDF/A", equation({{2, {{"B", 1}, {"D", 1}}}, {10, {{"B", 2}, {"D", 1}}},
                                                           {25, {{"B", 3}, {"D", 1}}}})));
    RainfallContentViewModel vm(resources.path().toStdWString());
    EXPECT_EQ(vm.selectedReturnPeriod(), 25);
    RainfallContentViewModel shippedStandard(shippedResources());
    EXPECT_EQ(shippedStandard.selectedReturnPeriod(), 10);
    RainfallContentViewModel noStandard(resources.path().toStdWString() + L"/nowhere");
    EXPECT_EQ(noStandard.selectedReturnPeriod(), 2);
}
