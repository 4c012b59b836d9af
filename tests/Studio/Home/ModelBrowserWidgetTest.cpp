#include "CheckStateSetter.h"
#include "HomeTestApp.h"

#include <Studio/CanvasUI/ModelBrowser/ModelBrowserUtils.h>
#include <Studio/CanvasUI/ModelBrowser/ModelBrowserViewModel.h>
#include <Studio/Features/Home/Impl/HomeContext.h>
#include <Studio/Features/Home/Impl/HomeFeature.h>
#include <Studio/Features/Home/Impl/HomeWidget.h>
#include <Studio/Features/Home/Impl/ModelBrowser/ModelBrowserQWidget.h>
#include <Studio/Features/Home/Impl/ModelBrowser/ModelBrowserWidget.h>
#include <Studio/Features/Home/Impl/ModelBrowser/ModelTileQWidget.h>
#include <Studio/Features/Home/Impl/ModelBrowser/ModelTileWidget.h>

#include <common/LogCapture.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_ServiceFoundation/Service.h>
#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/Qt/QElidePlainTextEdit.h>
#include <UIPlatform/API/Qt/TileWidgetQView.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using kvon::ModelBrowserViewModel;
using kvon::ModelBrowserWidget;
using kvon::ModelData;
using kvon::uiplatform::studio::HomeFeature;

namespace {

class ModelBrowserWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        alpha = fixture.makeModel(QStringLiteral("Alpha"));
        beta = fixture.makeModel(QStringLiteral("Beta"));
        ASSERT_TRUE(fixture.resetModels(2));
        browser = std::make_unique<ModelBrowserWidget>(nullptr, fixture.app->models.get());
        QWidget* widget = browser->getHostedQWidget();
        widget->resize(900, 700);
        widget->show();
        QApplication::processEvents();
    }

    void TearDown() override { browser.reset(); }

    kvon::uiplatform::qt::TileWidgetQView& view() const { return *browser->browserQWidget()->form().modelTilesView; }

    // The names of the tiles in view, in tile order.
    std::vector<std::wstring> tileNames() const
    {
        std::vector<std::wstring> names;
        for (size_t i = 0; i < static_cast<size_t>(view().tileCount()); ++i) {
            kvon::ModelTileWidget* tile = browser->tileAt(i);
            names.push_back(tile && tile->model ? tile->model->name : L"<none>");
        }
        return names;
    }

    std::shared_ptr<ModelData> recordNamed(const std::wstring& name) const
    {
        for (const std::shared_ptr<ModelData>& record : fixture.app->models->data())
            if (record->name == name)
                return record;
        return nullptr;
    }

    hometest::HomeAppFixture fixture;
    std::wstring alpha;
    std::wstring beta;
    std::unique_ptr<ModelBrowserWidget> browser;
};

TEST_F(ModelBrowserWidgetTest, OneTilePerRecordOfTheFolderFollowingSearchAndSort)
{
    EXPECT_EQ(browser->getType(), "ModelBrowserWidget");
    ASSERT_EQ(view().tileCount(), 2);
    browser->getViewModel()->Sort(ModelBrowserViewModel::ModelName, ModelBrowserViewModel::Ascending);
    QApplication::processEvents();
    EXPECT_EQ(tileNames(), (std::vector<std::wstring>{L"Alpha", L"Beta"}));
    ASSERT_NE(browser->tileAt(0), nullptr);
    EXPECT_EQ(browser->tileAt(0)->getHostedQWidget()->parentWidget(), view().getContentsQWidget());

    browser->getViewModel()->Sort(ModelBrowserViewModel::ModelName, ModelBrowserViewModel::Descending);
    EXPECT_EQ(tileNames(), (std::vector<std::wstring>{L"Beta", L"Alpha"}));

    // The tile made for position 0 is reused for whatever record is there.
    kvon::ModelTileWidget* first = browser->tileAt(0);
    browser->setSearchString("alp");
    EXPECT_EQ(view().tileCount(), 1);
    EXPECT_EQ(browser->tileAt(0), first);
    EXPECT_EQ(tileNames(), (std::vector<std::wstring>{L"Alpha"}));

    browser->setSearchString("");
    EXPECT_EQ(view().tileCount(), 2);

    // A project filter counts only while cloud projects are supported; then
    // it keeps only that project's records.
    browser->setProjectFilter("project-1");
    EXPECT_EQ(view().tileCount(), 2);
    hometest::CheckStateSetter::set(kvon::Service::GetFendraSupport(), kvon::CheckState::Passing);
    browser->setProjectFilter("project-1");
    EXPECT_EQ(view().tileCount(), 0);
    hometest::CheckStateSetter::set(kvon::Service::GetFendraSupport(), kvon::CheckState::Failing);
    browser->setProjectFilter("");
    EXPECT_EQ(view().tileCount(), 2);

    // A model that appears in the folder comes with the next reset.
    fixture.makeModel(QStringLiteral("Gamma"));
    ASSERT_TRUE(fixture.resetModels(3));
    EXPECT_TRUE(oriv::test::waitFor([this] { return view().tileCount() == 3; }));
}

