// The storyboard dock in the real main window over the sample model: made on
// its first show, bound to the open model's timeline, its additions saved
// in the model's timeline folder, and let go when the model closes.

#include "../DialogTestSupport.h"
#include "../StudioDocumentFixture.h"

#include <common/FileDialogAnswer.h>
#include <common/LogCapture.h>

#include <common/SampleModelDir.h>
#include <common/TestSupport.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Studio/Chronell/CameraPathFromRoadDialog.h>
#include <Studio/Chronell/ChronellWidget.h>
#include <Studio/Chronell/StoryboardLibrary.h>
#include <Studio/Chronell/TimelineView.h>
#include <Studio/NewCityDialog.h>
#include <Studio/StudioDockWidget.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_Chronell/CameraPathAnimation.h>
#include <Oriv_Chronell/KeyframeModel.h>
#include <Oriv_Chronell/StoryboardQt.h>

#include <Framework/Tools/Tool.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/Value.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Studio/Chronell/RoadKeyframeSampler.h>
#include <Framework/Tools/ToolManager.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gdal.h>
#include <ogr_api.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kvon::Vec3d;

// A point Shapefile with a name and an order field: lon/lat points along a
// parallel, without a coordinate system.
struct RoutePoint {
    double lon;
    const char* name;
    int order;
};

QString writeRoutePoints(const QTemporaryDir& dir, const QString& name, const std::vector<RoutePoint>& points)
{
    GDALAllRegister();
    const QString path = dir.filePath(name);
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"), QFile::encodeName(path).constData(), 0, 0, 0,
                                 GDT_Unknown, nullptr);
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "points", nullptr, wkbPoint, nullptr);
    for (const auto& [field, type] : {std::make_pair("Name", OFTString), std::make_pair("Ord", OFTInteger)}) {
        OGRFieldDefnH defn = OGR_Fld_Create(field, type);
        EXPECT_EQ(OGR_L_CreateField(layer, defn, TRUE), OGRERR_NONE);
        OGR_Fld_Destroy(defn);
    }
    for (const RoutePoint& p : points) {
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGR_F_SetFieldString(feature, 0, p.name);
        OGR_F_SetFieldInteger(feature, 1, p.order);
        OGRGeometryH point = OGR_G_CreateGeometry(wkbPoint);
        OGR_G_SetPoint_2D(point, 0, p.lon, 47.0);
        OGR_F_SetGeometryDirectly(feature, point);
        EXPECT_EQ(OGR_L_CreateFeature(layer, feature), OGRERR_NONE);
        OGR_F_Destroy(feature);
    }
    GDALClose(ds);
    return path;
}

using studiodoctest::MainWindowDocumentFixture;

class ChronellDockInTheWindowTest : public MainWindowDocumentFixture {
protected:
    void openSampleTimeline()
    {
        openSample();
        document = window->ActiveDocumentView()->Document();
        timeline = document->GetTimeline();
        ASSERT_NE(timeline, nullptr);
    }

    // The storyboard dock's content, shown in the window.
    kvon::ChronellWidget* shownDock()
    {
        window->ShowChronellDock(true);
        auto* dockWidget = window->findChild<kvon::StudioDockWidget*>(QStringLiteral("StoryboardDock"));
        EXPECT_NE(dockWidget, nullptr);
        return dockWidget ? qobject_cast<kvon::ChronellWidget*>(dockWidget->widget()) : nullptr;
    }

    // The sample's timeline with a new current storyboard made in the shown dock.
    void openNewStoryboard()
    {
        openSampleTimeline();
        ASSERT_FALSE(HasFatalFailure());
        boardDock = shownDock();
        ASSERT_NE(boardDock, nullptr);
        boardDock->form().tbNewStoryboard->click();
        boardId = timeline->getCurrentStoryboardID();
        ASSERT_FALSE(boardId.empty());
    }

    kvon::KvonDocument* document = nullptr;
    kvon::TimelineModelQt* timeline = nullptr;
    kvon::ChronellWidget* boardDock = nullptr;
    kvon::TimelineID boardId;
};

