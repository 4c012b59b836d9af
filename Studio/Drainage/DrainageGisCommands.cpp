/*
 * Adds five drainage commands to the main window from one table and runs them: three read a
 * Shapefile into the model, two write a ground surface as a GeoTIFF. A command's handler finds the
 * active document, asks for a path and shows the message that Run returns, with ok choosing
 * between information and warning. In Run an export ends right after writing. An import goes
 * through file checks, a watched task with the model's signals blocked, and then the change
 * notice, the undo checkpoint and the redraw, in that order.
 */
#include <Studio/Drainage/DrainageGisCommands.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Utils/WatchFunc.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Database.h>
#include <Studio/StudioMainWindow.h>
#include <WaterAndUtility/WaterCore/Settings/DrainageAnalysisSettings.h>
#include <WaterAndUtility/WaterCore/Utils/DataExchangeUtils.h>

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QSignalBlocker>

namespace kvon {

namespace {

struct GisCommandRow {
    DrainageGisCommands::Kind kind;
    const char* name;
    const char* text;
    const char* toolTip;
    const char* order;
};

// QT_TRANSLATE_NOOP leaves the text as it is and only marks it for the translation tools; the
// lookup happens in gisTr(), whose context must stay the same as the one written here. A new
// import kind also needs its place in gisIsImport(), gisUndoText() and the switch in Run, or it is
// treated as an export.
const GisCommandRow kGisCommands[] = {
    {DrainageGisCommands::ImportOutlets, "action_Drainage_ImportOutlets", QT_TRANSLATE_NOOP("kvon::DrainageGisCommands", "Import Outlets..."),
     QT_TRANSLATE_NOOP("kvon::DrainageGisCommands", "Import watershed outlets from a Shapefile"), "1100"},
    {DrainageGisCommands::ImportStreams, "action_Drainage_ImportStreams", QT_TRANSLATE_NOOP("kvon::DrainageGisCommands", "Import Streams..."),
     QT_TRANSLATE_NOOP("kvon::DrainageGisCommands", "Import streams with their order and magnitude from a Shapefile"),
     "1200"},
    {DrainageGisCommands::ImportWatersheds, "action_Drainage_ImportWatersheds",
     QT_TRANSLATE_NOOP("kvon::DrainageGisCommands", "Import Watersheds..."),
     QT_TRANSLATE_NOOP("kvon::DrainageGisCommands", "Import watersheds from a Shapefile"), "1300"},
    {DrainageGisCommands::ExportExistingGround, "action_Drainage_ExportExistingGround",
     QT_TRANSLATE_NOOP("kvon::DrainageGisCommands", "Export Existing Ground..."),
     QT_TRANSLATE_NOOP("kvon::DrainageGisCommands", "Write the surveyed ground as a GeoTIFF in UTM"), "1400"},
    {DrainageGisCommands::ExportProposedGround, "action_Drainage_ExportProposedGround",
     QT_TRANSLATE_NOOP("kvon::DrainageGisCommands", "Export Proposed Ground..."),
     QT_TRANSLATE_NOOP("kvon::DrainageGisCommands", "Write the graded ground as a GeoTIFF in UTM"), "1500"},
};

QString gisTr(const char* text)
{
    return QCoreApplication::translate("kvon::DrainageGisCommands", text);
}

bool gisIsImport(DrainageGisCommands::Kind kind)
{
    return kind == DrainageGisCommands::ImportOutlets || kind == DrainageGisCommands::ImportStreams
           || kind == DrainageGisCommands::ImportWatersheds;
}

// Names both the watched task and the undo step. The default stands for watersheds alone, because
// Run returns for the exports before asking.
QString gisUndoText(DrainageGisCommands::Kind kind)
{
    switch (kind) {
    case DrainageGisCommands::ImportOutlets: return QStringLiteral("Import Outlets");
    case DrainageGisCommands::ImportStreams: return QStringLiteral("Import Streams");
    default: return QStringLiteral("Import Watersheds");
    }
}

} // namespace

QString DrainageGisCommands::Run(Kind kind, KvonDocument* document, const QString& path, bool& ok)
{
    // Set first, so that each early return below counts as a failure and its message is shown as a
    // warning.
    ok = false;
    KvonModel* model = document ? document->Model() : nullptr;
    // A null document ends here as well, so past this point document, model and database are all
    // present.
    if (!model || !model->Db())
        return gisTr("Open a model first.");
    const std::wstring file = path.toStdWString();
    // Exports run directly on the calling thread, with no paused view, no undo step and no change
    // notice, and return here. Everything below is for imports.
    if (!gisIsImport(kind)) {
        ok = kind == ExportExistingGround ? DataExchangeUtils::ExportEGSurfaceAsGeotiff(model, file, nullptr)
                                          : DataExchangeUtils::ExportPGSurfaceAsGeotiff(model, file, nullptr);
        return ok ? gisTr("The ground was written to %1.").arg(QDir::toNativeSeparators(path))
                  : gisTr("The ground could not be written to %1: the model needs a coordinate system with a UTM "
                          "zone, and the folder must be writable.")
                        .arg(QDir::toNativeSeparators(path));
    }
    if (DataExchangeUtils::IsInvalidOrEmptyShapefile(file))
        return gisTr("%1 is not a Shapefile with features.").arg(QDir::toNativeSeparators(path));
    // Asked only for streams, and only once the file is known to hold features. Both checks come
    // before the model is touched, so a refused file needs no clean-up.
    if (kind == ImportStreams && DataExchangeUtils::IsZeroLengthStreamShapefile(file))
        return gisTr("%1 holds only a stream of no length.").arg(QDir::toNativeSeparators(path));
    DataExchangeUtils::DirtyRegions regions;
    std::wstring id, failure;
    // Read before the task starts, so the task works with a fixed value and does not reach into
    // the shared settings.
    const double pinScale = DrainageAnalysisSettings::Instance()->getPointPinScale();
    // Read and written on a task under the progress window, whose Cancel the import
    // checks; the view draws nothing of the model meanwhile.
    const auto import = [&] {
        switch (kind) {
        case ImportOutlets:
            ok = DataExchangeUtils::ImportOutletsFromSHP(model, file, regions, id, pinScale, &failure);
            break;
        case ImportStreams: ok = DataExchangeUtils::ImportStreamsFromSHP(model, file, regions, &failure); break;
        default: ok = DataExchangeUtils::ImportWatershedsFromSHP(model, file, regions, id, &failure); break;
        }
    };
    // The model's notices wait for the main thread (below), as the data source explorer's do.
    const auto watched = [&] {
        // Qt drops signals raised while blocked and does not queue them, so what listeners need to
        // know must be sent again afterwards. The blocker ends with this lambda, before the
        // notices below go out.
        const QSignalBlocker blocker(model);
        WatchFunc::exec(import, gisUndoText(kind), WatchFunc::ExcludeUserInput, true);
    };
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    // Pausing matters only if the active view shows this very model. With another model in view,
    // or no view or application at all, the same work runs directly.
    if (view && view->Model() == model)
        view->ExecuteWhilePaused(watched);
    else
        watched();
    // A failed import changed nothing: no step to undo.
    if (!ok)
        return gisTr("%1 could not be imported: %2")
            .arg(QFileInfo(path).fileName(),
                 failure.empty() ? gisTr("the log says why.") : QString::fromStdWString(failure));
    // Reached only after a successful import, back in the calling thread and with the model's
    // signals on again.
    model->dataSourceChanged.emit(true);
    document->UndoCheckpoint(gisUndoText(kind), UndoType_Default);
    // An import that reports no regions still gets its undo step but skips the redraw.
    if (!regions.empty()) {
        // Copied into the map type whose address Generate takes. If the import touched keys 3 and
        // 7, the loop signals each of them once, and a single Generate call then covers the boxes
        // of both.
        const std::map<short, std::vector<BBox2d>> redrawn(regions.begin(), regions.end());
        for (const auto& entry : redrawn)
            document->SignalFeaturesChanged(entry.first);
        model->Generate(&redrawn, false, false, false, false);
    }
    return gisTr("%1 was imported.").arg(QFileInfo(path).fileName());
}

void DrainageGisCommands::Add(KvonMainWindow& window, QWidget* parent)
{
    // The handlers live as long as the window's commands and may outlast the parent widget. The
    // QPointer then turns null and the dialogs open without a parent, where a plain pointer would
    // dangle.
    QPointer<QWidget> owner(parent);
    for (const GisCommandRow& row : kGisCommands) {
        auto* action = new QAction(gisTr(row.text), &window);
        action->setObjectName(QLatin1String(row.name));
        action->setToolTip(gisTr(row.toolTip));
        action->setProperty("cmd_icon", QStringLiteral("flash/icon_drainage"));
        action->setProperty("cmd_group", QStringLiteral("Drainage"));
        action->setProperty("cmd_subgroup", QStringLiteral("Preliminary Analysis"));
        action->setProperty("cmd_order", QLatin1String(row.order));
        const Kind kind = row.kind;
        // The handler holds copies of the kind and of the text pointer, which stays valid because
        // it points to a string literal. The document is looked up at each click, so the command
        // acts on whichever one is active then.
        window.AddCommand(
            action,
            [owner, kind, text = row.text](QAction*) {
                KvonApplication* app = KvonApplication::Instance();
                KvonDocument* document = app ? app->ActiveDocument() : nullptr;
                // Also covers a null application, so app can be used without a check below.
                if (!document)
                    return;
                // The menu text doubles as the dialog title: "Import Outlets..." becomes "Import
                // Outlets".
                const QString title = gisTr(text).remove(QStringLiteral("..."));
                // Start in the user's own folders, not the program's working folder.
                const QString path =
                    gisIsImport(kind)
                        ? QFileDialog::getOpenFileName(owner, title, app->GetUserDataSourcePath(),
                                                       gisTr("Shapefiles (*.shp)"))
                        : QFileDialog::getSaveFileName(owner, title, app->GetUserSaveAsPath(),
                                                       gisTr("GeoTIFF (*.tif)"));
                // An empty path means that the user cancelled, so no message is shown.
                if (path.isEmpty())
                    return;
                bool ok = false;
                const QString message = Run(kind, document, path, ok);
                if (ok)
                    QMessageBox::information(owner, title, message);
                else
                    QMessageBox::warning(owner, title, message);
            },
            &StudioMainWindow::NeedsDocument, CommandAppearanceFlags(1), true);
    }
}

} // namespace kvon
