// A plug-in for the generic connection end-to-end test, built only with the
// tests. In the real program it makes a new model through the New Model
// dialog, opens the Data Sources dock from the Window menu's action, clicks
// its database button, picks Generic in Connect to Data Source, picks the
// GeoJSON provider, types the file's path and a configuration string, and
// clicks OK: the explorer says why nothing was connected. Then it opens the
// dialog again (it starts on Generic), empties the configuration string,
// clicks OK, picks Building as the Type of the configuration dialog and
// clicks Close & Refresh. ORIV_E2E_GENERIC_FILE names the GeoJSON file; it
// writes status.txt and refused.png in ORIV_E2E_GENERIC_OUT;
// ORIV_E2E_GENERIC_MODEL names the model file the dialog makes. Without the
// variables it does nothing.

#include "E2eDataSources.h"
#include "E2eFlow.h"
#include "E2eNewModel.h"
#include "E2eSourceDialog.h"

#include <Studio/DataSources/ConnectDataSourceDlg.h>
#include <Studio/DataSources/GenericConnectionWidget.h>
#include <Studio/StudioMainWindow.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& genericFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

struct GenericFlowState {
    QString file;
    QElapsedTimer listOpened; // the configuration dialog's Type list
};

GenericFlowState& genericState()
{
    static GenericFlowState state;
    return state;
}

bool genericFail(const QString& message)
{
    genericFlow().finish(false, message);
    return false;
}

kvon::GenericConnectionWidget* genericPage(kvon::ConnectDataSourceDlg& dialog)
{
    auto* pages = dialog.findChild<QStackedWidget*>(QStringLiteral("swConn"));
    return pages ? qobject_cast<kvon::GenericConnectionWidget*>(pages->currentWidget()) : nullptr;
}

// Empties a line edit as the user does: everything selected, then Delete.
void genericClear(QLineEdit* edit)
{
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(8, edit->height() / 2));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
}

// The Generic page with the GeoJSON provider and the file; `configuration`
// typed into its configuration string (empty: the field emptied); OK.
bool genericFill(const QString& configuration)
{
    auto* dialog = oriv::e2e::modalOf<kvon::ConnectDataSourceDlg>();
    if (!dialog) {
        if (auto* box = oriv::e2e::modalOf<QMessageBox>())
            return genericFail(QStringLiteral("'%1' said: %2").arg(box->windowTitle(), box->text()));
        return false;
    }
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("comboConnectionType"));
    if (!types)
        return genericFail(QStringLiteral("Connect to Data Source has no connection type list"));
    if (types->currentText() != QLatin1String("Generic")) {
        if (configuration.isEmpty())
            return genericFail(QStringLiteral("the second dialog opened on '%1', not on the type used last")
                                   .arg(types->currentText()));
        types->setFocus();
        QTest::keyClicks(types, QStringLiteral("Generic"));
        if (types->currentText() != QLatin1String("Generic"))
            return genericFail(QStringLiteral("typing picked '%1', not Generic").arg(types->currentText()));
    }
    kvon::GenericConnectionWidget* page = genericPage(*dialog);
    if (!page || !page->isVisible())
        return false;
    auto* provider = page->findChild<QComboBox*>(QStringLiteral("comboProvider"));
    auto* connection = page->findChild<QLineEdit*>(QStringLiteral("leConnectionString"));
    auto* config = page->findChild<QLineEdit*>(QStringLiteral("leConfigurationString"));
    if (!provider || !connection || !config)
        return genericFail(QStringLiteral("the Generic page lacks its fields"));
    if (provider->currentText() != QLatin1String("GeoJSON")) {
        provider->setFocus();
        QTest::keyClicks(provider, QStringLiteral("GeoJSON"));
        if (provider->currentText() != QLatin1String("GeoJSON"))
            return genericFail(QStringLiteral("typing picked the provider '%1', not GeoJSON").arg(provider->currentText()));
    }
    if (!config->isVisible())
        return genericFail(QStringLiteral("the GeoJSON provider hides the configuration string"));
    oriv::e2e::typeInto(connection, genericState().file);
    if (configuration.isEmpty())
        genericClear(config);
    else
        oriv::e2e::typeInto(config, configuration);
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("pbOk"));
    if (!ok || !ok->isEnabled())
        return genericFail(QStringLiteral("OK stays disabled with the file typed"));
    oriv::e2e::clickLater(ok);
    return true;
}