TEST_F(ModelBrowserWidgetTest, OpeningALocalModelOpensItOrOnlyLeavesTheHomeScreen)
{
    browser->getViewModel()->Sort(ModelBrowserViewModel::ModelName, ModelBrowserViewModel::Ascending);
    kvon::ModelTileWidget* tile = browser->tileAt(0);
    ASSERT_NE(tile, nullptr);
    tile->openRequested.emit(true, tile->model.get());
    EXPECT_EQ(fixture.app->calls, (std::vector<QString>{QStringLiteral("open ") + QString::fromStdWString(alpha)}));

    // The open model is not loaded again.
    fixture.app->calls.clear();
    fixture.app->activePath = QString::fromStdWString(tile->model->uri);
    tile->openRequested.emit(true, tile->model.get());
    EXPECT_TRUE(fixture.app->calls.empty());
}

TEST_F(ModelBrowserWidgetTest, DeletingAsksFirstAndClosesTheOpenModelBeforeDeletingIt)
{
    const std::shared_ptr<ModelData> record = recordNamed(L"Alpha");
    ASSERT_TRUE(record);
    {
        hometest::ModalAnswerer answerer("m_pushButtonCancel");
        browser->tileAt(0)->deleteRequested.emit(true, record.get());
        ASSERT_EQ(answerer.answered.size(), 1u);
        const QStringList& texts = answerer.answered.front();
        EXPECT_TRUE(texts.contains(QStringLiteral("Delete Model")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Do you want to delete the model \"Alpha\" from your computer?")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Yes, delete")));
        EXPECT_TRUE(texts.contains(QStringLiteral("No, cancel")));
    }
    EXPECT_TRUE(kvon::File::Exists(alpha));
    EXPECT_TRUE(fixture.app->calls.empty());

    fixture.app->activePath = QString::fromStdWString(record->uri);
    {
        hometest::ModalAnswerer answerer("m_pushButtonOK");
        browser->tileAt(0)->deleteRequested.emit(true, record.get());
        EXPECT_EQ(answerer.answered.size(), 1u) << "no failure box";
    }
    EXPECT_EQ(fixture.app->calls, (std::vector<QString>{QStringLiteral("close ") + QString::fromStdWString(record->uri)}));
    EXPECT_FALSE(kvon::File::Exists(alpha));
    EXPECT_TRUE(kvon::File::Exists(beta));
}

TEST_F(ModelBrowserWidgetTest, RemovingTheCacheOfACloudOnlyRecordEndsWithTheFailureBox)
{
    ModelData cloudOnly;
    cloudOnly.name = L"Harbour";
    cloudOnly.type = kvon::Cloud;
    cloudOnly.uri = beta; // even with a file there, a cloud-only record deletes nothing
    hometest::ModalAnswerer answerer("m_pushButtonOK");
    browser->tileAt(0)->deleteRequested.emit(true, &cloudOnly);
    ASSERT_EQ(answerer.answered.size(), 2u);
    EXPECT_TRUE(answerer.answered[0].contains(QStringLiteral("Remove Local Cache")));
    EXPECT_TRUE(answerer.answered[0].contains(
        QStringLiteral("Do you want to remove the local cache of the model \"Harbour\" from your computer?")));
    EXPECT_TRUE(answerer.answered[0].contains(QStringLiteral("Yes, remove")));
    EXPECT_TRUE(answerer.answered[1].contains(QStringLiteral("Removing the local cache of \"Harbour\" has failed.")));
    EXPECT_TRUE(kvon::File::Exists(beta));
}

// Fills in the save-as dialog, or dismisses it, when it shows.
class SaveAsAnswerer {
public:
    explicit SaveAsAnswerer(const QString& name)
        : m_name(name)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(window);
                if (!dialog || !dialog->isVisible() || dialog->objectName() != QLatin1String("SaveAsCityDialog"))
                    continue;
                title = dialog->windowTitle();
                if (m_name.isEmpty()) {
                    dialog->reject();
                } else {
                    dialog->findChild<QLineEdit*>(QStringLiteral("leName"))->setText(m_name);
                    dialog->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
                }
                m_timer.stop();
                return;
            }
        });
        m_timer.start(20);
    }

    QString title;

