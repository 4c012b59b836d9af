// A plug-in for the sample models' end-to-end test, built only with the
// tests and copied by the test into an application folder of its own. On a
// first start of the real program it waits for the home screen to show the
// sample tiles, opens "Sample Village" with its tile's Open button as a
// user would, waits until the view has drawn the model, turns the wheel
// over the view, clicks a building, closes the model and ends the program.
// It writes what it saw to status.txt in ORIV_E2E_SAMPLE_OUT ("sample
// <name>" and "size <name> | <size text>" per sample tile, "opened <path>", "count opened <n>", "drawn
// <pixels>", "moved", "selected <n>", "tile <name> | <badge tooltip> |
// <date> | <badge text>" for
// the sample's tile and its copy's and "home size <name> | <badge tooltip>
// | <size text>" for every tile once home again, "thumbnail <file> |
// <yes/no>" for the picture on the copy's tile and whether the tile shows
// it, with the home screen as home.png, then "ok <text>" or "failed <text>").
// ORIV_E2E_SAMPLE_MODEL names the sample to open. Without the variables it
// does nothing.

#include "E2eFlow.h"
#include "E2eSampleTile.h"
#include "E2eView.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/FeatureOps/ReadOnlyDocCheck.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/SelectionSet.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& sampleFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct SampleState {
    int framesAtWheel = -1;
    kvon::ViewPoint beforeWheel;
    QPoint clickedAt;
    int clicks = 0;
    QElapsedTimer lastClick;
    int hoveredTile = -1;     // the sample tile under the pointer, by name
    QElapsedTimer hoveredFor; // since the pointer came over it
};

SampleState& sampleState()
{
    static SampleState state;
    return state;
}

using oriv::e2e::sampleTiles;

kvon::KvonView* sampleView()
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    return app ? app->ActiveDocumentView() : nullptr;
}

// The view has drawn the model's tiles and keeps still.
bool sampleDrawn(kvon::KvonView* view)
{
    kvon::BrivoGraphicsContext* gc = view ? view->GetGC() : nullptr;
    return gc && !gc->loadedTileSets().empty() && gc->pendingTileMeshes() == 0 && !gc->renderList()->isEmpty()
           && view->renderedFrames() > 0;
}

bool sampleMoved(const kvon::ViewPoint& a, const kvon::ViewPoint& b)
{
    return (a.eye - b.eye).length() > 1e-3 || (a.target - b.target).length() > 1e-3;
}