// The explorer's box says why nothing was connected; its OK.
bool genericRefused()
{
    auto* box = oriv::e2e::modalOf<QMessageBox>();
    if (!box) {
        if (oriv::e2e::modalOf<kvon::ConnectDataSourceDlg>())
            return false;
        if (oriv::e2e::modalOf<QDialog>())
            return genericFail(QStringLiteral("a %1 opened instead of the reason")
                                   .arg(QLatin1String(QApplication::activeModalWidget()->metaObject()->className())));
        return false;
    }
    genericFlow().note(QStringLiteral("value refused %1").arg(box->text().simplified()));
    box->grab().save(QDir(genericFlow().out).filePath(QStringLiteral("refused.png")));
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    if (!ok)
        return genericFail(QStringLiteral("the box has no OK"));
    oriv::e2e::clickLater(ok);
    return true;
}

bool genericConfigure()
{
    if (auto* box = oriv::e2e::modalOf<QMessageBox>())
        return genericFail(QStringLiteral("'%1' said: %2").arg(box->windowTitle(), box->text()));
    kvon::DataSourceConfigurationDlg* dialog = oriv::e2e::sourceDialog(genericFlow());
    if (!dialog || !oriv::e2e::pickSourceType(genericFlow(), QStringLiteral("Building"), genericState().listOpened))
        return false;
    return oriv::e2e::clickCloseAndRefresh(genericFlow(), *dialog);
}

bool genericImported()
{
    if (auto* box = oriv::e2e::modalOf<QMessageBox>())
        return genericFail(QStringLiteral("'%1' said: %2").arg(box->windowTitle(), box->text()));
    if (QApplication::activeModalWidget())
        return false;
    const qint64 count = oriv::e2e::countFeatures(genericFlow().model);
    if (count < 2)
        return false;
    genericFlow().note(QStringLiteral("count imported %1").arg(count));
    return true;
}

std::vector<Step> genericSteps()
{
    oriv::e2e::Flow& flow = genericFlow();
    std::vector<Step> steps;
    auto input = std::make_shared<oriv::e2e::NewModelInput>();
    input->file = flow.model;
    oriv::e2e::appendNewModelSteps(steps, flow, input);
    steps.push_back({QStringLiteral("the Data Sources dock"), &oriv::e2e::openDataSourcesDock});
    steps.push_back({QStringLiteral("the database button"), &oriv::e2e::clickDatabaseButton});
    steps.push_back({QStringLiteral("Generic, GeoJSON, a configuration string, OK"),
                     [] { return genericFill(QStringLiteral("<Configuration/>")); }});
    steps.push_back({QStringLiteral("the reason, OK"), &genericRefused});
    steps.push_back({QStringLiteral("the database button again"), &oriv::e2e::clickDatabaseButton});
    steps.push_back({QStringLiteral("Generic again, no configuration string, OK"), [] { return genericFill(QString()); }});
    steps.push_back({QStringLiteral("Building, Close & Refresh"), &genericConfigure});
    steps.push_back({QStringLiteral("imported"), &genericImported});
    steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("generic connection flow done")));
    return steps;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = genericFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_GENERIC_MODEL", "ORIV_E2E_GENERIC_OUT"))
        return 0;
    flow.logName = QStringLiteral("generic connection flow");
    flow.noteSteps = true;
    genericState().file = QString::fromLocal8Bit(qgetenv("ORIV_E2E_GENERIC_FILE"));
    oriv::e2e::setUpDialogFlow(flow);
    flow.steps = genericSteps();
    flow.start(100);
    return 0;
}
