// The grid's in-place editors, opened in a real browser offscreen: which
// editor an attribute gets, what its validator lets through, what typing
// stores, and when an edit counts as finished.

#include <Framework/FeatureProperties/FdoEditorFactory.h>
#include <Framework/FeatureProperties/FdoPropertyManager.h>
#include <Framework/FeatureProperties/LineEditChooser.h>
#include <Framework/PropertyBrowser/QtGroupPropertyManager.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/PropertyBrowser/QtTreePropertyBrowser.h>

#include <Oriv_FeatureStore/ColumnDef.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using kvon::FdoEditorFactory;
using kvon::FdoPropertyManager;

class FdoEditorFactoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { oriv::test::app(); }
    void SetUp() override
    {
        browser.setFactoryForManager(&manager, &factory);
        browser.resize(400, 300);
        browser.show();
    }

    QtProperty* shown(const fdo::ColumnDef& column, const QVariant& loaded, bool various = false)
    {
        QtProperty* p = manager.addColumnProperty(QString::fromStdWString(column.Name), &column, 0, 0);
        if (!various)
            manager.setCommittedValue(p, loaded);
        browser.addProperty(p);
        return p;
    }

    template <class Editor>
    Editor* open(QtProperty* p)
    {
        if (!browser.editProperty(p))
            return nullptr;
        return qobject_cast<Editor*>(browser.editorOf(p));
    }

    void closeEditors()
    {
        browser.treeView()->setCurrentIndex(QModelIndex());
        browser.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FdoPropertyManager manager;
    FdoEditorFactory factory;
    QtTreePropertyBrowser browser;
};

namespace {

QValidator::State verdict(QLineEdit* edit, QString text)
{
    int pos = 0;
    return edit->validator() ? edit->validator()->validate(text, pos) : QValidator::Acceptable;
}

} // namespace

TEST_F(FdoEditorFactoryTest, NumericLineEditsTakeTheirTypesFullRange)
{
    const fdo::ColumnDef byteCol{L"B", fdo::DataType_Byte}, shortCol{L"S", fdo::DataType_Int16},
        intCol{L"I", fdo::DataType_Int32}, longCol{L"L", fdo::DataType_Int64}, singleCol{L"F", fdo::DataType_Single},
        doubleCol{L"D", fdo::DataType_Double};
    const struct {
        const fdo::ColumnDef* column;
        const char* text;
        bool accepted;
    } rows[] = {{&byteCol, "-128", true},
                {&byteCol, "127", true},
                {&byteCol, "128", false},
                {&shortCol, "-32768", true},
                {&shortCol, "32768", false},
                {&intCol, "-2147483648", true},
                {&intCol, "2147483648", false},
                {&longCol, "9223372036854775807", true},
                {&longCol, "-9223372036854775808", true},
                {&longCol, "9223372036854775808", false},
                {&longCol, "1.5", false},
                {&singleCol, "3.4e38", true},
                {&doubleCol, "1.5", true},
                {&doubleCol, "", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(QString::fromStdWString(row.column->Name).toStdString()) + " " + row.text);
        QtProperty* p = shown(*row.column, QVariant(0));
        auto* edit = open<QLineEdit>(p);
        ASSERT_NE(edit, nullptr);
        const QValidator::State state = verdict(edit, QString::fromLatin1(row.text));
        EXPECT_EQ(state == QValidator::Acceptable, row.accepted) << state;
        closeEditors();
    }
    // A 64-bit value typed in reaches the manager whole.
    QtProperty* p = shown(longCol, QVariant(0LL));
    auto* edit = open<QLineEdit>(p);
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("9007199254740993"));
    EXPECT_EQ(manager.value(p, false).toString(), QStringLiteral("9007199254740993"));
}

