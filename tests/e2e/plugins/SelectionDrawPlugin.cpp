// A plug-in for the selection-drawing end-to-end test, built only with the
// tests. Inside the real program it makes a new, empty model through the New
// Model dialog and reads its first frame off the screen (sky and ground, not
// black); then opens the sample model named by ORIV_E2E_SELECT_MODEL with
// the Open action and, reading every frame off
// the screen as the user sees it (not drawn again for the test): clicks a
// building (its pixels turn to the selection colour), Ctrl-clicks a second
// (both show), presses Escape (neither shows), selects again and clicks the
// empty ground (cleared again); drags the Time slider of Sun & Sky, opened
// from its menu entry (the sky changes, the camera stays), and closes it;
// then, through the view's cube, the wheel and Shift+S held, looks over the
// model from a low angle and counts the roads' pixels that show the ground
// through them. Writes
// status.txt and the pictures into ORIV_E2E_SELECT_OUT.

#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eNewModel.h"
#include "E2eSlider.h"
#include "E2eToolbar.h"

#include <Framework/DynamicSky/SunShadow.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Studio/StudioMainWindow.h>

#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <UIPlatform/API/Qt/LabeledSliderQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

struct SelectState {
    uint64_t lastScene = 0;
    int settledPolls = 0;
    int framesBefore = -1; // frames drawn when an action was taken
    qint64 actedAt = 0;
    QImage before;
    QImage selected; // the frame with the first building selected
    kvon::ObjectInfo first, second;
    std::vector<QPoint> firstPixels, secondPixels, otherPixels;
    QPoint groundPixel;
    kvon::ViewPoint cameraBefore;
};

SelectState& selectState()
{
    static SelectState state;
    return state;
}

oriv::e2e::Flow& selectFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

kvon::KvonView* selectView()
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    return app ? app->ActiveDocumentView() : nullptr;
}

