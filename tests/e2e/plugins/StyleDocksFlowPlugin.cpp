// A plug-in for the style docks end-to-end test, built only with the tests.
// In the real program it opens the sample model named by
// ORIV_E2E_STYLES_MODEL, looks down on it and finds a pixel that shows a
// road; opens the Style Palette from the Window menu's action, picks the
// street style "Street/Concrete" in it by kind and filter, and drags it onto
// that road with drag events sent to the view: the road takes the style in
// one undo step, and Undo gives it back its own. Then it opens Style Rules,
// adds a rule through the rule dialog (layer Road, the other road by name,
// "Street/Red Asphalt"), and applies it: that road takes the rule's style.
// Writes status.txt ("road", "drop", "undo", "rule" lines, then "ok <text>" or
// "failed <text>") in ORIV_E2E_STYLES_OUT.

#include "E2eFlow.h"
#include "E2eView.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_MarrowUI/StylePaletteWidget.h>
#include <Oriv_MarrowUI/StyleRulesWidget.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

struct StylesState {
    oriv::e2e::SceneSettled settled;
    int framesBefore = 0;
    QPoint roadPixel{-1, -1};
    kvon::ObjectInfo road;
    std::wstring before;
    std::wstring otherName;
    int64_t otherId = -1;
    bool dialogAsked = false;
};

StylesState& stylesState()
{
    static StylesState state;
    return state;
}

oriv::e2e::Flow& stylesFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

kvon::Database* stylesDb()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view ? view->Db() : nullptr;
}

std::wstring stylesRoadText(int64_t id, const std::wstring& column)
{
    kvon::Database* db = stylesDb();
    if (!db)
        return std::wstring();
    kvon::DatabaseTable table(db, db->GetClassID(L"Road"));
    return table.queryID(id) ? table.get(column).AsString() : std::wstring();
}

// The panel of the dock once it shows; its window action opens it as the
// menu does (null until it shows).
template <typename Panel>
Panel* stylesDockPanel(const char* dockName, const char* actionName)
{
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    auto* dock = window ? window->findChild<QDockWidget*>(QLatin1String(dockName)) : nullptr;
    auto* panel = dock ? dock->findChild<Panel*>() : nullptr;
    if (panel && dock->isVisible() && panel->isVisible())
        return panel;
    QAction* open = oriv::e2e::action(actionName);
    if (open && open->isEnabled() && !open->isChecked())
        open->trigger();
    return nullptr;
}

// A pixel with a road under it, by the view's own picking on a grid.
bool stylesFindRoad(StylesState& s)
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::BrivoGraphicsContext* gc = view->GetGC();
    const kvon::ClassID roads = view->Db()->GetClassID(L"Road");
    for (int y = 8; y < view->height(); y += 8)
        for (int x = 8; x < view->width(); x += 8) {
            kvon::ObjectInfo object;
            if (gc->hitTest(kvon::Vec<2, int>(x, y), 2, nullptr, &object) && object.valid()
                && object.classID() == roads) {
                s.roadPixel = QPoint(x, y);
                s.road = object;
                return true;
            }
        }
    return false;
}

