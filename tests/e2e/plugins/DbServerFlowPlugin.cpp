// A plug-in for the database server end-to-end test, built only with the
// tests. In the real program it makes a new model through the New Model
// dialog, opens the Data Sources dock from the Window menu's action, clicks
// its database button, picks PostgreSQL in Connect to Data Source, types the
// server, user and password (Remember password left unticked), logs in,
// picks the database "gis" and OK; ticks the buildings table in the list of
// tables, picks Building as the Type of the configuration dialog, gives the
// Table page's Height the table's height_m from its cell's list and clicks
// Close & Refresh. Then it refreshes the source again from the dock: the
// password was not to be remembered, so the credentials prompt asks for it.
// ORIV_E2E_DBSERVER_SERVICE and ORIV_E2E_DBSERVER_PASSWORD name the server
// and the password; it writes status.txt in ORIV_E2E_DBSERVER_OUT and
// connect-page.png, tables.png and login.png; ORIV_E2E_DBSERVER_MODEL names
// the model file the dialog makes. Without the variables it does nothing.

#include "E2eDataSources.h"
#include "E2eFlow.h"
#include "E2eNewModel.h"
#include "E2eSourceDialog.h"

#include <Studio/DataSources/ConnectDataSourceDlg.h>
#include <Studio/DataSources/DataSourceExplorer.h>
#include <Studio/DataSources/LoginDialog.h>
#include <Studio/DataSources/SelectDataSourceDlg.h>
#include <Studio/DataSources/ServerConnectionWidget.h>
#include <Studio/StudioMainWindow.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& serverFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct ServerFlowState {
    QString service;
    QString password;
    QElapsedTimer listOpened; // the configuration dialog's Type list
    qint64 imported = -1;     // features after the import
};

ServerFlowState& serverState()
{
    static ServerFlowState state;
    return state;
}

bool serverFail(const QString& message)
{
    serverFlow().finish(false, message);
    return false;
}

// A message box where a dialog should be ends the flow with its text.
bool serverNoMessage()
{
    if (auto* box = oriv::e2e::modalOf<QMessageBox>())
        return serverFail(QStringLiteral("'%1' said: %2 %3").arg(box->windowTitle(), box->text(), box->informativeText()));
    return true;
}

void serverShot(QWidget& widget, const QString& name)
{
    widget.grab().save(QDir(serverFlow().out).filePath(name));
}

kvon::ServerConnectionWidget* serverPage(kvon::ConnectDataSourceDlg& dialog)
{
    auto* pages = dialog.findChild<QStackedWidget*>(QStringLiteral("swConn"));
    return pages ? qobject_cast<kvon::ServerConnectionWidget*>(pages->currentWidget()) : nullptr;
}

// PostgreSQL picked with the keyboard, then server, user and password typed.
bool serverFillPage()
{
    auto* dialog = oriv::e2e::modalOf<kvon::ConnectDataSourceDlg>();
    if (!dialog)
        return serverNoMessage(), false;
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("comboConnectionType"));
    if (!types)
        return serverFail(QStringLiteral("Connect to Data Source has no connection type list"));
    serverFlow().note(QStringLiteral("value opened on %1").arg(types->currentText()));
    if (types->currentText() != QLatin1String("PostgreSQL")) {
        types->setFocus();
        QTest::keyClicks(types, QStringLiteral("PostgreSQL"));
        if (types->currentText() != QLatin1String("PostgreSQL"))
            return serverFail(QStringLiteral("typing picked '%1', not PostgreSQL").arg(types->currentText()));
    }
    kvon::ServerConnectionWidget* page = serverPage(*dialog);
    if (!page || !page->isVisible())
        return false;
    const auto field = [page](const char* name) -> QLineEdit* {
        QWidget* widget = page->findChild<QWidget*>(QLatin1String(name));
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            return combo->lineEdit();
        return qobject_cast<QLineEdit*>(widget);
    };
    const std::pair<const char*, QString> typed[] = {{"serviceCombo", serverState().service},
                                                     {"userNameComboBox", QStringLiteral("surveyor")},
                                                     {"passwordLineEdit", serverState().password}};
    for (const auto& [name, text] : typed) {
        QLineEdit* edit = field(name);
        if (!edit)
            return serverFail(QStringLiteral("the PostgreSQL page has no field %1").arg(QLatin1String(name)));
        oriv::e2e::typeInto(edit, text);
    }
    if (page->findChild<QCheckBox*>(QStringLiteral("rememberCheckBox"))->isChecked())
        return serverFail(QStringLiteral("Remember password starts ticked"));
    auto* login = page->findChild<QPushButton*>(QStringLiteral("loginButton"));
    if (!login || !login->isEnabled())
        return serverFail(QStringLiteral("Login stays disabled"));
    oriv::e2e::clickLater(login);
    return true;
}

