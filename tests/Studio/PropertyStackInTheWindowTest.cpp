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

#include <QLabel>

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

} // namespace