bool stylesDrop(StylesState& s, oriv::e2e::Flow& flow)
{
    auto* panel = stylesDockPanel<kvon::StylePaletteWidget>("StyleExplorerDock", "action_Window_StylePalettes");
    if (!panel)
        return false;
    // Picked as the user does: the kind, then a few letters of the name.
    auto* kinds = panel->findChild<QComboBox*>(QStringLiteral("StylePaletteKinds"));
    auto* filter = panel->findChild<QLineEdit*>(QStringLiteral("StylePaletteFilter"));
    if (!kinds || !filter || kinds->findText(QStringLiteral("Street")) < 0)
        return flow.finish(false, QStringLiteral("the palette offers no street styles")), false;
    kinds->setCurrentIndex(kinds->findText(QStringLiteral("Street")));
    filter->setText(QStringLiteral("Concrete"));
    QListView* list = panel->styleList();
    if (list->model()->rowCount() != 1)
        return flow.finish(false, QStringLiteral("the filter shows %1 styles").arg(list->model()->rowCount())), false;
    const QModelIndex item = list->model()->index(0, 0);
    std::unique_ptr<QMimeData> mime(list->model()->mimeData({item}));
    if (!mime)
        return flow.finish(false, QStringLiteral("the palette's item carries nothing")), false;

    kvon::KvonView* view = oriv::e2e::activeView();
    QDragEnterEvent enter(s.roadPixel, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    if (!enter.isAccepted())
        return flow.finish(false, QStringLiteral("the view does not take the dragged style")), false;
    QDragMoveEvent move(s.roadPixel, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    if (!move.isAccepted())
        return flow.finish(false, QStringLiteral("the road refuses the dragged style")), false;
    QDropEvent drop(s.roadPixel, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drop);
    const std::wstring now = stylesRoadText(s.road.featureID(), kvon::CityFeature::_ManualStyle());
    const char* undo = view->Document()->UndoMessage();
    flow.note(QStringLiteral("drop %1 -> %2 undo \"%3\"")
                  .arg(QString::fromStdWString(s.before), QString::fromStdWString(now), QString::fromUtf8(undo ? undo : "")));
    if (now != L"Street/Concrete")
        return flow.finish(false, QStringLiteral("the road did not take the dropped style")), false;
    return true;
}

std::vector<oriv::e2e::Step> stylesSteps()
{
    oriv::e2e::Flow& flow = stylesFlow();
    StylesState& s = stylesState();
    std::vector<oriv::e2e::Step> steps;
    steps.push_back(flow.openModelStep());
    steps.push_back({QStringLiteral("the model drawn"), [&s] {
                         kvon::KvonView* view = oriv::e2e::activeView();
                         if (!view || !view->Document() || !s.settled())
                             return false;
                         // The dock first: opening it narrows the view.
                         if (!stylesDockPanel<kvon::StylePaletteWidget>("StyleExplorerDock",
                                                                        "action_Window_StylePalettes")) {
                             s.settled = oriv::e2e::SceneSettled();
                             return false;
                         }
                         return true;
                     }});
    steps.push_back({QStringLiteral("look down"), [&flow, &s] {
                         if (!s.settled())
                             return false;
                         if (oriv::e2e::lookDownOnModel(350.0, s.framesBefore))
                             return true;
                         flow.finish(false, QStringLiteral("the model has no terrain extent"));
                         return false;
                     }});
    steps.push_back({QStringLiteral("drawn from above"), [&s] {
                         oriv::e2e::activeView()->postUpdate();
                         return oriv::e2e::activeView()->renderedFrames() > s.framesBefore && s.settled();
                     }});
    steps.push_back({QStringLiteral("a road on screen"), [&flow, &s] {
                         if (!stylesFindRoad(s))
                             return flow.finish(false, QStringLiteral("no road shows in the view")), true;
                         s.before = stylesRoadText(s.road.featureID(), kvon::CityFeature::_ManualStyle());
                         flow.note(QStringLiteral("road %1 at %2,%3 style %4")
                                       .arg(s.road.featureID())
                                       .arg(s.roadPixel.x())
                                       .arg(s.roadPixel.y())
                                       .arg(QString::fromStdWString(s.before)));
                         // The rule goes to the other road.
                         kvon::Database* db = stylesDb();
                         kvon::DatabaseTable table(db, db->GetClassID(L"Road"));
                         for (int64_t id : table.queryIDs())
                             if (id != s.road.featureID() && table.queryID(id)) {
                                 s.otherId = id;
                                 s.otherName = table.get(L"Name").AsString();
                                 break;
                             }
                         return true;
                     }});
    steps.push_back({QStringLiteral("style dropped"), [&flow, &s] { return stylesDrop(s, flow); }});
    steps.push_back({QStringLiteral("undo"), [&flow, &s] {
                         if (!oriv::e2e::trigger(oriv::e2e::action("action_Undo")))
                             return false;
                         const std::wstring now = stylesRoadText(s.road.featureID(), kvon::CityFeature::_ManualStyle());
                         flow.note(QStringLiteral("undo %1").arg(QString::fromStdWString(now)));
                         if (now != s.before)
                             return flow.finish(false, QStringLiteral("undo did not give the road its style back")), true;
                         return true;
                     }});
    steps.push_back({QStringLiteral("rule dialog"), [&flow, &s] {
                         auto* panel =
                             stylesDockPanel<kvon::StyleRulesWidget>("RuleExplorerDock", "action_Window_StyleRules");
                         auto* add = panel ? panel->findChild<QPushButton*>(QStringLiteral("StyleRulesAdd")) : nullptr;
                         if (!add || QApplication::activeModalWidget())
                             return false;
                         if (s.otherId < 0)
                             return flow.finish(false, QStringLiteral("the model has one road only")), true;
                         // The dialog runs its own loop: clicked from the event loop.
                         QTimer::singleShot(0, add, [add] { add->click(); });
                         return true;
                     }});
    steps.push_back({QStringLiteral("rule typed"), [&s] {
                         auto* dialog = qobject_cast<kvon::StyleRuleDialog*>(QApplication::activeModalWidget());
                         if (!dialog)
                             return false;
                         dialog->findChild<QLineEdit*>(QStringLiteral("ruleName"))->setText(QStringLiteral("Red lane"));
                         auto* layer = dialog->findChild<QComboBox*>(QStringLiteral("ruleLayer"));
                         layer->setCurrentIndex(layer->findText(QStringLiteral("Road")));
                         dialog->findChild<QLineEdit*>(QStringLiteral("ruleExpression"))
                             ->setText(QStringLiteral("Name = '%1'").arg(QString::fromStdWString(s.otherName)));
                         dialog->findChild<QComboBox*>(QStringLiteral("ruleStyle"))
                             ->setCurrentText(QStringLiteral("Street/Red Asphalt"));
                         dialog->accept();
                         return true;
                     }});
    steps.push_back({QStringLiteral("rule applied"), [&flow, &s] {
                         if (QApplication::activeModalWidget())
                             return flow.finish(false, QStringLiteral("the rule dialog refused the rule")), true;
                         auto* panel =
                             stylesDockPanel<kvon::StyleRulesWidget>("RuleExplorerDock", "action_Window_StyleRules");
                         if (!panel || panel->rules().size() != 1)
                             return flow.finish(false, QStringLiteral("the rule was not added")), true;
                         panel->findChild<QPushButton*>(QStringLiteral("StyleRulesApply"))->click();
                         const std::wstring now = stylesRoadText(s.otherId, kvon::CityFeature::_ManualStyle());
                         flow.note(QStringLiteral("rule %1 -> %2 (%3)")
                                       .arg(QString::fromStdWString(s.otherName), QString::fromStdWString(now),
                                            panel->statusText()));
                         if (now != L"Street/Red Asphalt")
                             return flow.finish(false, QStringLiteral("the rule did not style the road")), true;
                         return true;
                     }});
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = stylesFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_STYLES_MODEL", "ORIV_E2E_STYLES_OUT"))
        return 0;
    flow.logName = QStringLiteral("styles");
    flow.noteSteps = true;
    flow.steps = stylesSteps();
    flow.steps.push_back(flow.doneStep(QStringLiteral("end"), QStringLiteral("styles applied")));
    flow.start(100);
    return 0;
}
