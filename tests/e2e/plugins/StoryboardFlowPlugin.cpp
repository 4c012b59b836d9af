// A plug-in for the Model Properties and storyboard end-to-end test, built
// only with the tests. First run (ORIV_E2E_STORY_PHASE=1): with the shipped
// sample named by ORIV_E2E_STORY_MODEL opened from its home-screen tile (a
// model file, opened with Open, for the benchmark) it changes the description and the user coordinate system in
// Model Properties and presses OK (one undo step, no regeneration: the one
// step is undone and redone); then, in the storyboard dock, it makes a new
// storyboard, imports a camera path of three points (a Shapefile it writes
// in the model's area), adds an orbit after it (as it comes: once round),
// and plays the storyboard.
// Second run (phase 2, the model opened again): it plays the storyboard
// again. Every drawn frame of a play notes the storyboard's play time and
// the view's eye; the frame nearest 1 s is compared with the path's own
// point at its time, and screenshots are taken along the play.
// It writes status.txt in ORIV_E2E_STORY_OUT ("value <what> <text>" lines,
// then "ok <text>" or "failed <text>") and play<phase>-<n>.png.

#include "E2eFlow.h"
#include "E2eSampleTile.h"
#include "E2eStoryboard.h"
#include "E2eView.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/TimelineCameraPath.h>
#include <Framework/Widgets/CSPicker/CSLineEdit.h>
#include <Oriv_Chronell/CameraPathAnimation.h>
#include <Oriv_Chronell/OrbitAnimation.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Flarex/ICanvasCallback.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Studio/Chronell/ChronellWidget.h>
#include <Studio/CityPropertiesDialog.h>
#include <Studio/StudioDockWidget.h>
#include <Studio/StudioMainWindow.h>

#include <common/FileDialogAnswer.h>

#include <gdal.h>
#include <ogr_api.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& storyFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

oriv::e2e::SceneSettled& storySettled()
{
    static oriv::e2e::SceneSettled settled;
    return settled;
}

QString storyPhase()
{
    return QString::fromLatin1(qgetenv("ORIV_E2E_STORY_PHASE"));
}

bool storyFail(const QString& message)
{
    storyFlow().finish(false, message);
    return false;
}

kvon::KvonDocument* storyDocument()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view ? view->Document() : nullptr;
}

kvon::TimelineModelQt* storyTimeline()
{
    kvon::KvonDocument* doc = storyDocument();
    return doc ? doc->GetTimeline() : nullptr;
}

kvon::ChronellWidget* storyDock()
{
    return oriv::e2e::storyboardDock();
}

// ---- Model Properties

struct StoryProperties {
    int regenerations = 0;
    QString description;
    QString userCS;
};

StoryProperties& storyProperties()
{
    static StoryProperties properties;
    return properties;
}

QString storyUserCS(kvon::KvonModel* model)
{
    return model && model->getUserCS() ? QString::fromStdWString(model->getUserCS()->GetCode()) : QString();
}

bool storyEditProperties()
{
    auto* dialog = qobject_cast<kvon::CityPropertiesDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return false;
    kvon::KvonModel* model = storyDocument()->Model();
    QObject::connect(model, &kvon::KvonModel::CityRefreshStarted, dialog,
                     [] { ++storyProperties().regenerations; });
    storyFlow().note(QStringLiteral("value before-description %1").arg(model->Description()));
    storyFlow().note(QStringLiteral("value before-ucs %1").arg(storyUserCS(model)));
    dialog->findChild<QFrame*>(QStringLiteral("m_frmDescription"))
        ->findChild<QTextEdit*>()
        ->setPlainText(QStringLiteral("Harbour front, storyboard test"));
    auto* ucs = dialog->findChild<kvon::CSLineEdit*>(QStringLiteral("m_leUCS"));
    ucs->setCoordSys(kvon::SRSCoordSys::Create(L"EPSG:25833"));
    Q_EMIT ucs->coordSysChanged();
    QPushButton* ok = dialog->findChild<QPushButton*>(QStringLiteral("m_btnOK"));
    QTimer::singleShot(0, ok, &QPushButton::click);
    return true;
}

