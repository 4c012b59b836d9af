#include <Studio/Features/Home/Impl/ModelBrowser/ModelTileQWidget.h>
#include <Studio/Features/Home/Impl/ModelBrowser/ModelTileWidget.h>

#include <Studio/ModelBrowser/ModelBrowserTestApp.h>

#include <Studio/CanvasUI/ModelBrowser/ModelBrowserUtils.h>

#include <common/LogCapture.h>
#include <common/TestSupport.h>
#include "UIPlatform/API/PanelTestSupport.h"

#include <Framework/ModelData/ModelData.h>

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/API/Qt/QElidePlainTextEdit.h>
#include <UIPlatform/Qt/FadeHelpers.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/Database.h>
#include <Oriv_ServiceFoundation/ServiceFoundation.h>

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using kvon::FendraModelData;
using kvon::ModelData;
using kvon::ModelTileQWidget;
using kvon::ModelTileWidget;

namespace {

class ModelTileTest : public ::testing::Test {
protected:
    ModelTileTest()
    {
        window.resize(400, 400);
        window.show();
    }

    // A tile of 320 x 320 on the shown window, for `record` (may be null).
    std::unique_ptr<ModelTileWidget> makeTile(ModelData* record)
    {
        auto tile = std::make_unique<ModelTileWidget>(nullptr, &window, record, 320, 320);
        tile->getHostedQWidget()->show();
        QApplication::processEvents();
        return tile;
    }

    static const ModelTileQWidget::Form& form(const ModelTileWidget& tile) { return tile.tileQWidget()->form(); }

    static std::string text(const QLabel* label) { return label->text().toStdString(); }

    // A record of a model database made in the user data folder.
    std::shared_ptr<ModelData> localRecord(const QString& name)
    {
        return kvon::ModelBrowserUtils::CreateLocalModelData(fixture.makeModel(name));
    }

