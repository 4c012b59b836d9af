// A plug-in for the layout-kept end-to-end test, built only with the tests.
// The script starts the real program twice with one home;
// ORIV_E2E_LAYOUT_RUN names the run, ORIV_E2E_LAYOUT_MODEL the sample:
// - "first": places the window at 60,40 with 1280 x 780 and maximises it,
//   opens the sample from its home tile, waits until it is drawn, opens the
//   Data Table dock and docks it at the top (where a drag drops it), closes
//   the model and, home again, dies as in a crash (SIGKILL): no clean exit
//   stores anything;
// - "second": notes how the window came up, what picture the home tile of
//   the user's copy of the sample shows, opens that copy from its tile and
//   opens the Data Table dock again: where it comes.
// It writes status.txt in ORIV_E2E_LAYOUT_OUT ("window ...", "tile ...",
// "dock ..." lines, then "ok <text>" or "failed <text>") and home.png.
// Without the variables it does nothing.

#include "E2eFlow.h"
#include "E2eSampleTile.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Studio/StudioMainWindow.h>

#include <QDockWidget>
#include <QFrame>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QPushButton>
#include <QRect>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& layoutFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

const QRect kLayoutPlaced(60, 40, 1280, 780);

QString layoutRect(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

kvon::KvonView* layoutView()
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    return app ? app->ActiveDocumentView() : nullptr;
}

// The view has drawn the model and keeps still: the picture the closing
// model leaves shows it.
bool layoutDrawn()
{
    kvon::KvonView* view = layoutView();
    kvon::BrivoGraphicsContext* gc = view ? view->GetGC() : nullptr;
    return gc && !gc->loadedTileSets().empty() && gc->pendingTileMeshes() == 0 && !gc->renderList()->isEmpty()
           && view->renderedFrames() > 0;
}

QDockWidget* dataTableDock()
{
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    return window ? window->findChild<QDockWidget*>(QStringLiteral("DataTableDock")) : nullptr;
}

QString areaName(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::TopDockWidgetArea: return QStringLiteral("top");
    case Qt::BottomDockWidgetArea: return QStringLiteral("bottom");
    case Qt::LeftDockWidgetArea: return QStringLiteral("left");
    case Qt::RightDockWidgetArea: return QStringLiteral("right");
    default: return QStringLiteral("none");
    }
}

// "window maximised|normal <normal geometry>".
void noteWindow(const QString& when)
{
    kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
    layoutFlow().note(QStringLiteral("window %1 %2 %3")
                          .arg(when,
                               window->windowState().testFlag(Qt::WindowMaximized) ? QStringLiteral("maximised")
                                                                                    : QStringLiteral("normal"),
                               layoutRect(window->normalGeometry())));
}

// The Data Table opened from its command; "dock <when> <area> <floating>" once it shows.
Step openDataTable(const QString& when)
{
    // Triggered once: a second trigger would close it again.
    auto triggered = std::make_shared<bool>(false);
    return {QStringLiteral("the Data Table open ") + when, [when, triggered] {
                if (!*triggered)
                    *triggered = oriv::e2e::trigger(oriv::e2e::action("action_Window_DataTable"));
                QDockWidget* dock = dataTableDock();
                if (!dock || !dock->isVisible())
                    return false;
                kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                layoutFlow().note(QStringLiteral("dock %1 %2 %3")
                                      .arg(when, areaName(window->dockWidgetArea(dock)))
                                      .arg(dock->isFloating() ? QStringLiteral("floating") : QStringLiteral("docked")));
                return true;
            }};
}

Step closeModel()
{
    return {QStringLiteral("close the model"), [] {
                kvon::KvonApplication* app = kvon::KvonApplication::Instance();
                QTimer::singleShot(0, app, [app] { app->CloseDocument(); });
                return true;
            }};
}

bool homeAgain()
{
    return oriv::e2e::noModelShown() && !layoutView();
}

