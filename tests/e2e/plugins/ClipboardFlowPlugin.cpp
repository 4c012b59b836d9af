// A plug-in for the clipboard's end-to-end test, built only with the tests.
// In the real window it opens ORIV_E2E_CLIP_MODEL, clicks two buildings in
// the 3-D view (the second with Ctrl), and works the clipboard with the
// keys a user presses over the view, sent to the focused widget: Ctrl+C
// copies, Ctrl+V starts the placement tool (Escape leaves it), Ctrl+Shift+V
// pastes in place, Ctrl+Z takes the paste back. Then it pastes in place into
// ORIV_E2E_CLIP_OTHER (another coordinate system) and into a model
// without buildings, whose warning it answers. It writes what it saw to status.txt in
// ORIV_E2E_CLIP_OUT ("count <step> <n>", "pasted ...", "other ...",
// "warned <text>", then "ok <text>" or "failed <text>").

#include "E2eFlow.h"
#include "E2eView.h"

#include <Framework/Clipboard/KvonClipboard.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <cmath>
#include <map>
#include <set>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& clipFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct ClipBuilding {
    std::wstring guid;
    kvon::BBox2d extent;
};

struct ClipState {
    QString other;
    std::vector<QPoint> pixels; // one pixel on each of two buildings
    std::map<int64_t, ClipBuilding> before;
    std::vector<int64_t> copied;
    int clicks = 0;
    QElapsedTimer clicked;
    oriv::e2e::SceneSettled settled;
    QStringList warnings;
    qint64 otherBefore = -1;
    QString bare;
};

ClipState& clipState()
{
    static ClipState state;
    return state;
}

kvon::KvonDocument* clipDoc()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view ? view->Document() : nullptr;
}

std::map<int64_t, ClipBuilding> clipBuildings()
{
    std::map<int64_t, ClipBuilding> out;
    kvon::KvonDocument* doc = clipDoc();
    kvon::KvonModel* model = doc ? doc->Model() : nullptr;
    if (!model || !model->Db() || !model->Db()->HasTable(L"Building"))
        return out;
    kvon::DatabaseTable table(model->Db(), L"Building");
    table.querySequential();
    while (table.readNext())
        out[table.getID()] = {table.getGuid(), table.getExtent()};
    table.endQuery();
    return out;
}

std::vector<int64_t> clipSelected()
{
    kvon::KvonDocument* doc = clipDoc();
    const std::shared_ptr<kvon::SelectionSet> selection = doc ? doc->GetSelectionSet() : nullptr;
    std::vector<kvon::ClassFeatureID> ids;
    if (selection)
        selection->queryClassFeatureIDs(-1, ids);
    std::vector<int64_t> out;
    for (const kvon::ClassFeatureID& id : ids)
        out.push_back(id.featureID);
    std::sort(out.begin(), out.end());
    return out;
}

// Pixels on two different buildings, found by the view's own picking.
std::vector<QPoint> clipTwoBuildings(kvon::KvonView& view)
{
    kvon::BrivoGraphicsContext* gc = view.GetGC();
    const kvon::ClassID buildings = view.Db()->GetClassID(L"Building");
    std::map<int64_t, std::vector<QPoint>> hits;
    for (int y = 40; y < view.height() - 40; y += 6)
        for (int x = 40; x < view.width() - 40; x += 6) {
            kvon::ObjectInfo object;
            if (gc->hitTest(kvon::Vec<2, int>(x, y), 0, nullptr, &object) && object.valid()
                && object.classID() == buildings && object.featureID() > 0)
                hits[object.featureID()].push_back(QPoint(x, y));
        }
    // The buildings drawn largest: their middle pixels are safe to click.
    std::vector<std::pair<size_t, int64_t>> bySize;
    for (const auto& [id, pixels] : hits)
        bySize.push_back({pixels.size(), id});
    std::sort(bySize.rbegin(), bySize.rend());
    std::vector<QPoint> out;
    for (size_t i = 0; i < bySize.size() && out.size() < 2; ++i) {
        const std::vector<QPoint>& pixels = hits[bySize[i].second];
        if (pixels.size() >= 3)
            out.push_back(pixels[pixels.size() / 2]);
    }
    return out;
}

