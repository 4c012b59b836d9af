// A plug-in for the Properties end-to-end test, built only with the tests and
// copied by the test into an application folder of its own. In the real
// program, with a sample model open and drawn from above, it selects the
// building nearest the middle, opens the Properties dock, types a roof 40 m
// higher into the grid and presses Update: the model file holds the new
// roof, the next frame draws the building differently, Undo reads "Undo:
// Edit feature properties" and takes the roof back, drawn as before. Then three buildings
// show "Building (3)" with "<various values>" for the roof, and one edit
// writes all three, which the grid then shows. The property stack shows the
// same selections ("Building", the roof in metres, "Building (3)" with
// "Various values"), and an edit of the three typed into the stack is
// written to all and undone in one step. A building with a road shows the
// stack's "Various Assets (2)" with no style row.
// It writes status.txt in ORIV_E2E_PROPS_OUT ("value <what> <text>",
// "changed <n>" lines, then "ok <text>" or "failed <text>") and the
// screenshots before.png and taller.png. Without the variables it does nothing.

#include "E2eModelFile.h"
#include "E2eFlow.h"
#include "E2eNadrix.h"
#include "E2eOpening.h"
#include "E2eView.h"

#include <Framework/FeatureProperties/CityObjectPropertyWidget.h>
#include <Framework/FeatureProperties/FdoPropertyManager.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/PropertyBrowser/QtProperty.h>
#include <Framework/PropertyBrowser/QtTreePropertyBrowser.h>
#include <Framework/SelectionSet.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/Qt/EditableTextQWidget.h>
#include <UIPlatform/API/Qt/LabeledEditableTextQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/StylePreviewControlQWidget.h>
#include <UIPlatform/API/impl/Stack/Stack.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Visualization/BrivoCamera.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace {

using kvon::Vec3d;
using oriv::e2e::Step;

// One flow for the whole plug-in. Being static, it stays valid for the lambdas that capture it by
// reference and run long after propsSteps() has returned.
oriv::e2e::Flow& propsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// A building as it was when picked: the middle of its extent and its stored roof. The roof is not
// updated by later edits, so it remains the value that the first edit builds on and that its undo
// must bring back.
struct PropsBuilding {
    int64_t id = -1;
    double x = 0.0, y = 0.0, roof = 0.0;
};

// What the steps hand on to one another. Each step is a separate call from the event loop, so
// anything a later step or a later poll needs has to live here.
struct PropsState {
    int framesBefore = 0;
    oriv::e2e::SceneSettled settled;
    // Counts the polls of the "drawn with the dock" step, which lets some pass before it takes the
    // reference frame.
    int pollsAtDock = 0;
    std::vector<PropsBuilding> near; // the three nearest the middle, nearest first
    // The reference frame, taken with the dock open and the building selected; both the taller and
    // the undone drawing are compared with it.
    QImage before;
    // The view's frame counter at the moment the edit was found in the file. Only a higher count
    // proves that something was drawn afterwards.
    int framesAfterEdit = 0;
    oriv::e2e::SceneSettled settledAfterEdit;
    // Pixels that changed through the edit. It is the yardstick for how few may still differ after
    // the undo.
    int changedTaller = 0;
    int framesAfterUndo = 0;
    qint64 benchFrom = 0;
    // Stays -1 until the first comparison after the undo, so the timeout text shows whether the
    // flow got that far.
    int changedUndone = -1;
};

// Static for the same reason as the flow, and also because references to its members are passed on
// while the step list is being built.
PropsState& propsState()
{
    static PropsState state;
    return state;
}

// Ends the flow as failed and returns false, so that a step can return the call directly. Used
// where another poll could not change the result.
bool propsFail(const QString& message)
{
    propsFlow().finish(false, message);
    return false;
}

// The roof of a building as the model file holds it, read on a connection
// of our own; NaN when it cannot be read.
double propsFileRoof(int64_t id)
{
    return oriv::e2e::modelFileValue(propsFlow().model, "SELECT \"RoofHeight\" FROM \"Building\" WHERE \"ID\" = ?", id)
        .value_or(NAN);
}

// Gives nullptr as long as the window or the panel inside it does not exist; the helpers below
// pass that on as "not yet".
kvon::CityObjectPropertyWidget* propsPanel()
{
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    return window ? window->findChild<kvon::CityObjectPropertyWidget*>() : nullptr;
}

