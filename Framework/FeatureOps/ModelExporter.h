#pragma once

// Exporting a document's model to model files: preparing a target, and the
// loop over the targets of an export configuration, with its progress and
// the report of what failed. The document owns one.
//
// Main thread only.

#include <Oriv_Platform/CleanupGuard.h>

#include <QString>

namespace kvon {

class AModelExportConfig;
class GeometryBuffer;
class KvonDocument;

class ModelExporter {
public:
    explicit ModelExporter(KvonDocument& document);
    ModelExporter(const ModelExporter&) = delete;
    ModelExporter& operator=(const ModelExporter&) = delete;

    // KvonDocument::SetupModelExport, ExportToFile and ExportToMovra.
    bool setup(AModelExportConfig* config, const QString& fileName, const GeometryBuffer& boundary,
               bool skipBridgesAndTunnels);
    void exportToFile(AModelExportConfig* config);
    void exportToMovra(AModelExportConfig* config);

private:
    // Runs one export loop; a second one asked for meanwhile (the user
    // works on while the file is written) is refused.
    void run(AModelExportConfig* config, bool movra);
    // While the files are written nothing may close the model under the
    // export: the application counts as busy with its document, so closing,
    // opening another model and quitting wait for it.
    cleanup_guard holdDocument();

    KvonDocument& m_document;
    bool m_running = false;
};

} // namespace kvon