// "tile <picture file> <exists> <width>x<height> <colours>": the picture
// the tile's background names, and what is in that file.
bool noteCopyTile()
{
    kvon::ModelTileQWidget* tile = oriv::e2e::copyTile(layoutFlow().model);
    if (!tile)
        return false;
    const QRegularExpressionMatch url = QRegularExpression(QStringLiteral("url\\(\"([^\"]*)\"\\)"))
                                            .match(tile->form().m_backgroundFrame->styleSheet());
    const QString file = url.hasMatch() ? url.captured(1) : QString();
    const QImage picture(file);
    // A captured view has many colours; an empty or failed capture one.
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height() && colours.size() < 50; y += 7)
        for (int x = 0; x < picture.width() && colours.size() < 50; x += 7)
            colours.insert(picture.pixel(x, y));
    layoutFlow().note(QStringLiteral("tile %1 %2 %3x%4 %5")
                          .arg(QFileInfo(file).fileName(),
                               QFileInfo::exists(file) ? QStringLiteral("exists") : QStringLiteral("missing"))
                          .arg(picture.width())
                          .arg(picture.height())
                          .arg(colours.size()));
    layoutFlow().note(QStringLiteral("tile path ") + file);
    oriv::e2e::mainWindow()->grab().save(QDir(layoutFlow().out).filePath(QStringLiteral("home.png")));
    return true;
}

std::vector<Step> layoutSteps(const QString& run)
{
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("the window active"), [] {
                         kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                         window->activateWindow();
                         return QApplication::activeWindow() == window;
                     }});
    steps.push_back({QStringLiteral("shown"), [] {
                         noteWindow(QStringLiteral("shown"));
                         return true;
                     }});
    if (run == QLatin1String("first")) {
        steps.push_back({QStringLiteral("placed and maximised"), [] {
                             kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                             if (window->windowState().testFlag(Qt::WindowMaximized))
                                 window->showNormal();
                             window->setGeometry(kLayoutPlaced);
                             window->showMaximized();
                             return true;
                         }});
        oriv::e2e::appendOpenSample(steps, layoutFlow().model);
        steps.push_back({QStringLiteral("the sample drawn"), &layoutDrawn});
        steps.push_back(openDataTable(QStringLiteral("opened")));
        steps.push_back({QStringLiteral("the Data Table docked at the top"), [] {
                             kvon::KvonMainWindow* window = oriv::e2e::mainWindow();
                             QDockWidget* dock = dataTableDock();
                             window->addDockWidget(Qt::TopDockWidgetArea, dock);
                             if (window->dockWidgetArea(dock) != Qt::TopDockWidgetArea)
                                 return false;
                             noteWindow(QStringLiteral("before close"));
                             layoutFlow().note(QStringLiteral("dock moved top"));
                             return true;
                         }});
        steps.push_back(closeModel());
        steps.push_back({QStringLiteral("home, then killed"), [] {
                             if (!homeAgain())
                                 return false;
                             layoutFlow().finish(true, QStringLiteral("layout first run done, killed"));
                             // As a crash ends it: nothing runs after this.
                             ::kill(::getpid(), SIGKILL);
                             return true;
                         }});
    } else {
        steps.push_back({QStringLiteral("the copy's tile"), &noteCopyTile});
        steps.push_back({QStringLiteral("open the copy from its tile"),
                         [] { return oriv::e2e::clickOpenOnCopy(layoutFlow().model); }});
        steps.push_back({QStringLiteral("the copy shown"),
                         [] { return oriv::e2e::shownModel(layoutFlow().model) != nullptr; }});
        steps.push_back(openDataTable(QStringLiteral("reopened")));
        steps.push_back(layoutFlow().doneStep(QStringLiteral("done"), QStringLiteral("layout second run done")));
    }
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = layoutFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_LAYOUT_MODEL", "ORIV_E2E_LAYOUT_OUT"))
        return 0;
    flow.logName = QStringLiteral("layout kept flow");
    flow.noteSteps = true;
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) != nullptr
                             && oriv::e2e::windowShown(); };
    flow.steps = layoutSteps(QString::fromLocal8Bit(qgetenv("ORIV_E2E_LAYOUT_RUN")));
    flow.start(50);
    return 0;
}