// Looks the property up anew on each call. The steps ask again after every selection and do not
// hold on to a pointer from an earlier one.
QtProperty* propsProperty(const wchar_t* column)
{
    kvon::CityObjectPropertyWidget* panel = propsPanel();
    return panel ? panel->valueManager()->propertyByColumnName(column) : nullptr;
}

// Compares the whole title, count included, so "Building (1)" does not pass for "Building (3)" and
// a panel still showing the previous selection is waited out.
bool propsTitleIs(const QString& title)
{
    kvon::CityObjectPropertyWidget* panel = propsPanel();
    return panel && panel->nameLabel()->text() == title;
}

// Collects the buildings that have an extent and a roof, sorts them by distance from the middle of
// the terrain and keeps three. The nearest becomes near[0], the building that is edited alone and
// whose pixels are compared.
bool propsPickBuildings()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::BBox3d terrain = view->getCityTerrainExtents();
    kvon::DatabaseTable rows(view->Db(), L"Building");
    if (!terrain.isValid() || !rows.querySequential())
        return propsFail(QStringLiteral("no buildings to pick"));
    std::vector<PropsBuilding> all;
    while (rows.readNext()) {
        const kvon::BBox2d box = rows.getExtent();
        const fdo::Value roof = rows.get(L"RoofHeight");
        // Without a box there is no position to sort by or to project, and a null roof gives no
        // number to add 40 m to.
        if (box.isEmpty() || roof.IsNull())
            continue;
        // The position is the middle of the extent: a box from (10, 40) to (30, 60) gives (20,
        // 50).
        all.push_back({rows.getID(), (box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2, roof.AsReal()});
    }
    const Vec3d c = terrain.center();
    // Distances are measured in plan only; the height of the terrain's centre plays no part.
    std::sort(all.begin(), all.end(), [&c](const PropsBuilding& a, const PropsBuilding& b) {
        return std::hypot(a.x - c.x, a.y - c.y) < std::hypot(b.x - c.x, b.y - c.y);
    });
    // The later steps select three buildings and index into the list, so a shorter one ends the
    // flow here. It also means that resize() only ever cuts the list.
    if (all.size() < 3)
        return propsFail(QStringLiteral("fewer than three buildings with a roof"));
    all.resize(3);
    propsState().near = all;
    return true;
}

// Selects the first `count` picked buildings, so near[0] is in the selection of one as well as in
// that of three. count must not exceed the three entries, and propsPickBuildings() must have run
// before.
bool propsSelect(size_t count)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    const kvon::ClassID buildings = view->Db()->GetClassID(L"Building");
    std::vector<kvon::ClassFeatureID> ids;
    for (size_t i = 0; i < count; ++i)
        ids.emplace_back(buildings, propsState().near[i].id);
    view->Document()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, ids);
    return true;
}

// Types the text into the grid's editor of the property, closes it and
// presses Update.
bool propsTypeAndUpdate(const wchar_t* column, const QString& text)
{
    kvon::CityObjectPropertyWidget* panel = propsPanel();
    QtProperty* property = propsProperty(column);
    // A missing panel or property may still turn up, so this asks for another poll. The failures
    // below concern a property that is there but cannot be edited as text, and they end the flow.
    if (!panel || !property)
        return false;
    if (!panel->browser()->editProperty(property))
        return propsFail(QStringLiteral("the grid did not open an editor"));
    auto* edit = qobject_cast<QLineEdit*>(panel->browser()->editorOf(property));
    if (!edit)
        return propsFail(QStringLiteral("the editor is no line edit"));
    // With the old text selected, the first key replaces it; otherwise the new digits would be
    // added to the old number.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // With no current row the grid leaves the edited one and closes its editor. This has to come
    // before the click, so that Update finds the typed value.
    panel->browser()->treeView()->setCurrentIndex(QModelIndex());
    QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
    return true;
}

// The stack's header and its text row of the attribute `title` (the row's
// title, blanks aside, in any case).
QString propsStackTitle()
{
    // Empty while there is no stack, which matches none of the expected titles.
    kvon::uiplatform::stack::Stack* stack = kvon::uiplatform::stack::Stack::Instance();
    return stack ? QString::fromStdString(stack->getAssetType()) : QString();
}