private:
    QString m_name;
    QTimer m_timer;
};

TEST_F(ModelBrowserWidgetTest, DuplicatingCopiesTheModelUnderTheChosenName)
{
    const std::shared_ptr<ModelData> record = recordNamed(L"Alpha");
    ASSERT_TRUE(record);
    const std::wstring copy = kvon::File::ConcatPaths(fixture.app->GetUserDataPath().toStdWString(), L"Alpha two.sqlite");
    {
        SaveAsAnswerer answerer{QString()};
        browser->tileAt(0)->duplicateRequested.emit(true, record.get());
        EXPECT_EQ(answerer.title, QStringLiteral("Create a copy of Alpha"));
    }
    EXPECT_FALSE(kvon::File::Exists(copy)) << "a dismissed dialog copies nothing";
    {
        oriv::test::LogCapture log(kvon::Log::Error);
        SaveAsAnswerer answerer(QStringLiteral("Alpha two"));
        browser->tileAt(0)->duplicateRequested.emit(true, record.get());
        EXPECT_FALSE(log.contains(L"Copied model requires topology update."));
    }
    EXPECT_TRUE(kvon::File::IsFile(copy));
    EXPECT_TRUE(kvon::File::IsFile(alpha));

    // A road-network model from before the road upgrade: its copy is kept,
    // and the log says that it still needs its topology rebuilt.
    {
        std::unique_ptr<kvon::Database> db = kvon::Database::Open(alpha, nullptr, kvon::Database::OpenMode::Upgrade);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->SetMetaValue("TessalyMode", L"1"));
        ASSERT_TRUE(db->SetMetaValue("SchemaVersion", L"14.0.0"));
    }
    kvon::Database::CloseAllFreeConnections(alpha.c_str());
    const std::wstring old = kvon::File::ConcatPaths(fixture.app->GetUserDataPath().toStdWString(), L"Alpha old.sqlite");
    {
        oriv::test::LogCapture log(kvon::Log::Error);
        SaveAsAnswerer answerer(QStringLiteral("Alpha old"));
        browser->tileAt(0)->duplicateRequested.emit(true, record.get());
        EXPECT_TRUE(log.contains(L"Copied model requires topology update."));
    }
    EXPECT_TRUE(kvon::File::IsFile(old));
}

TEST_F(ModelBrowserWidgetTest, AMissingLocalFileIsDownloadedThroughTheHomeFeaturesCommand)
{
    ModelData missing;
    missing.name = L"Gone";
    missing.type = kvon::Local;
    missing.uri = kvon::File::ConcatPaths(fixture.app->GetUserDataPath().toStdWString(), L"Gone.sqlite");
    missing.groupId = 7;
    missing.modelId = 42;
    missing.isSampleModel = true;

    // Without a home feature (and so without the command) nothing happens.
    browser->tileAt(0)->openRequested.emit(true, &missing);
    EXPECT_TRUE(fixture.app->calls.empty());

    auto home = std::make_shared<HomeFeature>(nullptr);
    ASSERT_TRUE(kvon::uiplatform::service::UIPlatform::Instance().registerFeature(home));
    int triggered = 0;
    const auto command = home->createCommand("ID_Model_Download", [&triggered] { ++triggered; });
    kvon::Analytics::ClearRecorded();
    browser->tileAt(0)->openRequested.emit(true, &missing);
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(fixture.app->calls.empty());
    EXPECT_TRUE(command->getPropertyValue("fendra").isBool());
    EXPECT_FALSE(command->getPropertyValue("fendra").asBool());
    EXPECT_TRUE(command->getPropertyValue("groupId").isInt());
    EXPECT_EQ(command->getPropertyValue("groupId").asInt(), 7);
    EXPECT_EQ(command->getPropertyValue("modelId").asInt(), 42);
    EXPECT_TRUE(command->getPropertyValue("isSampleModel").asBool());
    EXPECT_FALSE(command->getPropertyValue("isLandweaveModel").asBool());
    const auto waypoints = kvon::Analytics::RecordedWaypoints();
    ASSERT_FALSE(waypoints.empty());
    EXPECT_EQ(waypoints.back().name(), L"Pravo.DownloadModel.Triggered");

    kvon::uiplatform::service::UIPlatform::Instance().unregisterFeature(HomeFeature::FEATURE_NAME);
}

