// A plug-in for the web feature service end-to-end test, built only with the
// tests. It serves a small OGC API Features service on 127.0.0.1 from this
// process (its own thread) and, in the real program, makes a new model
// through the New Model dialog, opens the Data Sources dock from the Window
// menu's action and clicks its database button; in Connect to Data Source it
// picks WFS, types the address of a path that never answers and OK: the
// connect shows its progress and Cancel stops it (no message, nothing
// added). Then again with the service's address: the buildings collection
// ticked, Building picked as the Type, the Table page's Height given
// height_m from its cell's list of the service's fields, Close & Refresh.
// It writes status.txt in ORIV_E2E_WFS_OUT and connecting.png and
// collections.png; ORIV_E2E_WFS_MODEL names the model file the dialog makes.
// Without the variables it does nothing.

#include "E2eDataSources.h"
#include "E2eFlow.h"
#include "E2eNewModel.h"
#include "E2eSourceDialog.h"

#include <common/StaticHttpServer.h>

#include <Studio/DataSources/ConnectDataSourceDlg.h>
#include <Studio/DataSources/DataSourceExplorer.h>
#include <Studio/DataSources/SelectDataSourceDlg.h>
#include <Studio/DataSources/WSConnectionWidget.h>
#include <Studio/StudioMainWindow.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& wfsFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct WfsState {
    std::unique_ptr<oriv::test::StaticHttpServer> server;
    QElapsedTimer listOpened;   // the configuration dialog's lists
    QElapsedTimer sinceCancel;  // Cancel clicked on the connect's progress
    qint64 countBefore = -1;    // features before the cancelled connect
};

WfsState& wfsState()
{
    static WfsState state;
    return state;
}

bool wfsFail(const QString& message)
{
    wfsFlow().finish(false, message);
    return false;
}

bool wfsNoMessage()
{
    if (auto* box = oriv::e2e::modalOf<QMessageBox>())
        return wfsFail(QStringLiteral("'%1' said: %2 %3").arg(box->windowTitle(), box->text(), box->informativeText()));
    return true;
}

void wfsShot(QWidget& widget, const QString& name)
{
    widget.grab().save(QDir(wfsFlow().out).filePath(name));
}

// Three buildings near 15 E, 48 N with their heights.
void wfsServe(oriv::test::StaticHttpServer& server)
{
    const QString root = QStringLiteral("/town");
    const QString base = server.url(root);
    const QString collection = QStringLiteral(R"({"id": "buildings", "title": "Buildings", "itemType": "feature",
 "extent": {"spatial": {"bbox": [[14.9, 47.9, 15.1, 48.1]]}},
 "links": [{"href": "%1/collections/buildings/items", "rel": "items", "type": "application/geo+json"}]})")
                                   .arg(base);
    server.setJson(root, QStringLiteral(R"({"title": "Town data", "links": [
 {"href": "%1", "rel": "self", "type": "application/json"},
 {"href": "%1/conformance", "rel": "conformance", "type": "application/json"},
 {"href": "%1/collections", "rel": "data", "type": "application/json"}]})")
                             .arg(base)
                             .toUtf8());
    server.setJson(root + QStringLiteral("/conformance"), R"({"conformsTo": [
 "http://www.opengis.net/spec/ogcapi-features-1/1.0/conf/core",
 "http://www.opengis.net/spec/ogcapi-features-1/1.0/conf/geojson"]})");
    server.setJson(root + QStringLiteral("/collections"),
                   "{\"links\": [], \"collections\": [" + collection.toUtf8() + "]}");
    server.setJson(root + QStringLiteral("/collections/buildings"), collection.toUtf8());
    server.setJson(root + QStringLiteral("/collections/buildings/items"),
                   R"({"type": "FeatureCollection", "features": [
 {"type": "Feature", "id": 1, "properties": {"name": "Town Hall", "height_m": 21.0},
  "geometry": {"type": "Polygon", "coordinates": [[[15.0, 48.0], [15.001, 48.0], [15.001, 48.001], [15.0, 48.001], [15.0, 48.0]]]}},
 {"type": "Feature", "id": 2, "properties": {"name": "School", "height_m": 7.5},
  "geometry": {"type": "Polygon", "coordinates": [[[15.002, 48.0], [15.003, 48.0], [15.003, 48.001], [15.002, 48.0]]]}},
 {"type": "Feature", "id": 3, "properties": {"name": "Mill", "height_m": 3.2},
  "geometry": {"type": "Polygon", "coordinates": [[[15.004, 48.0], [15.005, 48.0], [15.005, 48.001], [15.004, 48.0]]]}}]})",
                   "application/geo+json");
    oriv::test::StaticHttpServer::Reply silent;
    silent.silent = true;
    server.setReply(QStringLiteral("/mute"), silent);
}

