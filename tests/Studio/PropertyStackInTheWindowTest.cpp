// The property stack in the main window with a sample model open: the user
// session switches it on, the model session gives it the core panels, and a
// selection shows its class and count in the stack's header.

#include "StudioDocumentFixture.h"
#include "UIPlatform/API/PanelTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <UIPlatform/API/impl/Stack/Stack.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <UIPlatform/API/Qt/EditableTextQWidget.h>
#include <UIPlatform/API/Qt/LabeledEditableTextQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <vector>

namespace {

using studiodoctest::MainWindowDocumentFixture;
using kvon::uiplatform::stack::Stack;

class PropertyStackInTheWindowTest : public MainWindowDocumentFixture {
protected:
    void TearDown() override
    {
        MainWindowDocumentFixture::TearDown();
        kvon::StackFeature::SetFeatureEnabled(false);
    }

    void openSample()
    {
        // The shipped panel layouts, where the application reads them.
        const QDir shipped(QString::fromStdWString(oriv::test::panels::shippedResources()) + "/styles/panels");
        for (const QString& name : shipped.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            QFile file(shipped.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            writeFile(QStringLiteral("Resources/styles/panels/") + name, file.readAll());
        }
        sample = std::make_unique<oriv::test::SampleModelDir>(QStringLiteral("City"));
        ASSERT_TRUE(sample->created);
        const QString path = QString::fromStdWString(sample->dbPath);
        StudioMainWindow::SetOpenFileQuestion(
            [path](QWidget*, const QString&, const QString&, const QString&) { return path; });
        window->ShowFileOpen();
        ASSERT_TRUE(app->IsActiveDocument(path));
    }

    void selectBuildings(size_t count)
    {
        kvon::KvonDocument* doc = app->ActiveDocument();
        kvon::Database* db = doc->Model()->Db();
        kvon::DatabaseTable rows(db, L"Building");
        ASSERT_TRUE(rows.querySequential());
        std::vector<kvon::ClassFeatureID> ids;
        while (ids.size() < count && rows.readNext())
            ids.emplace_back(db->GetClassID(L"Building"), rows.getID());
        ASSERT_EQ(ids.size(), count);
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, ids);
    }

    // The stack's text rows as "title=shown text postfix".
    static QStringList stackTexts()
    {
        QStringList texts;
        QWidget* column = Stack::Instance() ? Stack::Instance()->getQWidget() : nullptr;
        if (column)
            // The row widget has no meta-object of its own: qobject_cast cannot tell it.
            for (QWidget* child : column->findChildren<QWidget*>()) {
                auto* row = dynamic_cast<kvon::uiplatform::qt::LabeledEditableTextQWidget*>(child);
                if (!row)
                    continue;
                const auto* edit = row->valueEditor();
                QString shown = edit->getDisplayTextOverride();
                if (shown.isEmpty())
                    shown = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
                texts << QStringLiteral("%1=%2 %3").arg(row->titleLabel()->text(), shown, row->postfixLabel()->text())
                             .trimmed();
            }
        return texts;
    }
    // The shown text of the row titled `title`; null when there is none.
    static QString stackRow(const QString& title)
    {
        for (const QString& text : stackTexts())
            if (text.startsWith(title + QLatin1Char('=')))
                return text.mid(title.size() + 1);
        return QString();
    }

    static QPushButton* columnButton(const char* name)
    {
        QWidget* column = Stack::Instance() ? Stack::Instance()->getQWidget() : nullptr;
        return column ? column->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
    }
    // A button of a window outside the column (the management drop-down).
    static QPushButton* shownButton(const char* name)
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                if (auto* button = qobject_cast<QPushButton*>(widget))
                    return button;
        return nullptr;
    }
    // The built-in panels docked in the stack, top to bottom.
    static std::vector<std::string> dockedBuiltIns()
    {
        std::vector<std::string> tags;
        Stack* stack = Stack::Instance();
        for (size_t i = 0; stack && i < stack->size(); ++i) {
            const std::string name = stack->at(i)->getName();
            if (static_cast<int>(kvon::StackFeature::GetPanelId(name)) >= 0)
                tags.push_back(name);
        }
        return tags;
    }

    std::unique_ptr<oriv::test::SampleModelDir> sample;
};