kvon::uiplatform::qt::LabeledEditableTextQWidget* propsStackRow(const QString& title)
{
    kvon::uiplatform::stack::Stack* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (!column)
        return nullptr;
    // The row widget has no meta-object of its own: qobject_cast cannot tell it.
    for (QWidget* child : column->findChildren<QWidget*>())
        if (auto* row = dynamic_cast<kvon::uiplatform::qt::LabeledEditableTextQWidget*>(child))
            if (row->titleLabel()->text().remove(QLatin1Char(' ')).compare(title, Qt::CaseInsensitive) == 0)
                return row;
    // No stack, no widget and no matching row all give nullptr. The comparison above removes
    // blanks and ignores case, so a row titled "Roof height" answers to "RoofHeight".
    return nullptr;
}

// The stack's shown picker row of that title.
kvon::uiplatform::qt::StylePreviewControlQWidget* propsStackPicker(const QString& title)
{
    kvon::uiplatform::stack::Stack* stack = kvon::uiplatform::stack::Stack::Instance();
    QWidget* column = stack ? stack->getQWidget() : nullptr;
    if (!column)
        return nullptr;
    for (QWidget* child : column->findChildren<QWidget*>())
        if (auto* row = dynamic_cast<kvon::uiplatform::qt::StylePreviewControlQWidget*>(child)) {
            // isVisibleTo() asks whether the row would show if the column did. A row that exists
            // but is hidden within the column therefore counts as not offered, even while the
            // column itself is hidden.
            if (row->titleLabel()->text() == title && row->isVisibleTo(column))
                return row;
        }
    return nullptr;
}

// What the row shows: its text (or what stands for it) and its unit.
QString propsStackText(const QString& title)
{
    auto* row = propsStackRow(title);
    if (!row)
        return QString();
    const auto* edit = row->valueEditor();
    QString shown = edit->getDisplayTextOverride();
    // The order is the override first, then the text, then the placeholder. A field that holds no
    // single value is thus still read as what the user sees in it and does not look empty.
    if (shown.isEmpty())
        shown = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    // The unit follows after one blank, and trimming removes that blank when there is no unit.
    // Callers that look for a number therefore test the start of the text.
    return QStringLiteral("%1 %2").arg(shown, row->postfixLabel()->text()).trimmed();
}

// Types into the stack's row and presses Return, as a user commits it.
bool propsStackType(const QString& title, const QString& text)
{
    // Returns false while the row is missing, so the step is polled again and nothing has been
    // typed yet.
    auto* row = propsStackRow(title);
    if (!row)
        return false;
    QLineEdit* edit = row->valueEditor();
    edit->setFocus(Qt::MouseFocusReason);
    // The selected old text is replaced by the first key. Return then commits the value; the stack
    // needs no Update button as the grid does.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

// Projects the building's middle at height z through the current camera and rounds to the nearest
// pixel, so 100.6 becomes 101. The result can lie outside the frame; propsChangedAround() copes
// with that.
QPoint propsPixelOf(const PropsBuilding& b, double z)
{
    const kvon::KvonView* view = oriv::e2e::activeView();
    const Vec3d screen = oriv::e2e::activeGC()->camera()->world2Screen(Vec3d(b.x, b.y, z), view->width(), view->height());
    return QPoint(int(std::lround(screen.x)), int(std::lround(screen.y)));
}

QImage propsFrame()
{
    return oriv::e2e::activeView()->grabFramebuffer();
}

// Pixels that differ between two frames in a square around `at`.
int propsChangedAround(const QImage& a, const QImage& b, const QPoint& at, int half)
{
    // The square reaches `half` pixels to each side of the middle one, so 40 gives 81 by 81, or
    // 6561 pixels at most.
    int changed = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            // Points outside either frame are left out and do not count as changed, so a building
            // near the edge is judged by the part that can be seen.
            if (!a.rect().contains(p) || !b.rect().contains(p))
                continue;
            const QColor ca = a.pixelColor(p), cb = b.pixelColor(p);
            // The comparison adds 1 or 0. The differences of the three channels are summed and
            // must exceed 30: ten more in each channel makes 30 and is ignored, one step further
            // counts. Slight differences in shading stay below that.
            changed += std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green())
                           + std::abs(ca.blue() - cb.blue())
                       > 30;
        }
    return changed;
}

// The substitute text matches no expected title, and it makes a missing action readable in the
// timeout message.
QString propsUndoText()
{
    QAction* undo = oriv::e2e::action("action_Undo");
    return undo ? undo->text() : QStringLiteral("(no Undo action)");
}

