#pragma once

// Exporting a document's model to model files: preparing a target, and the
// loop over the targets of an export configuration, with its progress and
// the report of what failed. The document owns one.
//
// Main thread only.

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
    KvonDocument& m_document;
};

} // namespace kvon