TEST_F(ChronellDockInTheWindowTest, TheDockEditsTheOpenModelsStoryboards)
{
    openSampleTimeline();
    ASSERT_FALSE(HasFatalFailure());

    kvon::ChronellWidget* dock = shownDock();
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->model(), timeline);
    EXPECT_TRUE(timeline->isRenderingActive()) << "the shown dock asks for previews";
    // Docked at the form's height, not squeezed to its tool row inside a
    // scroll area: an item's details below the row stay readable.
    QCoreApplication::processEvents();
    EXPECT_GE(dock->height(), 220);

    dock->form().tbNewStoryboard->click();
    const kvon::TimelineID board = timeline->getCurrentStoryboardID();
    ASSERT_FALSE(board.empty());
    EXPECT_EQ(dock->currentStoryboardId(), board);

    dock->form().addActions.at(kvon::StoryboardItem::Orbit)->trigger();
    ASSERT_EQ(timeline->getStoryboardById(board)->getItems().size(), 1u);
    // The step saved the storyboard into the model's timeline folder.
    QFile file(QString::fromStdString(timeline->jsonFilesFolder() + "Storyboard_" + board + ".json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\"items\""));
    // The storyboard folder is journaled: the step is in the model's history.
    EXPECT_EQ(document->Model()->Db()->UndoMessage(), "Add storyboard item");

    // A closing document lets go of its timeline.
    Q_EMIT kvon::KvonApplication::Instance()->DocumentActivated(nullptr);
    EXPECT_EQ(dock->model(), nullptr);
    EXPECT_FALSE(dock->form().tbNewStoryboard->isEnabled());
}

