// A plug-in for the bookmark and asset card end-to-end test, built only
// with the tests. Inside the real program it opens the sample model named
// by ORIV_E2E_MARKS_MODEL, looks down on it and adds a bookmark through the
// bookmark operation (the view's camera, a preview rendered offscreen),
// moves the camera away, picks the bookmark's row in the bookmarks dropdown
// and waits until the flight ends at the bookmark's camera; then registers
// a card for buildings, selects one building as the user would and waits
// until the card's panel shows over the window; last, Create Snapshot saves
// a picture of the view at a chosen size into the output folder. Writes
// status.txt (with the bookmark file's path) and card.png into
// ORIV_E2E_MARKS_OUT.

#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eView.h"

#include <Framework/AssetCard/AssetCard.h>
#include <Framework/AssetCard/AssetCardFeature.h>
#include <Framework/AssetCard/AssetCardManager.h>
#include <Framework/AssetCard/AssetSelectionContextService.h>
#include <Framework/Bookmarks/AddBookmark.h>
#include <Framework/Bookmarks/Bookmark.h>
#include <Framework/Bookmarks/BookmarkModel.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Widgets/ScreenShotDialog.h>
#include <Studio/Bookmarks/BookmarksDropdown.h>
#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/impl/Dropdown/DropdownRow.h>
#include <Studio/CanvasUI/HUDGizmo.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <variant>