// Builds the list while the plug-in is loaded; nothing here touches the model yet. Each step
// relies on the selection, the file contents and the frames left by those before it, so the order
// cannot be changed freely.
std::vector<Step> propsSteps()
{
    oriv::e2e::Flow& flow = propsFlow();
    std::vector<Step> steps;
    // The settled test and the frame counter are members of the static state, so they are still
    // there when the appended steps run.
    oriv::e2e::appendOpenAndLookDownAsUser(steps, flow, propsState().settled, propsState().framesBefore, 350.0);
    steps.push_back({QStringLiteral("three buildings"), &propsPickBuildings});
    steps.push_back({QStringLiteral("select one"), [] { return propsSelect(1); }});
    steps.push_back({QStringLiteral("Properties dock"), [] {
                         auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
                         if (!window)
                             return false;
                         // Asked for on each poll until the panel can be found.
                         window->ShowPropertiesDock(true);
                         return propsPanel() != nullptr;
                     }});
    steps.push_back({QStringLiteral("Building (1)"), [&flow] {
                         // The title and the roof property are both awaited, so the values noted
                         // below belong to this selection.
                         if (!propsTitleIs(QStringLiteral("Building (1)")) || !propsProperty(L"RoofHeight"))
                             return false;
                         for (const wchar_t* column : {L"Name", L"Height", L"RoofHeight"}) {
                             QtProperty* p = propsProperty(column);
                             // A column that the grid does not offer is noted as "(none)" and does
                             // not stop the flow.
                             flow.note(QStringLiteral("value %1 %2")
                                           .arg(QString::fromWCharArray(column), p ? p->valueText() : QStringLiteral("(none)")));
                         }
                         return true;
                     }});
    steps.push_back({QStringLiteral("the stack: Building"), [&flow] {
                         const QString roof = propsStackText(QStringLiteral("RoofHeight"));
                         // For a single feature the stack's title carries no count, unlike the
                         // panel's "Building (1)".
                         if (propsStackTitle() != QLatin1String("Building") || roof.isEmpty())
                             return false;
                         flow.note(QStringLiteral("value stacktitle %1").arg(propsStackTitle()));
                         flow.note(QStringLiteral("value stackshown %1")
                                       .arg(kvon::uiplatform::stack::Stack::Instance()->getVisible()));
                         flow.note(QStringLiteral("value stackroof %1").arg(roof));
                         return true;
                     }});
    // The dock narrows the view: the frame to compare with is drawn with it
    // open and the building selected.
    steps.push_back({QStringLiteral("drawn with the dock"), [] {
                         PropsState& s = propsState();
                         kvon::KvonView* view = oriv::e2e::activeView();
                         view->update(); // the selection started the edit tool: no navigation redraw
                         // The view redraws for the new size; a few polls later it is still.
                         if (++s.pollsAtDock < 20)
                             return false;
                         // The first 19 polls return early and the 20th takes the frame. The
                         // counter is not reset, so if the grabbed image is null the next poll
                         // tries again at once.
                         s.before = propsFrame();
                         s.before.save(QDir(propsFlow().out).filePath(QStringLiteral("before.png")));
                         return !s.before.isNull();
                     }});
    steps.push_back({QStringLiteral("a roof 40 m higher"), [] {
                         // Typed with two decimals: a roof of 12.344 gives "52.34". The file then
                         // differs from the exact sum by 0.004, which is why the next step allows
                         // 0.01.
                         const double roof = propsState().near[0].roof + 40.0;
                         return propsTypeAndUpdate(L"RoofHeight", QString::number(roof, 'f', 2));
                     }});
    steps.push_back({QStringLiteral("the roof in the file"), [&flow] {
                         const PropsBuilding& b = propsState().near[0];
                         const double roof = propsFileRoof(b.id);
                         // Written as a negated "less than" on purpose of NaN: an unreadable roof
                         // makes the comparison false and so counts as "not yet". The form `>=
                         // 0.01` would let it through.
                         if (!(std::fabs(roof - (b.roof + 40.0)) < 0.01))
                             return false;
                         flow.note(QStringLiteral("roof edited %1").arg(roof, 0, 'f', 2));
                         // Read only once the file holds the new roof, so that frames drawn before
                         // the edit do not count as showing it.
                         propsState().framesAfterEdit = oriv::e2e::activeView()->renderedFrames();
                         return true;
                     }});
    steps.push_back({QStringLiteral("drawn taller"), [&flow] {
                         PropsState& s = propsState();
                         kvon::KvonView* view = oriv::e2e::activeView();
                         view->update(); // the selection started the edit tool: no navigation redraw
                         // Needs both a frame later than the edit and a scene that has come to
                         // rest; one of them alone could still show the old building.
                         if (view->renderedFrames() <= s.framesAfterEdit || !s.settledAfterEdit())
                             return false;
                         const QImage after = propsFrame();
                         after.save(QDir(flow.out).filePath(QStringLiteral("taller.png")));
                         // The frames are compared pixel by pixel, and the camera's projection
                         // depends on the view's size. With another size the same building would
                         // lie elsewhere, so the comparison would mean nothing.
                         if (after.size() != s.before.size())
                             return propsFail(QStringLiteral("the view changed its size"));
                         const PropsBuilding& b = s.near[0];
                         // The square is placed at the old roof height here and again after the
                         // undo, so both counts cover the same pixels.
                         const int changed = propsChangedAround(s.before, after, propsPixelOf(b, b.roof), 40);
                         if (changed < 30)
                             return false; // the regenerated tile may not be drawn yet
                         flow.note(QStringLiteral("changed taller %1").arg(changed));
                         s.changedTaller = changed;
                         return true;
                     }});
    steps.push_back({QStringLiteral("Undo: Edit feature properties"),
                     [] { return propsUndoText() == QLatin1String("Undo: Edit feature properties"); }});
    steps.push_back(
        {QStringLiteral("action_Undo"), [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the roof back in the file"), [&flow] {
                         const PropsBuilding& b = propsState().near[0];
                         const double roof = propsFileRoof(b.id);
                         // Much tighter than after the edit: the undo has to restore the stored
                         // number itself, not one that was rounded for typing.
                         if (!(std::fabs(roof - b.roof) < 1e-6))
                             return false;
                         flow.note(QStringLiteral("roof undone %1").arg(roof, 0, 'f', 2));
                         propsState().framesAfterUndo = oriv::e2e::activeView()->renderedFrames();
                         return true;
                     }});
    steps.push_back({QStringLiteral("drawn as before"), [&flow] {
                         PropsState& s = propsState();
                         kvon::KvonView* view = oriv::e2e::activeView();
                         view->update(); // the selection started the edit tool: no navigation redraw
                         view->postUpdate();
                         if (view->renderedFrames() <= s.framesAfterUndo)
                             return false;
                         const PropsBuilding& b = s.near[0];
                         const QImage frame = propsFrame();
                         const int changed = propsChangedAround(s.before, frame, propsPixelOf(b, b.roof), 40);
                         // Kept before the test, so that the timeout message shows the last count
                         // even if the step never succeeds.
                         s.changedUndone = changed;
                         // At most a tenth of the edit's change may remain: with 200 pixels
                         // changed by the edit, 20 pass and 21 do not.
                         if (changed * 10 > s.changedTaller) {
                             // Each unsuccessful poll overwrites this picture, so after a timeout
                             // it shows the last frame that was judged.
                             frame.save(QDir(flow.out).filePath(QStringLiteral("undone.png")));
                             return false; // the tile drawn before the undo may still show
                         }
                         flow.note(QStringLiteral("changed undone %1").arg(changed));
                         return true;
                     }});
    steps.push_back({QStringLiteral("select three"), [] { return propsSelect(3); }});
    steps.push_back({QStringLiteral("Building (3)"), [&flow] {
                         QtProperty* roof = propsProperty(L"RoofHeight");
                         // near[0] was selected before too, so a roof property alone would not
                         // prove that the grid has moved on; the title with its count does.
                         if (!propsTitleIs(QStringLiteral("Building (3)")) || !roof)
                             return false;
                         flow.note(QStringLiteral("value three %1").arg(roof->valueText()));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the stack: Building (3)"), [&flow] {
                         const QString roof = propsStackText(QStringLiteral("RoofHeight"));
                         if (propsStackTitle() != QLatin1String("Building (3)") || roof.isEmpty())
                             return false;
                         flow.note(QStringLiteral("value stackthree %1").arg(roof));
                         return true;
                     }});
    steps.push_back({QStringLiteral("one roof for three"),
                     [] { return propsTypeAndUpdate(L"RoofHeight", QStringLiteral("321.5")); }});
    steps.push_back({QStringLiteral("three roofs in the file"), [&flow] {
                         // The first building without the new roof ends the poll, so the note is
                         // written only when all three are in the file.
                         for (const PropsBuilding& b : propsState().near)
                             if (!(std::fabs(propsFileRoof(b.id) - 321.5) < 1e-6))
                                 return false;
                         flow.note(QStringLiteral("roofs written 3"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the grid agrees"), [&flow] {
                         QtProperty* roof = propsProperty(L"RoofHeight");
                         // The file is written before this, but the grid must also have read the
                         // shared value back. Only the start is compared because decimals or a
                         // unit may follow the number.
                         if (!roof || roof->hasVariousValues() || !roof->valueText().startsWith(QStringLiteral("321.5")))
                             return false;
                         flow.note(QStringLiteral("value agreed %1").arg(roof->valueText()));
                         return true;
                     }});
    // The same through the stack: one edit of three, one step, undone.
    steps.push_back({QStringLiteral("the stack agrees"), [&flow] {
                         // Waits until the edit made in the grid has reached the stack too, so the
                         // next step does not type into a row that is still about to change.
                         const QString roof = propsStackText(QStringLiteral("RoofHeight"));
                         if (!roof.startsWith(QStringLiteral("321.5")))
                             return false;
                         flow.note(QStringLiteral("value stackagreed %1").arg(roof));
                         return true;
                     }});
    steps.push_back({QStringLiteral("a roof for three in the stack"),
                     [] { return propsStackType(QStringLiteral("RoofHeight"), QStringLiteral("333.25")); }});
    steps.push_back({QStringLiteral("three stack roofs in the file"), [&flow] {
                         for (const PropsBuilding& b : propsState().near)
                             if (!(std::fabs(propsFileRoof(b.id) - 333.25) < 1e-6))
                                 return false;
                         flow.note(QStringLiteral("roofs stack 3"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("stack: Undo: Edit feature properties"),
                     [] { return propsUndoText() == QLatin1String("Undo: Edit feature properties"); }});
    steps.push_back({QStringLiteral("stack: action_Undo"),
                     [] { return oriv::e2e::trigger(oriv::e2e::action("action_Undo")); }});
    steps.push_back({QStringLiteral("the stack's edit undone"), [&flow] {
                         // One Undo must take all three back to 321.5, the value of the grid's
                         // edit, and not to the roofs they had at first. A building left at 333.25
                         // would keep this step waiting until the flow times out.
                         for (const PropsBuilding& b : propsState().near)
                             if (!(std::fabs(propsFileRoof(b.id) - 321.5) < 1e-6))
                                 return false;
                         // The stack has to follow the undo as well as the file.
                         if (!propsStackText(QStringLiteral("RoofHeight")).startsWith(QStringLiteral("321.5")))
                             return false;
                         flow.note(QStringLiteral("roofs unstacked 3"));
                         return true;
                     }});
    // A building and a road: the stack shows what the two classes share
    // under "Various Assets" (it had hidden itself).
    steps.push_back({QStringLiteral("a building and a road"), [] {
                         kvon::KvonView* view = oriv::e2e::activeView();
                         kvon::DatabaseTable roads(view->Db(), L"Road");
                         // Any road will do, so the first row is taken. A model without roads
                         // cannot form the mixed selection and ends the flow.
                         if (!roads.querySequential() || !roads.readNext())
                             return propsFail(QStringLiteral("no road to select"));
                         const std::vector<kvon::ClassFeatureID> ids{
                             {view->Db()->GetClassID(L"Building"), propsState().near[0].id},
                             {view->Db()->GetClassID(L"Road"), roads.getID()}};
                         view->Document()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, ids);
                         return true;
                     }});
    steps.push_back({QStringLiteral("the stack: Various Assets (2)"), [&flow] {
                         kvon::uiplatform::stack::Stack* stack = kvon::uiplatform::stack::Stack::Instance();
                         QWidget* column = stack ? stack->getQWidget() : nullptr;
                         // The title alone is not enough: the column must really be on screen.
                         if (propsStackTitle() != QLatin1String("Various Assets (2)") || !column || !column->isVisible())
                             return false;
                         flow.note(QStringLiteral("value stack %1").arg(propsStackTitle()));
                         return true;
                     }});
    // Styles belong to one class each: the mixed stack offers no style row
    // that could list nothing.
    steps.push_back({QStringLiteral("the mixed stack: no style"), [&flow] {
                         const bool style = propsStackPicker(QStringLiteral("Style")) != nullptr;
                         // The answer is noted and not judged here. It is asked only after the
                         // mixed title has appeared, so it does not describe the rows of the
                         // earlier selection.
                         flow.note(QStringLiteral("value mixedpickers style %1")
                                       .arg(style ? QStringLiteral("yes") : QStringLiteral("no")));
                         return true;
                     }});
    // ORIV_E2E_PROPS_BENCH=n (the benchmark in docs/benchmarks.md): n buildings selected
    // at once, timed until the stack shows them.
    if (const int n = qEnvironmentVariableIntValue("ORIV_E2E_PROPS_BENCH"); n > 0) {
        // n is captured by value because its scope ends with the if, long before this step runs.
        steps.push_back({QStringLiteral("select many"), [&flow, n] {
                             kvon::KvonView* view = oriv::e2e::activeView();
                             const kvon::ClassID buildings = view->Db()->GetClassID(L"Building");
                             std::vector<kvon::ClassFeatureID> ids;
                             kvon::DatabaseTable rows(view->Db(), L"Building");
                             if (!rows.querySequential())
                                 return propsFail(QStringLiteral("no buildings"));
                             // The count is tested first, so no further row is read once n
                             // buildings are collected.
                             while (int(ids.size()) < n && rows.readNext())
                                 ids.emplace_back(buildings, rows.getID());
                             // With fewer buildings the stack's title could never reach "Building
                             // (n)", so the flow fails now and does not wait for the timeout.
                             if (int(ids.size()) < n)
                                 return propsFail(QStringLiteral("the model has only %1 buildings").arg(ids.size()));
                             auto* window = qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow());
                             window->ShowPropertiesDock(false);
                             // The clock is read after the rows are collected and the dock is
                             // hidden, so the time covers the selection and what follows from it.
                             propsState().benchFrom = flow.elapsed();
                             view->Document()->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, ids);
                             return true;
                         }});
        steps.push_back({QStringLiteral("the stack shows many"), [&flow, n] {
                             // For n = 500 the title must read "Building (500)", and the roof row
                             // must have text too, so a title set ahead of the rows does not stop
                             // the clock.
                             if (propsStackTitle() != QStringLiteral("Building (%1)").arg(n)
                                 || propsStackText(QStringLiteral("RoofHeight")).isEmpty())
                                 return false;
                             // The time runs up to the poll that sees the finished stack, so it
                             // includes the wait for that poll.
                             flow.note(QStringLiteral("stack %1 features in %2 ms")
                                           .arg(n)
                                           .arg(flow.elapsed() - propsState().benchFrom));
                             return true;
                         }});
    }
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("properties flow done")));
    return steps;
}

} // namespace