bool storyPropertiesStored()
{
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        const QString text = box->text();
        box->done(QMessageBox::Ok);
        return storyFail(QStringLiteral("Model Properties said: %1").arg(text));
    }
    if (QApplication::activeModalWidget())
        return false;
    kvon::KvonDocument* doc = storyDocument();
    kvon::KvonModel* model = doc->Model();
    oriv::e2e::Flow& flow = storyFlow();
    flow.note(QStringLiteral("value after-description %1").arg(model->Description()));
    flow.note(QStringLiteral("value after-ucs %1").arg(storyUserCS(model)));
    flow.note(QStringLiteral("value properties-undo %1").arg(QString::fromUtf8(model->UndoMessage())));
    flow.note(QStringLiteral("value regenerations %1").arg(storyProperties().regenerations));
    // One step: one undo takes both back, one redo brings both again.
    doc->UndoSomething();
    flow.note(QStringLiteral("value undone-description %1").arg(model->Description()));
    flow.note(QStringLiteral("value undone-ucs %1").arg(storyUserCS(model)));
    doc->RedoSomething();
    flow.note(QStringLiteral("value redone-description %1").arg(model->Description()));
    flow.note(QStringLiteral("value redone-ucs %1").arg(storyUserCS(model)));
    return true;
}

// ---- the storyboard

// Three points 100 m apart south of the model's middle, as longitude and
// latitude, with a name, an order field and a height.
QString storyWritePoints()
{
    kvon::KvonDocument* doc = storyDocument();
    kvon::Database* db = doc->Model()->Db();
    const kvon::BBox2d extent = doc->Model()->getExtent();
    const auto ll = kvon::SRSCoordSys::Create(L"LL84");
    const auto toLL = db && ll ? kvon::SRSTransform::Create(db->GetCoordinateSystem().get(), ll.get()) : nullptr;
    if (!extent.isValid() || !toLL)
        return QString();
    GDALAllRegister();
    const QString path = QDir(storyFlow().out).filePath(QStringLiteral("route.shp"));
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"), QFile::encodeName(path).constData(), 0, 0, 0,
                                 GDT_Unknown, nullptr);
    if (!ds)
        return QString();
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "points", nullptr, wkbPoint, nullptr);
    for (const auto& [field, type] :
         {std::make_pair("Name", OFTString), std::make_pair("Ord", OFTInteger), std::make_pair("H", OFTReal)}) {
        OGRFieldDefnH defn = OGR_Fld_Create(field, type);
        const OGRErr made = OGR_L_CreateField(layer, defn, TRUE);
        OGR_Fld_Destroy(defn);
        if (made != OGRERR_NONE) {
            GDALClose(ds);
            return QString();
        }
    }
    const double cx = (extent.min.x + extent.max.x) / 2, cy = (extent.min.y + extent.max.y) / 2;
    const kvon::BBox3d terrain = oriv::e2e::activeView()->getCityTerrainExtents();
    const double above = (terrain.isValid() ? terrain.max.z : 0.0) + 150.0;
    for (int i = 0; i < 3; ++i) {
        double x = cx - 100.0 + 100.0 * i, y = cy - 250.0, z = 0.0;
        if (!toLL->TransformPoints(&x, &y, &z, 1))
            return QString();
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGR_F_SetFieldString(feature, 0, QStringLiteral("P%1").arg(i + 1).toUtf8().constData());
        OGR_F_SetFieldInteger(feature, 1, i + 1);
        OGR_F_SetFieldDouble(feature, 2, above); // the camera's height, over the highest ground
        OGRGeometryH point = OGR_G_CreateGeometry(wkbPoint);
        OGR_G_SetPoint_2D(point, 0, x, y);
        OGR_F_SetGeometryDirectly(feature, point);
        const OGRErr written = OGR_L_CreateFeature(layer, feature);
        OGR_F_Destroy(feature);
        if (written != OGRERR_NONE) {
            GDALClose(ds);
            return QString();
        }
    }
    GDALClose(ds);
    return path;
}