// Storyboard files imported through the dock: a JSON file with two
// storyboards and a legacy file with one make three, the first current, all
// selected, as one undo step; a text file is only logged. A damaged file
// ends the import with its message, and what came before it is a step too.
TEST_F(ChronellDockInTheWindowTest, ImportedStoryboardFilesAreOneStepAndADamagedOneEndsTheImport)
{
    openSampleTimeline();
    ASSERT_FALSE(HasFatalFailure());
    kvon::ChronellWidget* dock = shownDock();
    ASSERT_NE(dock, nullptr);
    const size_t before = timeline->storyboards().size();

    QTemporaryDir files;
    const auto write = [&files](const char* name, const QByteArray& content) {
        QFile file(files.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    const QString json = write("Two.json", R"({"storyboards": [{"id": "a1", "name": "Dawn"}, {"name": "Dusk"}]})");
    const QString legacy = write("Old.xml", "<?xml version='1.0'?><pelmara version='1.1'><storyboard><story name='Main'>"
                                            "<sequence name='Shots' type='0'></sequence></story></storyboard></pelmara>");
    const QString text = write("Notes.txt", "not a storyboard");
    const QString broken = write("Broken.json", "{\"storyboards\": [");
    QStringList answer;
    QString askedFolder;
    kvon::ChronellWidget::SetImportFilesQuestion(
        [&](QWidget*, const QString&, const QString& folder, const QString&) {
            askedFolder = folder;
            return answer;
        });

    // Cancelled: nothing, not even the remembered folder.
    const QString startFolder = kvon::StoryboardLibrary::getUserStoryboardImportExportFolder();
    dock->form().tbImportStoryboard->click();
    EXPECT_EQ(kvon::StoryboardLibrary::getUserStoryboardImportExportFolder(), startFolder);
    EXPECT_EQ(timeline->storyboards().size(), before);

    answer = QStringList{json, text, legacy};
    {
        oriv::test::LogCapture log(kvon::Log::Warning);
        dock->form().tbImportStoryboard->click();
        EXPECT_TRUE(log.contains(L"Unsupported file extension: .txt"));
    }
    ASSERT_EQ(timeline->storyboards().size(), before + 3);
    EXPECT_EQ(timeline->getCurrentStoryboardID(), "a1");
    EXPECT_EQ(timeline->getStoryboardById("a1")->name, "Dawn");
    EXPECT_EQ(dock->library()->selectedStoryboards().size(), 3u);
    EXPECT_EQ(document->Model()->Db()->UndoMessage(), "Import storyboards");
    EXPECT_EQ(QDir(kvon::StoryboardLibrary::getUserStoryboardImportExportFolder()), QDir(files.path()));
    EXPECT_TRUE(QFile::exists(legacy)) << "the legacy file stays";
    // The step saved each imported storyboard, the converted one too, into
    // the model's timeline folder.
    for (const kvon::TimelineID& id : dock->library()->selectedStoryboards())
        EXPECT_TRUE(QFile::exists(QString::fromStdString(timeline->jsonFilesFolder() + "Storyboard_" + id + ".json")))
            << id;

    // The same JSON file again, then a damaged one: the message ends the
    // import; the two added before it stay and are one step.
    answer = QStringList{json, broken, legacy};
    dialogtest::ModalWatch watch([](QWidget* modal) { modal->close(); });
    dock->form().tbImportStoryboard->click();
    EXPECT_EQ(watch.seen, 1);
    EXPECT_EQ(QDir(askedFolder), QDir(files.path())) << "the next import starts where the last one did";
    EXPECT_EQ(timeline->storyboards().size(), before + 5) << "the legacy file after the damaged one is not read";
    EXPECT_EQ(timeline->getCurrentStoryboardID(), "a1") << "nothing made current";
    EXPECT_EQ(document->Model()->Db()->UndoMessage(), "Import storyboards");
    document->UndoSomething();
    EXPECT_TRUE(oriv::test::waitFor([&] { return timeline->storyboards().size() == before + 3; }))
        << timeline->storyboards().size();
    kvon::ChronellWidget::SetImportFilesQuestion({});
}

// How a camera-path import is answered: the file chosen (empty: the
// chooser cancelled), the mapping dialog accepted or not, and the question
// above 100 points.
struct CameraPathImportAnswers {
    QString file;
    bool acceptMapping = true;
    QMessageBox::StandardButton question = QMessageBox::Cancel;
    int questions = 0;
};

void answerCameraPathImport(QWidget* modal, CameraPathImportAnswers& answers)
{
    if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
        if (answers.file.isEmpty()) {
            chooser->reject();
        } else {
            oriv::test::chooseFile(chooser, answers.file);
        }
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        ++answers.questions;
        QAbstractButton* button = box->button(answers.question);
        if (!button)
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QLatin1String("Continue"))
                    button = b;
        ASSERT_NE(button, nullptr);
        button->click();
    } else if (auto* buttons = modal->findChild<QDialogButtonBox*>(QStringLiteral("btnBox"))) {
        if (auto* name = modal->findChild<QComboBox*>(QStringLiteral("exprEditName")))
            name->setEditText(QStringLiteral("Name"));
        if (auto* order = modal->findChild<QComboBox*>(QStringLiteral("exprEditOrderIndex")))
            order->setEditText(QStringLiteral("Ord"));
        buttons->button(answers.acceptMapping ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    }
}

// Points of a file become one camera path of the current storyboard, named
// after the file, in the order of the mapped order field, looking the mapped
// way from where the points lie in the model; one undo step takes it away.
TEST_F(ChronellDockInTheWindowTest, ImportedPointsBecomeOneCameraPathNamedAfterTheFile)
{
    openNewStoryboard();
    ASSERT_FALSE(HasFatalFailure());
    kvon::ChronellWidget* dock = boardDock;
    const kvon::TimelineID board = boardId;

    QTemporaryDir dir;
    CameraPathImportAnswers answers;
    // Read in the order B, A, C; the order field puts A first.
    answers.file =
        writeRoutePoints(dir, QStringLiteral("route_a.shp"), {{8.001, "B", 2}, {8.0, "A", 1}, {8.002, "C", 3}});
    {
        oriv::test::LogCapture log(kvon::Log::Error);
        dialogtest::ModalWatch watch([&answers](QWidget* modal) { answerCameraPathImport(modal, answers); });
        dock->form().actionAddCameraPathFromFDO->trigger();
        EXPECT_EQ(answers.questions, 0);
        EXPECT_FALSE(log.contains(L"Failed to create new CameraPathAnimation"));
    }
    kvon::StoryboardQt* storyboard = timeline->getStoryboardById(board);
    ASSERT_EQ(storyboard->getItems().size(), 1u);
    auto* path = dynamic_cast<kvon::CameraPathAnimation*>(storyboard->getItems().front());
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getName(), "route_a");
    EXPECT_EQ(document->Model()->Db()->UndoMessage(), "Import camera path");

    const std::vector<kvon::TimelineID> ids = path->getKeyframeIds();
    ASSERT_EQ(ids.size(), 3u);
    std::vector<std::string> names;
    for (const kvon::TimelineID& id : ids)
        names.push_back(path->getKeyframe(id)->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    // 0.001 degrees of longitude at 47 degrees north lie 75.9 m apart.
    const kvon::TimelineViewInfo first = path->getKeyframe(ids[0])->getView();
    const kvon::TimelineViewInfo second = path->getKeyframe(ids[1])->getView();
    EXPECT_NEAR((second.camera.eye - first.camera.eye).length(), 75.9, 0.5);
    // Default mapping: 45 degrees down towards north (give or take the
    // projection's scale), 3 s between keyframes.
    const kvon::Vec3d look = (first.camera.target - first.camera.eye).normalized();
    EXPECT_NEAR(look.dot(first.zAxis), -std::sqrt(0.5), 5e-3);
    EXPECT_NEAR(look.dot(first.yAxis), std::sqrt(0.5), 5e-3);
    EXPECT_NEAR(path->getDuration(), 6.0, 1e-9);
    EXPECT_EQ(dock->timelineView()->selectedItemId(), path->getId());

    document->UndoSomething();
    EXPECT_TRUE(oriv::test::waitFor([&] { return timeline->getStoryboardById(board)->getItems().empty(); }));
}

// A cancelled file choice, a cancelled mapping dialog and a declined
// question above 100 points add nothing and record no step.
TEST_F(ChronellDockInTheWindowTest, AnAbandonedCameraPathImportAddsNothing)
{
    openNewStoryboard();
    ASSERT_FALSE(HasFatalFailure());
    kvon::ChronellWidget* dock = boardDock;
    const kvon::TimelineID board = boardId;
    const std::string step = document->Model()->Db()->UndoMessage();

    QTemporaryDir dir;
    const QString few = writeRoutePoints(dir, QStringLiteral("few.shp"), {{8.0, "A", 1}, {8.001, "B", 2}});
    std::vector<RoutePoint> many;
    for (int i = 0; i < 101; ++i)
        many.push_back({8.0 + i * 1e-4, "P", i});
    const QString manyFile = writeRoutePoints(dir, QStringLiteral("many.shp"), many);
    struct Case {
        const char* what;
        QString file;
        bool acceptMapping;
        int questions;
    } const cases[] = {
        {"file choice cancelled", QString(), true, 0},
        {"mapping cancelled", few, false, 0},
        {"question declined", manyFile, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraPathImportAnswers answers;
        answers.file = c.file;
        answers.acceptMapping = c.acceptMapping;
        {
            dialogtest::ModalWatch watch([&answers](QWidget* modal) { answerCameraPathImport(modal, answers); });
            dock->form().actionAddCameraPathFromFDO->trigger();
        }
        EXPECT_EQ(answers.questions, c.questions);
        EXPECT_TRUE(timeline->getStoryboardById(board)->getItems().empty());
        EXPECT_EQ(document->Model()->Db()->UndoMessage(), step);
    }
}

// The road pick of "Create from Component Road" is announced around it: a
// cancelled pick ends without a road and adds nothing; a model that closes
// during the pick ends it too.
TEST_F(ChronellDockInTheWindowTest, ACameraPathFromARoadPickThatEndsWithoutARoadAddsNothing)
{
    openNewStoryboard();
    ASSERT_FALSE(HasFatalFailure());
    kvon::ChronellWidget* dock = boardDock;
    const std::string step = document->Model()->Db()->UndoMessage();
    std::vector<std::string> seen;
    QObject::connect(dock, &kvon::ChronellWidget::startingInteractiveSelection, [&seen] { seen.push_back("start"); });
    QObject::connect(dock, &kvon::ChronellWidget::finishedInteractiveSelection,
                     [&seen](bool closed) { seen.push_back(closed ? "finished: closed" : "finished"); });

    {
        oriv::test::LogCapture log(kvon::Log::Error);
        QTimer::singleShot(50, [this] {
            kvon::Tool* tool = window->ActiveDocumentView()->GetToolManager()->CurrentTool();
            ASSERT_NE(tool, nullptr);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            tool->OnKeyDown(&escape);
        });
        dock->form().actionAddCameraPathFromRoad->trigger();
        EXPECT_TRUE(log.contains(L"Could not load road model from database."));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "finished"}));
    EXPECT_TRUE(timeline->getStoryboardById(boardId)->getItems().empty());
    EXPECT_EQ(document->Model()->Db()->UndoMessage(), step);

    seen.clear();
    QTimer::singleShot(50, [] { Q_EMIT kvon::KvonApplication::Instance()->DocumentActivated(nullptr); });
    dock->form().actionAddCameraPathFromRoad->trigger();
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "finished: closed"}));
}

