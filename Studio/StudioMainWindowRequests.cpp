// The requests the canvas UI sends to the main window, and the window's
// commands that are neither model files nor docks: preferences, the attribute
// filter, the getting-started pages and the camera step.

#include "StudioMainWindow.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/PreviewFeatures/PreviewFeatureManager.h>
#include <Framework/SelectionSet.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Flarex/Debugger.h>
#include <Oriv_Flarex/FlarexBindableUIManager.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/MainThread.h>
#include <Oriv_Platform/Services/CmdDispatch.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <QMessageBox>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <string>

namespace {

const char kRequestsRecentModelsKey[] = "Mru.Cities";
// Translations may point it elsewhere (GetUrl reads it through "URL").
const char kRequestsGettingStartedUrl[] = "https://help.corvane.com/terrovan/getting-started";

// The text argument of a debug request: empty when missing or not a text.
std::string requestsText(const kvon::Dom& args)
{
    return args[0].asString();
}

void requestsLogAt(kvon::Log::Level level, const std::string& text)
{
    KVON_LOG(level, text);
    kvon::ui::Debugger* debugger = kvon::ui::Debugger::Instance();
    if (debugger && debugger->available())
        debugger->log(level, text);
}

// Which feature classes a filter may select.
bool requestsFilterableClassType(kvon::ClassType type, bool landAreas)
{
    if (type == 216)
        return landAreas;
    if (type == 211 || type == 212 || type == 215 || type == 217)
        return false;
    return type == 103 || (type >= 201 && type <= 1999) || type == 2001 || type == 2004;
}

// Tells the user that a command needs a dialog that this build does not
// have; the log says it in any case.
void requestsNotAvailable(QWidget* parent, const QString& title, const QString& text)
{
    KVON_LOG(kvon::Log::Warning, title << ": " << text);
    const kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    if (app && app->IsUseDialogsEnabled())
        QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

} // namespace

void StudioMainWindow::RegisterRpcActions()
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    if (!app)
        return;
    kvon::CmdDispatch& dispatch = app->CmdHandler();

    dispatch.AddHandler("ID_App_Recent", [](const kvon::Dom& args) {
        const int64_t index = args[0].asInt(0);
        // The request may come from any thread and must not wait for the open.
        kvon::MainThread::InvokeAsync(
            [index] {
                kvon::KvonApplication* application = kvon::KvonApplication::Instance();
                if (!application)
                    return;
                const QStringList recent = application->GetMRUStringList(QLatin1String(kRequestsRecentModelsKey));
                if (index < 0 || index >= recent.size())
                    return;
                application->OpenDocument(recent.at(static_cast<int>(index)), true, false, false, nullptr);
            },
            kvon::MainThread::Normal);
    });

    // The movie names the UI by its uid first, then the command; what
    // follows is the command's own arguments.
    dispatch.AddHandler("ID_BindableUI_CmdThroat", [](const kvon::Dom& args) {
        const std::wstring uid = kvon::Utf8ToW(args[0].asString());
        const std::string command = args[1].asString();
        kvon::Dom forwarded = kvon::Dom::Array();
        for (size_t i = 2; i < args.size(); ++i)
            forwarded.append(args[i]);
        kvon::FlarexBindableUIManager::Instance().dispatchCommand(uid, command, forwarded);
    });

    dispatch.AddHandler("ID_Debug_Info",
                        [](const kvon::Dom& args) { requestsLogAt(kvon::Log::Info, requestsText(args)); });
    dispatch.AddHandler("ID_Debug_Warn",
                        [](const kvon::Dom& args) { requestsLogAt(kvon::Log::Warning, requestsText(args)); });
    dispatch.AddHandler("ID_Debug_Error",
                        [](const kvon::Dom& args) { requestsLogAt(kvon::Log::Error, requestsText(args)); });

    dispatch.AddHandler("ID_Debug_ToConsole", [](const kvon::Dom& args) {
        const std::string text = requestsText(args);
        // UTF-8 through the narrow stream: standard error is byte-oriented
        // once anything narrow was written to it, and then a wide write
        // would be lost.
        std::cerr << text << std::endl;
        kvon::ui::Debugger* debugger = kvon::ui::Debugger::Instance();
        if (debugger && debugger->available())
            debugger->log(text);
    });
}

void StudioMainWindow::ShowAppPreferences()
{
    requestsNotAvailable(this, tr("Application Options"),
                         tr("The application options dialog is not available in this version."));
}

void StudioMainWindow::ShowFdoExpressionEditor()
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    kvon::KvonDocument* document = app ? app->ActiveDocument() : nullptr;
    kvon::Database* database = app ? app->GetActiveModelDb() : nullptr;
    const std::shared_ptr<kvon::SelectionSet> selection = document ? document->GetSelectionSet() : nullptr;

    const kvon::PreviewFeatureManager* previews = kvon::PreviewFeatureManager::Get();
    const bool landAreas = previews && previews->isEnabled("LandAreas");
    std::set<kvon::ClassID> eligible;
    if (database && selection) {
        selection->getSelectableClassIDs([&](kvon::ClassID id) {
            if (requestsFilterableClassType(database->GetClassType(id), landAreas))
                eligible.insert(id);
            return true;
        });
    }

    if (eligible.empty()) {
        const kvon::KvonApplication* application = kvon::KvonApplication::Instance();
        if (application && application->IsUseDialogsEnabled()) {
            QMessageBox::information(this, tr("No Selectable Feature Classes"),
                                     tr("There must be at least one selectable feature class.\nThe selectability of "
                                        "feature classes can be changed in the Model Explorer."),
                                     QMessageBox::Ok);
        }
        KVON_LOG(kvon::Log::Info, "Create Attribute Filter: no selectable feature classes.");
        return;
    }

    QStringList names;
    for (const kvon::ClassID id : eligible)
        names << QString::fromStdWString(database->GetDBClassName(id));
    requestsNotAvailable(this, tr("Create Attribute Filter"),
                         tr("The expression editor is not available in this version.\nA filter could select "
                            "features of: %1.")
                             .arg(names.join(QStringLiteral(", "))));
}

void StudioMainWindow::OpenGettingStartedPage()
{
    if (const kvon::KvonApplication* app = kvon::KvonApplication::Instance())
        app->OpenUrl(app->GetUrl(kRequestsGettingStartedUrl));
}

int StudioMainWindow::CalcCameraRaiseLowerDelta()
{
    constexpr int kSmallest = 30;
    constexpr int kLargest = 1500;
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    kvon::KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    const kvon::ICanvas* canvas = view ? view->canvas() : nullptr;
    const kvon::ICamera* camera = canvas ? canvas->getCamera() : nullptr;
    if (!camera)
        return kSmallest;

    kvon::Vec3d eye = camera->viewPoint().eye;
    kvon::Vec3d ground = camera->viewPoint().target;
    const bool found = canvas->findElevationECEF(ground);
    // Heights of an earth-centred scene are measured from the ellipsoid; a
    // model's own coordinates have z up already.
    if (canvas->isGeocentric()) {
        kvon::GlobeMath::Geocentric2LL(eye);
        kvon::GlobeMath::Geocentric2LL(ground);
    }
    const double height = found ? std::abs(eye[2] - ground[2]) : eye[2];
    const double rounded = std::floor(height + 0.5);
    if (!(rounded >= kSmallest))
        return kSmallest;
    return rounded > kLargest ? kLargest : static_cast<int>(rounded);
}
