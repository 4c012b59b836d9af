// A plug-in for the operation-kill end-to-end test, built only with the
// tests. The script starts the real program twice on one model;
// ORIV_E2E_OPKILL_RUN names the run, ORIV_E2E_OPKILL_MODEL the model:
// - "grading": opens the shipped sample named by the model variable from
//   its tile and drops "Material/Grass" on a face of "Yard Pad"'s grading
//   as the pad grading flow does (E2ePadGrading.h);
// - "sizing": opens "Sample Village" from its tile and chooses Drainage >
//   Size Drainage Network on Canal Road as the drainage sizing flow does
//   (E2eDrainageSizing.h);
//   both note "file <path>" (the user's copy) and die as in a crash
//   (SIGKILL) as the operation's undo step is about to be committed: its
//   rows are in the file, its step is not (see OpKillWatch);
// - "reopen": opens the model file again as a user does (messages noted as
//   "message <title>: <text>" and answered with OK), notes "opened <ms>" and
//   "row <id> <value>" for every row of ORIV_E2E_OPKILL_CLASS, the value of
//   its column ORIV_E2E_OPKILL_COLUMN (a number to 9 decimals, text as the
//   hex of its UTF-8, "null").
// It writes status.txt in ORIV_E2E_OPKILL_OUT, then "ok <text>" or
// "failed <text>". Without the variables it does nothing.

#include "E2eDrainageSizing.h"
#include "E2eKillReopen.h"
#include "E2ePadGrading.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>

#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

using oriv::e2e::Step;

oriv::e2e::Flow& opKillFlow()
{
    static oriv::e2e::Flow flow;
    return flow;
}

// Hooks on the model's writer connection. The operations write their rows
// in transactions of their own, then the undo step (a row of kvon_undo) in
// one more: the commit of that transaction, once rows of the operation's
// table were committed before it, is the moment between the two. The
// process dies there, before SQLite writes the step's commit.
struct OpKillWatch {
    std::string table; // the operation's table
    std::atomic<int> committedRows{0};
    std::atomic<int> rows{0}; // of the transaction under way
    std::atomic<bool> step{false};
};

OpKillWatch& opKillWatch()
{
    static OpKillWatch watch;
    return watch;
}

void opKillUpdated(void*, int, const char*, const char* table, sqlite3_int64)
{
    OpKillWatch& w = opKillWatch();
    if (std::strcmp(table, "kvon_undo") == 0)
        w.step = true;
    else if (w.table == table)
        ++w.rows;
}

int opKillCommitting(void*)
{
    OpKillWatch& w = opKillWatch();
    if (w.step && w.committedRows > 0 && w.rows == 0) {
        oriv::e2e::Flow& flow = opKillFlow();
        flow.note(QStringLiteral("killed at the step's commit after %1 rows of %2")
                      .arg(w.committedRows.load())
                      .arg(QString::fromStdString(w.table)));
        flow.note(QStringLiteral("ok killed between the rows and the undo step"));
        ::kill(::getpid(), SIGKILL);
    }
    if (w.step && w.rows > 0)
        opKillFlow().note(QStringLiteral("step with %1 rows of %2 in its own transaction")
                              .arg(w.rows.load())
                              .arg(QString::fromStdString(w.table)));
    w.committedRows += w.rows.exchange(0);
    w.step = false;
    return 0;
}

void opKillRolledBack(void*)
{
    opKillWatch().rows = 0;
    opKillWatch().step = false;
}

kvon::KvonModel* opKillModel()
{
    kvon::KvonView* view = oriv::e2e::activeView();
    return view && view->Document() ? view->Document()->Model() : nullptr;
}

kvon::Database* opKillDb()
{
    kvon::KvonModel* model = opKillModel();
    return model ? model->Db() : nullptr;
}

// The user's copy noted, and the watch on its writer from now on.
Step opKillArm(const char* table)
{
    return {QStringLiteral("watch the writer"), [table] {
                kvon::Database* db = opKillDb();
                if (!db)
                    return false;
                opKillFlow().note(QStringLiteral("file ") + opKillModel()->Uri());
                opKillWatch().table = table;
                std::lock_guard<std::recursive_mutex> lock(db->StoreLock());
                sqlite3* writer = db->WriterConnection().Handle();
                sqlite3_update_hook(writer, &opKillUpdated, nullptr);
                sqlite3_rollback_hook(writer, &opKillRolledBack, nullptr);
                sqlite3_commit_hook(writer, &opKillCommitting, nullptr);
                return true;
            }};
}

