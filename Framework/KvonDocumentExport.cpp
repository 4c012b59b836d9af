// Exporting the open model to model files: the loop over the targets of an
// export configuration, with its progress and the report of what failed.

#include "KvonDocument.h"

#include <Framework/AModelExportConfig.h>
#include <Framework/KvonModel.h>
#include <Framework/ProgressDialogEx.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Services/Progress.h>

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

namespace kvon {

namespace {

// Writes each target of an export configuration in turn and gathers the failures for a single
// message at the end. Both public entry points run the same loop and differ only in the texts and
// the flag passed in here. Cancelling ends the loop early, and files already written stay.
struct ExportLoopTexts {
    const char* dialogTitle;
    const wchar_t* overall;
    bool movra;              // checks cancelling first, never the latest format
};

// A null model is accepted: each target then fails with its own error text, so the user is told
// instead of nothing happening.
void exportRunTargets(KvonModel* model, AModelExportConfig& config, const ExportLoopTexts& texts)
{
    // Declared outside the inner block, so the list outlives the dialog and the progress, which
    // are destroyed before the message box opens.
    QStringList failures;
    {
        ProgressDialogEx dialog(QString::fromLatin1(texts.dialogTitle), nullptr);
        const int64_t count = static_cast<int64_t>(config.m_files.size());
        // Only two or more targets are counted as steps: three files give a total of 3, a single
        // file gives 0.
        Progress overall(texts.overall, count >= 2 ? count : 0);

        for (const auto& [key, layers] : config.m_files) {
            if (texts.movra && overall.isCanceled())
                break;
            // An empty key asks for a temporary file; the generated name is also the one shown in
            // the progress and in the failure report.
            const std::wstring fileName = key.empty() ? File::TempFileName(nullptr, L"IM_", L".movra") : key;
            const QString shown = QString::fromStdWString(fileName);
            std::wstring error;
            bool written = false;
            const auto exportOne = [&](bool latestFormat) {
                written = model && model->exportModel(fileName, layers, config.m_boundary, config.m_srs,
                                                      config.m_offset, !config.m_ignoreTextures,
                                                      config.m_optimizeMesh, latestFormat, &error);
                if (!model)
                    error = L"No model is open.";
            };
            // A lone target reports through the overall progress, and only here can the latest
            // format be chosen; with several targets it is off whatever the configuration says.
            if (count == 1) {
                overall.updateDescription(
                    QStringLiteral("Exporting scene content to \"%1\" ...").arg(shown).toStdWString());
                exportOne(!texts.movra && config.m_latestFormat);
            } else {
                Progress nested;
                nested.updateDescription(
                    QStringLiteral("Exporting scene content to\n\"%1\" ...").arg(shown).toStdWString());
                exportOne(false);
                // Passes a cancel of this target on to the overall progress, so that it can end
                // the whole run and not just one file.
                if (nested.isCanceled())
                    overall.cancel(false);
            }
            // The files that were not written are told once the progress is gone.
            if (!written)
                failures << QStringLiteral("\"%1\": %2").arg(shown, QString::fromStdWString(error));
            // The failure is recorded before this test, so an interrupted target that was not
            // written is still listed, while targets never started are not.
            if (!overall.incValue())
                break;
        }
    }
    if (!failures.isEmpty())
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Export Model"),
                             QStringLiteral("The model could not be exported to:\n%1")
                                 .arg(failures.join(QLatin1Char('\n'))),
                             QMessageBox::Ok);
}

} // namespace

// A null configuration does nothing, without a message.
void KvonDocument::ExportToFile(AModelExportConfig* config)
{
    if (config)
        exportRunTargets(m_model.get(), *config,
                         {"Exporting scene extent to File...", L"Exporting to File...", false});
}

void KvonDocument::ExportToMovra(AModelExportConfig* config)
{
    if (config)
        exportRunTargets(m_model.get(), *config,
                         {"Exporting scene extent to Movra...", L"Exporting to Movra...", true});
}

} // namespace kvon
