/*
 * Prepares an export configuration and writes its targets one after another. setup fills in the
 * boundary, the coordinate system and the layers of one target, keyed by file name; the two export
 * calls then share run, which differs between them only in texts and format rules. Each file is
 * written while the main thread keeps handling input, so run guards against a second start and
 * holds the document for the whole loop. Outcomes are gathered per target and told in one message
 * at the end.
 */
#include "ModelExporter.h"

#include <Framework/AModelExportConfig.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonProgressReporter.h>
#include <Framework/KvonPrompt.h>
#include <Framework/KvonView.h>
#include <Framework/Utils/WatchFunc.h>

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Services/Progress.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ITileMeshSource.h>

#include <QStringList>

#include <algorithm>

namespace kvon {

namespace {

// The texts and the one rule by which the two kinds of export differ; exportRunTargets is
// otherwise the same for both.
struct ExportLoopTexts {
    const char* dialogTitle;
    const wchar_t* overall;
    const char* watchOne;    // the watched call's text with a single target
    bool movra;              // checks cancelling first, never the latest format
};

// What the document's view draws from (its styles' colours, textures and
// placed models), else null.
std::shared_ptr<const ITileMeshSource> exportViewSource(KvonDocument& document)
{
    // The active view counts only if it shows this very document; with another document in front
    // the export gets no source and not the styles of the wrong model.
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    BrivoGraphicsContext* gc = view && view->Document() == &document ? view->graphicsContext() : nullptr;
    return gc ? gc->tileMeshSource() : nullptr;
}

// Takes a null model too: each target then fails with its own message instead of the loop being
// skipped.
void exportRunTargets(KvonModel* model, AModelExportConfig& config, const ExportLoopTexts& texts,
                      const std::shared_ptr<const ITileMeshSource>& source)
{
    QStringList failures;
    QStringList written;
    bool stopped = false;
    {
        // The inner block ends the progress display before the message boxes below are opened.
        const KvonProgressReporter::Scope progressShown(QString::fromLatin1(texts.dialogTitle));
        const int64_t count = static_cast<int64_t>(config.m_files.size());
        // Only two or more targets give the overall bar a range: three files make three steps, a
        // single file passes 0.
        Progress overall(texts.overall, count >= 2 ? count : 0);

        for (const auto& [key, layers] : config.m_files) {
            // Only the Movra loop looks at the cancel flag before a target; the file loop looks
            // after each one, at the end of the body.
            if (texts.movra && overall.isCanceled()) {
                stopped = true;
                break;
            }
            // An empty key asks for a temporary file; the generated name is the one shown in the
            // progress and in the final report.
            const std::wstring fileName = key.empty() ? File::TempFileName(nullptr, L"IM_", L".movra") : key;
            const QString shown = QString::fromStdWString(fileName);
            std::wstring error;
            bool done = false;
            // The file is written on a pool thread while this thread goes on
            // drawing and answering the user: the store reads on any thread
            // and the view's mesh source is made for pool threads.
            const auto exportOne = [&](bool latestFormat, const QString& watchText) {
                if (!model) {
                    error = L"No model is open.";
                    return;
                }
                // The lambda writes to done and error by reference, and both are read right after
                // exec, so exec has to return only after the call has ended.
                WatchFunc::exec(
                    [&] {
                        done = model->exportModel(fileName, layers, config.m_boundary, config.m_srs,
                                                  config.m_offset, !config.m_ignoreTextures,
                                                  config.m_optimizeMesh, latestFormat, &error, source);
                    },
                    watchText, WatchFunc::AllowUserInput, false);
                // Covers an export that ended without success and without a text, so that no line
                // of the failure report lacks a reason.
                if (!done && error.empty())
                    error = L"The export stopped with an error; the log has it.";
            };
            if (count == 1) {
                overall.updateDescription(
                    QStringLiteral("Exporting scene content to \"%1\" ...").arg(shown).toStdWString());
                // The latest format is possible only here: a single target, not for Movra, with
                // the option set. Several targets always pass false.
                exportOne(!texts.movra && config.m_latestFormat, QString::fromLatin1(texts.watchOne));
            } else {
                Progress nested;
                nested.updateDescription(
                    QStringLiteral("Exporting scene content to\n\"%1\" ...").arg(shown).toStdWString());
                exportOne(false, QStringLiteral("Exporting scene..."));
                // A cancel on the nested progress concerns one file; handing it to the overall
                // progress makes the test at the end of the body stop the loop.
                if (nested.isCanceled())
                    overall.cancel(false);
            }
            // The files that were not written are told once the progress is gone.
            if (done)
                written << QStringLiteral("\"%1\"").arg(shown);
            else
                failures << QStringLiteral("\"%1\": %2").arg(shown, QString::fromStdWString(error));
            // Comes after the outcome is recorded, so the file in work still counts. Cancelling in
            // the second of three targets records two outcomes and never starts the third.
            if (!overall.incValue() || overall.isCanceled()) {
                stopped = true;
                break;
            }
        }
    }
    // Failures are told even after a cancel, and then the files that were written are not listed.
    // A cancelled run without failures ends silently, as the user ended it.
    if (!failures.isEmpty())
        KvonPrompt::ask(KvonPrompt::Icon::Warning, KvonPrompt::Over::ActiveWindow, QStringLiteral("Export Model"),
                        QStringLiteral("The model could not be exported to:\n%1").arg(failures.join(QLatin1Char('\n'))));
    else if (!stopped && !written.isEmpty())
        // The files can take long to write: the user learns when they are there.
        KvonPrompt::ask(KvonPrompt::Icon::Information, KvonPrompt::Over::ActiveWindow, QStringLiteral("Export Model"),
                        QStringLiteral("The model was exported to:\n%1").arg(written.join(QLatin1Char('\n'))));
}

// Whether a class of the model has data of its own to export.
bool exportClassQualifies(const Database* db, ClassID cls, bool skipBridgesAndTunnels)
{
    // Component roads and the component classes of bridges and tunnels never qualify, whatever
    // they hold; bridges and tunnels themselves drop out only on request, and an empty table
    // disqualifies the rest.
    const ClassType type = db->GetClassType(cls);
    if (type == ClassType_ComponentRoad || Bridge::IsComponentClassType(type, true)
        || Tunnel::IsComponentClassType(type, true))
        return false;
    if (skipBridgesAndTunnels && (type == ClassType_Bridge || type == ClassType_Tunnel))
        return false;
    return !DatabaseTable(db, cls).queryIsEmpty();
}

} // namespace

ModelExporter::ModelExporter(KvonDocument& document) : m_document(document) {}

// Adds one target to the configuration. When it returns false for lack of data, the boundary and
// the coordinate system have already been written, but m_files is unchanged.
bool ModelExporter::setup(AModelExportConfig* config, const QString& fileName, const GeometryBuffer& boundary,
                          bool skipBridgesAndTunnels)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!config)
        return false;
    config->m_boundary = boundary;

    KvonModel* model = m_document.Model();
    const Database* db = model ? model->Db() : nullptr;
    if (model) {
        const std::shared_ptr<SRSCoordSys> userCS = model->getUserCS();
        // A projected user system is used as it is. A geographic or absent one is replaced by the
        // UTM projection that fits the boundary best, or the model's extent when the boundary has
        // no valid box.
        if (userCS && !userCS->IsGeographic()) {
            config->m_srs = userCS;
        } else {
            // The boundary is given in the user system when there is one; a
            // model without one is placed in its database's system.
            const std::shared_ptr<SRSCoordSys> dbCS = db ? db->GetCoordinateSystem() : nullptr;
            const BBox2d box = boundary.GetBBox2d();
            if (box.isValid()) {
                const std::shared_ptr<SRSCoordSys> from = userCS ? userCS : dbCS;
                config->m_srs = from ? from->GetBestFittingUTM84Projection(box) : nullptr;
            } else {
                config->m_srs = dbCS ? dbCS->GetBestFittingUTM84Projection(model->getExtent()) : nullptr;
            }
        }
    }

    std::vector<int64_t> layers;
    // A layer is taken as soon as one of its classes qualifies, so a layer of bridges and roads
    // stays in even when bridges are skipped, provided the roads have data.
    for (const Layer& layer : Layer::GetLayers(db)) {
        const auto& classes = layer.getClassIDs();
        if (std::any_of(classes.begin(), classes.end(),
                        [&](ClassID cls) { return exportClassQualifies(db, cls, skipBridgesAndTunnels); }))
            layers.push_back(layer.getID());
    }
    if (layers.empty()) {
        KvonPrompt::ask(KvonPrompt::Icon::Warning, KvonPrompt::Over::ActiveWindow, QStringLiteral("Export Model"),
                        QStringLiteral("There is no data to export."));
        return false;
    }
    // A second setup with the same file name replaces that target's layers; another name adds a
    // target.
    config->m_files[fileName.toStdWString()] = std::move(layers);
    return true;
}