bool wfsClickDatabaseButton()
{
    // The count before the first connect, to tell what the import added.
    const qint64 before = wfsState().countBefore < 0 ? oriv::e2e::countFeatures(wfsFlow().model) : -1;
    if (!oriv::e2e::clickDatabaseButton())
        return false;
    if (wfsState().countBefore < 0)
        wfsState().countBefore = before;
    return true;
}

// WFS picked with the keyboard, the address of `path` typed, OK.
bool wfsFillPage(const QString& path)
{
    auto* dialog = oriv::e2e::modalOf<kvon::ConnectDataSourceDlg>();
    if (!dialog)
        return wfsNoMessage(), false;
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("comboConnectionType"));
    if (!types)
        return wfsFail(QStringLiteral("Connect to Data Source has no connection type list"));
    if (types->currentText() != QLatin1String("WFS")) {
        types->setFocus();
        QTest::keyClicks(types, QStringLiteral("WFS"));
        if (types->currentText() != QLatin1String("WFS"))
            return wfsFail(QStringLiteral("typing picked '%1', not WFS").arg(types->currentText()));
    }
    auto* page = dialog->findChild<kvon::WSConnectionWidget*>();
    auto* server = page ? page->findChild<QComboBox*>(QStringLiteral("serverCombo")) : nullptr;
    if (!page || !page->isVisible() || !server || !server->lineEdit())
        return false;
    server->lineEdit()->clear();
    oriv::e2e::typeInto(server->lineEdit(), wfsState().server->url(path));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("pbOk"));
    if (!ok || !ok->isEnabled())
        return wfsFail(QStringLiteral("OK stays disabled with the address typed"));
    oriv::e2e::clickLater(ok);
    return true;
}

// The connect to the silent path waits with its progress shown: once the
// request reached the server, Cancel is clicked.
bool wfsCancelConnect()
{
    auto* progress = oriv::e2e::modalOf<QProgressDialog>();
    if (!progress)
        return wfsNoMessage(), false;
    if (wfsState().server->requests().isEmpty())
        return false;
    auto* cancel = progress->findChild<QPushButton*>();
    if (!cancel || !cancel->isVisible())
        return wfsFail(QStringLiteral("the connect's progress offers no Cancel"));
    wfsFlow().note(QStringLiteral("value connecting %1").arg(progress->labelText()));
    wfsShot(*progress, QStringLiteral("connecting.png"));
    wfsState().sinceCancel.start();
    QTest::mouseClick(cancel, Qt::LeftButton);
    return true;
}

// Back in the window at once: no message, nothing added.
bool wfsCancelled()
{
    if (QApplication::activeModalWidget())
        return wfsNoMessage(), false;
    const qint64 count = oriv::e2e::countFeatures(wfsFlow().model);
    wfsFlow().note(QStringLiteral("value cancelled after %1 ms, features %2 before %3")
                       .arg(wfsState().sinceCancel.elapsed())
                       .arg(count)
                       .arg(wfsState().countBefore));
    return count == wfsState().countBefore || wfsFail(QStringLiteral("the cancelled connect left %1 features").arg(count));
}

// The collections listed; buildings ticked with the keyboard, OK.
bool wfsPickCollection()
{
    auto* dialog = oriv::e2e::modalOf<kvon::SelectDataSourceDlg>();
    if (!dialog)
        return wfsNoMessage(), false;
    auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("treeDataSources"));
    const QList<QTreeWidgetItem*> found =
        tree ? tree->findItems(QStringLiteral("buildings"), Qt::MatchRecursive) : QList<QTreeWidgetItem*>();
    if (found.isEmpty())
        return wfsFail(QStringLiteral("the service's collections have no buildings"));
    tree->setFocus();
    tree->setCurrentItem(found.front());
    if (found.front()->checkState(0) != Qt::Checked)
        QTest::keyClick(tree->viewport(), Qt::Key_Space);
    if (found.front()->checkState(0) != Qt::Checked)
        return wfsFail(QStringLiteral("Space did not tick the buildings collection"));
    wfsShot(*dialog, QStringLiteral("collections.png"));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("pbOk"));
    if (!ok || !ok->isEnabled())
        return wfsFail(QStringLiteral("the list's OK stays disabled"));
    oriv::e2e::clickLater(ok);
    return true;
}