// Logged in: the database picked with the keyboard, the page looked at, OK.
bool serverPickDatabase()
{
    if (!serverNoMessage())
        return false;
    auto* dialog = oriv::e2e::modalOf<kvon::ConnectDataSourceDlg>();
    kvon::ServerConnectionWidget* page = dialog ? serverPage(*dialog) : nullptr;
    if (!page || !page->isLoggedIn())
        return false;
    auto* stores = page->findChild<QComboBox*>(QStringLiteral("dataStoreCombo"));
    QStringList listed;
    for (int i = 0; i < stores->count(); ++i)
        listed << stores->itemText(i);
    serverFlow().note(QStringLiteral("value databases %1").arg(listed.join(QLatin1Char(','))));
    stores->setFocus();
    QTest::keyClicks(stores, QStringLiteral("gis"));
    if (stores->currentText() != QLatin1String("gis"))
        return serverFail(QStringLiteral("the database list shows '%1', not gis").arg(stores->currentText()));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("pbOk"));
    if (!ok || !ok->isEnabled())
        return serverFail(QStringLiteral("OK stays disabled after the login"));
    serverShot(*dialog, QStringLiteral("connect-page.png"));
    oriv::e2e::clickLater(ok);
    return true;
}

// The buildings table ticked with the keyboard, OK.
bool serverPickTable()
{
    auto* dialog = oriv::e2e::modalOf<kvon::SelectDataSourceDlg>();
    if (!dialog)
        return serverNoMessage(), false;
    auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("treeDataSources"));
    const QList<QTreeWidgetItem*> found = tree ? tree->findItems(QStringLiteral("buildings"), Qt::MatchRecursive) : QList<QTreeWidgetItem*>();
    if (found.isEmpty())
        return serverFail(QStringLiteral("the list of tables has no buildings"));
    tree->setFocus();
    tree->setCurrentItem(found.front());
    if (found.front()->checkState(0) != Qt::Checked)
        QTest::keyClick(tree->viewport(), Qt::Key_Space);
    if (found.front()->checkState(0) != Qt::Checked)
        return serverFail(QStringLiteral("Space did not tick the buildings table"));
    serverShot(*dialog, QStringLiteral("tables.png"));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("pbOk"));
    if (!ok || !ok->isEnabled())
        return serverFail(QStringLiteral("the list's OK stays disabled"));
    oriv::e2e::clickLater(ok);
    return true;
}

bool serverConfigure()
{
    kvon::DataSourceConfigurationDlg* dialog = oriv::e2e::sourceDialog(serverFlow());
    if (!dialog || !oriv::e2e::pickSourceType(serverFlow(), QStringLiteral("Building"), serverState().listOpened))
        return false;
    // The server table's own field, from the Height cell's list.
    if (!oriv::e2e::pickTableCellField(serverFlow(), QStringLiteral("Height"), QStringLiteral("height_m"),
                                       serverState().listOpened))
        return false;
    return oriv::e2e::clickCloseAndRefresh(serverFlow(), *dialog);
}

bool serverImported()
{
    if (QApplication::activeModalWidget())
        return serverNoMessage(), false;
    const qint64 count = oriv::e2e::countFeatures(serverFlow().model);
    if (count < 3)
        return false;
    serverState().imported = count;
    serverFlow().note(QStringLiteral("count imported %1").arg(count));
    // How the dock lists the new source: its kind and its table.
    kvon::DataSourceExplorer* explorer = oriv::e2e::dataSourceExplorer();
    auto* tree = explorer ? explorer->findChild<QTreeWidget*>(QStringLiteral("treeDataSources")) : nullptr;
    const QList<QTreeWidgetItem*> found =
        tree ? tree->findItems(QStringLiteral("buildings"), Qt::MatchRecursive) : QList<QTreeWidgetItem*>();
    auto* kind = explorer ? explorer->findChild<QLineEdit*>(QStringLiteral("editSourceType")) : nullptr;
    if (found.isEmpty() || !kind)
        return serverFail(QStringLiteral("the Data Sources dock does not list buildings"));
    tree->clearSelection();
    found.front()->setSelected(true);
    serverFlow().note(QStringLiteral("value listed %1 %2 %3").arg(found.front()->text(0), found.front()->text(1), kind->text()));
    return true;
}

