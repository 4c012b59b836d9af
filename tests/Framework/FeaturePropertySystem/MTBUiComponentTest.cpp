// Mini-toolbar fields of design-geometry values: ranges by unit, the typed
// value reaches the core on Return (not while typing), a refused value snaps
// back, a Backspace keeps the next program update out, lockable fields
// commit while locked; and the toolbar's value updates.

#include <Framework/FeaturePropertySystem/MTBUiComponent.h>
#include <Framework/FeaturePropertySystem/MiniToolBarEditUIComponent.h>

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_UiComponents/MiniToolBar.h>

#include <common/TestSupport.h>

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace dg = kvon::DesignGeometry;
using kvon::Dom;
using kvon::Platform::Properties::Property;

namespace {

struct MtbTestValues {
    std::shared_ptr<Property> source = std::make_shared<Property>(nullptr, "Radius", Dom(100.0), Property::ReadWrite);
    std::shared_ptr<Property> target = std::make_shared<Property>(nullptr, "RadiusTarget", Dom(100.0), Property::ReadWrite);
    // The core refuses radii below 50.
    MtbTestValues()
    {
        target->bindChanging(this, [](const Property*, const Dom& value, bool* cancel) {
            if (cancel && value.asDouble(0.0) < 50.0)
                *cancel = true;
        });
    }
    ~MtbTestValues() { target->unbind(this); }
};

void mtbTestType(QWidget& edit, const QString& text)
{
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, text);
}

} // namespace

TEST(MiniToolBarEditUIComponent, RangesFollowTheUnit)
{
    oriv::test::app();
    MtbTestValues values;
    struct Case {
        int unit;
        const char* typed;
        bool inRange;
    };
    for (const Case& c : {Case{46, "359.9", true}, Case{46, "360", false}, Case{47, "6.28", true},
                          Case{47, "6.3", false}, Case{2, "9999", true}, Case{2, "10001", false},
                          Case{2, "0", false}}) {
        dg::MiniToolBarEditUIComponent edit("Radius", values.source, values.target, kvon::UT_Length, false, false);
        edit.setUnit(kvon::Unit(c.unit));
        edit.updateRange();
        edit.setValue(1.0);
        mtbTestType(edit, c.typed);
        EXPECT_EQ(edit.getValue() == QString(c.typed).toDouble(), c.inRange) << c.unit << " " << c.typed;
    }
}

TEST(MiniToolBarEditUIComponent, ReturnCommitsAndARefusedValueSnapsBack)
{
    oriv::test::app();
    MtbTestValues values;
    dg::MiniToolBarEditUIComponent edit("Radius", values.source, values.target, kvon::UT_Length, false, false);
    edit.setUnit(kvon::Unit(48));
    edit.updateRange();
    edit.setValue(100.0);
    mtbTestType(edit, "250");
    EXPECT_EQ(values.target->getValue().asDouble(), 100.0) << "typing previews only";
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(values.target->getValue().asDouble(), 250.0);

    mtbTestType(edit, "20");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(values.target->getValue().asDouble(), 250.0) << "refused";
    EXPECT_EQ(edit.getValue(), 250.0) << "the field shows the kept value again";

    // After a Backspace the next program update does not overwrite the typing.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    const QString typed = edit.text();
    edit.setValue(77.0);
    EXPECT_EQ(edit.text(), typed);
    edit.setValue(78.0);
    EXPECT_EQ(edit.getValue(), 78.0);
}

TEST(MiniToolBarEditUIComponent, ALockableFieldCommitsWhileLockedAndARefusedLockUnlocks)
{
    oriv::test::app();
    MtbTestValues values;
    dg::MiniToolBarEditUIComponent edit("Radius", values.source, values.target, kvon::UT_Length, false, true);
    edit.setValue(100.0);
    mtbTestType(edit, "300");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(values.target->getValue().asDouble(), 100.0) << "unlocked: nothing committed";
    edit.setLocked(true);
    EXPECT_EQ(values.target->getValue().asDouble(), 300.0) << "locking commits";
    edit.setLocked(false);
    mtbTestType(edit, "10");
    edit.setLocked(true);
    EXPECT_FALSE(edit.locked()) << "refused at the lock: unlocked again";
}

TEST(MTBUiComponent, UpdatesWithinTheToleranceChangeNothingAndADeletedToolbarEndsAll)
{
    oriv::test::app();
    MtbTestValues values;
    EXPECT_FALSE(dg::MTBUiComponent::Create(nullptr, values.target, kvon::UT_Length, {}, "", false)->toolbar());
    const auto component = dg::MTBUiComponent::Create(values.source, values.target, kvon::UT_Length, {}, "R", false);
    ASSERT_TRUE(component->toolbar());
    ASSERT_EQ(component->edits().size(), 1u);
    dg::MiniToolBarEditUIComponent* edit = component->edits().front();
    EXPECT_EQ(edit->getValue(), 100.0);
    component->updateValue(values.source.get(), 100.00001);
    EXPECT_EQ(edit->getValue(), 100.0) << "within the tolerance";
    component->updateValue(values.source.get(), 120.0);
    EXPECT_EQ(edit->getValue(), 120.0);

    auto second = std::make_shared<Property>(nullptr, "Length", Dom(0.0), Property::ReadWrite);
    component->addEdit("ignored", second, values.target, kvon::UT_Length, {}, "", false);
    ASSERT_EQ(component->edits().size(), 2u);
    EXPECT_EQ(component->edits().back()->getValue(), 1.0);

    delete component->toolbar();
    EXPECT_FALSE(component->toolbar());
    component->updateValue(values.source.get(), 5.0);
    component->setScreenPos(kvon::Vec2f(10, 10));
    component->focus();
}