std::vector<Step> sampleSteps()
{
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("the sample tiles"), [] {
                         const std::vector<kvon::ModelTileQWidget*> tiles = sampleTiles();
                         if (tiles.size() < 2)
                             return false;
                         QStringList names, sizes;
                         for (kvon::ModelTileQWidget* tile : tiles) {
                             names << tile->text();
                             sizes << QStringLiteral("size %1 | %2").arg(tile->text(),
                                                                          tile->form().m_modelSizeLabel->text());
                         }
                         names.sort();
                         sizes.sort();
                         for (const QString& name : names)
                             sampleFlow().note(QStringLiteral("sample ") + name);
                         for (const QString& size : sizes)
                             sampleFlow().note(size);
                         return true;
                     }});
    steps.push_back({QStringLiteral("every sample tile under the pointer"), [] {
                         // The bar a tile shows under the pointer, grabbed
                         // once its fade is over: "hover <name> | <size
                         // text> | <shown width>" and hover-<n>.png.
                         std::vector<kvon::ModelTileQWidget*> tiles = sampleTiles();
                         std::sort(tiles.begin(), tiles.end(),
                                   [](auto* a, auto* b) { return a->text() < b->text(); });
                         SampleState& s = sampleState();
                         if (s.hoveredTile >= 0 && s.hoveredFor.elapsed() < 800)
                             return false;
                         if (s.hoveredTile >= 0 && s.hoveredTile < int(tiles.size())) {
                             kvon::ModelTileQWidget* tile = tiles[size_t(s.hoveredTile)];
                             QLabel* size = tile->form().m_modelSizeLabel;
                             // What of the label lies inside the tile.
                             const QRect shown =
                                 QRect(size->mapTo(tile, QPoint(0, 0)), size->size()).intersected(tile->rect());
                             tile->grab().save(QDir(sampleFlow().out)
                                                   .filePath(QStringLiteral("hover-%1.png").arg(s.hoveredTile)));
                             sampleFlow().note(QStringLiteral("hover %1 | %2 | %3")
                                                   .arg(tile->text(), size->text())
                                                   .arg(size->isVisible() ? shown.width() : 0));
                         }
                         if (++s.hoveredTile >= int(tiles.size()))
                             return true;
                         QTest::mouseMove(tiles[size_t(s.hoveredTile)],
                                          tiles[size_t(s.hoveredTile)]->rect().center());
                         s.hoveredFor.start();
                         return false;
                     }});
    steps.push_back({QStringLiteral("point at the sample"),
                     [] { return oriv::e2e::pointAtSample(sampleFlow().model); }});
    steps.push_back({QStringLiteral("click Open on the sample"),
                     [] { return oriv::e2e::clickOpenOnSample(sampleFlow().model); }});
    steps.push_back({QStringLiteral("the sample shown"), [] {
                         kvon::KvonView* view = sampleView();
                         kvon::KvonModel* model = view && view->Document() ? view->Document()->Model() : nullptr;
                         if (!model || !oriv::e2e::modelShown(sampleFlow().model + QStringLiteral(".sqlite")))
                             return false;
                         const QString path = model->Uri();
                         sampleFlow().note(QStringLiteral("opened ") + path);
                         sampleFlow().note(QStringLiteral("count opened %1").arg(oriv::e2e::countFeatures(path)));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the sample drawn"), [] {
                         kvon::KvonView* view = sampleView();
                         if (!sampleDrawn(view))
                             return false;
                         int hits = 0;
                         const bool building = oriv::e2e::buildingAt(*view, &hits).x() >= 0;
                         sampleFlow().note(QStringLiteral("drawn %1").arg(hits));
                         if (!building)
                             sampleFlow().finish(false, QStringLiteral("no building under any pixel"));
                         return building;
                     }});
    steps.push_back({QStringLiteral("turn the wheel"), [] {
                         kvon::KvonView* view = sampleView();
                         if (!view)
                             return false;
                         SampleState& s = sampleState();
                         if (s.framesAtWheel < 0) {
                             s.beforeWheel = view->GetGC()->camera()->viewPoint();
                             s.framesAtWheel = view->renderedFrames();
                             const QPointF at(view->width() / 2.0, view->height() / 2.0);
                             QWheelEvent wheel(at, view->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120),
                                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                             QApplication::sendEvent(view, &wheel);
                             return false;
                         }
                         if (view->renderedFrames() <= s.framesAtWheel
                             || !sampleMoved(s.beforeWheel, view->GetGC()->camera()->viewPoint()))
                             return false;
                         sampleFlow().note(QStringLiteral("moved"));
                         return true;
                     }});
    steps.push_back({QStringLiteral("the view drawn again"), [] { return sampleDrawn(sampleView()); }});
    // A click into a window that is not active only activates it: the
    // window is active first, as it is under the user's hand.
    steps.push_back({QStringLiteral("the window active"), [] {
                         kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                         if (!window)
                             return false;
                         if (QApplication::activeWindow() != window)
                             window->activateWindow();
                         return QApplication::activeWindow() == window;
                     }});
    steps.push_back({QStringLiteral("click a building"), [] {
                         kvon::KvonView* view = sampleView();
                         if (!view)
                             return false;
                         // The wheel moved the camera: look for a building again.
                         const QPoint at = oriv::e2e::buildingAt(*view);
                         if (at.x() < 0) {
                             sampleFlow().finish(false, QStringLiteral("no building to click"));
                             return false;
                         }
                         QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
                         sampleState().clickedAt = at;
                         sampleState().clicks = 1;
                         sampleState().lastClick.start();
                         return true;
                     }});
    steps.push_back({QStringLiteral("the building selected"), [] {
                         kvon::KvonView* view = sampleView();
                         std::shared_ptr<kvon::SelectionSet> selection =
                             view && view->Document() ? view->Document()->GetSelectionSet() : nullptr;
                         std::vector<kvon::ClassFeatureID> ids;
                         if (selection)
                             selection->queryClassFeatureIDs(-1, ids);
                         SampleState& state = sampleState();
                         if (ids.empty() && view && state.clicks == 1 && state.lastClick.elapsed() > 1500) {
                             // The pointer came over the view before the window
                             // was active: that first click only activated it.
                             QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, state.clickedAt);
                             state.clicks = 2;
                         }
                         if (ids.empty())
                             return false;
                         sampleFlow().note(QStringLiteral("selected %1").arg(ids.size()));
                         return true;
                     }});
    steps.push_back({QStringLiteral("close the model"), [] {
                         kvon::KvonApplication* app = kvon::KvonApplication::Instance();
                         if (!app)
                             return false;
                         QTimer::singleShot(0, app, [app] { app->CloseDocument(); });
                         return true;
                     }});
    steps.push_back({QStringLiteral("the home screen again"), [] {
                         if (!oriv::e2e::noModelShown() || sampleView())
                             return false;
                         // The sample and the user's copy of it, as their
                         // tiles tell them apart: "tile <name> | <badge
                         // tooltip> | <date line>".
                         kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                         QStringList tiles, sizes;
                         for (kvon::ModelTileQWidget* tile : window->findChildren<kvon::ModelTileQWidget*>()) {
                             if (tile->isVisible())
                                 sizes << QStringLiteral("home size %1 | %2 | %3")
                                              .arg(tile->text(), tile->form().m_modelTypeButton->toolTip(),
                                                   tile->form().m_modelSizeLabel->text());
                             if (tile->isVisible() && tile->text() == sampleFlow().model)
                                 tiles << QStringLiteral("tile %1 | %2 | %3 | %4")
                                              .arg(tile->text(), tile->form().m_modelTypeButton->toolTip(),
                                                   tile->form().m_modelDateLabel->text(),
                                                   tile->form().m_modelTypeButton->isVisible()
                                                       ? tile->form().m_modelTypeButton->text()
                                                       : QStringLiteral("(no badge)"));
                         }
                         if (tiles.size() < 2)
                             return false; // the copy's tile comes with the model list's update
                         // The copy's tile shows the picture its model left when
                         // it closed: "thumbnail <file> | <drawn>", drawn "yes"
                         // when the tile's pixels are the file's.
                         QString thumbnail;
                         for (kvon::ModelTileQWidget* tile : window->findChildren<kvon::ModelTileQWidget*>()) {
                             if (!tile->isVisible() || tile->text() != sampleFlow().model
                                 || !tile->form().m_modelTypeButton->property("local").toBool())
                                 continue;
                             QFrame* frame = tile->form().m_backgroundFrame;
                             const QString sheet = frame->styleSheet();
                             const int from = sheet.indexOf(QStringLiteral("url(\"")) + 5;
                             const int to = sheet.indexOf(QStringLiteral("\")"), from);
                             const QString file = from >= 5 && to > from ? sheet.mid(from, to - from) : QString();
                             const QImage picture(file);
                             const QImage shown = frame->grab().toImage();
                             bool same = !picture.isNull() && !shown.isNull();
                             for (const QPoint& at : {QPoint(30, 30), QPoint(160, 60), QPoint(250, 40)}) {
                                 if (!same || !picture.rect().contains(at) || !shown.rect().contains(at)) {
                                     same = false;
                                     break;
                                 }
                                 const QColor a = picture.pixelColor(at), b = shown.pixelColor(at);
                                 same = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                                            + std::abs(a.blue() - b.blue())
                                        <= 12;
                             }
                             thumbnail = QStringLiteral("thumbnail %1 | %2").arg(file, same ? QStringLiteral("yes")
                                                                                         : QStringLiteral("no"));
                         }
                         if (thumbnail.isEmpty())
                             return false;
                         tiles.sort();
                         window->grab().save(QDir(sampleFlow().out).filePath(QStringLiteral("home.png")));
                         sizes.sort();
                         for (const QString& line : tiles + sizes)
                             sampleFlow().note(line);
                         sampleFlow().note(thumbnail);
                         sampleFlow().finish(true, QStringLiteral("sample flow done"));
                         oriv::e2e::quit();
                         return true;
                     }});
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = sampleFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_SAMPLE_MODEL", "ORIV_E2E_SAMPLE_OUT"))
        return 0;
    flow.logName = QStringLiteral("sample flow");
    flow.noteSteps = true;
    flow.ready = &oriv::e2e::windowShown;
    flow.timeoutDetail = [] {
        kvon::KvonView* view = sampleView();
        kvon::ToolManager* tools = view ? view->GetToolManager() : nullptr;
        kvon::Tool* tool = tools ? tools->CurrentTool() : nullptr;
        return QStringLiteral("%1 sample tiles, writeable %2, tool %3, active %4, focus %5, readonly %6 %7")
            .arg(sampleTiles().size())
            .arg(kvon::WriteableDocCheck::IsTrue())
            .arg(tool ? tool->objectName() : QStringLiteral("none"))
            .arg(QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QStringLiteral("none"))
            .arg(view && view->hasFocus())
            .arg(int(kvon::ReadOnlyDocCheck::Get().state()))
            .arg(view && view->Document() && view->Document()->IsReadOnly());
    };
    flow.steps = sampleSteps();
    flow.start(50);
    return 0;
}