bool serverRefreshAgain()
{
    kvon::DataSourceExplorer* explorer = oriv::e2e::dataSourceExplorer();
    QAction* refresh = explorer ? explorer->findChild<QAction*>(QStringLiteral("REFRESH")) : nullptr;
    if (!refresh || QApplication::activeModalWidget())
        return false;
    if (!refresh->isEnabled())
        return serverFail(QStringLiteral("Refresh is disabled with the new source selected"));
    QTimer::singleShot(0, refresh, [refresh] { refresh->trigger(); });
    return true;
}

// The credentials prompt: it names the source and offers the user; the
// password typed, OK.
bool serverAnswerPrompt()
{
    auto* login = oriv::e2e::modalOf<kvon::LoginDialog>();
    if (!login)
        return serverNoMessage(), false;
    const QString source = login->findChild<QLabel*>(QStringLiteral("labelDataSource"))->text();
    const QString user = login->findChild<QLineEdit*>(QStringLiteral("leUserName"))->text();
    serverFlow().note(QStringLiteral("value prompt %1 %2").arg(source, user));
    auto* password = login->findChild<QLineEdit*>(QStringLiteral("lePassword"));
    oriv::e2e::typeInto(password, serverState().password);
    serverShot(*login, QStringLiteral("login.png"));
    oriv::e2e::clickLater(login->findChild<QPushButton*>(QStringLiteral("pbOk")));
    return true;
}

bool serverRefreshed()
{
    if (QApplication::activeModalWidget())
        return serverNoMessage(), false;
    const qint64 count = oriv::e2e::countFeatures(serverFlow().model);
    serverFlow().note(QStringLiteral("count refreshed %1").arg(count));
    return count == serverState().imported || serverFail(QStringLiteral("the refresh left %1 features").arg(count));
}

std::vector<Step> serverSteps()
{
    oriv::e2e::Flow& flow = serverFlow();
    std::vector<Step> steps;
    auto input = std::make_shared<oriv::e2e::NewModelInput>();
    input->file = flow.model;
    input->databaseSystem = QStringLiteral("EPSG:32633");
    oriv::e2e::appendNewModelSteps(steps, flow, input);
    steps.push_back({QStringLiteral("the Data Sources dock"), &oriv::e2e::openDataSourcesDock});
    steps.push_back({QStringLiteral("the database button"), &oriv::e2e::clickDatabaseButton});
    steps.push_back({QStringLiteral("the PostgreSQL page filled, Login"), &serverFillPage});
    steps.push_back({QStringLiteral("logged in, gis, OK"), &serverPickDatabase});
    steps.push_back({QStringLiteral("buildings ticked, OK"), &serverPickTable});
    steps.push_back({QStringLiteral("Building, Close & Refresh"), &serverConfigure});
    steps.push_back({QStringLiteral("imported"), &serverImported});
    steps.push_back({QStringLiteral("Refresh from the dock"), &serverRefreshAgain});
    steps.push_back({QStringLiteral("the credentials prompt"), &serverAnswerPrompt});
    steps.push_back({QStringLiteral("refreshed"), &serverRefreshed});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("database server flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = serverFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_DBSERVER_MODEL", "ORIV_E2E_DBSERVER_OUT"))
        return 0;
    flow.logName = QStringLiteral("database server flow");
    flow.noteSteps = true;
    serverState().service = QString::fromLocal8Bit(qgetenv("ORIV_E2E_DBSERVER_SERVICE"));
    serverState().password = QString::fromLocal8Bit(qgetenv("ORIV_E2E_DBSERVER_PASSWORD"));
    oriv::e2e::setUpDialogFlow(flow);
    flow.steps = serverSteps();
    flow.start(100);
    return 0;
}
