#include <Framework/MultiValueEditors/DoubleValidatorWithEmpty.h>
#include <Framework/MultiValueEditors/InSetValidator.h>
#include <Framework/MultiValueEditors/MultiBoolValue.h>
#include <Framework/MultiValueEditors/MultiColorValue.h>
#include <Framework/MultiValueEditors/MultiDoubleValue.h>
#include <Framework/MultiValueEditors/MultiEnumValue.h>
#include <Framework/MultiValueEditors/MultiFloatValue.h>
#include <Framework/MultiValueEditors/MultiIntValue.h>
#include <Framework/MultiValueEditors/MultiLengthValue.h>
#include <Framework/MultiValueEditors/MultiStringListValue.h>
#include <Framework/MultiValueEditors/MultiStringValue.h>
#include <Framework/MultiValueEditors/MultiVec3dValue.h>
#include <Framework/MultiValueEditors/MultiWktValue.h>
#include <Framework/Widgets/CSPicker/CSLineEdit.h>

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_UiComponents/ExtendedComboBox.h>
#include <Oriv_UiComponents/ExtendedLineEdit.h>

#include "../../common/TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <limits>

using namespace kvon;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Types the text as a user would and finishes the edit with Return.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

bool showsMultiple(const QLineEdit* edit)
{
    return edit->text().isEmpty() && edit->placeholderText() == MultiValueBase::MultipleValuesString();
}

bool showsEmpty(const QLineEdit* edit)
{
    return edit->text().isEmpty() && edit->placeholderText() == MultiValueBase::EmptyValueString();
}

// Widgets need the process's application.
class MultiValueDisplay : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }
};
using MultiValueValidators = MultiValueDisplay;
using MultiValueEditors = MultiValueDisplay;

TEST_F(MultiValueDisplay, NumbersAndColoursShowAsTheFormsExpect)
{
    ExtendedLineEdit edit;
    const struct {
        double value;
        const char* text;
    } numbers[] = {{1234567.0, "1234567"}, {0.5, "0.5"}, {1e20, "1e+20"}, {0.00001, "1e-05"}};
    for (const auto& c : numbers) {
        MultiValueBase::SetValue(&edit, c.value);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.text)) << c.value;
    }
    MultiValueBase::SetValue(&edit, 0.1f);
    EXPECT_EQ(edit.text(), QStringLiteral("0.100000001490116")); // the float's rounding shows
    MultiValueBase::SetValue(&edit, kNaN);
    EXPECT_TRUE(showsEmpty(&edit));

    MultiValueBase::SetValue(&edit, Color(255, 0, 16, 7));
    EXPECT_EQ(edit.text(), QStringLiteral("#ff0010"));
    MultiValueBase::SetValue(&edit, Color(0, 0, 0, 255));
    EXPECT_EQ(edit.text(), QStringLiteral("#000000"));
    MultiValueBase::SetValue(&edit, Color());
    EXPECT_TRUE(showsEmpty(&edit));
}

TEST_F(MultiValueDisplay, BlockingIsRestoredAndComboBoxesMatchExactly)
{
    ExtendedLineEdit edit;
    MultiValueBase::SetValue(&edit, 12, false);
    QSignalSpy changed(&edit, &QLineEdit::textChanged);
    MultiValueBase::SetMultiValue(&edit, true);
    EXPECT_TRUE(showsMultiple(&edit));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(edit.signalsBlocked());
    edit.blockSignals(true);
    MultiValueBase::SetEmpty(&edit, false);
    EXPECT_TRUE(edit.signalsBlocked());

    ExtendedComboBox box;
    box.addItems({QStringLiteral("ABC"), QStringLiteral("abc")});
    MultiValueBase::SetValue(&box, QStringLiteral("abc"));
    EXPECT_EQ(box.currentIndex(), 1);
    MultiValueBase::SetValue(&box, QStringLiteral("xyz"));
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("xyz"));
}

TEST_F(MultiValueValidators, ColourSetAndEmptyRules)
{
    ExtendedLineEdit edit;
    MultiColorValue colour(&edit, nullptr);
    const QValidator* v = edit.validator();
    ASSERT_NE(v, nullptr);
    const struct {
        const char* text;
        QValidator::State state;
    } colours[] = {{"", QValidator::Acceptable},
                   {"#A0b1C2", QValidator::Acceptable},
                   {"#12", QValidator::Intermediate},
                   {"12", QValidator::Invalid}};
    for (const auto& c : colours) {
        QString text = QString::fromLatin1(c.text);
        int pos = 0;
        EXPECT_EQ(v->validate(text, pos), c.state) << c.text;
    }
    QString partial = QStringLiteral("#12");
    v->fixup(partial);
    EXPECT_EQ(partial, QStringLiteral("#120000"));

    InSetValidator set(nullptr);
    set.m_set = {QStringLiteral("Road"), QStringLiteral("Railway")};
    const struct {
        const char* text;
        QValidator::State state;
    } members[] = {{"road", QValidator::Intermediate}, {"Ra", QValidator::Intermediate}, {"Rx", QValidator::Invalid},
                   {"Road", QValidator::Acceptable}, {"", QValidator::Acceptable}};
    for (const auto& c : members) {
        QString text = QString::fromLatin1(c.text);
        int pos = 0;
        EXPECT_EQ(set.validate(text, pos), c.state) << c.text;
    }
    QString ra = QStringLiteral("ra"), x = QStringLiteral("x");
    set.fixup(ra);
    set.fixup(x);
    EXPECT_EQ(ra, QStringLiteral("Railway"));
    EXPECT_EQ(x, QStringLiteral("x"));

    DoubleValidatorWithEmpty positive(1, 10, 2, nullptr);
    QString empty;
    int pos = 0;
    EXPECT_EQ(positive.validate(empty, pos), QValidator::Acceptable);
}