// A straight road along +x for 250 m from station 1234.5, 5 m up.
class StraightTestRoad : public kvon::ModelCore::IRoadModel {
public:
    using IRoadModel::IRoadModel;

    struct Horizontal : kvon::ModelCore::IHorizGeomInfo {
        double getStartStation() const override { return 1234.5; }
        double getEndStation() const override { return 1484.5; }
        double getLength() const override { return 250.0; }
        bool getPointAtStation(double station, Vec3d& point) const override
        {
            if (station < getStartStation() - 1e-9 || station > getEndStation() + 1e-9)
                return false;
            point = Vec3d(station - getStartStation(), 0.0, 0.0);
            return true;
        }
        bool getStationAtPoint(const Vec3d&, double&, bool) const override { return false; }
        bool getGeomDataNearPoint(const Vec3d&, kvon::ModelCore::HorizLocation&) const override { return false; }
    };

    std::shared_ptr<kvon::ModelCore::IZoneReader> zoneReader() const override { return nullptr; }
    bool isGeometryOnly() const override { return true; }
    bool isEditable() const override { return false; }
    bool isEditable(bool&, bool&) const override { return false; }
    bool getReferencePoint(Vec3d& point) const override
    {
        point = Vec3d(0.0, 0.0, 5.0);
        return true;
    }
    std::shared_ptr<const kvon::ModelCore::IHorizGeomInfo> horizontalGeometry() const override
    {
        return std::make_shared<Horizontal>();
    }
};