// Answers the camera path import's file choice and field mapping.
bool storyAnswerImport(const QString& file)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
        oriv::test::typeFileName(chooser, file);
        // Posted: a message the chooser shows runs its own loop, which must
        // not hold up the flow's next look.
        QTimer::singleShot(0, chooser, [chooser] { static_cast<QDialog*>(chooser)->accept(); });
        return false;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        const QString text = box->text();
        box->done(QMessageBox::Cancel);
        return storyFail(QStringLiteral("the camera path import asked: %1").arg(text));
    }
    if (modal) {
        if (auto* buttons = modal->findChild<QDialogButtonBox*>(QStringLiteral("btnBox"))) {
            if (auto* name = modal->findChild<QComboBox*>(QStringLiteral("exprEditName")))
                name->setEditText(QStringLiteral("Name"));
            if (auto* order = modal->findChild<QComboBox*>(QStringLiteral("exprEditOrderIndex")))
                order->setEditText(QStringLiteral("Ord"));
            if (auto* height = modal->findChild<QComboBox*>(QStringLiteral("exprEditHeight")))
                height->setEditText(QStringLiteral("H"));
            buttons->button(QDialogButtonBox::Ok)->click();
        }
        return false;
    }
    kvon::TimelineModelQt* timeline = storyTimeline();
    kvon::StoryboardQt* board = timeline ? timeline->currentStoryboard() : nullptr;
    return board && board->getItems().size() == 1;
}

kvon::CameraPathAnimation* storyPath()
{
    kvon::TimelineModelQt* timeline = storyTimeline();
    kvon::StoryboardQt* board = timeline ? timeline->currentStoryboard() : nullptr;
    if (!board)
        return nullptr;
    for (kvon::StoryboardItem* item : board->getItems())
        if (auto* path = dynamic_cast<kvon::CameraPathAnimation*>(item))
            return path;
    return nullptr;
}

// ---- playing