bool wfsConfigure()
{
    kvon::DataSourceConfigurationDlg* dialog = oriv::e2e::sourceDialog(wfsFlow());
    if (!dialog || !oriv::e2e::pickSourceType(wfsFlow(), QStringLiteral("Building"), wfsState().listOpened))
        return false;
    // The service's own field, picked from the Height cell's list.
    if (!oriv::e2e::pickTableCellField(wfsFlow(), QStringLiteral("Height"), QStringLiteral("height_m"),
                                       wfsState().listOpened))
        return false;
    return oriv::e2e::clickCloseAndRefresh(wfsFlow(), *dialog);
}

bool wfsImported()
{
    if (QApplication::activeModalWidget())
        return wfsNoMessage(), false;
    const qint64 count = oriv::e2e::countFeatures(wfsFlow().model);
    if (count < wfsState().countBefore + 3)
        return false;
    wfsFlow().note(QStringLiteral("count imported %1").arg(count - wfsState().countBefore));
    return true;
}

std::vector<Step> wfsSteps()
{
    oriv::e2e::Flow& flow = wfsFlow();
    std::vector<Step> steps;
    auto input = std::make_shared<oriv::e2e::NewModelInput>();
    input->file = flow.model;
    input->databaseSystem = QStringLiteral("EPSG:32633");
    oriv::e2e::appendNewModelSteps(steps, flow, input);
    steps.push_back({QStringLiteral("the Data Sources dock"), &oriv::e2e::openDataSourcesDock});
    steps.push_back({QStringLiteral("the database button"), &wfsClickDatabaseButton});
    steps.push_back({QStringLiteral("WFS, a silent address, OK"), [] { return wfsFillPage(QStringLiteral("/mute")); }});
    steps.push_back({QStringLiteral("Cancel while it connects"), &wfsCancelConnect});
    steps.push_back({QStringLiteral("the connect stopped"), &wfsCancelled});
    steps.push_back({QStringLiteral("the database button again"), &wfsClickDatabaseButton});
    steps.push_back({QStringLiteral("WFS, the service, OK"), [] { return wfsFillPage(QStringLiteral("/town")); }});
    steps.push_back({QStringLiteral("buildings ticked, OK"), &wfsPickCollection});
    steps.push_back({QStringLiteral("Building, height_m, Close & Refresh"), &wfsConfigure});
    steps.push_back({QStringLiteral("imported"), &wfsImported});
    // Stopped while the program runs: the cancelled request's socket closes with it.
    steps.push_back({QStringLiteral("the service stopped"), [] {
                         wfsState().server.reset();
                         return true;
                     }});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("web feature service flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = wfsFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_WFS_MODEL", "ORIV_E2E_WFS_OUT"))
        return 0;
    flow.logName = QStringLiteral("web feature service flow");
    flow.noteSteps = true;
    // GDAL would wait this long on the silent address: only Cancel ends it.
    qputenv("GDAL_HTTP_TIMEOUT", "600");
    wfsState().server = std::make_unique<oriv::test::StaticHttpServer>();
    wfsServe(*wfsState().server);
    flow.ready = [] { return qobject_cast<StudioMainWindow*>(oriv::e2e::mainWindow()) && oriv::e2e::windowShown(); };
    flow.steps = wfsSteps();
    flow.onFailure = [] {
        if (auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
            progress->cancel();
        else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    };
    flow.timeoutDetail = [] {
        QWidget* modal = QApplication::activeModalWidget();
        return QStringLiteral("dialog %1, requests %2")
            .arg(modal ? QLatin1String(modal->metaObject()->className()) : QStringLiteral("none"))
            .arg(wfsState().server ? wfsState().server->requests().join(QLatin1Char(' ')) : QString());
    };
    flow.start(100);
    return 0;
}