// A picked road becomes a camera path along its centreline once the
// settings dialog is accepted: keyframes every 100 m named by station, the
// path named after the road, one undo step; a rejected dialog adds nothing.
TEST_F(ChronellDockInTheWindowTest, ACameraPathFromARoadFollowsItsCentrelineAsOneStep)
{
    openNewStoryboard();
    ASSERT_FALSE(HasFatalFailure());
    kvon::ChronellWidget* dock = boardDock;
    kvon::Database* db = document->Model()->Db();
    kvon::DatabaseTable roads(db, L"Road");
    const std::vector<int64_t> rows = roads.queryIDs();
    ASSERT_FALSE(rows.empty());
    const kvon::ClassFeatureID roadId(db->GetClassID(L"Road"), rows.front());
    ASSERT_TRUE(roads.queryID(roadId.featureID));
    const std::string roadName = QString::fromStdWString(roads.get(L"Name").AsString()).toStdString();
    ASSERT_FALSE(roadName.empty());
    const int classType = db->GetClassType(L"Road");
    const int64_t session = document->sessionHandler();
    kvon::ModelCore::CacheManager* cache = kvon::ModelCore::CacheManager::Instance();
    cache->registerFeatureFactory(classType, [](const kvon::Database*, int64_t ctx, const kvon::ClassFeatureID& id,
                                                int type, const std::wstring& guid, const kvon::BBox2d& extent) {
        return std::make_shared<StraightTestRoad>(id, type, guid, extent, ctx);
    });
    cache->removeFeatureFromCache(session, roadId);
    const std::string step = db->UndoMessage();

    const auto answerDialog = [](bool create) {
        return [create](QWidget* modal) {
            auto* spacing = modal->findChild<QDoubleSpinBox*>(QStringLiteral("sbKeyframeDistance"));
            auto* buttons = modal->findChild<QDialogButtonBox*>(QStringLiteral("btnBox"));
            ASSERT_TRUE(spacing && buttons);
            spacing->setValue(100);
            buttons->button(create ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        };
    };
    {
        dialogtest::ModalWatch watch(answerDialog(false));
        dock->addCameraPathFromRoad(roadId);
        EXPECT_EQ(watch.seen, 1);
    }
    EXPECT_TRUE(timeline->getStoryboardById(boardId)->getItems().empty());
    EXPECT_EQ(db->UndoMessage(), step);

    {
        dialogtest::ModalWatch watch(answerDialog(true));
        dock->addCameraPathFromRoad(roadId);
        EXPECT_EQ(watch.seen, 1);
    }
    cache->unregisterFeatureFactory(classType);
    cache->removeFeatureFromCache(session, roadId);

    kvon::StoryboardQt* storyboard = timeline->getStoryboardById(boardId);
    ASSERT_EQ(storyboard->getItems().size(), 1u);
    auto* path = dynamic_cast<kvon::CameraPathAnimation*>(storyboard->getItems().front());
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getName(), roadName);
    EXPECT_EQ(db->UndoMessage(), "Import camera path from road");
    EXPECT_EQ(dock->timelineView()->selectedItemId(), path->getId());
    std::vector<std::string> names;
    for (const kvon::TimelineID& id : path->getKeyframeIds())
        names.push_back(path->getKeyframe(id)->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"Keyframe Station: 1234.50", "Keyframe Station: 1334.50",
                                               "Keyframe Station: 1434.50", "Keyframe Station: 1484.50"}));
    // No offsets: the driver's eye over the centreline, looking along it.
    const kvon::TimelineViewInfo first = path->getKeyframe(path->getFirstKeyframeId())->getView();
    EXPECT_NEAR((first.camera.eye - Vec3d(0, 0, 6.5)).length(), 0.0, 1e-9);
    EXPECT_NEAR((first.camera.target - Vec3d(20, 0, 6.5)).length(), 0.0, 1e-9);
    // The automatic speed drives the 250 m in 18 s.
    EXPECT_NEAR(path->getDuration(), 250.0 / kvon::RoadKeyframeSampler::kAutomaticSpeed, 1e-9);

    document->UndoSomething();
    EXPECT_TRUE(oriv::test::waitFor([&] { return timeline->getStoryboardById(boardId)->getItems().empty(); }));
}