// Each drawn frame of a play: the storyboard's time and the view's eye.
class StoryFrames : public kvon::ICanvasCallback {
public:
    void AfterRenderWorld(double, bool) override
    {
        kvon::TimelineModelQt* timeline = storyTimeline();
        kvon::StoryboardQt* board = timeline ? timeline->currentStoryboard() : nullptr;
        kvon::BrivoGraphicsContext* gc = oriv::e2e::activeGC();
        if (!board || !board->isPlaying() || !gc)
            return;
        if (!clock.isValid())
            clock.start();
        times.push_back(board->playTime());
        eyes.push_back(gc->viewPoint().eye);
        drawnAt.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::vector<double> times;
    std::vector<kvon::Vec3d> eyes;
    std::vector<double> drawnAt; // milliseconds since the first frame
    QElapsedTimer clock;
};

StoryFrames& storyFrames()
{
    static StoryFrames frames;
    return frames;
}

struct StoryShots {
    std::vector<QImage> images;
    std::vector<double> wanted{0.5, 2.5, 7.5}; // along the path, and on the orbit
};

StoryShots& storyShots()
{
    static StoryShots shots;
    return shots;
}

// The user watches the play in the program's active window. Without a
// window manager only Qt makes it active; an application without an active
// window is given one frame every half second by the view's slow-down rule.
bool storyWindowActive()
{
    QWidget* window = oriv::e2e::activeView() ? oriv::e2e::activeView()->window() : nullptr;
    if (!window)
        return false;
    if (QApplication::activeWindow() != window) {
        QApplication::setActiveWindow(window);
        window->activateWindow();
    }
    return QApplication::activeWindow() == window;
}

bool storyPlay()
{
    kvon::ChronellWidget* dock = storyDock();
    kvon::TimelineModelQt* timeline = storyTimeline();
    if (!dock || !timeline || !timeline->currentStoryboard())
        return false;
    storyFrames() = StoryFrames();
    storyShots() = StoryShots();
    oriv::e2e::activeView()->addRenderCallback(&storyFrames());
    timeline->currentStoryboard()->setPlayTime(0.0);
    dock->form().tbPlayStoryboard->click();
    return timeline->isPlaying() || storyFail(QStringLiteral("the storyboard does not play"));
}

// Screenshots as the play passes the wanted times; done when it ends.
bool storyPlayed()
{
    kvon::TimelineModelQt* timeline = storyTimeline();
    kvon::StoryboardQt* board = timeline->currentStoryboard();
    StoryShots& shots = storyShots();
    if (board && shots.images.size() < shots.wanted.size() && board->isPlaying()
        && board->playTime() >= shots.wanted[shots.images.size()]) {
        const QImage shot = oriv::e2e::screenFrame(*oriv::e2e::activeView());
        shot.save(QDir(storyFlow().out).filePath(QStringLiteral("play%1-%2.png").arg(storyPhase()).arg(shots.images.size())));
        shots.images.push_back(shot);
    }
    return !timeline->isPlaying();
}

// The fraction of pixels that differ between two shots.
double storyDiffer(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0.0;
    qint64 differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += a.pixel(x, y) != b.pixel(x, y);
    return double(differ) / (double(a.width()) * a.height());
}

bool storyCheckPlay()
{
    oriv::e2e::activeView()->removeRenderCallback(&storyFrames());
    const QString phase = storyPhase();
    oriv::e2e::Flow& flow = storyFlow();
    const StoryFrames& frames = storyFrames();
    kvon::CameraPathAnimation* path = storyPath();
    if (!path)
        return storyFail(QStringLiteral("no camera path in the storyboard"));
    const std::vector<kvon::CameraPathKey> keys = path->getPathKeys();
    flow.note(QStringLiteral("value play%1-keyframes %2").arg(phase).arg(keys.size()));
    if (!keys.empty()) {
        const kvon::TimelineCamera& first = keys.front().camera;
        flow.note(QStringLiteral("value play%1-first-key %2 %3 %4 to %5 %6 %7")
                      .arg(phase)
                      .arg(first.eye.x, 0, 'f', 1)
                      .arg(first.eye.y, 0, 'f', 1)
                      .arg(first.eye.z, 0, 'f', 1)
                      .arg(first.target.x, 0, 'f', 1)
                      .arg(first.target.y, 0, 'f', 1)
                      .arg(first.target.z, 0, 'f', 1));
    }
    flow.note(QStringLiteral("value play%1-frames %2").arg(phase).arg(frames.times.size()));
    // The frame nearest 1 s against the path's point at that frame's time.
    size_t nearest = frames.times.size();
    for (size_t i = 0; i < frames.times.size(); ++i)
        if (nearest == frames.times.size() || std::abs(frames.times[i] - 1.0) < std::abs(frames.times[nearest] - 1.0))
            nearest = i;
    if (nearest == frames.times.size())
        return storyFail(QStringLiteral("no frame was drawn while the storyboard played"));
    kvon::TimelineCamera expected;
    if (!kvon::TimelineCameraPath::Evaluate(keys, frames.times[nearest] - path->getStartTime(), expected))
        return storyFail(QStringLiteral("the path gives no point"));
    flow.note(QStringLiteral("value play%1-at1s %2 %3")
                  .arg(phase)
                  .arg(frames.times[nearest], 0, 'f', 3)
                  .arg((frames.eyes[nearest] - expected.eye).length() * 100.0, 0, 'f', 4));
    // The median time between two frames while the camera is on the path.
    std::vector<double> intervals;
    const double pathEnd = path->getStartTime() + path->getDuration();
    for (size_t i = 1; i < frames.times.size(); ++i)
        if (frames.times[i] <= pathEnd)
            intervals.push_back(frames.drawnAt[i] - frames.drawnAt[i - 1]);
    std::sort(intervals.begin(), intervals.end());
    const kvon::KvonView* view = oriv::e2e::activeView();
    flow.note(QStringLiteral("value play%1-view %2x%3").arg(phase).arg(view->width()).arg(view->height()));
    flow.note(QStringLiteral("value play%1-median-frame-ms %2")
                  .arg(phase)
                  .arg(intervals.empty() ? 0.0 : intervals[intervals.size() / 2], 0, 'f', 1));
    const StoryShots& shots = storyShots();
    double least = 1.0;
    for (size_t i = 1; i < shots.images.size(); ++i)
        least = std::min(least, storyDiffer(shots.images[i - 1], shots.images[i]));
    flow.note(QStringLiteral("value play%1-shots %2").arg(phase).arg(shots.images.size()));
    flow.note(QStringLiteral("value play%1-least-differ %2").arg(phase).arg(least, 0, 'f', 4));
    return true;
}

// The dock's toolbar as drawn in the window: every command button shows an
// image, none is a blank or a word.
bool storyToolbarImages()
{
    kvon::ChronellWidget* dock = storyDock();
    if (!dock || !dock->isVisible())
        return false;
    QStringList blank;
    for (QToolButton* button : dock->findChildren<QToolButton*>()) {
        if (!button->objectName().startsWith(QLatin1String("tb")) || !button->isVisible())
            continue;
        // Pixels that differ from the button's own ground (its corner).
        const QImage shot = button->grab().toImage();
        const QRgb ground = shot.pixel(0, 0);
        int drawn = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                drawn += shot.pixel(x, y) != ground;
        if (drawn < 16 || button->toolButtonStyle() != Qt::ToolButtonIconOnly)
            blank << button->objectName();
    }
    storyFlow().note(QStringLiteral("value toolbar-blank %1").arg(blank.isEmpty() ? QStringLiteral("none") : blank.join(',')));
    return true;
}

std::vector<Step> storyFirstRun()
{
    oriv::e2e::Flow& flow = storyFlow();
    std::vector<Step> steps;
    // A shipped sample from its home-screen tile; a model file (the
    // benchmark's) with Open.
    if (QFileInfo(flow.model).isFile())
        steps.push_back(oriv::e2e::triggerStep("action_Project_Open"));
    else
        oriv::e2e::appendOpenSample(steps, flow.model);
    steps.push_back({QStringLiteral("the model drawn"), [] {
                         if (!storySettled()())
                             return false;
                         // Where the user's copy is, to open it again.
                         storyFlow().note(QStringLiteral("value opened %1").arg(storyDocument()->Model()->Uri()));
                         return true;
                     }});
    steps.push_back({QStringLiteral("action_Project_Properties"), [] { return oriv::e2e::triggerFromLoop("action_Project_Properties"); }});
    steps.push_back({QStringLiteral("edit properties"), &storyEditProperties});
    steps.push_back({QStringLiteral("properties stored"), &storyPropertiesStored});
    steps.push_back({QStringLiteral("action_Window_Chronell"), &oriv::e2e::showStoryboardDock});
    steps.push_back({QStringLiteral("new storyboard"), [] {
                         kvon::ChronellWidget* dock = storyDock();
                         if (!dock->form().tbNewStoryboard->isEnabled())
                             return false;
                         dock->form().tbNewStoryboard->click();
                         return storyTimeline()->currentStoryboard() != nullptr;
                     }});
    steps.push_back({QStringLiteral("toolbar images"), &storyToolbarImages});
    steps.push_back({QStringLiteral("import camera path"), [] {
                         static QString file;
                         file = storyWritePoints();
                         if (file.isEmpty())
                             return storyFail(QStringLiteral("cannot write the route points"));
                         QAction* import = storyDock()->form().actionAddCameraPathFromFDO;
                         QTimer::singleShot(0, import, &QAction::trigger);
                         return true;
                     }});
    steps.push_back({QStringLiteral("camera path imported"), [] {
                         return storyAnswerImport(QDir(storyFlow().out).filePath(QStringLiteral("route.shp")));
                     }});
    steps.push_back({QStringLiteral("add orbit"), [] {
                         kvon::ChronellWidget* dock = storyDock();
                         dock->form().addActions.at(kvon::StoryboardItem::Orbit)->trigger();
                         kvon::StoryboardQt* board = storyTimeline()->currentStoryboard();
                         if (board->getItems().size() != 2)
                             return storyFail(QStringLiteral("the orbit was not added"));
                         auto* orbit = dynamic_cast<kvon::OrbitAnimation*>(board->getItems().back());
                         if (!orbit)
                             return storyFail(QStringLiteral("the second item is no orbit"));
                         storyFlow().note(QStringLiteral("value orbit-start %1").arg(orbit->getStartTime()));
                         storyFlow().note(QStringLiteral("value storyboard %1").arg(QString::fromStdString(board->id)));
                         return true;
                     }});
    steps.push_back({QStringLiteral("click the orbit"), [] {
                         kvon::StoryboardQt* board = storyTimeline()->currentStoryboard();
                         return board && board->getItems().size() == 2
                                && oriv::e2e::clickStoryboardItem(storyDock(), *board->getItems().back());
                     }});
    steps.push_back({QStringLiteral("the orbit's settings"), [] {
                         // What the details show of the new orbit.
                         double around = 0.0;
                         if (!oriv::e2e::shownOrbitAround(around))
                             return false;
                         storyFlow().note(QStringLiteral("value orbit-around %1").arg(around));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the window active"), &storyWindowActive});
    steps.push_back({QStringLiteral("play"), &storyPlay});
    steps.push_back({QStringLiteral("played"), &storyPlayed});
    steps.push_back({QStringLiteral("check play"), &storyCheckPlay});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("storyboard made and played")));
    return steps;
}

// The duration field as a user steps it: one notch of the scroll wheel over
// it steps its current section (the seconds, since the storyboard was
// chosen), Return finishes the edit.
bool storyStepDuration()
{
    kvon::ChronellWidget* dock = storyDock();
    kvon::StoryboardQt* board = storyTimeline()->currentStoryboard();
    kvon::KvonTimeEdit* edit = dock->form().teStoryboardDuration;
    if (!board || !edit->isEnabled() || board->isPlaying())
        return false;
    oriv::e2e::Flow& flow = storyFlow();
    flow.note(QStringLiteral("value duration-before %1").arg(board->duration(), 0, 'f', 3));
    flow.note(QStringLiteral("value duration-shown %1").arg(edit->timeInS(), 0, 'f', 3));
    const QPoint at = edit->rect().center();
    QWheelEvent wheel(at, edit->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit, &wheel);
    QTest::keyClick(edit, Qt::Key_Return);
    flow.note(QStringLiteral("value duration-after %1").arg(board->duration(), 0, 'f', 3));
    flow.note(QStringLiteral("value duration-undo %1").arg(QString::fromUtf8(storyDocument()->Model()->UndoMessage())));
    return true;
}

std::vector<Step> storySecondRun()
{
    oriv::e2e::Flow& flow = storyFlow();
    std::vector<Step> steps;
    steps.push_back(oriv::e2e::triggerStep("action_Project_Open"));
    steps.push_back({QStringLiteral("the model drawn"), [] { return storySettled()(); }});
    steps.push_back({QStringLiteral("reopened properties"), [] {
                         kvon::KvonModel* model = storyDocument()->Model();
                         storyFlow().note(QStringLiteral("value reopened-description %1").arg(model->Description()));
                         storyFlow().note(QStringLiteral("value reopened-ucs %1").arg(storyUserCS(model)));
                         return true;
                     }});
    steps.push_back({QStringLiteral("action_Window_Chronell"), &oriv::e2e::showStoryboardDock});
    steps.push_back({QStringLiteral("the storyboard"), [] {
                         kvon::TimelineModelQt* timeline = storyTimeline();
                         const std::vector<std::string> names = timeline->getStoryboardNames();
                         storyFlow().note(QStringLiteral("value reopened-storyboards %1").arg(names.size()));
                         if (names.size() != 1)
                             return storyFail(QStringLiteral("%1 storyboards after reopening").arg(names.size()));
                         if (!timeline->currentStoryboard())
                             timeline->setCurrentStoryboard(timeline->getStoryboardByName(names.front())->id);
                         return storyDock()->currentStoryboardId() == timeline->getCurrentStoryboardID();
                     }});
    steps.push_back({QStringLiteral("the window active"), &storyWindowActive});
    steps.push_back({QStringLiteral("play"), &storyPlay});
    steps.push_back({QStringLiteral("played"), &storyPlayed});
    steps.push_back({QStringLiteral("check play"), &storyCheckPlay});
    steps.push_back({QStringLiteral("step the duration"), &storyStepDuration});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("storyboard played again")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = storyFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_STORY_MODEL", "ORIV_E2E_STORY_OUT"))
        return 0;
    flow.logName = QStringLiteral("storyboard flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = storyPhase() == QLatin1String("2") ? storySecondRun() : storyFirstRun();
    flow.timeoutDetail = [] {
        QWidget* modal = QApplication::activeModalWidget();
        return QStringLiteral("modal '%1'").arg(modal ? modal->windowTitle() : QString());
    };
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(50);
    return 0;
}