// The key as the user presses it: to the widget with the keyboard focus,
// through the application's shortcut handling.
bool clipKey(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focus = QApplication::focusWidget();
    kvon::KvonView* view = oriv::e2e::activeView();
    if (!focus || focus != view) {
        clipFlow().finish(false, QStringLiteral("the view does not have the keyboard focus (%1)")
                                     .arg(focus ? QString::fromLatin1(focus->metaObject()->className())
                                                : QStringLiteral("none")));
        return false;
    }
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    return true;
}

QString clipToolName()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    kvon::ToolManager* tools = view ? view->GetToolManager() : nullptr;
    kvon::Tool* tool = tools ? tools->CurrentTool() : nullptr;
    return tool ? tool->objectName() : QString();
}

bool clipWindowActive()
{
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    if (!window)
        return false;
    if (QApplication::activeWindow() != window)
        window->activateWindow();
    return QApplication::activeWindow() == window;
}

// Opens `path` and waits until its view shows it and has the focus.
std::vector<Step> clipOpen(const QString& name, std::function<QString()> path)
{
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("open ") + name, [path] {
                         clipState().settled = oriv::e2e::SceneSettled();
                         const QString file = path();
                         QTimer::singleShot(0, [file] {
                             if (!kvon::KvonApplication::Instance()->OpenDocument(file, false, false, false, nullptr))
                                 clipFlow().finish(false, QStringLiteral("%1 did not open").arg(file));
                         });
                         return true;
                     }});
    steps.push_back({name + QStringLiteral(" shown"), [path] {
                         kvon::KvonDocument* doc = clipDoc();
                         kvon::KvonModel* model = doc ? doc->Model() : nullptr;
                         return model && QFileInfo(model->Uri()) == QFileInfo(path()) && clipWindowActive();
                     }});
    return steps;
}