namespace {

// Drives the program as a list of small steps that run in order. A step written here returns false
// to be tried again later and true when it is over; one that finds a definite failure calls
// finish(false) first and then returns true. What one step learns and a later one needs, such as
// the saved camera and the bookmark's id, stays in this one shared state. The entry point fills
// the flow with the steps and starts it, so everything they refer to has to outlive that call.
struct MarksState {
    oriv::e2e::SceneSettled settled;
    // Used by both camera moves: the step after each one goes on only when renderedFrames()
    // exceeds this number, so it never works on a view that has not been drawn since.
    int framesBefore = 0;
    oriv::e2e::LookDownAsUser lookNear{250.0}; // the view the bookmark keeps
    oriv::e2e::LookDownAsUser lookFar{900.0};  // away from it
    // The reference for three checks: that the camera went away, that the flight came back, and
    // the text given on a timeout.
    kvon::ViewPoint saved;
    std::string id;
    // Kept here because the flight goes on after the step that opened the dropdown. The last step
    // resets it, so it is not left to be destroyed with the statics at exit.
    std::unique_ptr<kvon::BookmarksDropdown> dropdown;
    std::shared_ptr<kvon::AssetCardCreatorHolder> creator;
};

// The state is made at the first call and lives until the program exits, so the references that
// the step lambdas capture stay valid after marksSteps() has returned.
MarksState& marksState()
{
    static MarksState state;
    return state;
}

oriv::e2e::Flow& marksFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

class MarksCard : public kvon::AssetCard {
public:
    explicit MarksCard(const kvon::ClassFeatureID& id)
        : AssetCard(std::make_shared<kvon::AssetCardFeature>("E2eMarksCardFeature"), id, "E2E building card",
                    std::wstring())
    {
        // Called during construction, this reaches MarksCard's own initPanel(); an override in a
        // class derived from MarksCard would not be reached from here.
        initPanel();
    }
    bool initPanel() override
    {
        // The base builds its panel first; the section is added only if that worked.
        if (!AssetCard::initPanel())
            return false;
        createSection("Building", false, true, "E2EBUILDING");
        return true;
    }
};

// Ties three registrations together: the creator makes the card, the class mapping leads a
// building to a route, and the handler answers that route. The route text must be the same in the
// last two, or the handler is not found for a building.
void marksRegisterCard()
{
    MarksState& s = marksState();
    s.creator = std::make_shared<kvon::AssetCardCreatorHolder>(
        [](kvon::Database*, kvon::AssetCardManager*, const kvon::ClassFeatureID& id, bool) {
            // Only the id is used. The handler below passes nullptr for the database, so a card
            // that needs the database would have to get it another way.
            return std::make_shared<MarksCard>(id);
        });
    kvon::AssetCardManager::RegisterAssetCardCreator(s.creator);
    kvon::AssetCardManager::RegisterClassTypeToRouteMapping(kvon::ClassType_Building, "/e2ebuilding");
    kvon::AssetCardManager::RegisterSelectionContextHandler(
        "/e2ebuilding", [](kvon::AssetCardManager* manager, const QString&, const kvon::AssetCardManager::Params& p,
                           const QString&, const kvon::AssetCardManager::Params&) {
            // The route's parameters are turned back into the class and feature id that the card
            // is made for.
            const auto card = kvon::AssetCardManager::CreateAssetCard(
                nullptr, manager, kvon::AssetSelectionContextService::ClassFeatureIDFromParams(p));
            manager->addCard(card, true);
            return bool(card);
        });
}

// Serves for positions and for unit directions alike. Between two nearly equal unit vectors the
// result is close to their angle in radians.
double marksDistance(const kvon::Vec3d& a, const kvon::Vec3d& b)
{
    return (a - b).length();
}

std::vector<oriv::e2e::Step> marksSteps()
{
    oriv::e2e::Flow& flow = marksFlow();
    MarksState& s = marksState();
    return {
        flow.openModelStep(),
        {QStringLiteral("look down on the model"),
         [&s] {
             kvon::KvonView* view = oriv::e2e::activeView();
             // The order matters: settled() is asked only once there is a view with a document.
             if (!view || !view->Document() || !s.settled())
                 return false;
             return oriv::e2e::lookDownAsUser(s.lookNear, marksFlow(), s.framesBefore);
         }},
        {QStringLiteral("add a bookmark"),
         [&flow, &s] {
             kvon::KvonView* view = oriv::e2e::activeView();
             // Waits for a frame drawn after the look down, as the bookmark takes both the camera
             // and a preview from this view.
             if (view->renderedFrames() <= s.framesBefore)
                 return false;
             kvon::BookmarkModel* marks = view->Document()->GetBookmarks();
             // Read just before the bookmark is made, with no camera change between, so it can
             // stand for the bookmark's camera later.
             s.saved = view->getCurrentView();
             kvon::AddBookmark add(marks);
             kvon::Bookmark* added = add.execute(std::string());
             if (!added) {
                 flow.finish(false, QStringLiteral("Add Bookmark made nothing"));
                 return true;
             }
             s.id = added->getId();
             flow.note(QStringLiteral("file ") + QString::fromStdWString(marks->getFileUri(*added)));
             flow.note(QStringLiteral("undo ") + QString::fromUtf8(view->Document()->UndoMessage()));
             return true;
         }},
        {QStringLiteral("move away"),
         [&s] { return oriv::e2e::lookDownAsUser(s.lookFar, marksFlow(), s.framesBefore); }},
        {QStringLiteral("fly to the bookmark"),
         [&flow, &s] {
             kvon::KvonView* view = oriv::e2e::activeView();
             if (view->renderedFrames() <= s.framesBefore)
                 return false;
             // Without this check a camera that had never left would pass the flight step at once,
             // with no flight at all.
             if (marksDistance(view->getCurrentView().eye, s.saved.eye) < 1.0) {
                 flow.finish(false, QStringLiteral("the camera did not move away"));
                 return true;
             }
             // The dropdown as the bookmarks button opens it, and a click on the row.
             s.dropdown = std::make_unique<kvon::BookmarksDropdown>(view->Document()->GetBookmarks());
             // A 24 x 24 box near the view's top right corner stands for the button: in a view
             // 1000 wide it starts at x 940, y 20, then mapped to the screen.
             const QPoint corner = view->mapToGlobal(QPoint(view->width() - 60, 20));
             s.dropdown->show(kvon::uiplatform::coordinates::CoordUtils::ToBBox2i32(QRect(corner, QSize(24, 24))));
             // The row is found by id, not by position, so other bookmarks in the model do not
             // matter.
             const auto row = s.dropdown->getRow(s.id);
             if (!row || !row->getQWidget()) {
                 flow.finish(false, QStringLiteral("the dropdown has no row for the bookmark"));
                 return true;
             }
             // Only a press is sent, without a release, so the flight depends on the row acting on
             // the press.
             QTest::mousePress(row->getQWidget(), Qt::LeftButton);
             return true;
         }},
        {QStringLiteral("the flight ends at the bookmark"),
         [&flow, &s] {
             kvon::KvonView* view = oriv::e2e::activeView();
             if (view->cameraMoveRunning())
                 return false;
             const kvon::ViewPoint now = view->getCurrentView();
             const double eye = marksDistance(now.eye, s.saved.eye);
             // Directions are compared, not target points: targets 250 and 300 away along the same
             // line give 0. The limit of 1e-3 is about 0.06 degrees.
             const double target = marksDistance((now.target - now.eye).normalized(),
                                                 (s.saved.target - s.saved.eye).normalized());
             // No running move can also mean that the flight has not begun, so a mismatch is a
             // reason to wait and not a failure. A flight that never arrives ends in the flow's
             // timeout.
             if (eye > 0.5 || target > 1e-3)
                 return false; // still on its way
             flow.note(QStringLiteral("flown %1 %2").arg(eye).arg(target));
             return true;
         }},
        {QStringLiteral("select a building"),
         [&flow] {
             // Has to come before the selection changes below, since that change is what asks for
             // a card.
             marksRegisterCard();
             kvon::KvonView* view = oriv::e2e::activeView();
             kvon::Database* db = view->Db();
             const kvon::ClassID buildings = db->GetClassID(L"Building");
             const std::vector<int64_t> ids = kvon::DatabaseTable(db, buildings).queryIDs();
             if (ids.empty()) {
                 flow.finish(false, QStringLiteral("the sample model has no building"));
                 return true;
             }
             // Replace drops whatever was selected before, so the building is the only selected
             // feature.
             view->Document()->GetSelectionSet()->combineFeatures(kvon::api::SelectionSet::Replace,
                                                                  {{buildings, ids.front()}});
             return true;
         }},
        {QStringLiteral("the card shows"),
         [&flow] {
             // The cast gives nullptr for a missing HUD or one of another type, and the step then
             // waits.
             auto* hud = dynamic_cast<kvon::HUDGizmo*>(oriv::e2e::activeView()->HUD());
             kvon::AssetCardManager* cards = hud ? hud->assetCardManager() : nullptr;
             if (!cards || cards->cards().empty())
                 return false;
             QWidget* panel = cards->cards().front()->getQWidget();
             QWidget* card = panel ? panel->window() : nullptr;
             if (!card || !panel->isVisible())
                 return false;
             // Both rectangles are in screen coordinates, because the card's window need not be
             // the main window. The least size of 20 rejects a card that has not been laid out
             // yet.
             const QRect shown(card->mapToGlobal(QPoint(0, 0)), card->size());
             QWidget* window = oriv::e2e::mainWindow();
             const QRect main(window->mapToGlobal(QPoint(0, 0)), window->size());
             if (!shown.intersects(main) || shown.width() < 20 || shown.height() < 20)
                 return false;
             // Window 0 means the whole screen, so a card in a window of its own is in the picture
             // too.
             if (QScreen* screen = QGuiApplication::primaryScreen())
                 screen->grabWindow(0).save(QDir(flow.out).filePath(QStringLiteral("card.png")));
             flow.note(QStringLiteral("card %1x%2 at %3,%4")
                           .arg(shown.width())
                           .arg(shown.height())
                           .arg(shown.x())
                           .arg(shown.y()));
             return true;
         }},
        {QStringLiteral("open Create Snapshot"),
         [&flow] {
             auto* snapshot = oriv::e2e::mainWindow()->findChild<QAction*>(QStringLiteral("action_View_CameraSnapshotDialog"));
             if (!snapshot || !snapshot->isEnabled())
                 return false;
             // The recent folder is the output folder, still without a snapshot.
             kvon::ScreenShotDialog::Remember(800, 600, true, true, flow.out);
             // Triggered from the event loop, after this step has returned: a modal dialog that
             // runs its own loop would otherwise keep the step from ending while it is open.
             QTimer::singleShot(0, snapshot, &QAction::trigger);
             return true;
         }},
        {QStringLiteral("save the snapshot at 640 x 400"),
         [] {
             auto* dialog = qobject_cast<kvon::ScreenShotDialog*>(QApplication::activeModalWidget());
             if (!dialog)
                 return false;
             // Unchecked before the sizes are set, so that the width cannot pull the height along:
             // at the remembered 800 x 600 ratio, 640 would go with 480, not 400.
             dialog->findChild<QCheckBox*>(QStringLiteral("checkBoxAspectRatio"))->setChecked(false);
             dialog->findChild<QSpinBox*>(QStringLiteral("spinBoxWidth"))->setValue(640);
             dialog->findChild<QSpinBox*>(QStringLiteral("spinBoxHeight"))->setValue(400);
             dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
             return true;
         }},
        {QStringLiteral("the snapshot is written"),
         [&flow] {
             // The dialog tells where the picture went; the user answers it.
             if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                 // A box with any other text is left unanswered, so an error message is not
                 // clicked away and the flow stays at this step.
                 if (!box->text().startsWith(QStringLiteral("The snapshot was saved to:")))
                     return false;
                 flow.note(QStringLiteral("told ") + box->text().section(QLatin1Char('\n'), 0, 0));
                 // The click is posted and the step returns false; a later try finds the box gone
                 // and goes on to the file.
                 QTimer::singleShot(0, box->button(QMessageBox::Ok), &QAbstractButton::click);
                 return false;
             }
             if (QApplication::activeModalWidget())
                 return false;
             // Relies on an output folder without an earlier snapshot, as a file left under this
             // name would pass the check.
             const QString path = QDir(flow.out).filePath(QStringLiteral("snapshot.jpg"));
             if (!QFileInfo::exists(path))
                 return false;
             // The reader takes the size from the file without decoding the whole picture. It is
             // only noted here, not compared with 640 x 400; that is left to whoever reads the
             // notes.
             const QSize size = QImageReader(path).size();
             flow.note(QStringLiteral("snapshot %1 %2x%3").arg(QFileInfo(path).fileName()).arg(size.width()).arg(size.height()));
             // The usage record of the shot: its size and the bytes written.
             for (const kvon::Analytics::Waypoint& waypoint : kvon::Analytics::RecordedWaypoints()) {
                 if (waypoint.name() != L"Pravo.Screenshot" || waypoint.state() != L"Pravo.Screenshot_State")
                     continue;
                 // Gives -1 for an attribute that is absent or not an int64_t, so a record without
                 // sizes is noted as "-1x-1".
                 const auto number = [&waypoint](const wchar_t* key) -> long long {
                     const kvon::Analytics::Waypoint::Value* value = waypoint.attribute(key);
                     return value && std::holds_alternative<int64_t>(*value) ? std::get<int64_t>(*value) : -1;
                 };
                 // A matching record gives a note such as "waypoint 640x400 size", where "size"
                 // means that the recorded bytes equal the file's length. With no such record
                 // there is no note, and the step still passes.
                 flow.note(QStringLiteral("waypoint %1x%2 %3")
                               .arg(number(L"Pravo.ShotPixelsX"))
                               .arg(number(L"Pravo.ShotPixelsY"))
                               .arg(number(L"Pravo.ShotFileSize") == QFileInfo(path).size() ? "size" : "no size"));
             }
             return true;
         }},
    };
}

} // namespace