// Preview moves the view's camera to the settings' view at the road's
// start; closing the dialog puts back the camera of before the first preview.
TEST_F(ChronellDockInTheWindowTest, TheRoadDialogsPreviewMovesTheCameraAndClosingPutsItBack)
{
    openSampleTimeline();
    ASSERT_FALSE(HasFatalFailure());
    kvon::KvonView* view = window->ActiveDocumentView();
    const kvon::ViewPoint before = view->getCurrentView();
    ASSERT_TRUE(before.isValid());
    const kvon::ViewPoint start(before.target + Vec3d(0, -50, 20), before.target, Vec3d(0, 0, 1));

    kvon::CameraPathFromRoadDialog dialog(window);
    dialog.setPreviewFunction(start, [](const kvon::CameraPathFromRoadDialog::CameraPathFromRoadSettings& settings,
                                        const kvon::ViewPoint& road) {
        return kvon::ChronellWidget::RoadCameraView(road, settings);
    });
    auto* offset = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("sbCenterOffsetZ"));
    auto* preview = dialog.findChild<QPushButton*>(QStringLiteral("previewBtn"));
    ASSERT_TRUE(offset && preview);
    dialog.show();
    preview->click();
    EXPECT_NEAR((view->getCurrentView().eye - start.eye).length(), 0.0, 1e-6);
    offset->setValue(7);
    preview->click();
    EXPECT_NEAR((view->getCurrentView().eye - (start.eye + Vec3d(0, 0, 7))).length(), 0.0, 1e-6);
    dialog.reject();
    EXPECT_NEAR((view->getCurrentView().eye - before.eye).length(), 0.0, 1e-6);
    EXPECT_NEAR((view->getCurrentView().target - before.target).length(), 0.0, 1e-6);

    // "Create" closes the dialog too: the camera goes back as well.
    kvon::CameraPathFromRoadDialog created(window);
    created.setPreviewFunction(start, [](const kvon::CameraPathFromRoadDialog::CameraPathFromRoadSettings& settings,
                                         const kvon::ViewPoint& road) {
        return kvon::ChronellWidget::RoadCameraView(road, settings);
    });
    created.show();
    created.findChild<QPushButton*>(QStringLiteral("previewBtn"))->click();
    EXPECT_NEAR((view->getCurrentView().eye - start.eye).length(), 0.0, 1e-6);
    created.accept();
    EXPECT_NEAR((view->getCurrentView().eye - before.eye).length(), 0.0, 1e-6);

    // A preview without a valid view point says so and leaves the camera alone.
    kvon::CameraPathFromRoadDialog invalid(window);
    invalid.setPreviewFunction(start, [](const auto&, const kvon::ViewPoint&) { return kvon::ViewPoint(); });
    oriv::test::LogCapture log(kvon::Log::Warning);
    invalid.findChild<QPushButton*>(QStringLiteral("previewBtn"))->click();
    EXPECT_TRUE(log.contains(L"Could not compute a valid viewpoint for road."));
    invalid.reject();
    EXPECT_NEAR((view->getCurrentView().eye - before.eye).length(), 0.0, 1e-6);
}