// Reached only when the operation ended without the kill.
Step opKillNotKilled(const QString& undo)
{
    return {QStringLiteral("the operation's step"), [undo] {
                if (QApplication::activeModalWidget())
                    opKillFlow().finish(false, QStringLiteral("the operation asked a question"));
                else if (oriv::e2e::undoText() == undo)
                    opKillFlow().finish(false, QStringLiteral("the step was written and the program lives"));
                return false;
            }};
}

std::vector<Step> opKillGrading()
{
    std::vector<Step> steps;
    oriv::e2e::padState().flow = &opKillFlow();
    oriv::e2e::appendPadSetUp(steps, opKillFlow().model);
    steps.push_back(opKillArm("BuildingPad"));
    steps.push_back({QStringLiteral("drop the material"), [] {
                         bool sent = false;
                         return oriv::e2e::padSendDrop(sent);
                     }});
    steps.push_back(opKillNotKilled(QStringLiteral("Undo: Edit style")));
    return steps;
}

std::vector<Step> opKillSizing()
{
    std::vector<Step> steps;
    oriv::e2e::dsState().flow = &opKillFlow();
    oriv::e2e::appendSizingSetUp(steps);
    steps.push_back(opKillArm("Pipeline"));
    oriv::e2e::appendMenuChoice(steps, QStringLiteral("Size Drainage Network"));
    steps.push_back(opKillNotKilled(QStringLiteral("Undo: Size Drainage Network")));
    return steps;
}

QString opKillValue(const fdo::Value& value)
{
    if (value.IsNull())
        return QStringLiteral("null");
    if (value.IsNumber())
        return QString::number(value.AsReal(), 'f', 9);
    return QString::fromLatin1(QString::fromStdWString(value.AsString()).toUtf8().toHex().toUpper());
}

Step opKillRows()
{
    return {QStringLiteral("note the rows"), [] {
                kvon::Database* db = opKillDb();
                if (!db)
                    return false;
                const std::wstring column = QString::fromLocal8Bit(qgetenv("ORIV_E2E_OPKILL_COLUMN")).toStdWString();
                kvon::DatabaseTable table(db, db->GetClassID(QString::fromLocal8Bit(qgetenv("ORIV_E2E_OPKILL_CLASS")).toStdWString()));
                if (!table.isValid()) {
                    opKillFlow().finish(false, QStringLiteral("the reopened model lacks the class"));
                    return true;
                }
                for (int64_t id : table.queryIDs())
                    if (table.queryID(id))
                        opKillFlow().note(QStringLiteral("row %1 %2").arg(id).arg(opKillValue(table.get(column))));
                return true;
            }};
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Oriv_PluginEntryPoint(int phase)
{
    oriv::e2e::Flow& flow = opKillFlow();
    if (!flow.beginAtLoad(phase, "ORIV_E2E_OPKILL_MODEL", "ORIV_E2E_OPKILL_OUT"))
        return 0;
    flow.logName = QStringLiteral("operation kill flow");
    flow.noteSteps = true;
    flow.giveUpMs = 200000;
    const QByteArray run = qgetenv("ORIV_E2E_OPKILL_RUN");
    if (run == "grading") {
        flow.steps = opKillGrading();
    } else if (run == "sizing") {
        flow.ready = [] { return oriv::e2e::windowShown(); };
        flow.steps = opKillSizing();
    } else {
        flow.ready = [] { return oriv::e2e::windowShown(); };
        oriv::e2e::answerMessages(flow);
        flow.steps.push_back(oriv::e2e::openTimedStep(flow, true));
        flow.steps.push_back(opKillRows());
        flow.steps.push_back(flow.doneStep(QStringLiteral("done"), QStringLiteral("operation kill reopen done")));
    }
    flow.start(run == "grading" ? 100 : 50);
    return 0;
}