TEST_F(MultiValueEditors, NumbersShowTheCommonValueAndWriteEveryRecord)
{
    ExtendedLineEdit edit;
    MultiDoubleValue editor(&edit, nullptr);
    QSignalSpy modified(&editor, &MultiValueBase::modified);
    double a = 1.5, b = 1.5, c = 2;
    editor.set(&a);
    editor.set(&b);
    EXPECT_EQ(edit.text(), QStringLiteral("1.5"));
    editor.set(&c);
    EXPECT_TRUE(showsMultiple(&edit));

    // Return on the untouched "<Multiple Values>" field writes nothing.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(modified.count(), 0);
    EXPECT_EQ(c, 2);

    typeInto(&edit, QStringLiteral("4.25"));
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(a, 4.25);
    EXPECT_EQ(c, 4.25);

    // NaN agrees with anything for doubles; floats and vectors tell it apart.
    editor.reset();
    double nan = kNaN, three = 3;
    editor.set(&nan);
    editor.set(&three);
    EXPECT_TRUE(showsEmpty(&edit));

    ExtendedLineEdit floatEdit;
    MultiFloatValue floats(&floatEdit, nullptr, true);
    float fnan = std::numeric_limits<float>::quiet_NaN(), fthree = 3;
    floats.set(&fnan);
    floats.set(&fthree);
    EXPECT_TRUE(showsMultiple(&floatEdit));

    ExtendedLineEdit intEdit;
    MultiIntValue ints(&intEdit, nullptr);
    for (int big : {16777217, 2147483647}) {
        int value = 0;
        ints.reset();
        ints.set(&value);
        typeInto(&intEdit, QString::number(big));
        EXPECT_EQ(value, big);
    }
}

TEST_F(MultiValueEditors, NumbersAreValidatedAndReadInOneLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ExtendedLineEdit edit;
    MultiDoubleValue editor(&edit, nullptr);
    double value = 7;
    editor.set(&value);
    // The field refuses the German decimal comma as it is typed, so what it
    // shows is what is stored (it was stored as 0).
    typeInto(&edit, QStringLiteral("1,5"));
    EXPECT_EQ(edit.text(), QStringLiteral("15"));
    EXPECT_EQ(value, 15);
    typeInto(&edit, QStringLiteral("1.5"));
    EXPECT_EQ(value, 1.5);
    QLocale::setDefault(before);
}

TEST_F(MultiValueEditors, LengthsShowTheDisplayUnitAndStoreMetres)
{
    ExtendedLineEdit edit;
    MultiLengthValue editor(UOM_Foot, &edit, nullptr);
    double metres = 0.3048;
    editor.set(&metres);
    EXPECT_EQ(edit.text(), QStringLiteral("1"));
    typeInto(&edit, QStringLiteral("2"));
    EXPECT_NEAR(metres, 0.6096, 1e-12);
}

TEST_F(MultiValueEditors, FlagsAndColoursOfSeveralRecords)
{
    QCheckBox box;
    MultiBoolValue flags(&box, nullptr);
    QSignalSpy flagModified(&flags, &MultiValueBase::modified);
    bool on = true, off = false;
    flags.set(&on);
    flags.set(&off);
    EXPECT_EQ(box.checkState(), Qt::PartiallyChecked);
    box.click();
    EXPECT_FALSE(box.isTristate());
    EXPECT_EQ(on, box.isChecked());
    EXPECT_EQ(off, box.isChecked());
    EXPECT_EQ(flagModified.count(), 1);

    ExtendedLineEdit edit;
    MultiColorValue colours(&edit, nullptr);
    Color red(255, 0, 0, 255), faint(0, 0, 255, 40);
    colours.set(&red);
    colours.set(&faint);
    EXPECT_TRUE(showsMultiple(&edit));
    typeInto(&edit, QStringLiteral("#00ff00"));
    for (const Color& c : {red, faint}) {
        EXPECT_EQ(c.r, 0);
        EXPECT_EQ(c.g, 255);
        EXPECT_EQ(c.b, 0);
        EXPECT_EQ(c.a, 255);
    }
    typeInto(&edit, QString());
    EXPECT_EQ(red.a, 0);
    EXPECT_EQ(red.g, 0);
}