TEST_F(ModelBrowserWidgetTest, TilesLieSideBySideAtTheirOwnSizeAndShowTheirWholeNames)
{
    for (const char* name : {"Alpha Road Co", "Gamma", "Delta"})
        fixture.makeModel(QString::fromLatin1(name));
    ASSERT_TRUE(fixture.resetModels(5));
    browser->getHostedQWidget()->resize(1400, 900);
    QApplication::processEvents();
    ASSERT_EQ(view().tileCount(), 5);

    std::vector<kvon::ModelTileWidget*> tiles;
    for (size_t i = 0; i < 5; ++i) {
        kvon::ModelTileWidget* tile = browser->tileAt(i);
        ASSERT_NE(tile, nullptr) << i;
        ASSERT_TRUE(tile->getHostedQWidget()->isVisible()) << i;
        tiles.push_back(tile);
    }
    const QRect contents = view().getContentsQWidget()->rect();
    for (size_t i = 0; i < tiles.size(); ++i) {
        const QRect area = tiles[i]->getHostedQWidget()->geometry();
        EXPECT_EQ(area.size(), QSize(320, 320)) << i;
        EXPECT_TRUE(contents.contains(area)) << i;
        for (size_t j = i + 1; j < tiles.size(); ++j)
            EXPECT_FALSE(area.intersects(tiles[j]->getHostedQWidget()->geometry())) << i << " and " << j;

        // The name lies inside its own tile and is shown in full.
        const kvon::uiplatform::qt::QElidePlainTextEdit* name = tiles[i]->tileQWidget()->form().m_modelNameEditableText;
        const QRect nameArea(name->mapTo(tiles[i]->getHostedQWidget(), QPoint()), name->size());
        EXPECT_TRUE(tiles[i]->getHostedQWidget()->rect().contains(nameArea)) << i;
        EXPECT_EQ(name->toPlainText().toStdWString(), tiles[i]->model->name);
        EXPECT_FALSE(name->isTextElided()) << i;
    }

    // A name too long for its tile is shortened within it, in full as tooltip.
    const std::wstring longName(400, L'x');
    tiles[0]->model->name = longName;
    tiles[0]->updateTile();
    const kvon::uiplatform::qt::QElidePlainTextEdit* name = tiles[0]->tileQWidget()->form().m_modelNameEditableText;
    EXPECT_TRUE(name->isTextElided());
    EXPECT_LT(name->toPlainText().size(), 400);
    EXPECT_EQ(name->toolTip().toStdWString(), longName);
}

TEST_F(ModelBrowserWidgetTest, ASearchWithoutMatchesSaysSo)
{
    QLabel* line = browser->browserQWidget()->form().noMatchesLabel;
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isVisible()) << "not while models are shown";

    browser->setSearchString("harbour <b>");
    EXPECT_EQ(view().tileCount(), 0);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), QStringLiteral("No models match \"harbour <b>\"."));
    EXPECT_EQ(line->textFormat(), Qt::PlainText);

    browser->setSearchString("alp");
    EXPECT_EQ(view().tileCount(), 1);
    EXPECT_FALSE(line->isVisible());

    browser->setSearchString("zzz");
    EXPECT_TRUE(line->isVisible());
    browser->setSearchString("");
    EXPECT_EQ(view().tileCount(), 2);
    EXPECT_FALSE(line->isVisible());
}

} // namespace