    static void setSchemaVersion(const std::wstring& path, const std::wstring& version)
    {
        QString error;
        std::unique_ptr<kvon::Database> db = kvon::Database::Open(path, &error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(db->SetMetaValue("SchemaVersion", version));
    }

    static kvon::Dom userInfo(const std::wstring& id, const std::wstring& first, const std::wstring& last)
    {
        kvon::QuasilInfo identity;
        identity.texts[0] = id;
        identity.texts[3] = first;
        identity.texts[4] = last;
        kvon::Dom info = kvon::Dom::Object();
        kvon::ModelBrowserUtils::FillUserInfo(info, identity);
        return info;
    }

    static std::wstring yesterdayNoon()
    {
        return QDateTime(QDate::currentDate().addDays(-1), QTime(12, 0)).toString(Qt::ISODate).toStdWString();
    }

    modelbrowsertest::ModelBrowserAppFixture fixture;
    QWidget window;
};

// --- What a tile shows ---------------------------------------------------------

TEST_F(ModelTileTest, LocalModelShowsItsNameDateSizeAndPreviewFromItsFile)
{
    std::shared_ptr<ModelData> record = localRecord(QStringLiteral("Harbour"));
    const QString preview = fixture.folder.filePath(QStringLiteral("preview.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(preview));
    record->imgPath = kvon::ModelBrowserUtils::GetImageUri(preview.toStdWString());
    record->lastUpdate = QDateTime::currentDateTime().toString(Qt::ISODate).toStdWString();
    record->lastUpdateUserInfo = kvon::Dom();
    record->size = 5 * 1048576;

    auto tile = makeTile(new ModelData(*record));
    const auto& f = form(*tile);
    EXPECT_EQ(tile->tileQWidget()->text().toStdWString(), L"Harbour");
    EXPECT_FALSE(tile->tileQWidget()->editable());
    EXPECT_EQ(text(f.m_modelDateLabel), "Today by Me");
    EXPECT_EQ(text(f.m_modelSizeLabel), "5 MB");
    EXPECT_EQ(f.m_backgroundFrame->styleSheet(),
              QStringLiteral("#m_backgroundFrame { background-image: url(\"%1\"); border: none; }").arg(preview));
    EXPECT_EQ(tile->tileQWidget()->size(), QSize(320, 320));
    EXPECT_EQ(tile->tileQWidget()->parentWidget(), &window);
    EXPECT_EQ(tile->getName(), "model");

    // A database of this version can be duplicated; nothing to warn of.
    EXPECT_FALSE(f.m_modelTileDuplicateModelButton->isHidden());
    EXPECT_TRUE(tile->tileQWidget()->warningButton()->isHidden());
    EXPECT_TRUE(tile->tileQWidget()->warningButton()->toolTip().isEmpty());
    EXPECT_FALSE(tile->tileQWidget()->warningButton()->isEnabled());
    EXPECT_FALSE(f.m_modelGroupNameLabel->isVisibleTo(tile->tileQWidget()));
    EXPECT_EQ(f.m_modelTypeButton->toolTip().toStdWString(), L"Local model " + record->uri);
}

TEST_F(ModelTileTest, SampleModelWithoutPreviewShowsTheNotFoundPicture)
{
    auto* record = new ModelData(7, 42, kvon::Cloud);
    record->name = L"Sample Town";
    record->isSampleModel = true;
    record->userAccess = kvon::Reader;
    record->groupname = L"Samples";
    auto tile = makeTile(record);
    const auto& f = form(*tile);

    const QString notFound =
        fixture.app->GetResourceDataPath() + QStringLiteral("Visual_Assets/Pictures/ThumbnailNotFound.png");
    EXPECT_TRUE(f.m_backgroundFrame->styleSheet().contains(QStringLiteral("url(\"%1\")").arg(notFound)));
    // A preview address that names no file falls back the same way.
    record->imgPath = L"img://modelPreview/no/such/preview.png";
    tile->updateTile();
    EXPECT_TRUE(f.m_backgroundFrame->styleSheet().contains(notFound));

    EXPECT_EQ(text(f.m_modelDateLabel), "");
    EXPECT_EQ(text(f.m_modelSizeLabel), "");
    EXPECT_FALSE(f.m_modelGroupNameLabel->isVisibleTo(tile->tileQWidget()));
    EXPECT_TRUE(f.m_modelTileDeleteModelButton->isHidden());
    EXPECT_TRUE(f.m_modelTileDuplicateModelButton->isHidden());
}

TEST_F(ModelTileTest, BadgeStatesTooltipsAndButtonsFollowTheKindOfRecord)
{
    struct Case {
        const char* label;
        std::function<ModelData*()> make;
        std::wstring badgeTip;
        std::vector<const char*> states; // the badge properties that are true
        bool groupShown;
        const char* deleteTip; // null: delete hidden
        const char* openTip;
    };
    auto plain = [](kvon::ModelType type, kvon::UserAccess access) {
        auto* r = new ModelData(3, 9, type);
        r->userAccess = access;
        r->uri = L"/models/b.sqlite";
        r->groupname = L"Roads";
        r->accountname = L"Acme";
        return r;
    };
    auto fendra = [](kvon::ModelType type, kvon::UserAccess access) {
        auto* r = new FendraModelData(3, 9, type);
        r->userAccess = access;
        r->itemId = L"item-1";
        r->uri = L"/models/c.sqlite";
        return r;
    };
    const std::vector<Case> cases = {
        {"local", [&] { return plain(kvon::Local, kvon::UserAccessNone); }, L"Local model /models/b.sqlite",
         {"local"}, false, "Delete model", "Open Model"},
        {"cloud reader", [&] { return plain(kvon::Cloud, kvon::Reader); }, L"Read-only Cloud model",
         {"cloud", "readonly"}, true, nullptr, "Open Model"},
        {"connected", [&] { return plain(kvon::Connected, kvon::Author); }, L"Cloud model cached /models/b.sqlite",
         {"cloud", "cached"}, true, "Remove local cache", "Open Model"},
        {"sample",
         [&] {
             ModelData* r = plain(kvon::Cloud, kvon::Reader);
             r->isSampleModel = true;
             return r;
         },
         L"Sample model", {"sampleModel"}, false, nullptr, "Open Model"},
        {"landweave",
         [&] {
             ModelData* r = plain(kvon::Cloud, kvon::Reader);
             r->LandweaveFlag = true;
             return r;
         },
         L"Read-only Landweave model", {"landweave"}, false, nullptr, "Open Model"},
        {"project viewer", [&] { return fendra(kvon::Cloud, kvon::Reader); }, L"Viewing-only Fendra model",
         {"fendra", "cloud", "viewonly"}, false, nullptr, "View model in Fendra"},
        {"project cached", [&] { return fendra(kvon::Connected, kvon::Author); },
         L"Fendra model cached /models/c.sqlite", {"fendra", "cloud", "cached"}, false, "Remove local cache",
         "Open Model"},
    };
    const char* allStates[] = {"local", "fendra", "sampleModel", "cloud", "cached", "readonly", "viewonly",
                               "landweave"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ModelData* record = c.make();
        auto tile = makeTile(record);
        const auto& f = form(*tile);
        EXPECT_EQ(f.m_modelTypeButton->toolTip().toStdWString(), c.badgeTip);
        for (const char* state : allStates) {
            const bool expected = std::find_if(c.states.begin(), c.states.end(), [state](const char* s) {
                                      return std::string(s) == state;
                                  }) != c.states.end();
            EXPECT_EQ(f.m_modelTypeButton->property(state).toBool(), expected) << state;
        }
        EXPECT_EQ(f.m_modelGroupNameLabel->isVisibleTo(tile->tileQWidget()), c.groupShown);
        EXPECT_EQ(f.m_modelAccountNameLabel->isVisibleTo(tile->tileQWidget()), c.groupShown);
        if (c.groupShown) {
            EXPECT_EQ(f.m_modelGroupNameLabel->text(), QStringLiteral("Roads"));
            EXPECT_EQ(f.m_modelAccountNameLabel->text(), QStringLiteral("Acme"));
        }
        EXPECT_EQ(f.m_modelGroupNameLabel->property("fendra").toBool(), record->isFendra());
        EXPECT_EQ(f.m_modelTileDeleteModelButton->isHidden(), c.deleteTip == nullptr);
        if (c.deleteTip) {
            EXPECT_EQ(f.m_modelTileDeleteModelButton->toolTip(), QString::fromLatin1(c.deleteTip));
        }
        EXPECT_EQ(f.m_modelTileDeleteModelButton->property("cached").toBool(), record->isConnected());
        EXPECT_FALSE(f.m_modelTileOpenModelButton->isHidden());
        EXPECT_EQ(f.m_modelTileOpenModelButton->toolTip(), QString::fromLatin1(c.openTip));
    }
}

TEST_F(ModelTileTest, DateLineNamesTheLastUpdater)
{
    struct Case {
        const char* label;
        std::wstring lastUpdate;
        kvon::Dom user;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no user info", yesterdayNoon(), kvon::Dom(), "Yesterday by Me"},
        {"another user", yesterdayNoon(), userInfo(L"u-2", L"Ann", L"Lee"), "Yesterday by Ann Lee"},
        {"nameless user", yesterdayNoon(), userInfo(L"u-3", L"", L""), "Yesterday"},
        // Nobody is signed in here, so an updater without id is not "me".
        {"nameless user without id", yesterdayNoon(), userInfo(L"", L"", L""), "Yesterday"},
        {"not a date", L"last tuesday", userInfo(L"u-2", L"Ann", L"Lee"), " by Ann Lee"},
        {"no date", L"", userInfo(L"u-2", L"Ann", L"Lee"), ""},
        {"older date", L"2014-10-09T10:00:00", kvon::Dom(),
         QLocale::system().toString(QDate(2014, 10, 9), QLocale::ShortFormat).toStdString() + " by Me"},
    };
    auto tile = makeTile(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        tile->model = std::make_shared<ModelData>();
        tile->model->lastUpdate = c.lastUpdate;
        tile->model->lastUpdateUserInfo = c.user;
        tile->updateTile();
        EXPECT_EQ(text(form(*tile).m_modelDateLabel), c.expected);
    }
}

TEST_F(ModelTileTest, SizeTextRoundsToTheUnitThatFits)
{
    const uint64_t mb = 1048576;
    const std::vector<std::pair<uint64_t, std::string>> cases = {
        {0, ""},
        {512000, "500 KB"},
        {524288, "1 MB"},
        {999 * mb, "999 MB"},
        {1000 * mb, "0.98 GB"},
        {1024 * mb, "1.0 GB"},
        {2560 * mb, "2.5 GB"},
        {3072 * mb, "3 GB"},
    };
    auto tile = makeTile(new ModelData());
    for (const auto& c : cases) {
        tile->model->size = c.first;
        tile->updateTile();
        EXPECT_EQ(text(form(*tile).m_modelSizeLabel), c.second) << c.first;
    }
}

TEST_F(ModelTileTest, DuplicateIsOfferedForLocalModelsOfTheCurrentSchemaOnly)
{
    const std::vector<std::tuple<kvon::ModelType, std::wstring, bool>> cases = {
        {kvon::Local, L"15.0", true},
        {kvon::Local, L"15.0.0", true},
        {kvon::Local, L"15.0.1", false},
        {kvon::Local, L"", false},
        {kvon::Connected, L"15.0.0", false},
    };
    auto tile = makeTile(nullptr);
    for (const auto& c : cases) {
        tile->model = std::make_shared<ModelData>(-1, -1, std::get<0>(c));
        tile->model->dbVersion = std::get<1>(c);
        tile->updateTile();
        EXPECT_EQ(!form(*tile).m_modelTileDuplicateModelButton->isHidden(), std::get<2>(c))
            << QString::fromStdWString(std::get<1>(c)).toStdString();
    }
}

// Tiles styled by the shipped sheets.
class ModelTileStyleTest : public ModelTileTest {
protected:
    void SetUp() override
    {
        using kvon::uiplatform::service::UIPlatform;
        if (UIPlatform::IsInitialized())
            UIPlatform::Shutdown();
        UIPlatform::Initialize(oriv::test::panels::shippedResources(), nullptr, true, false);
    }
    void TearDown() override
    {
        using kvon::uiplatform::service::UIPlatform;
        if (UIPlatform::IsInitialized())
            UIPlatform::Shutdown();
    }
};

// The badge's icon comes from selectors on its state properties: a tile
// refreshed with a record of another kind must be styled again, and one
// refreshed with the same record must look as it did.
TEST_F(ModelTileStyleTest, ARefreshedTileLooksAsItsRecordSays)
{
    auto iconImage = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    const QImage sampleIcon = iconImage(QIcon(QStringLiteral(":/Icons/Styles/style_3d_model_32.png")));
    const QImage localIcon = iconImage(QIcon(QStringLiteral(":/Icons/Common/AddFiles_local_32.png")));
    ASSERT_FALSE(sampleIcon.isNull());
    ASSERT_NE(sampleIcon, localIcon);

    ModelData sample(7, 42, kvon::Cloud);
    sample.isSampleModel = true;
    auto tile = makeTile(new ModelData(sample));
    const auto& f = form(*tile);
    ASSERT_TRUE(f.m_modelTypeButton->testAttribute(Qt::WA_WState_Polished));
    EXPECT_EQ(iconImage(f.m_modelTypeButton->icon()), sampleIcon);
    const QString background = f.m_backgroundFrame->styleSheet();

    tile->updateTile();
    QApplication::processEvents();
    EXPECT_EQ(iconImage(f.m_modelTypeButton->icon()), sampleIcon);
    EXPECT_EQ(f.m_backgroundFrame->styleSheet(), background);

    tile->model = std::make_shared<ModelData>(-1, -1, kvon::Local);
    tile->model->uri = L"/models/b.sqlite";
    tile->updateTile();
    QApplication::processEvents();
    EXPECT_EQ(iconImage(f.m_modelTypeButton->icon()), localIcon);

    tile->model = std::make_shared<ModelData>(sample);
    tile->updateTile();
    QApplication::processEvents();
    EXPECT_EQ(iconImage(f.m_modelTypeButton->icon()), sampleIcon);
}

// The model browser makes its tiles under a contents widget whose window may
// hold its painting while the home screen is built; the tile's own sheet must
// be applied all the same, not wait for a resume that never reaches it.
TEST_F(ModelTileStyleTest, ATileMadeWhilePaintingIsHeldHasItsStyle)
{
    window.setUpdatesEnabled(false);
    auto* sample = new ModelData(7, 42, kvon::Cloud);
    sample->isSampleModel = true;
    auto tile = std::make_unique<ModelTileWidget>(nullptr, &window, sample, 320, 320);
    EXPECT_EQ(tile->tileQWidget()->parentWidget(), &window);
    EXPECT_TRUE(tile->tileQWidget()->styleSheet().contains(QStringLiteral("m_modelTypeButton")));
    window.setUpdatesEnabled(true);
    tile->getHostedQWidget()->show();
    QApplication::processEvents();
    EXPECT_EQ(form(*tile).m_modelTypeButton->icon().pixmap(16, 16).toImage(),
              QIcon(QStringLiteral(":/Icons/Styles/style_3d_model_32.png")).pixmap(16, 16).toImage());
}

TEST_F(ModelTileTest, AnEmptyRecordLeavesTheTileAsItWas)
{
    auto tile = makeTile(new ModelData());
    tile->model->name = L"Kept";
    tile->updateTile();
    tile->model.reset();
    tile->updateTile();
    EXPECT_EQ(tile->tileQWidget()->text(), QStringLiteral("Kept"));
}

// --- Version warning -------------------------------------------------------------

TEST_F(ModelTileTest, VersionWarningComparesFileRecordAndApplication)
{
    const QString olderLocal = QStringLiteral("This model is an older version and must be upgraded.");
    const QString newerCloudUsable = QStringLiteral("The cloud model is a newer version. You can use this model, "
                                                    "but you must install the new Terrovan before you can sync.");
    const QString newerCloud =
        QStringLiteral("The cloud model is a newer version. Install the new Terrovan to use this model.");
    const QString newerLocal = QStringLiteral("This model is a newer version. Install the new Terrovan to use it.");
    const QString olderCloud =
        QStringLiteral("The cloud model is an older version and must be upgraded before you can sync.");

    const std::wstring current = fixture.makeModel(QStringLiteral("Current"));
    const std::wstring older = fixture.makeModel(QStringLiteral("Older"));
    setSchemaVersion(older, L"7.3.9");
    const std::wstring newer = fixture.makeModel(QStringLiteral("Newer"));
    setSchemaVersion(newer, L"99.0.0");
    const std::wstring missing = (fixture.userData() + QStringLiteral("/Missing.sqlite")).toStdWString();

    struct Case {
        const char* label;
        kvon::ModelType type;
        std::wstring file;
        std::wstring recordVersion;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"local current", kvon::Local, current, L"15.0.0", QString()},
        {"local older", kvon::Local, older, L"7.3.9", olderLocal},
        {"local newer", kvon::Local, newer, L"99.0.0", newerLocal},
        {"connected, all current", kvon::Connected, current, L"15.0.0", QString()},
        {"connected, cloud newer", kvon::Connected, current, L"16.0.0", newerCloudUsable},
        {"connected, cloud older", kvon::Connected, current, L"14.2.0", olderCloud},
        {"connected, file older", kvon::Connected, older, L"15.0.0", olderLocal},
        {"connected, file older, cloud newer", kvon::Connected, older, L"16.0", newerCloudUsable},
        {"cloud only, newer", kvon::Cloud, missing, L"16.0.0", newerCloud},
        {"cloud only, older", kvon::Cloud, missing, L"14.0.0", olderCloud},
        {"cloud only, unreadable version", kvon::Cloud, missing, L"garbage", olderCloud},
        {"cloud only, current", kvon::Cloud, missing, L"15.0.0", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ModelData record(1, 2, c.type);
        record.uri = c.file;
        record.dbVersion = c.recordVersion;
        EXPECT_EQ(ModelTileWidget::GetModelVersionButtonToolTip(&record), c.expected);
    }
    EXPECT_TRUE(ModelTileWidget::GetModelVersionButtonToolTip(nullptr).isEmpty());

    // The tile shows the warning while the record's version is not the application's.
    auto* record = new ModelData(1, 2, kvon::Connected);
    record->uri = current;
    record->dbVersion = L"16.0.0";
    auto tile = makeTile(record);
    EXPECT_FALSE(tile->tileQWidget()->warningButton()->isHidden());
    EXPECT_EQ(tile->tileQWidget()->warningButton()->toolTip(), newerCloudUsable);
}

TEST_F(ModelTileTest, AFileStillDownloadingIsNotRead)
{
    const std::wstring older = fixture.makeModel(QStringLiteral("Older"));
    setSchemaVersion(older, L"7.3.9");
    ModelData record(1, 2, kvon::Connected);
    record.uri = older;
    record.dbVersion = L"15.0.0";
    record.downloadPending = true;

    oriv::test::LogCapture log(kvon::Log::Debug);
    EXPECT_TRUE(ModelTileWidget::GetModelVersionButtonToolTip(&record).isEmpty());
    EXPECT_TRUE(log.contains(L"Try to access the model before download is completed."));
}

// --- Hover, actions and editing ------------------------------------------------

TEST_F(ModelTileTest, HoverLiftsTheLabelsAndShowsTheBottomGroup)
{
    auto tile = makeTile(new ModelData());
    ModelTileQWidget* q = tile->tileQWidget();
    const auto& f = form(*tile);
    QGraphicsOpacityEffect& opacity = kvon::getOpacityEffect(*f.m_bottomGroup);
    EXPECT_EQ(opacity.opacity(), 0.0);
    // Hidden, the label group rests on the bottom of the foreground frame.
    const QPoint rest(0, f.m_foregroundFrame->height() - f.m_foregroundFrame->contentsMargins().bottom()
                             - f.m_labelGroup->height());

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(q, &enter);
    EXPECT_TRUE(q->hovered());
    ASSERT_TRUE(oriv::test::waitFor([&] { return opacity.opacity() == 1.0; }));
    EXPECT_EQ(f.m_labelGroup->pos(), QPoint(0, rest.y() - f.m_bottomGroup->height()));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(q, &leave);
    EXPECT_FALSE(q->hovered());
    ASSERT_TRUE(oriv::test::waitFor([&] { return opacity.opacity() == 0.0; }));
    EXPECT_EQ(f.m_labelGroup->pos(), rest);
}

// A new layout while hovered (the size text changes as the model closes)
// keeps the name above the buttons; a tile hidden while hovered (its model
// opened, no leave event) comes back at rest.
TEST_F(ModelTileTest, TheNameStaysClearOfTheButtonsThroughLayoutsAndHiding)
{
    auto tile = makeTile(new ModelData());
    ModelTileQWidget* q = tile->tileQWidget();
    const auto& f = form(*tile);
    QGraphicsOpacityEffect& opacity = kvon::getOpacityEffect(*f.m_bottomGroup);
    const QPoint rest(0, f.m_foregroundFrame->height() - f.m_foregroundFrame->contentsMargins().bottom()
                             - f.m_labelGroup->height());
    const auto nameClear = [&] {
        const QRect name(f.m_labelGroup->mapTo(q, QPoint(0, 0)), f.m_labelGroup->size());
        const QRect buttons(f.m_buttonBar->mapTo(q, QPoint(0, 0)), f.m_buttonBar->size());
        return !name.intersects(buttons);
    };

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(q, &enter);
    ASSERT_TRUE(oriv::test::waitFor([&] { return opacity.opacity() == 1.0; }));
    ASSERT_TRUE(nameClear());
    for (const char* size : {"1 MB", "1,024.5 MB"}) {
        f.m_modelSizeLabel->setText(QString::fromLatin1(size));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        EXPECT_TRUE(nameClear()) << size;
    }

    q->hide();
    q->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(q->hovered());
    EXPECT_EQ(opacity.opacity(), 0.0);
    EXPECT_EQ(f.m_labelGroup->pos(), rest);
}

TEST_F(ModelTileTest, PressesAndButtonsRequestActionsWithTheRecord)
{
    auto* record = new ModelData();
    auto tile = makeTile(record);
    ModelTileQWidget* q = tile->tileQWidget();
    std::vector<std::pair<std::string, ModelData*>> requests;
    tile->openRequested.connect([&](ModelData* r) { requests.emplace_back("open", r); });
    tile->duplicateRequested.connect([&](ModelData* r) { requests.emplace_back("duplicate", r); });
    tile->deleteRequested.connect([&](ModelData* r) { requests.emplace_back("delete", r); });

    auto press = [q](Qt::MouseButton button) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(10, 10), button, button, Qt::NoModifier);
        QApplication::sendEvent(q, &event);
    };
    // Not hovered: a press does nothing.
    press(Qt::LeftButton);
    EXPECT_TRUE(requests.empty());

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(q, &enter);
    press(Qt::LeftButton);
    press(Qt::RightButton);
    press(Qt::MiddleButton);
    form(*tile).m_modelTileOpenModelButton->click();
    form(*tile).m_modelTileDuplicateModelButton->click();
    form(*tile).m_modelTileDeleteModelButton->click();

    const std::vector<std::pair<std::string, ModelData*>> expected = {
        {"open", record}, {"open", record}, {"open", record}, {"duplicate", record}, {"delete", record}};
    EXPECT_EQ(requests, expected);
}

TEST_F(ModelTileTest, AnAcceptedNameEditRenamesTheRecord)
{
    auto* record = new ModelData();
    record->name = L"Old name";
    auto tile = makeTile(record);
    ModelTileQWidget* q = tile->tileQWidget();
    kvon::uiplatform::qt::QElidePlainTextEdit* editor = form(*tile).m_modelNameEditableText;
    std::shared_ptr<kvon::Platform::Properties::Property> name = tile->getProperty("ModelTileWidget.ModelName");
    std::shared_ptr<kvon::Platform::Properties::Property> editable =
        tile->getProperty("ModelTileWidget.ModelNameEditable");
    ASSERT_TRUE(name && editable);

    editor->edit(true);
    EXPECT_FALSE(editor->editing()); // not editable until the property says so
    ASSERT_TRUE(editable->setValue(kvon::Dom(true)));
    EXPECT_TRUE(q->editable());

    auto type = [editor](Qt::Key key, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(editor, &event);
    };
    // Escape drops the edit.
    editor->edit(true);
    type(Qt::Key_X, QStringLiteral("Scrap"));
    type(Qt::Key_Escape, QString());
    EXPECT_EQ(record->name, L"Old name");
    EXPECT_EQ(q->text(), QStringLiteral("Old name"));

    editor->edit(true);
    ASSERT_TRUE(editor->editing());
    // While editing the pointer changes nothing.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(q, &enter);
    EXPECT_FALSE(q->hovered());
    type(Qt::Key_N, QStringLiteral("  New name  "));
    type(Qt::Key_Return, QString());
    EXPECT_FALSE(editor->editing());
    EXPECT_EQ(record->name, L"New name");
    EXPECT_EQ(name->getValue().asString(), "New name");

    // The property shows its value in the editor; updateTile locks it again.
    ASSERT_TRUE(name->setValue(kvon::Dom("From property")));
    EXPECT_EQ(q->text(), QStringLiteral("From property"));
    tile->updateTile();
    EXPECT_FALSE(q->editable());
}

TEST_F(ModelTileTest, HoveringTheBadgeRecordsOneWaypointWithTheTileState)
{
    auto* record = new ModelData(5, 6, kvon::Cloud);
    record->guid = L"guid-1";
    record->accountId = L"acc-1";
    record->userAccess = kvon::Reader;
    auto tile = makeTile(record);
    tile->updateTile(); // a second update must not connect the logger twice
    kvon::Analytics::ClearRecorded();

    QHoverEvent hover(QEvent::HoverEnter, QPointF(2, 2), QPointF(-1, -1));
    QApplication::sendEvent(form(*tile).m_modelTypeButton, &hover);

    const std::vector<kvon::Analytics::Waypoint> waypoints = kvon::Analytics::RecordedWaypoints();
    ASSERT_EQ(waypoints.size(), 1u);
    const kvon::Analytics::Waypoint& w = waypoints.front();
    const std::wstring prefix = L"Pravo.ModelBrowser.TileWidget.ModelTypeButton.";
    EXPECT_EQ(w.name(), prefix + L"Hovering");
    EXPECT_EQ(w.state(), prefix + L"Hovering_STATE");
    using Value = kvon::Analytics::Waypoint::Value;
    const std::vector<std::pair<std::wstring, Value>> expected = {
        {prefix + L"Model.Guid", std::wstring(L"guid-1")},
        {prefix + L"Model.Id", record->id},
        {prefix + L"Model.GroupId", int64_t(5)},
        {prefix + L"Model.AccountId", std::wstring(L"acc-1")},
        {prefix + L"ModelStatus.IsLocal", false},
        {prefix + L"ModelStatus.IsFendra", false},
        {prefix + L"ModelStatus.IsSampleModel", false},
        {prefix + L"ModelStatus.IsCloud", true},
        {prefix + L"ModelStatus.IsCached", false},
        {prefix + L"ModelStatus.IsReadonly", true},
        {prefix + L"ModelStatus.IsViewOnly", false},
        {prefix + L"ModelStatus.Landweave", false},
    };
    EXPECT_EQ(w.attributes(), expected);
}

TEST_F(ModelTileTest, ATileDestroyedByItsOwnRequestDoesNotHang)
{
    auto tile = makeTile(new ModelData());
    QPushButton* open = form(*tile).m_modelTileOpenModelButton;
    bool called = false;
    tile->openRequested.connect([&](ModelData*) {
        called = true;
        // The browser may drop a tile from inside its request; the button
        // goes with it later.
        open->setParent(nullptr);
        tile.reset();
    });
    open->click();
    EXPECT_TRUE(called);
    EXPECT_FALSE(tile);
    delete open;
}

} // namespace