// Pastes in place with Ctrl+Shift+V over the view of the open model.
Step clipPasteInPlace()
{
    return {QStringLiteral("press Ctrl+Shift+V"), [] {
                kvon::KvonView* view = oriv::e2e::activeView();
                if (!view || !clipWindowActive())
                    return false;
                view->setFocus(Qt::OtherFocusReason);
                return clipKey(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
            }};
}

std::vector<Step> clipSteps()
{
    oriv::e2e::Flow& flow = clipFlow();
    ClipState& s = clipState();
    std::vector<Step> steps = clipOpen(QStringLiteral("the model"), [&flow] { return flow.model; });
    steps.push_back({QStringLiteral("the model drawn"), [&s] {
                         if (!s.settled())
                             return false;
                         int frames = 0;
                         return oriv::e2e::lookDownOnModel(350.0, frames);
                     }});
    steps.push_back({QStringLiteral("two buildings in view"), [&s, &flow] {
                         kvon::KvonView* view = oriv::e2e::activeView();
                         if (!s.settled())
                             return false;
                         s.pixels = clipTwoBuildings(*view);
                         if (s.pixels.size() < 2)
                             return flow.finish(false, QStringLiteral("fewer than two buildings in view")), true;
                         s.before = clipBuildings();
                         flow.note(QStringLiteral("count buildings %1").arg(s.before.size()));
                         return true;
                     }});
    // A click into a window that is not active only activates it: the
    // click comes again until it selects.
    steps.push_back({QStringLiteral("click the first building"), [&s] {
                         kvon::KvonView* view = oriv::e2e::activeView();
                         if (!clipWindowActive())
                             return false;
                         if (clipSelected().size() == 1)
                             return true;
                         if (s.clicks == 0 || s.clicked.elapsed() > 1500) {
                             QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, s.pixels[0]);
                             ++s.clicks;
                             s.clicked.start();
                         }
                         return false;
                     }});
    steps.push_back({QStringLiteral("Ctrl-click the second building"), [&s] {
                         QTest::mouseClick(oriv::e2e::activeView(), Qt::LeftButton, Qt::ControlModifier, s.pixels[1]);
                         return true;
                     }});
    steps.push_back({QStringLiteral("two buildings selected"), [&s, &flow] {
                         s.copied = clipSelected();
                         if (s.copied.size() != 2)
                             return false;
                         flow.note(QStringLiteral("selected %1").arg(s.copied.size()));
                         return true;
                     }});
    steps.push_back({QStringLiteral("press Ctrl+C"), [] { return clipKey(Qt::Key_C, Qt::ControlModifier); }});
    steps.push_back({QStringLiteral("the clipboard holds the copy"), [] {
                         kvon::KvonClipboard* clipboard = kvon::KvonApplication::Instance()->Clipboard();
                         return clipboard && clipboard->containsUsableData();
                     }});
    steps.push_back({QStringLiteral("press Ctrl+V"), [] { return clipKey(Qt::Key_V, Qt::ControlModifier); }});
    steps.push_back({QStringLiteral("the placement tool runs"), [&flow] {
                         if (clipToolName() != QLatin1String("ClipboardPlacementTool"))
                             return false;
                         flow.note(QStringLiteral("placing"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("press Escape"), [] { return clipKey(Qt::Key_Escape, Qt::NoModifier); }});
    steps.push_back({QStringLiteral("the placement left"), [] {
                         return clipToolName() != QLatin1String("ClipboardPlacementTool");
                     }});
    steps.push_back(clipPasteInPlace());
    steps.push_back({QStringLiteral("two copies in place"), [&s, &flow] {
                         const std::map<int64_t, ClipBuilding> now = clipBuildings();
                         if (now.size() != s.before.size() + 2)
                             return false;
                         kvon::KvonDocument* doc = clipDoc();
                         const QString undo = QString::fromLatin1(doc->UndoMessage() ? doc->UndoMessage() : "");
                         const std::vector<int64_t> selected = clipSelected();
                         std::set<std::wstring> oldGuids;
                         for (const auto& b : s.before)
                             oldGuids.insert(b.second.guid);
                         int inPlace = 0, newGuids = 0, newSelected = 0;
                         for (int64_t id : selected) {
                             const auto pasted = now.find(id);
                             if (pasted == now.end() || s.before.count(id))
                                 continue;
                             ++newSelected;
                             newGuids += oldGuids.count(pasted->second.guid) == 0 ? 1 : 0;
                             for (int64_t source : s.copied) {
                                 const kvon::BBox2d& a = s.before.at(source).extent;
                                 const kvon::BBox2d& b = pasted->second.extent;
                                 if (std::abs(a.min.x - b.min.x) < 1e-3 && std::abs(a.min.y - b.min.y) < 1e-3
                                     && std::abs(a.max.x - b.max.x) < 1e-3 && std::abs(a.max.y - b.max.y) < 1e-3)
                                     ++inPlace;
                             }
                         }
                         flow.note(QStringLiteral("pasted %1 selected new %2 new guids %3 in place %4 undo %5")
                                       .arg(now.size() - s.before.size())
                                       .arg(newSelected)
                                       .arg(newGuids)
                                       .arg(inPlace)
                                       .arg(undo));
                         return true;
                     }});
    steps.push_back({QStringLiteral("press Ctrl+Z"), [] { return clipKey(Qt::Key_Z, Qt::ControlModifier); }});
    steps.push_back({QStringLiteral("the paste undone"), [&s, &flow] {
                         const size_t now = clipBuildings().size();
                         if (now != s.before.size())
                             return false;
                         flow.note(QStringLiteral("undone %1").arg(now));
                         return true;
                     }});

    // Into a model in another coordinate system: the copies land where the
    // originals stand, in the target's own coordinates.
    std::vector<Step> other = clipOpen(QStringLiteral("the other model"), [&s] { return s.other; });
    steps.insert(steps.end(), other.begin(), other.end());
    steps.push_back({QStringLiteral("the other model counted"), [&s] {
                         s.otherBefore = static_cast<qint64>(clipBuildings().size());
                         return true;
                     }});
    steps.push_back(clipPasteInPlace());
    steps.push_back({QStringLiteral("the copies in the other model"), [&s, &flow] {
                         const std::map<int64_t, ClipBuilding> now = clipBuildings();
                         if (static_cast<qint64>(now.size()) != s.otherBefore + 2)
                             return false;
                         kvon::KvonModel* model = clipDoc()->Model();
                         const std::wstring code = model->Db()->GetCoordinateSystemCode();
                         const std::shared_ptr<kvon::SRSTransform> back =
                             kvon::SRSTransform::Create(kvon::SRSCoordSys::Create(code),
                                                        kvon::SRSCoordSys::Create(L"EPSG:32633"));
                         int matched = 0;
                         for (int64_t id : clipSelected()) {
                             const auto pasted = now.find(id);
                             if (pasted == now.end() || !back)
                                 continue;
                             kvon::Vec2d centre = pasted->second.extent.center();
                             back->Transform(centre);
                             for (int64_t source : s.copied) {
                                 const kvon::Vec2d original = s.before.at(source).extent.center();
                                 if (std::hypot(centre.x - original.x, centre.y - original.y) < 1.0)
                                     ++matched;
                             }
                         }
                         flow.note(QStringLiteral("other %1 pasted %2 at the originals %3")
                                       .arg(QString::fromStdWString(code))
                                       .arg(now.size() - s.otherBefore)
                                       .arg(matched));
                         return true;
                     }});

    // Into a model without the class: a warning and nothing inserted.
    steps.push_back({QStringLiteral("a model without buildings"), [&s, &flow] {
                         const QString folder = QDir(flow.out).filePath(QStringLiteral("bare"));
                         QDir().mkpath(folder);
                         s.bare = QDir(folder).filePath(QStringLiteral("Bare.sqlite"));
                         QString error;
                         if (!kvon::Database::Create(s.bare.toStdWString(), L"EPSG:32633", &error))
                             flow.finish(false, QStringLiteral("no model without buildings: ") + error);
                         return true;
                     }});
    std::vector<Step> bare = clipOpen(QStringLiteral("the model without buildings"), [&s] { return s.bare; });
    steps.insert(steps.end(), bare.begin(), bare.end());
    steps.push_back(clipPasteInPlace());
    steps.push_back({QStringLiteral("the warning answered"), [&s, &flow] {
                         if (s.warnings.isEmpty())
                             return false;
                         for (const QString& text : s.warnings)
                             flow.note(QStringLiteral("warned ") + text);
                         const kvon::Database* db = clipDoc()->Model()->Db();
                         flow.note(QStringLiteral("bare has buildings %1, undo %2")
                                       .arg(db->HasTable(L"Building"))
                                       .arg(QString::fromLatin1(clipDoc()->UndoMessage() ? clipDoc()->UndoMessage()
                                                                                         : "none")));
                         return true;
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("end"), QStringLiteral("clipboard flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = clipFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_CLIP_MODEL", "ORIV_E2E_CLIP_OUT"))
        return 0;
    clipState().other = QString::fromLocal8Bit(qgetenv("ORIV_E2E_CLIP_OTHER"));
    flow.logName = QStringLiteral("clipboard flow");
    flow.noteSteps = true;
    flow.ready = &oriv::e2e::windowShown;
    flow.timeoutDetail = [] {
        QWidget* focus = QApplication::focusWidget();
        QAction* copy = oriv::e2e::action("action_Edit_Copy");
        QAction* paste = oriv::e2e::action("action_Edit_PasteInPlace");
        return QStringLiteral("tool %1, focus %2, selected %3, copy enabled %4, paste enabled %5")
            .arg(clipToolName(), focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("none"))
            .arg(clipSelected().size())
            .arg(copy && copy->isEnabled())
            .arg(paste && paste->isEnabled());
    };
    flow.steps = clipSteps();
    flow.start(100);
    // The paste's warnings are modal: answered here, outside the flow's step.
    auto* answer = new QTimer(QCoreApplication::instance());
    QObject::connect(answer, &QTimer::timeout, answer, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            clipState().warnings << box->text();
            box->accept();
        }
    });
    answer->start(100);
    return 0;
}