TEST_F(MultiValueEditors, TextsWithReadOnlyValues)
{
    ExtendedLineEdit edit;
    MultiStringValue editor(&edit, nullptr);
    QSignalSpy modified(&editor, &MultiValueBase::modified);
    std::wstring a = L"a";
    editor.set(&a);
    editor.setReadOnly(L"b");
    EXPECT_TRUE(showsMultiple(&edit));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(modified.count(), 0);
    typeInto(&edit, QStringLiteral("c"));
    EXPECT_EQ(a, L"c");
    EXPECT_EQ(modified.count(), 1);
}

TEST_F(MultiValueEditors, EnumerationsAndLabelLists)
{
    ExtendedComboBox box;
    MultiEnumValue editor({{0, QStringLiteral("Normal")}, {1, QStringLiteral("Avoid")}}, &box, nullptr);
    QSignalSpy modified(&editor, &MultiValueBase::modified);
    int first = 1, second = 0;
    editor.set(&first);
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("Avoid"));
    editor.set(&second);
    EXPECT_TRUE(showsMultiple(box.lineEdit()));
    EXPECT_TRUE(box.lineEdit()->isReadOnly());
    Q_EMIT box.activated(0); // the user picks Normal
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(modified.count(), 1);
    Q_EMIT box.activated(0);
    EXPECT_EQ(modified.count(), 1);

    ExtendedComboBox listBox;
    MultiStringListValue list(
        &listBox, nullptr, {{L"a", QStringLiteral("Alpha")}, {L"b", QStringLiteral("Beta")}, {L"c", QStringLiteral("Gamma")}});
    std::wstring ra = L"a", rb = L"b";
    list.set(&ra, {L"a", L"b"});
    list.set(&rb, {L"b", L"c"});
    EXPECT_EQ(listBox.count(), 1);
    EXPECT_EQ(listBox.itemText(0), QStringLiteral("Beta"));
    EXPECT_FALSE(listBox.isEnabled());
    EXPECT_TRUE(showsMultiple(listBox.lineEdit()));

    list.reset();
    std::wstring r1 = L"a", r2 = L"b", r3 = L"a";
    list.set(&r1, {L"a", L"b"});
    list.set(&r2, {L"a", L"b"});
    list.set(&r3, {L"a", L"b"});
    EXPECT_TRUE(showsMultiple(listBox.lineEdit()));
    QSignalSpy listModified(&list, &MultiValueBase::modified);
    listBox.lineEdit()->setText(QStringLiteral("Gamma")); // not allowed for these records
    EXPECT_EQ(listModified.count(), 0);
    listBox.lineEdit()->setText(QStringLiteral("Beta"));
    EXPECT_EQ(listModified.count(), 1);
    EXPECT_EQ(r1, L"b");
    EXPECT_EQ(r3, L"b");
}

TEST_F(MultiValueEditors, VectorsCompareAndWriteEachComponent)
{
    ExtendedLineEdit x, y, z;
    MultiVec3dValue editor(&x, &y, &z, nullptr, false);
    Vec<3, double> p(1, 2, 3), q(1, 5, 3);
    editor.set(&p);
    editor.set(&q);
    EXPECT_EQ(x.text(), QStringLiteral("1"));
    EXPECT_TRUE(showsMultiple(&y));
    EXPECT_EQ(z.text(), QStringLiteral("3"));
    typeInto(&z, QStringLiteral("9"));
    EXPECT_EQ(p.z, 9);
    EXPECT_EQ(q.z, 9);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(q.y, 5);

    editor.markComplete(true, false, true);
    EXPECT_FALSE(x.hasButton(editor.missingFieldAction()));
    EXPECT_TRUE(y.hasButton(editor.missingFieldAction()));
}

TEST_F(MultiValueEditors, MissingFieldMarkAndCoordinateSystems)
{
    ExtendedLineEdit edit;
    MultiDoubleValue numbers(&edit, nullptr);
    numbers.markComplete(false);
    EXPECT_TRUE(edit.hasButton(numbers.missingFieldAction()));
    numbers.markComplete(true);
    EXPECT_FALSE(edit.hasButton(numbers.missingFieldAction()));

    CSLineEdit field;
    MultiWktValue wkt(&field, nullptr);
    std::wstring none;
    wkt.set(&none);
    EXPECT_TRUE(showsEmpty(&field));
    wkt.markComplete(false);
    EXPECT_EQ(field.button()->icon().cacheKey(), wkt.missingFieldAction()->icon().cacheKey());
    wkt.markComplete(true);
    EXPECT_NE(field.button()->icon().cacheKey(), wkt.missingFieldAction()->icon().cacheKey());
}

} // namespace