// Sets the flow up and leaves the work to the event loop. When beginAtLoad() returns false,
// nothing is installed and the program runs on as usual.
extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = propsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_PROPS_MODEL", "ORIV_E2E_PROPS_OUT"))
        return 0;
    flow.logName = QStringLiteral("properties flow");
    flow.noteSteps = true;
    // The steps use the studio window's dock, so any other kind of main window does not count as
    // ready.
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr; };
    flow.steps = propsSteps();
    flow.timeoutDetail = [] {
        kvon::CityObjectPropertyWidget* panel = propsPanel();
        QtProperty* roof = propsProperty(L"RoofHeight");
        // The five texts go into one arg() call, so a percent sign followed by a digit in one of
        // them is not taken for a place to fill. The two counts then fill %6 and %7.
        return QStringLiteral("title '%1', roof '%2', undo '%3', stack '%4' roof '%5', changed %6 of %7")
            .arg(panel ? panel->nameLabel()->text() : QStringLiteral("(no panel)"),
                 roof ? roof->valueText() : QStringLiteral("(none)"), propsUndoText(), propsStackTitle(),
                 propsStackText(QStringLiteral("RoofHeight")))
            .arg(propsState().changedUndone)
            .arg(propsState().changedTaller);
    };
    // Copied into the lambda, which stays installed after this function returns. It hands over the
    // path in place of the file dialog, so opening the model needs no user.
    const QString model = flow.model;
    StudioMainWindow::SetOpenFileQuestion(
        [model](QWidget*, const QString&, const QString&, const QString&) { return model; });
    // Called after everything else, since the flow needs its steps and the file answer before its
    // first poll.
    flow.start(50);
    return 0;
}