// What the screen shows of the view: the last frame it presented.
QImage selectScreenFrame(kvon::KvonView& view)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint at = view.mapTo(view.window(), QPoint(0, 0));
    if (!screen)
        return QImage();
    return screen->grabWindow(view.window()->winId(), at.x(), at.y(), view.width(), view.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

double selectDistance(QRgb a, QRgb b)
{
    return std::sqrt(double((qRed(a) - qRed(b)) * (qRed(a) - qRed(b)) + (qGreen(a) - qGreen(b)) * (qGreen(a) - qGreen(b))
                           + (qBlue(a) - qBlue(b)) * (qBlue(a) - qBlue(b))));
}

// The tiles are in and the scene kept its number for a few polls.
bool selectSettled(kvon::KvonView& view, bool needTiles)
{
    SelectState& s = selectState();
    kvon::BrivoGraphicsContext* gc = view.GetGC();
    if (!gc || gc->pendingTileMeshes() > 0 || view.renderedFrames() < 1)
        return false;
    if (needTiles && (gc->loadedTileSets().empty() || gc->renderList()->isEmpty()))
        return false;
    const uint64_t scene = gc->getSceneTransactionNumber();
    s.settledPolls = scene == s.lastScene ? s.settledPolls + 1 : 0;
    s.lastScene = scene;
    return s.settledPolls >= 3;
}

// Remembers the frame count before an action, so the check waits for the
// next frame the view draws by itself.
void selectActed(kvon::KvonView& view)
{
    SelectState& s = selectState();
    s.framesBefore = view.renderedFrames();
    s.actedAt = selectFlow().elapsed();
}

// The next frame came (false while waiting; fails after 5 s without one).
bool selectNextFrame(kvon::KvonView& view, const QString& what)
{
    SelectState& s = selectState();
    if (view.renderedFrames() > s.framesBefore)
        return true;
    if (selectFlow().elapsed() - s.actedAt > 5000)
        selectFlow().finish(false, QStringLiteral("no frame drawn after %1").arg(what));
    return false;
}

// The features drawn at a grid of pixels, through the view's own picking.
std::map<kvon::ObjectInfo, std::vector<QPoint>> selectPixelsByObject(kvon::KvonView& view, int step)
{
    std::map<kvon::ObjectInfo, std::vector<QPoint>> found;
    kvon::ICanvas* canvas = view.canvas();
    for (int y = step / 2; y < view.height(); y += step)
        for (int x = step / 2; x < view.width(); x += step) {
            kvon::ObjectInfo object;
            kvon::Vec3d world;
            if (canvas->hitTest(kvon::Vec<2, int>(x, y), kvon::HitTestFilter(), &world, &object))
                found[object].push_back(QPoint(x, y));
        }
    return found;
}

kvon::ClassType selectClassType(kvon::KvonView& view, kvon::ClassID id)
{
    const kvon::Database* db = view.Db();
    return db ? db->GetClassType(id) : -1;
}

// The share of the points whose pixel came at least `closer` nearer the
// colour than it was before.
double selectTurned(const std::vector<QPoint>& points, const QImage& before, const QImage& after, QRgb colour,
                    double closer)
{
    int turned = 0;
    for (const QPoint& p : points)
        if (selectDistance(after.pixel(p), colour) < selectDistance(before.pixel(p), colour) - closer)
            ++turned;
    return points.empty() ? 0.0 : double(turned) / double(points.size());
}

double selectUnchanged(const std::vector<QPoint>& points, const QImage& before, const QImage& after)
{
    int same = 0;
    for (const QPoint& p : points)
        if (selectDistance(after.pixel(p), before.pixel(p)) < 10.0)
            ++same;
    return points.empty() ? 1.0 : double(same) / double(points.size());
}

// The view's mouse-over names `object` alone (nothing for an invalid one):
// false while waiting; fails 5 s after the last action.
bool selectMouseOverIs(kvon::KvonView& view, const kvon::ObjectInfo& object, const QString& what)
{
    const std::shared_ptr<kvon::api::HighlightingManager> highlighting = view.getHighlightingManager();
    const std::map<kvon::ObjectInfo, kvon::Color> over =
        highlighting ? highlighting->getMouseOver() : std::map<kvon::ObjectInfo, kvon::Color>();
    const bool done = object.valid() ? over.size() == 1 && over.begin()->first.getParentFeature() == object.getParentFeature()
                                     : over.empty();
    if (done)
        return true;
    if (selectFlow().elapsed() - selectState().actedAt > 5000)
        selectFlow().finish(false, QStringLiteral("the mouse-over did not follow %1").arg(what));
    return false;
}

QRgb selectColour(kvon::KvonView& view)
{
    const QColor c = view.Document()->HighlightingColor(kvon::KvonDocument::HighlightSelectionPrimary);
    return qRgb(c.red(), c.green(), c.blue());
}

void selectClick(kvon::KvonView& view, const QPoint& at, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseMove(&view, at);
    QTest::mouseClick(&view, Qt::LeftButton, modifiers, at);
}

void selectSave(const QImage& image, const QString& name)
{
    image.save(QDir(selectFlow().out).filePath(name));
}

enum class SelectShown { Waiting, Yes, Failed };

// Checks the highlight of the two buildings in the frame on screen against
// the frame before the first click. The frame that shows a change may come
// a little later (the pointer's moves arrive through the X server): it waits
// up to 5 s after the action for the screen to show it.
SelectShown selectCheckShown(kvon::KvonView& view, bool firstShown, bool secondShown, const QString& step)
{
    SelectState& s = selectState();
    const QImage now = selectScreenFrame(view);
    const QRgb colour = selectColour(view);
    const double a = selectTurned(s.firstPixels, s.before, now, colour, 20.0);
    const double b = selectTurned(s.secondPixels, s.before, now, colour, 20.0);
    const double others = selectUnchanged(s.otherPixels, s.before, now);
    const auto shows = [](double share, bool shown) { return shown ? share >= 0.8 : share <= 0.05; };
    const bool ok = shows(a, firstShown) && shows(b, secondShown) && others >= 0.9;
    if (!ok && selectFlow().elapsed() - s.actedAt <= 5000)
        return SelectShown::Waiting;
    selectSave(now, step + QStringLiteral(".png"));
    selectFlow().note(QStringLiteral("%1: first %2, second %3, others unchanged %4")
                          .arg(step)
                          .arg(a, 0, 'f', 2)
                          .arg(b, 0, 'f', 2)
                          .arg(others, 0, 'f', 2));
    if (!ok) {
        selectFlow().finish(false, QStringLiteral("%1: the highlight is not drawn as selected").arg(step));
        return SelectShown::Failed;
    }
    return SelectShown::Yes;
}

// The toolbar's General menu clicked open, then its Sun & Sky entry.
bool selectOpenSunSky()
{
    static bool clicked = false;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) {
        QToolButton* general = oriv::e2e::canvasToolbarButton(oriv::e2e::canvasToolbar(oriv::e2e::mainWindow()),
                                                              QStringLiteral("General"));
        if (!general || clicked)
            return false;
        clicked = true;
        const QPoint at = general->rect().center();
        QCoreApplication::postEvent(general, new QMouseEvent(QEvent::MouseButtonPress, at, general->mapToGlobal(at),
                                                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(general, new QMouseEvent(QEvent::MouseButtonRelease, at, general->mapToGlobal(at),
                                                             Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        return false;
    }
    QAction* entry = menu->findChild<QAction*>(QStringLiteral("action_View_SunSky"));
    if (!entry)
        return false;
    menu->close();
    entry->trigger();
    return true;
}

// The Sun & Sky panel's Time slider (minutes of the day), shown.
QSlider* selectTimeSlider()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* row : top->findChildren<kvon::uiplatform::qt::LabeledSliderQWidget*>())
            if (row->isVisible() && row->titleLabel()->text().compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0
                && row->slider() && row->slider()->maximum() == 1440)
                return row->slider();
    return nullptr;
}

// The Time slider's handle dragged to `minutes` and let go; false until the
// panel shows it.
bool selectDragTime(int minutes)
{
    QSlider* slider = selectTimeSlider();
    if (!slider)
        return false;
    QPoint from, to;
    if (!oriv::e2e::pressSliderHandle(slider, from))
        return selectFlow().finish(false, QStringLiteral("the Time slider did not take the press")), true;
    oriv::e2e::moveSliderHandle(slider, from, minutes, to);
    oriv::e2e::releaseSliderHandle(slider, to);
    selectFlow().note(QStringLiteral("time slider at %1").arg(slider->value()));
    return true;
}

// The Sun & Sky panel closed with its close button, so that it covers
// nothing of the view.
bool selectCloseSunSky()
{
    QSlider* slider = selectTimeSlider();
    if (!slider)
        return true;
    for (QWidget* up = slider->parentWidget(); up; up = up->parentWidget())
        if (auto* close = up->findChild<QAbstractButton*>(QStringLiteral("m_PanelCloseButton"))) {
            QTest::mouseClick(close, Qt::LeftButton);
            return false; // until the panel is gone
        }
    return selectFlow().finish(false, QStringLiteral("Sun & Sky has no close button")), true;
}

std::vector<oriv::e2e::Step> selectSteps()
{
    using oriv::e2e::Step;
    oriv::e2e::Flow& flow = selectFlow();
    SelectState& s = selectState();
    std::vector<oriv::e2e::Step> steps;
    auto empty = std::make_shared<oriv::e2e::NewModelInput>();
    empty->file = QDir(flow.out).filePath(QStringLiteral("new/Empty.sqlite"));
    empty->databaseSystem = QStringLiteral("EPSG:32633");
    QDir().mkpath(QFileInfo(empty->file).absolutePath());
    oriv::e2e::appendNewModelSteps(steps, flow, empty);
    const std::vector<oriv::e2e::Step> rest = {
        {QStringLiteral("empty model's first frame"),
         [&flow] {
             kvon::KvonView* view = selectView();
             if (!view || view->renderedFrames() < 1 || !view->isVisible())
                 return false;
             const QImage frame = selectScreenFrame(*view);
             selectSave(frame, QStringLiteral("empty.png"));
             int black = 0, skyTop = 0, groundBottom = 0;
             const int w = frame.width(), h = frame.height();
             for (int y = 0; y < h; y += 4)
                 for (int x = 0; x < w; x += 4) {
                     const QRgb p = frame.pixel(x, y);
                     if (qRed(p) + qGreen(p) + qBlue(p) < 40)
                         ++black;
                     if (y < h / 5 && qBlue(p) > qRed(p) && qBlue(p) >= 60)
                         ++skyTop;
                     if (y > 4 * h / 5 && !(qBlue(p) > qRed(p) + 10 && qBlue(p) > qGreen(p)))
                         ++groundBottom;
                 }
             const int samples = ((w + 3) / 4) * ((h + 3) / 4);
             flow.note(QStringLiteral("empty: black %1, sky at the top %2, ground at the bottom %3 of %4")
                           .arg(black)
                           .arg(skyTop)
                           .arg(groundBottom)
                           .arg(samples));
             // Most of the top fifth is sky (the toolbar covers some), most
             // of the bottom fifth ground.
             if (black * 10 > samples || skyTop * 10 < samples || groundBottom * 10 < samples)
                 flow.finish(false, QStringLiteral("the new model's view shows no sky and ground"));
             return true;
         }},
        oriv::e2e::triggerStep("action_Project_Open"),
        {QStringLiteral("the model drawn"),
         [&flow, &s] {
             kvon::KvonView* view = selectView();
             if (!oriv::e2e::modelShown(flow.model) || !view || view->Document() == nullptr || !selectSettled(*view, true))
                 return false;
             view->SetSky(QString(), false, true);
             // The two buildings drawn largest, and pixels of the others.
             const auto drawn = selectPixelsByObject(*view, 6);
             std::vector<std::pair<size_t, kvon::ObjectInfo>> buildings;
             for (const auto& d : drawn) {
                 const kvon::ClassType type = selectClassType(*view, d.first.classID());
                 if (type == kvon::ClassType_Building && d.first.featureID() > 0)
                     buildings.push_back({d.second.size(), d.first});
                 else if (!d.first.valid() || d.first.featureID() <= 0)
                     s.groundPixel = d.second[d.second.size() / 2];
             }
             std::sort(buildings.rbegin(), buildings.rend());
             if (buildings.size() < 3 || buildings[1].first < 8)
                 return flow.finish(false, QStringLiteral("too few buildings in view")), true;
             s.first = buildings[0].second;
             s.second = buildings[1].second;
             s.firstPixels = drawn.at(s.first);
             s.secondPixels = drawn.at(s.second);
             for (size_t i = 2; i < buildings.size(); ++i)
                 for (const QPoint& p : drawn.at(buildings[i].second))
                     s.otherPixels.push_back(p);
             return true;
         }},
        {QStringLiteral("click the first building"),
         [&s] {
             kvon::KvonView* view = selectView();
             if (!selectSettled(*view, true))
                 return false;
             // A click into a window that is not active only activates it:
             // the window is active first, as it is under the user's hand.
             kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
             if (window && QApplication::activeWindow() != window) {
                 window->activateWindow();
                 return false;
             }
             s.before = selectScreenFrame(*view);
             selectSave(s.before, QStringLiteral("before.png"));
             selectActed(*view);
             selectClick(*view, s.firstPixels[s.firstPixels.size() / 2], Qt::NoModifier);
             return true;
         }},
        {QStringLiteral("the first building shows selected"),
         [&s] {
             kvon::KvonView* view = selectView();
             if (!selectNextFrame(*view, QStringLiteral("the click")))
                 return false;
             if (!view->Document()->GetSelectionSet()->queryContainsOnly(s.first.classID(), s.first.featureID())) {
                 // A pointer that entered the view while no window of the
                 // program was active makes the first click only focus the
                 // view, as it does under the user's hand: click once more.
                 static bool clickedAgain = false;
                 if (!clickedAgain) {
                     clickedAgain = true;
                     selectFlow().note(QStringLiteral("the first click only focused the view"));
                     selectActed(*view);
                     selectClick(*view, s.firstPixels[s.firstPixels.size() / 2], Qt::NoModifier);
                     return false;
                 }
                 return selectFlow().finish(false, QStringLiteral("the click did not select the building")), true;
             }
             const SelectShown shown = selectCheckShown(*view, true, false, QStringLiteral("click"));
             if (shown != SelectShown::Yes)
                 return shown == SelectShown::Failed;
             s.selected = selectScreenFrame(*view);
             selectActed(*view);
             selectClick(*view, s.secondPixels[s.secondPixels.size() / 2], Qt::ControlModifier);
             return true;
         }},
        {QStringLiteral("both buildings show selected"),
         [&s] {
             kvon::KvonView* view = selectView();
             if (!selectNextFrame(*view, QStringLiteral("the Ctrl-click")))
                 return false;
             if (view->Document()->GetSelectionSet()->queryCount() != 2)
                 return selectFlow().finish(false, QStringLiteral("Ctrl-click did not add the second building")), true;
             const SelectShown shown = selectCheckShown(*view, true, true, QStringLiteral("ctrl-click"));
             if (shown != SelectShown::Yes)
                 return shown == SelectShown::Failed;
             // Off the buildings, so no mouse-over lights them. The pointer
             // moves through the X server: its move arrives later.
             QTest::mouseMove(view, s.groundPixel);
             selectActed(*view);
             return true;
         }},
        {QStringLiteral("the pointer off the buildings"),
         [&s] {
             kvon::KvonView* view = selectView();
             if (!selectMouseOverIs(*view, kvon::ObjectInfo(), QStringLiteral("the move to the ground")))
                 return false;
             selectActed(*view);
             view->setFocus();
             QTest::keyClick(view, Qt::Key_Escape);
             return true;
         }},
        {QStringLiteral("Escape clears"),
         [&s] {
             kvon::KvonView* view = selectView();
             if (!selectNextFrame(*view, QStringLiteral("Escape")))
                 return false;
             if (!view->Document()->GetSelectionSet()->queryIsEmpty())
                 return selectFlow().finish(false, QStringLiteral("Escape did not clear the selection")), true;
             const SelectShown shown = selectCheckShown(*view, false, false, QStringLiteral("escape"));
             if (shown != SelectShown::Yes)
                 return shown == SelectShown::Failed;
             // The mouse over the first building lights it, not as selected.
             selectActed(*view);
             QTest::mouseMove(view, s.firstPixels[s.firstPixels.size() / 2]);
             return true;
         }},
        {QStringLiteral("the pointer over the first building"),
         [&s] {
             kvon::KvonView* view = selectView();
             if (!selectMouseOverIs(*view, s.first, QStringLiteral("the move to the first building")))
                 return false;
             selectActed(*view);
             return true;
         }},
        {QStringLiteral("the mouse-over shows"),
         [&s] {
             kvon::KvonView* view = selectView();
             // The frame of the new mouse-over may already be on screen
             // (drawn before this poll), or come later: look until it shows.
             const QImage now = selectScreenFrame(*view);
             // Changed, and not in the colour it had selected.
             const double unchanged = selectUnchanged(s.firstPixels, s.before, now);
             const double asSelected = selectUnchanged(s.firstPixels, s.selected, now);
             const bool shown = unchanged <= 0.2 && asSelected <= 0.2;
             const bool late = selectFlow().elapsed() - s.actedAt > 5000;
             if (!shown && !late)
                 return false;
             selectSave(now, QStringLiteral("hover.png"));
             selectFlow().note(QStringLiteral("hover: first unchanged %1, as when selected %2")
                                   .arg(unchanged, 0, 'f', 2)
                                   .arg(asSelected, 0, 'f', 2));
             if (!shown || !view->Document()->GetSelectionSet()->queryIsEmpty())
                 return selectFlow().finish(false, QStringLiteral("the mouse-over is not drawn")), true;
             selectClick(*view, s.firstPixels[s.firstPixels.size() / 2], Qt::NoModifier);
             return true;
         }},
        {QStringLiteral("a click on the ground clears"),
         [&s] {
             kvon::KvonView* view = selectView();
             if (view->Document()->GetSelectionSet()->queryIsEmpty())
                 return false;
             selectActed(*view);
             selectClick(*view, s.groundPixel, Qt::NoModifier);
             return true;
         }},
        {QStringLiteral("cleared by the ground"),
         [&s] {
             kvon::KvonView* view = selectView();
             if (!selectNextFrame(*view, QStringLiteral("the click on the ground")))
                 return false;
             if (!view->Document()->GetSelectionSet()->queryIsEmpty())
                 return selectFlow().finish(false, QStringLiteral("a click on the ground did not clear")), true;
             const SelectShown shown = selectCheckShown(*view, false, false, QStringLiteral("ground-click"));
             if (shown != SelectShown::Yes)
                 return shown == SelectShown::Failed;
             // The sun moves: the sky must follow in the next frame.
             if (!view->getSunParams() || !view->dynamicSkyActive())
                 return selectFlow().finish(false, QStringLiteral("no dynamic sky")), true;
             s.cameraBefore = view->getCurrentView();
             return true;
         }},
        {QStringLiteral("Sun & Sky from the General menu"), &selectOpenSunSky},
        {QStringLiteral("the Time slider to 12:00"), [] { return selectDragTime(12 * 60); }},
        {QStringLiteral("noon drawn"),
         [&s] {
             kvon::KvonView* view = selectView();
             if (!selectSettled(*view, true))
                 return false;
             s.before = selectScreenFrame(*view);
             selectSave(s.before, QStringLiteral("noon.png"));
             selectActed(*view);
             return selectDragTime(18 * 60 + 30);
         }},
        {QStringLiteral("the evening sky drawn"),
         [&s] {
             kvon::KvonView* view = selectView();
             if (!selectNextFrame(*view, QStringLiteral("the time change")))
                 return false;
             const QImage evening = selectScreenFrame(*view);
             selectSave(evening, QStringLiteral("evening.png"));
             if (!(view->getCurrentView() == s.cameraBefore))
                 return selectFlow().finish(false, QStringLiteral("the time change moved the camera")), true;
             int changed = 0, total = 0;
             for (int y = 0; y < evening.height(); y += 4)
                 for (int x = 0; x < evening.width(); x += 4, ++total)
                     if (selectDistance(evening.pixel(x, y), s.before.pixel(x, y)) > 12.0)
                         ++changed;
             selectFlow().note(QStringLiteral("time change: %1 of %2 pixels changed").arg(changed).arg(total));
             if (changed * 20 < total)
                 return selectFlow().finish(false, QStringLiteral("the time change did not change the frame")), true;
             return true;
         }},
        {QStringLiteral("Sun & Sky closed"), &selectCloseSunSky},
        // Low over the model as a user gets there: the cube's back top edge,
        // the wheel to 150 m, then Shift+S held (orbit down) until the view
        // grazes the ground at under 7 degrees.
        {QStringLiteral("the cube's back top edge and the wheel"),
         [look = std::make_shared<oriv::e2e::LookDownAsUser>(150.0, oriv::e2e::kNadrixBackTopEdge,
                                                              kvon::Vec3d(0.0, 1.0, -1.0))] {
             int frames = 0;
             return oriv::e2e::lookDownAsUser(*look, selectFlow(), frames);
         }},
        {QStringLiteral("the view focused"),
         [] {
             kvon::KvonView* view = selectView();
             QApplication::setActiveWindow(view->window());
             view->activateWindow();
             view->setFocus(Qt::OtherFocusReason);
             return view->hasFocus();
         }},
        {QStringLiteral("Shift+S held"),
         [&s] {
             kvon::KvonView* view = selectView();
             QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ShiftModifier);
             QApplication::sendEvent(view, &press);
             selectActed(*view);
             return true;
         }},
        {QStringLiteral("Shift+S let go at a grazing view"),
         [&s] {
             kvon::KvonView* view = selectView();
             const kvon::ViewPoint vp = view->GetGC()->viewPoint();
             const kvon::Vec3d look = (vp.target - vp.eye).normalized();
             const bool low = -look.z < std::sin(7.0 * M_PI / 180.0);
             const bool late = selectFlow().elapsed() - s.actedAt > 20000;
             if (!low && !late)
                 return false;
             QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::ShiftModifier);
             QApplication::sendEvent(view, &release);
             selectFlow().note(QStringLiteral("low view: eye %1 m above what it looks at, %2 degrees down")
                                   .arg(vp.eye.z - vp.target.z, 0, 'f', 1)
                                   .arg(std::asin(std::clamp(-look.z, -1.0, 1.0)) * 180.0 / M_PI, 0, 'f', 1));
             if (!low)
                 return selectFlow().finish(false, QStringLiteral("Shift+S did not lower the view")), true;
             s.settledPolls = 0;
             return true;
         }},
        {QStringLiteral("no ground through the roads"),
         [] {
             kvon::KvonView* view = selectView();
             if (!selectSettled(*view, true))
                 return false;
             const QImage frame = selectScreenFrame(*view);
             selectSave(frame, QStringLiteral("low.png"));
             const kvon::Color roadColour = kvon::TileMeshGenerator::ClassColor(kvon::ClassType_Road);
             const kvon::Color groundColours[] = {kvon::TileMeshGenerator::GroundColor(),
                                                  kvon::TileMeshGenerator::ClassColor(kvon::ClassType_TerrainSurface)};
             // Lit surfaces are darker copies of their colour: compare hues.
             const auto hueDistance = [](QRgb p, const kvon::Color& c) {
                 const double pl = std::max(1, qRed(p) + qGreen(p) + qBlue(p));
                 const double cl = std::max(1, c.r + c.g + c.b);
                 return std::abs(qRed(p) / pl - c.r / cl) + std::abs(qGreen(p) / pl - c.g / cl)
                        + std::abs(qBlue(p) / pl - c.b / cl);
             };
             int roadPixels = 0, groundShown = 0, flips = 0;
             for (const auto& d : selectPixelsByObject(*view, 2)) {
                 if (selectClassType(*view, d.first.classID()) != kvon::ClassType_Road)
                     continue;
                 bool lastGround = false;
                 int lastRow = -1;
                 for (const QPoint& p : d.second) {
                     const QRgb pixel = frame.pixel(p);
                     const double toRoad = hueDistance(pixel, roadColour);
                     const bool ground = hueDistance(pixel, groundColours[0]) < toRoad
                                         || hueDistance(pixel, groundColours[1]) < toRoad;
                     ++roadPixels;
                     groundShown += ground ? 1 : 0;
                     if (p.y() == lastRow && ground != lastGround)
                         ++flips;
                     lastRow = p.y();
                     lastGround = ground;
                 }
             }
             selectFlow().note(QStringLiteral("low view: %1 road pixels, %2 show the ground, %3 flips along rows")
                                   .arg(roadPixels)
                                   .arg(groundShown)
                                   .arg(flips));
             if (roadPixels < 200)
                 return selectFlow().finish(false, QStringLiteral("too little road in the low view")), true;
             if (groundShown * 50 > roadPixels || flips * 50 > roadPixels)
                 return selectFlow().finish(false, QStringLiteral("the ground shows through the roads")), true;
             return true;
         }},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = selectFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_SELECT_MODEL", "ORIV_E2E_SELECT_OUT"))
        return 0;
    flow.logName = QStringLiteral("selection draw");
    flow.noteSteps = true;
    flow.ready = [] { return oriv::e2e::mainWindow() && oriv::e2e::windowShown(); };
    flow.steps = selectSteps();
    flow.steps.push_back(flow.doneStep(QStringLiteral("end"), QStringLiteral("selection drawn")));
    // The Open action's file dialog answers with the script's model.
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    flow.start(100);
    return 0;
}