void ModelExporter::exportToFile(AModelExportConfig* config)
{
    run(config, false);
}

void ModelExporter::exportToMovra(AModelExportConfig* config)
{
    run(config, true);
}

void ModelExporter::run(AModelExportConfig* config, bool movra)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!config)
        return;
    // The main thread handles input during a write, so a second export command can arrive here
    // before the first has returned.
    if (m_running) {
        KvonPrompt::ask(KvonPrompt::Icon::Warning, KvonPrompt::Over::ActiveWindow, QStringLiteral("Export Model"),
                        QStringLiteral("An export of this model is still running. Export again once it has ended."));
        return;
    }
    m_running = true;
    // Guards are undone in reverse order: the document is released first, then m_running is
    // cleared. Both happen on an exception as well, so a failed export does not block the next
    // one.
    const cleanup_guard running([this] { m_running = false; });
    const cleanup_guard held = holdDocument();
    const ExportLoopTexts texts =
        movra ? ExportLoopTexts{"Exporting scene extent to Movra...", L"Exporting to Movra...", "Exporting scene...", true}
              : ExportLoopTexts{"Exporting scene extent to File...", L"Exporting to File...", "Exporting scene.,..", false};
    exportRunTargets(m_document.Model(), *config, texts, exportViewSource(m_document));
}

cleanup_guard ModelExporter::holdDocument()
{
    KvonApplication* app = KvonApplication::Instance();
    // When the document is already pending, an empty guard is returned: the earlier holder keeps
    // its mark, and the end of this export does not clear it.
    if (!app || app->m_documentPending)
        return cleanup_guard();
    return app->setDocPending();
}

} // namespace kvon
