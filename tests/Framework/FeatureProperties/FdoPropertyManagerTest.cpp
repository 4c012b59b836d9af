// The value model of the feature properties grid: various values, typed
// nulls, edits in display units, enumeration texts and the signals a grid
// redraws on.

#include <Framework/FeatureProperties/FdoPropertyManager.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/Utils/AssetEnumUtil.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_FeatureStore/ColumnDef.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <gtest/gtest.h>

#include <QDate>
#include <QSignalSpy>

using kvon::FdoPropertyManager;
using kvon::uiplatform::service::UIPlatform;

class FdoPropertyManagerTest : public ::testing::Test {
protected:
    void SetUp() override { savedLength = UIPlatform::GetUnit(kvon::UT_Length); }
    void TearDown() override { UIPlatform::SetUnit(kvon::UT_Length, savedLength); }

    kvon::Unit savedLength = kvon::UOM_Meter;
    FdoPropertyManager manager;
    const fdo::ColumnDef height{L"Height", fdo::DataType_Double};
    const fdo::ColumnDef count{L"Count", fdo::DataType_Int32};
    const fdo::ColumnDef type{L"Type", fdo::DataType_Int32};
    const fdo::ColumnDef split{L"ModelSplit", fdo::DataType_Boolean};
    const fdo::ColumnDef when{L"Built", fdo::DataType_DateTime};
};

TEST_F(FdoPropertyManagerTest, VariousValuesUntilLoadedThenNullsAndEditsSignalOnlyOnChange)
{
    QtProperty* p = manager.addColumnProperty(QStringLiteral("Count"), &count, 0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->hasVariousValues());
    EXPECT_EQ(p->valueText(), QStringLiteral("<various values>"));
    QSignalSpy changed(&manager, &QtAbstractPropertyManager::propertyChanged);

    manager.setCommittedValue(p, QVariant(4));
    EXPECT_FALSE(p->hasVariousValues());
    EXPECT_EQ(p->valueText(), QStringLiteral("4"));
    EXPECT_FALSE(manager.isModified(p));
    manager.resetValue(p);
    manager.setValue(p, QVariant(4), true);
    EXPECT_EQ(changed.count(), 0) << "nothing changed";

    manager.clearValue(p);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(manager.value(p, false).isNull());
    EXPECT_EQ(manager.value(p, false).type(), QVariant::Int);
    EXPECT_EQ(p->valueText(), QString());
    EXPECT_TRUE(manager.isModified(p));
    manager.clearValue(p);
    EXPECT_EQ(changed.count(), 1) << "already null";

    manager.resetValue(p);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(manager.isModified(p));
    EXPECT_EQ(manager.propertyByColumnName(L"Count"), p);
    EXPECT_EQ(manager.propertyByColumnName(L"count"), nullptr);
}

TEST_F(FdoPropertyManagerTest, LengthsShowAndTakeTheDisplayUnitAndRefuseUnreadableText)
{
    UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Foot);
    QtProperty* p = manager.addColumnProperty(QStringLiteral("Height"), &height, kvon::UT_Length, 0);
    manager.setCommittedValue(p, QVariant(3.048));
    EXPECT_NEAR(manager.value(p, true).toDouble(), 10.0, 1e-9);
    EXPECT_TRUE(p->valueText().startsWith(QStringLiteral("10"))) << p->valueText().toStdString();
    EXPECT_TRUE(p->valueText().endsWith(QStringLiteral(" ft"))) << p->valueText().toStdString();

    manager.setValue(p, QStringLiteral("12"), true);
    EXPECT_EQ(manager.value(p, false).type(), QVariant::Double);
    EXPECT_NEAR(manager.value(p, false).toDouble(), 12 * 0.3048, 1e-9);
    manager.setValue(p, QStringLiteral("12,5"), true);
    manager.setValue(p, QStringLiteral("-"), true);
    EXPECT_NEAR(manager.value(p, false).toDouble(), 12 * 0.3048, 1e-9) << "never stored as 0";

    QSignalSpy changed(&manager, &QtAbstractPropertyManager::propertyChanged);
    QtProperty* plain = manager.addColumnProperty(QStringLiteral("Count"), &count, 0, 0);
    manager.setCommittedValue(plain, QVariant(1));
    UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Meter);
    manager.refreshUnitProperties();
    ASSERT_EQ(changed.count(), 1) << "only the unit-bearing property redraws";
    EXPECT_EQ(changed.at(0).at(0).value<QtProperty*>(), p);
    EXPECT_NEAR(manager.value(p, false).toDouble(), 12 * 0.3048, 1e-9) << "the stored value stays";
    EXPECT_TRUE(p->valueText().endsWith(QStringLiteral(" m"))) << p->valueText().toStdString();
}

TEST_F(FdoPropertyManagerTest, EnumerationsDatesAndTheFootprintWarning)
{
    QtProperty* girder = manager.addColumnProperty(QStringLiteral("Type"), &type, 0, kvon::ClassType_Girder);
    QtProperty* mixed = manager.addColumnProperty(QStringLiteral("Type"), &type, 0, 0);
    manager.setCommittedValue(girder, QVariant(1));
    manager.setCommittedValue(mixed, QVariant(1));
    EXPECT_EQ(girder->valueText(), kvon::AssetEnumUtil::GirderType2String(kvon::Girder_SteelPlate));
    EXPECT_EQ(mixed->valueText(), QStringLiteral("1"));

    QtProperty* built = manager.addColumnProperty(QStringLiteral("Built"), &when, 0, 0);
    manager.setCommittedValue(built, QVariant(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))));
    EXPECT_TRUE(built->valueText().contains(QStringLiteral("07:08:09"))) << built->valueText().toStdString();
    manager.setCommittedValue(built, QVariant(QDate(2024, 5, 6)));
    EXPECT_EQ(built->valueText(), QLocale::system().toString(QDate(2024, 5, 6), QStringLiteral("dd-MMM-yyyy")));

    QtProperty* splitting = manager.addColumnProperty(QStringLiteral("Split model"), &split, 0, 0);
    EXPECT_TRUE(splitting->toolTip().startsWith(QStringLiteral("Do not set Split model to true")));
    EXPECT_TRUE(girder->toolTip().isEmpty());
}

TEST_F(FdoPropertyManagerTest, JsonColumnCopiesAreKnownUntilCleared)
{
    const fdo::ColumnDef* copy = manager.addJsonColumn(count, L"a.b", 2);
    ASSERT_NE(copy, &count);
    int index = 0;
    EXPECT_EQ(manager.jsonColumnPath(copy, index), L"a.b");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(manager.jsonColumnPath(&count, index), L"");
    EXPECT_EQ(index, -1);
    manager.clearJsonColumns();
    EXPECT_FALSE(manager.isJsonColumn(copy));
}