// A model made with New Model, in the window as a user makes one.
void makeNewModel(StudioMainWindow* window, const QString& folder, const QString& name)
{
    dialogtest::ModalWatch watch([&](QWidget* modal) {
        auto* dialog = qobject_cast<kvon::NewCityDialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "unexpected " << modal->metaObject()->className() << ": "
                          << (qobject_cast<QMessageBox*>(modal) ? qobject_cast<QMessageBox*>(modal)->text().toStdString()
                                                                : std::string());
            QTimer::singleShot(0, modal, [modal] { modal->close(); });
            return;
        }
        QTimer::singleShot(0, dialog, [dialog, folder, name] {
            dialog->setName(name);
            dialog->setDataUri(folder);
            dialog->findChild<QLineEdit*>(QStringLiteral("lineEditCsDb"))->setText(QStringLiteral("EPSG:32633"));
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
    });
    window->findChild<QAction*>(QStringLiteral("action_Project_New"))->trigger();
}

// A storyboard made in one new model goes out through the dock's export
// command to a file the user names, and comes into another new model as it
// was: listed by its name, with its items and duration, and playing.
TEST_F(ChronellDockInTheWindowTest, AnExportedStoryboardImportsIntoAnotherModelAsItWas)
{
    QTemporaryDir models;
    ASSERT_TRUE(models.isValid());
    ASSERT_TRUE(QDir(models.path()).mkpath(QStringLiteral("out")));
    makeNewModel(window, models.path(), QStringLiteral("Maker"));
    ASSERT_TRUE(app->IsActiveDocument(QDir(models.path()).filePath(QStringLiteral("Maker.sqlite"))));
    timeline = window->ActiveDocumentView()->Document()->GetTimeline();
    kvon::ChronellWidget* dock = shownDock();
    ASSERT_TRUE(timeline && dock);
    kvon::StoryboardLibrary::setUserStoryboardImportExportFolder(models.filePath(QStringLiteral("out")));
    dock->form().tbNewStoryboard->click();
    const kvon::TimelineID made = timeline->getCurrentStoryboardID();
    ASSERT_FALSE(made.empty());
    dock->library()->changeStoryboardName(made, QStringLiteral("Harbour: tour/1"));
    dock->form().addActions.at(kvon::StoryboardItem::Orbit)->trigger();
    dock->form().addActions.at(kvon::StoryboardItem::Caption)->trigger();
    kvon::StoryboardQt* board = timeline->getStoryboardById(made);
    ASSERT_EQ(board->getItems().size(), 2u);
    const double duration = board->duration();
    ASSERT_GT(duration, 0.0);

    const QString exported = models.filePath(QStringLiteral("out/Tour.json"));
    {
        // Answers the file chooser with `answer` (empty: cancelled), noting what it proposed.
        QString answer;
        QString proposed;
        QStringList boxes;
        dialogtest::ModalWatch watch([&](QWidget* modal) {
            if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
                proposed = chooser->selectedFiles().value(0);
                QTimer::singleShot(0, chooser, [chooser, &answer] {
                    if (answer.isEmpty())
                        chooser->reject();
                    else
                        oriv::test::chooseFile(chooser, answer);
                });
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes << box->text();
                QTimer::singleShot(0, box, [box] { box->close(); });
            } else {
                ADD_FAILURE() << "unexpected " << modal->metaObject()->className();
                QTimer::singleShot(0, modal, [modal] { modal->close(); });
            }
        });

        dock->form().tbExportStoryboard->click();
        EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("Harbour_ tour_1.json"))
            << "the name proposes the file's, kept in the folder";
        EXPECT_EQ(QDir(QFileInfo(proposed).absolutePath()), QDir(models.filePath(QStringLiteral("out"))));
        EXPECT_TRUE(QDir(models.filePath(QStringLiteral("out"))).isEmpty()) << "cancelled: nothing written";

        answer = models.filePath(QStringLiteral("missing/folder/Tour"));
        dock->form().tbExportStoryboard->click();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.front().startsWith(QStringLiteral("Failed to export Storyboard file"))) << boxes.front().toStdString();

        answer = models.filePath(QStringLiteral("out/Tour")); // the suffix is added
        dock->form().tbExportStoryboard->click();
        ASSERT_TRUE(QFileInfo(exported).isFile());
        EXPECT_EQ(boxes.size(), 1) << "no message when it worked";
    }
    app->CloseDocument();

    makeNewModel(window, models.path(), QStringLiteral("Taker"));
    ASSERT_TRUE(app->IsActiveDocument(QDir(models.path()).filePath(QStringLiteral("Taker.sqlite"))));
    timeline = window->ActiveDocumentView()->Document()->GetTimeline();
    dock = shownDock();
    ASSERT_TRUE(timeline && dock);
    ASSERT_EQ(dock->model(), timeline);
    ASSERT_TRUE(timeline->storyboards().empty());
    QString askedFolder;
    kvon::ChronellWidget::SetImportFilesQuestion([&](QWidget*, const QString&, const QString& folder, const QString&) {
        askedFolder = folder;
        return QStringList{exported};
    });
    dock->form().tbImportStoryboard->click();
    kvon::ChronellWidget::SetImportFilesQuestion({});
    EXPECT_EQ(QDir(askedFolder), QDir(models.filePath(QStringLiteral("out")))) << "the import starts where the export went";
    ASSERT_EQ(timeline->storyboards().size(), 1u);
    kvon::StoryboardQt* imported = timeline->currentStoryboard();
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->name, "Harbour: tour/1");
    EXPECT_EQ(imported->duration(), duration);
    ASSERT_EQ(imported->getItems().size(), 2u);
    EXPECT_EQ(imported->getItems()[0]->getType(), kvon::StoryboardItem::Orbit);
    EXPECT_EQ(imported->getItems()[1]->getType(), kvon::StoryboardItem::Caption);
    auto* list = dock->library()->findChild<QListWidget*>(QStringLiteral("lwStoryboards"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Harbour: tour/1"));
    EXPECT_EQ(dock->form().leStoryboardName->text(), QStringLiteral("Harbour: tour/1"));

    ASSERT_TRUE(dock->form().tbPlayStoryboard->isEnabled());
    dock->form().tbPlayStoryboard->click();
    EXPECT_TRUE(oriv::test::waitFor([&] { return imported->playTime() > 0.0; })) << "the imported storyboard plays";
    dock->form().tbPlayStoryboard->click();
    app->CloseDocument();
}

} // namespace