// C linkage and default visibility keep the name plain and exported, so that it can be looked up
// in the loaded library.
extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = marksFlow();
    // When this says no, nothing is set up and the program runs on without the flow.
    if (!flow.beginAtLoad(phase, "ORIV_E2E_MARKS_MODEL", "ORIV_E2E_MARKS_OUT"))
        return 0;
    flow.logName = QStringLiteral("bookmark and card");
    flow.noteSteps = true;
    flow.steps = marksSteps();
    // Runs only when called, so it reports the camera of that moment. The view is checked because
    // a flow can time out before a model is open.
    flow.timeoutDetail = [] {
        kvon::KvonView* view = oriv::e2e::activeView();
        if (!view)
            return QStringLiteral("no view");
        const kvon::ViewPoint now = view->getCurrentView();
        const kvon::ViewPoint& saved = marksState().saved;
        return QStringLiteral("camera at %1 %2 %3, bookmark at %4 %5 %6, moving %7")
            .arg(now.eye.x)
            .arg(now.eye.y)
            .arg(now.eye.z)
            .arg(saved.eye.x)
            .arg(saved.eye.y)
            .arg(saved.eye.z)
            .arg(view->cameraMoveRunning());
    };
    // Added after the list from marksSteps(), so it runs last. The dropdown goes while the
    // application still lives, and the result is given before quitting.
    flow.steps.push_back({QStringLiteral("end"), [&flow] {
                              marksState().dropdown.reset();
                              flow.finish(true, QStringLiteral("bookmark flown to and card shown"));
                              oriv::e2e::quit();
                              return true;
                          }});
    // Comes last, once the steps and the timeout text are in place.
    flow.start(100);
    return 0;
}
