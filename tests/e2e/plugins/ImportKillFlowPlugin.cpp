// A plug-in for the import-kill end-to-end test, built only with the tests.
// The script starts the real program twice on one model;
// ORIV_E2E_IMPORTKILL_RUN names the run, ORIV_E2E_IMPORTKILL_MODEL the
// model and ORIV_E2E_IMPORTKILL_SOURCE the feature file to import:
// - "import": opens the model, connects the file as the Data Sources dock's
//   Add File does (Building, NAME to Name), adds it and refreshes it through
//   the dock's own refresh; when the dock announces the changed class (the
//   rows are in the file, the refresh's undo step not yet written) it notes
//   "imported <rows>" and dies as in a crash (SIGKILL);
// - "reopen": opens the model again as a user does (its messages noted as
//   "message <title>: <text>" and answered with OK), notes "opened <ms>" and
//   "rows <n>" (the imported class's rows) and ends.
// It writes status.txt in ORIV_E2E_IMPORTKILL_OUT ("imported", "opened" and
// "rows" lines, then "ok <text>" or "failed <text>"). Without the variables
// it does nothing.

#include "E2eDataSources.h"
#include "E2eFlow.h"
#include "E2eKillReopen.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>

#include <QFileInfo>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

using oriv::e2e::Step;

const wchar_t kImportKillClass[] = L"Building";

oriv::e2e::Flow& importKillFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

kvon::KvonModel* importKillModel()
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    kvon::KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    return doc ? doc->Model() : nullptr;
}

qint64 importKillRows()
{
    kvon::KvonModel* model = importKillModel();
    kvon::Database* db = model ? model->Db() : nullptr;
    const kvon::ClassID id = db ? db->GetClassID(kImportKillClass) : -1;
    return id < 0 ? -1 : kvon::CityObject(db, id).queryCount();
}

// The file connected, mapped and added as the dock's Add File does, then
// refreshed through the dock; killed once the dock announces the class.
Step importKillImport()
{
    return {QStringLiteral("import the file"), [] {
                oriv::e2e::Flow& flow = importKillFlow();
                kvon::KvonModel* model = importKillModel();
                kvon::DataSourceExplorer* explorer = oriv::e2e::dataSourceExplorer();
                if (!model || !explorer)
                    return false;
                const QString source = QString::fromLocal8Bit(qgetenv("ORIV_E2E_IMPORTKILL_SOURCE"));
                std::shared_ptr<kvon::api::IDataProvider> provider;
                kvon::api::DataProviderRegistry::Instance().Enumerate(
                    (QStringLiteral(".") + QFileInfo(source).suffix()).toStdWString(), [&provider](const auto& p) {
                        provider = p;
                        return false;
                    });
                std::shared_ptr<kvon::api::DataImportConfig> config;
                QString error;
                if (provider)
                    provider->fileConnect(
                        model,
                        [&config](const std::shared_ptr<kvon::api::DataImportConfig>& c) {
                            config = c;
                            return true;
                        },
                        source.toStdWString(), [&error](const wchar_t* text) {
                            error += QString::fromWCharArray(text ? text : L"");
                            return true;
                        });
                if (!config) {
                    flow.finish(false, QStringLiteral("the file did not connect: ") + error);
                    return true;
                }
                config->targetClassName = kImportKillClass;
                if (auto fdo = std::dynamic_pointer_cast<kvon::api::FdoDataImportConfig>(config))
                    fdo->attributeMappings[L"Name"] = {L"NAME", kvon::UOM_None};
                if (!config->save(false)) {
                    flow.finish(false, QStringLiteral("the data source was not added"));
                    return true;
                }
                kvon::KvonApplication::Instance()->ActiveDocument()->UndoCheckpoint(
                    QStringLiteral("Add data source(s)"), kvon::UndoType_Default);
                QObject::connect(explorer, &kvon::DataSourceExplorer::featureClassesChanged, explorer, [] {
                    importKillFlow().note(QStringLiteral("imported %1").arg(importKillRows()));
                    importKillFlow().finish(true, QStringLiteral("import run killed after the import"));
                    // As a crash ends it: the refresh's undo step is never written.
                    ::kill(::getpid(), SIGKILL);
                });
                explorer->operateOnConfigs(kvon::DataSourceExplorer::Refresh, {config}, false);
                flow.finish(false, QStringLiteral("the refresh ended without announcing the class"));
                return true;
            }};
}

Step importKillCheck()
{
    return {QStringLiteral("note the rows"), [] {
                oriv::e2e::Flow& flow = importKillFlow();
                kvon::KvonModel* model = importKillModel();
                if (!model || !model->Db())
                    return false;
                flow.note(QStringLiteral("rows %1").arg(importKillRows()));
                return true;
            }};
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = importKillFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_IMPORTKILL_MODEL", "ORIV_E2E_IMPORTKILL_OUT"))
        return 0;
    flow.logName = QStringLiteral("import kill flow");
    flow.noteSteps = true;
    // Watchdogs against a hang only: a server-sized import takes minutes.
    flow.giveUpMs = 3500000;
    flow.stepMs = 3400000;
    oriv::e2e::setUpDialogFlow(flow);
    if (qgetenv("ORIV_E2E_IMPORTKILL_RUN") == "import") {
        flow.steps.push_back(oriv::e2e::openTimedStep(flow, false));
        flow.steps.push_back({QStringLiteral("the Data Sources dock"), &oriv::e2e::openDataSourcesDock});
        flow.steps.push_back(importKillImport());
    } else {
        oriv::e2e::answerMessages(flow);
        flow.steps.push_back(oriv::e2e::openTimedStep(flow, true));
        flow.steps.push_back(importKillCheck());
        flow.steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("import kill reopen done")));
    }
    flow.start(50);
    return 0;
}