TEST_F(PropertyStackInTheWindowTest, ASelectionShowsItsClassAndCountInTheStack)
{
    openSample();
    ASSERT_TRUE(kvon::StackFeature::IsFeatureEnabled());
    std::shared_ptr<kvon::StackFeature> feature = kvon::StackFeature::Get();
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->rootPath(), app->ActiveDocument()->GetUnverPath() + L"Stack/");
    ASSERT_NE(Stack::Instance(), nullptr);

    selectBuildings(1);
    ASSERT_TRUE(oriv::test::waitFor([] { return Stack::Instance()->getAssetType() == "Building"; }))
        << Stack::Instance()->getAssetType();
    EXPECT_TRUE(oriv::test::waitFor([] { return !Stack::Instance()->empty(); }));
    // Heights in the display unit (this sample's buildings have no roof height).
    EXPECT_TRUE(oriv::test::waitFor([] { return stackRow(QStringLiteral("Height")).endsWith(QLatin1String(" m")); }))
        << stackTexts().join(QStringLiteral(" | ")).toStdString();

    selectBuildings(3);
    EXPECT_TRUE(oriv::test::waitFor([] { return Stack::Instance()->getAssetType() == "Building (3)"; }))
        << Stack::Instance()->getAssetType();
    EXPECT_TRUE(oriv::test::waitFor([] { return stackRow(QStringLiteral("Height")).startsWith(QLatin1String("Various values")); }))
        << stackTexts().join(QStringLiteral(" | ")).toStdString();

    // Closing the model takes the stack feature with it.
    feature.reset(); // the feature goes with the model, not with this test
    app->CloseDocument();
    EXPECT_EQ(kvon::StackFeature::Get(), nullptr);
}

TEST_F(PropertyStackInTheWindowTest, ManageButtonCustomizeModeAndAutoHideInTheWindow)
{
    openSample();
    selectBuildings(1);
    ASSERT_TRUE(oriv::test::waitFor([] { return Stack::Instance()->getAssetType() == "Building"; }));

    // The shipped order: Type above Attributes above Geometry ... Advanced last.
    const std::vector<std::string> shippedOrder{"type",     "attributes",  "geometry", "contours",
                                                "count",    "lifespan",    "description", "advanced"};
    ASSERT_TRUE(oriv::test::waitFor([] { return dockedBuiltIns().size() >= 2; }));
    std::vector<std::string> expected;
    for (const std::string& tag : shippedOrder)
        for (const std::string& docked : dockedBuiltIns())
            if (docked == tag)
                expected.push_back(tag);
    EXPECT_EQ(dockedBuiltIns(), expected);

    // Manage button -> drop-down -> "Customize Attributes": the Save/Cancel/Reset row.
    QPushButton* manage = columnButton("m_stackManageButton");
    ASSERT_NE(manage, nullptr);
    ASSERT_TRUE(oriv::test::waitFor([manage] { return manage->isEnabled(); })) << "nothing to customise";
    manage->click();
    ASSERT_TRUE(oriv::test::waitFor([] { return shownButton("m_stackCustomizeButton") != nullptr; }));
    EXPECT_NE(shownButton("m_stackDockAllButton"), nullptr);
    // The button pads its text with room for bold; the text itself is the drop-down's.
    auto* customize = qobject_cast<kvon::uiplatform::qt::QElidePushButton*>(shownButton("m_stackCustomizeButton"));
    ASSERT_NE(customize, nullptr);
    EXPECT_EQ(customize->plainText(), QStringLiteral("Customize Attributes"));
    shownButton("m_stackCustomizeButton")->click();
    ASSERT_TRUE(oriv::test::waitFor([] { return Stack::Instance()->isBottomManageAreaVisible(); }));
    EXPECT_TRUE(kvon::StackFeature::Get()->inConfigMode());
    EXPECT_FALSE(manage->isChecked()) << "the drop-down closed with the mode";
    EXPECT_EQ(Stack::Instance()->getManageButtonToolTip(), "Exit attribute customization mode");
    EXPECT_EQ(shownButton("m_stackCustomizeButton"), nullptr);

    // Nothing changed: Cancel ends the mode without a question.
    QPushButton* cancel = columnButton("m_manageModeCancelButton");
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(cancel->isVisible());
    cancel->click();
    EXPECT_TRUE(oriv::test::waitFor([] { return !kvon::StackFeature::Get()->inConfigMode(); }));
    EXPECT_FALSE(Stack::Instance()->isBottomManageAreaVisible());
    EXPECT_EQ(Stack::Instance()->getManageButtonToolTip(), "Settings");

    // Auto-hide switched on by its button stays on for the next model.
    QPushButton* autohide = columnButton("m_stackAutoHideButton");
    ASSERT_NE(autohide, nullptr);
    ASSERT_FALSE(autohide->isChecked());
    autohide->click();
    EXPECT_TRUE(Stack::Instance()->isAutohideEnabled());
    EXPECT_EQ(autohide->toolTip(), QStringLiteral("Disable auto hide"));
    app->CloseDocument();
    ASSERT_EQ(Stack::Instance(), nullptr);
    openSample();
    ASSERT_NE(Stack::Instance(), nullptr);
    EXPECT_TRUE(Stack::Instance()->isAutohideEnabled());
    ASSERT_NE(columnButton("m_stackAutoHideButton"), nullptr);
    EXPECT_TRUE(columnButton("m_stackAutoHideButton")->isChecked());
}

} // namespace