TEST_F(FdoEditorFactoryTest, TypingStoresTrimmedTextBlanksClearAndTheVariousTextRestores)
{
    const fdo::ColumnDef name{L"Name", fdo::DataType_String};
    QtProperty* p = shown(name, QVariant(), true);
    auto* edit = open<QLineEdit>(p);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("<various values>"));
    QSignalSpy finished(&factory, &FdoEditorFactory::editingFinished);

    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("  Hall "));
    EXPECT_EQ(manager.value(p, false).toString(), QStringLiteral("Hall"));
    EXPECT_EQ(finished.count(), 0) << "typing finishes nothing";
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("   "));
    EXPECT_TRUE(manager.value(p, false).isValid());
    EXPECT_TRUE(manager.value(p, false).isNull());
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("<various values>"));
    EXPECT_FALSE(manager.value(p, false).isValid()) << "back to the loaded state";
    EXPECT_FALSE(manager.isModified(p));

    closeEditors();
    EXPECT_EQ(finished.count(), 1) << "closing the editor completes the edit";
    EXPECT_FALSE(factory.hasEditor(edit));
}

TEST_F(FdoEditorFactoryTest, CheckBoxesFinishAtOnceAndChoosersNeedOneClass)
{
    const fdo::ColumnDef flag{L"Flag", fdo::DataType_Boolean};
    QtProperty* p = shown(flag, QVariant(false));
    auto* box = open<QCheckBox>(p);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("false"));
    QSignalSpy finished(&factory, &FdoEditorFactory::editingFinished);
    box->setChecked(true);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(manager.value(p, false), QVariant(true));
    EXPECT_EQ(box->text(), QStringLiteral("true"));
    closeEditors();

    const fdo::ColumnDef style{L"ManualStyle", fdo::DataType_String};
    const fdo::ColumnDef model{L"ModelUri", fdo::DataType_String};
    for (const bool oneClass : {false, true}) {
        manager.tableName = oneClass ? L"Building" : L"";
        QtProperty* s = shown(style, QStringLiteral("Brick"));
        auto* chooser = open<kvon::LineEditChooser>(s);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->text(), QStringLiteral("Brick"));
        EXPECT_EQ(chooser->chooseButton()->isEnabled(), oneClass);
        closeEditors();
        QtProperty* m = shown(model, QString());
        chooser = open<kvon::LineEditChooser>(m);
        ASSERT_NE(chooser, nullptr);
        EXPECT_TRUE(chooser->chooseButton()->isEnabled()) << "a model file can always be chosen";
        closeEditors();
    }
}

TEST(QtTreePropertyBrowserTest, GroupRowsShowTheirPropertiesAndForgetDeletedOnes)
{
    oriv::test::app();
    FdoPropertyManager manager;
    QtGroupPropertyManager groups;
    QtTreePropertyBrowser browser;
    const fdo::ColumnDef a{L"A", fdo::DataType_Int32};
    QtProperty* group = groups.addProperty(QStringLiteral("General"));
    browser.addProperty(group);
    QtProperty* p = manager.addColumnProperty(QStringLiteral("A"), &a, 0, 0);
    manager.setCommittedValue(p, QVariant(5));
    group->addSubProperty(p);
    QAbstractItemModel* model = browser.treeView()->model();
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex groupIndex = model->index(0, 0);
    ASSERT_EQ(model->rowCount(groupIndex), 1);
    EXPECT_EQ(model->index(0, 0, groupIndex).data().toString(), QStringLiteral("A"));
    EXPECT_EQ(model->index(0, 1, groupIndex).data().toString(), QStringLiteral("5"));

    manager.setValue(p, QVariant(6), false);
    EXPECT_EQ(model->index(0, 1, groupIndex).data().toString(), QStringLiteral("6")) << "redrawn on change";
    p->setEnabled(false);
    EXPECT_FALSE(model->flags(model->index(0, 1, groupIndex)) & Qt::ItemIsEditable);
    manager.clear();
    EXPECT_EQ(model->rowCount(groupIndex), 0) << "a deleted property leaves the grid";
    EXPECT_EQ(group->subProperties().size(), 0);
}
