/*
 * Runs the drainage, culvert, right-of-way and export commands of one road and words their outcome
 * for the user. A command looks up the services it needs when it is called, lets them change the
 * model, then reports through a tip, a notification or a message box; some also redraw the touched
 * regions and fire events for listeners. The availability checks are separate functions so that
 * menus can ask before a click, yet the commands test for their services again. Sizing and the
 * reports window take their folder from one function, so both use the same place. Where the two
 * menus differ in wording or in how a failure appears, the menu kind passed in decides.
 */
#include "RoadAssetCommands.h"

#include "RoadMenuSupport.h"

#include <RoadsHighwaysUi/Dialogs/DrainageQuantitiesDialog.h>
#include <RoadsHighwaysUi/Dialogs/DrainageReportsDialog.h>

#include <Framework/KvonProgressReporter.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/NavToolBase.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_SiteDesignCore/SiteDesign/SiteCore/ISiteDesignCoreServices.h>
#include <Oriv_FlowSolver/CulvertTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_UtilityModelAPI/UtilHelper.h>
#include <Framework/Services/DrainageDesignUtils.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertPlacement.h>
#include <WaterAndUtility/WaterCore/IWaterCoreServices.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/PavementDrainageRuleInfo.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/RoadDrainageNetworkCreator.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/DrainageNetworkSizing.h>
#include <WaterAndUtility/WaterCore/PipeAnalysis/NetworkError.h>
#include <WaterAndUtility/WaterCore/Utils/DataExchangeUtils.h>
#include <WaterAndUtility/WaterCore/Workflow/DrainageNetworkAdapter.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonModel.h>
#include <Oriv_ModelCore/IRoadGeometry.h>
#include <Oriv_Platform/Log.h>
#include <UIPlatform/API/UITooltipManager.h>
#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace kvon::RoadAssetCommands {

// addDrainageNetworkRefusal returns some of these pointers to its callers, so the texts must live
// as long as the program, as string literals do.
const char* const DrainageNotAvailable = "Drainage design is not available yet.";
// Told after an attempt that laid nothing, whereas the curb and standard texts below are reasons
// found before one.
const char* const NoDrainageNetworkMade = "No drainage network could be laid out along this road: it needs a curbed stretch with a profile.";
const char* const RightOfWayNotAvailable = "Right-of-way sites are not available yet.";
const char* const NoCurbsForDrainageNetwork =
    "This road has no curbs: a drainage network is laid along a road's curbed stretches.";
const char* const NoDrainageNetworkRules =
    "The pavement drainage design standard could not be read: a drainage network is laid out by its rules.";

namespace {

// Gives false on every path, so a command can return its result directly. A missing road is
// refused silently; with a road and `available` false the user is told `message`.
bool racNotAvailable(const std::shared_ptr<ModelCore::IRoadModel>& road, bool available, const char* message)
{
    if (!road)
        return false;
    if (!available)
        roadmenu::refuse(message);
    // No service to call: nothing is made, whatever is available.
    return false;
}

// Picks the message bar's look and how long the tip stays: a warning stays up longer than the
// other two.
enum class RacTip { Plain, Failure, Warning };

// A tip at the foot of the main window, as every drainage command's outcome is shown.
void racTip(const QString& text, RacTip kind)
{
    using uiplatform::service::UITooltipManager;
    if (kind == RacTip::Failure)
        UITooltipManager::ShowBottomTip(MessageBarType::eFailure, text.toStdWString(), 5000);
    else if (kind == RacTip::Warning)
        // Long enough to read the structures it names.
        UITooltipManager::ShowBottomTip(MessageBarType::eWarning, text.toStdWString(), 12000);
    else
        UITooltipManager::ShowBottomTip(MessageBarType::eNone, text.toStdWString(), 5000);
}

// What Add Drainage Network made along the road, counted from the model.
QString racNetworkMade(const std::shared_ptr<ModelCore::IRoadModel>& road)
{
    // Reads the model again instead of taking counts from the service, so the tip reflects what
    // now lies within the road's boundary, including parts that were there before. Without a
    // database all counts stay 0 and the tip still appears.
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const Database* db = modelCore ? modelCore->activeDatabase() : nullptr;
    int inlets = 0, manholes = 0, pipes = 0, ends = 0;
    if (db)
        for (const auto& [cls, ids] : UtilityModelAPI::UtilHelper::GetDrainageComponentsCFIDsWithinRoadBoundary(db, road->guid())) {
            // The class type sorts the parts: pipelines are pipes, connectors are inlets or
            // manholes, and whatever else is found counts as an end structure.
            const ClassType type = db->GetClassType(cls);
            if (type == ClassType_Pipeline) {
                pipes += static_cast<int>(ids.size());
            } else if (type == ClassType_PipeConnector) {
                // Connectors share one table, so each row's kind must be read to tell them apart:
                // kind 2 is a manhole. A row with another kind, or one that cannot be read, counts
                // as an inlet, so no connector drops out of the total.
                DatabaseTable row(db, cls);
                for (const int64_t id : ids)
                    (row.queryID(id) && row.get(DrainageConnectorColumns::_Kind()).AsInt64() == 2 ? manholes : inlets) += 1;
            } else {
                ends += static_cast<int>(ids.size());
            }
        }
    // The singular text is taken for exactly 1, so 0 reads "0 inlets".
    const auto count = [](int n, const char* one, const char* many) {
        return QCoreApplication::translate("RoadAssetCommands", n == 1 ? one : many).arg(n);
    };
    // Inlets and pipes are named even at 0, manholes and end structures just when there are some.
    // With 4 inlets, 1 manhole, 5 pipes and no ends the tip reads "Drainage network added: 4
    // inlets, 1 manhole, 5 pipes."
    QStringList parts{count(inlets, "%1 inlet", "%1 inlets")};
    if (manholes > 0)
        parts << count(manholes, "%1 manhole", "%1 manholes");
    parts << count(pipes, "%1 pipe", "%1 pipes");
    if (ends > 0)
        parts << count(ends, "%1 end structure", "%1 end structures");
    return QCoreApplication::translate("RoadAssetCommands", "Drainage network added: %1.")
        .arg(parts.join(QStringLiteral(", ")));
}

} // namespace

// Culverts and pipe sizing are not made by the water library yet.
bool isDrainageDesignAvailable() { return false; }

// Tests for the same water service that addDrainageNetwork calls, so an enabled item does not meet
// a missing service in the normal case.
bool isDrainageNetworkAvailable()
{
    return static_cast<bool>(DynamicServiceManager::getService<WaterCore::IWaterCoreServices>());
}

// Checks from the general to the particular: the service, then the rules, then this road's curbs.
// The first reason found is returned, so a road without curbs is told about the service while that
// is missing.
const char* addDrainageNetworkRefusal(const std::shared_ptr<ModelCore::IRoadModel>& road)
{
    if (!isDrainageNetworkAvailable())
        return DrainageNotAvailable;
    std::wstring standard, resources;
    // Stays false when no standard is found and is otherwise set while the rules are being read,
    // so a missing standard and an unreadable one give the same message.
    bool read = false;
    if (WaterCore::PavementDrainageStandardsUtils::getPavementDrainageDesignStandard(standard, resources)) {
        // A default rule info supplies the name of the section in which the standard keeps its
        // rules.
        const WaterCore::PavementDrainageStandardsUtils::PavementDrainageRuleInfo rule;
        const DrainageDesignStandards rules(standard, resources, rule.standardsSection, read);
    }
    if (!read)
        return NoDrainageNetworkRules;
    if (!WaterModelAPI::DrainageDesignUtils::hasCurbInRoad(road))
        return NoCurbsForDrainageNetwork;
    return nullptr;
}

// Looks in the same boundary query that counts a new network, so any drainage part within the
// road's boundary makes this true. No road or no active database gives false.
bool hasDrainageNetwork(const std::shared_ptr<ModelCore::IRoadModel>& road)
{
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const Database* db = modelCore ? modelCore->activeDatabase() : nullptr;
    if (!road || !db)
        return false;
    // A class can be listed with no ids; such an entry is no network, so the lists are tested and
    // not the map.
    for (const auto& entry : UtilityModelAPI::UtilHelper::GetDrainageComponentsCFIDsWithinRoadBoundary(db, road->guid()))
        if (!entry.second.empty())
            return true;
    return false;
}

// Both the service and its site object are needed, the same pair that addRightOfWay requires
// before it starts.
bool isRightOfWayAvailable()
{
    const auto sites = DynamicServiceManager::getService<SiteDesign::SiteCore::ISiteDesignCoreServices>();
    return sites && sites->siteObject();
}

void commitAddedFeature(KvonDocument* document, const QString& text, const std::set<short>& classes)
{
    // The queued step may run after this call has returned, so it holds its own copies of the text
    // and classes. The document is held by pointer and must still exist when the step runs.
    if (!document)
        return;
    // The class set travels with the step; the checkpoint alone records the site.
    EditCommitQueue::Run(document, L"commit added feature",
                         [document, text, classes] { document->UndoCheckpoint(text, UndoType_Default); });
}

bool addCulverts(const std::shared_ptr<ModelCore::IRoadModel>& road, NavToolBase*, RoadAssetMenuKind kind)
{
    namespace culverts = WaterModelAPI::DrainageDesignUtils::CulvertOpsUtils;
    // The generation shows its progress while it runs; here on the main
    // thread, since it writes the model that the view reads.
    std::optional<KvonProgressReporter::Scope> progress;
    // Without a road no progress is shown, since the refusal below is silent then too. The scope
    // ends when the function returns, so the progress covers both the placing and the
    // regeneration.
    if (road)
        progress.emplace(kind == RoadAssetMenuKind::CentreLineMenu
                             ? QCoreApplication::translate("kvon::RoadCenterlineContextMenu", "Generating culverts...")
                             : QStringLiteral("Generating culverts..."));
    const auto water = DynamicServiceManager::getService<WaterCore::IWaterCoreServices>();
    const auto utility = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    Database* db = modelCore ? modelCore->activeDatabase() : nullptr;
    // All services are checked before the undo step opens, so a refusal leaves no step behind.
    // Without a road the helper returns false without a message.
    if (!road || !water || !utility || !db)
        return racNotAvailable(road, false, DrainageNotAvailable);
    // Placed here rather than through the water service, which cannot say
    // why nothing was placed.
    WaterCore::DirtyRegionMap regions;
    // Carries both the number placed and the reason when there is none; the decisions below rest
    // on its `placed`, not on `count`.
    culverts::CulvertPlacementOutcome outcome;
    int count = 0;
    // The placing runs inside the undo step, and the lambda reports back whether any culvert was
    // placed.
    utility->recordUndoStep(L"Add culverts", [&]() {
        culverts::placeCulvertsOnRoad(db, solvane::CulvertOpAddToRoad, road, regions, count, &outcome);
        return outcome.placed > 0;
    });
    // The message is shown on both paths, before the return, so the user also learns why nothing
    // was placed.
    racTip(QString::fromStdString(culverts::placementMessage(outcome)),
           outcome.placed <= 0 ? RacTip::Failure : RacTip::Plain);
    if (outcome.placed <= 0)
        return false;
    // The regions filled during placing are copied into the map type that regenerate takes.
    // Regeneration comes before the signals, so listeners that read the model find it rebuilt.
    std::map<short, std::vector<BBox2d>> redrawn(regions.begin(), regions.end());
    utility->regenerate(&redrawn);
    // The document's listeners hear of each class the culverts changed.
    std::set<ClassID> classes;
    for (const auto& entry : regions)
        classes.insert(entry.first);
    utility->signalClassesChanged(classes);
    if (auto* context = AppLayer::InteractionContext::GetInteractionContext())
        context->fireCulvertsAdded();
    return true;
}

// On success the tip counts what now lies along the road; a failure from the service changes the
// return value and gives one fixed text, since the service returns no reason here.
bool addDrainageNetwork(const std::shared_ptr<ModelCore::IRoadModel>& road)
{
    const auto water = DynamicServiceManager::getService<WaterCore::IWaterCoreServices>();
    if (!road || !water)
        return racNotAvailable(road, false, DrainageNotAvailable);
    WaterCore::DirtyRegionMap regions;
    if (water->addDrainageNetworkToRoad(road, regions)) {
        racTip(racNetworkMade(road), RacTip::Plain);
        return true;
    }
    roadmenu::refuse(NoDrainageNetworkMade);
    return false;
}

// The network goes through the drainage utilities; the water service is tested just to decide
// whether the command is offered at all. Success fires an event for the views, while a failure
// leaves them alone and is told in the manner of the calling menu.
bool deleteDrainageNetwork(const std::shared_ptr<ModelCore::IRoadModel>& road, NavToolBase*, RoadAssetMenuKind kind)
{
    if (!road || !isDrainageNetworkAvailable())
        return racNotAvailable(road, false, DrainageNotAvailable);
    if (WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::deleteDrainageNetworkFromRoad(road)) {
        racTip(QCoreApplication::translate("RoadAssetCommands", "The road's drainage network was deleted."),
               RacTip::Plain);
        // The profile view drops the network's lines.
        if (auto* context = AppLayer::InteractionContext::GetInteractionContext())
            context->fireDrainageNetworkDeleted();
        return true;
    }
    // The network's own words; the centre-line menu asks for an answer.
    const std::string& why = NetworkError::NoNetworkErrStr;
    if (kind == RoadAssetMenuKind::CentreLineMenu) {
        using uiplatform::StandardButton;
        uiplatform::ModalMessageBox box(
            QCoreApplication::translate("kvon::DrainageNetworkAdapter", why.c_str()).toStdString(),
            StandardButton::OK, true);
        // The button's own text replaces the standard one, so it follows the translation of the
        // centre-line menu.
        box.setButtonText(StandardButton::OK,
                          QCoreApplication::translate("kvon::RoadCenterlineContextMenu", "Ok").toStdString());
        box.show();
    } else {
        // The other menu does not stop the user: the notification goes away by itself. It takes
        // the translation context and the untranslated text separately, unlike the box above,
        // which gets translated text.
        UserNotification note(4, "kvon::DrainageNetworkAdapter", why);
        note.timed = true;
        note.duration = 10000;
        UserNotificationDispatcher::Instance().forceShowNotification(note);
    }
    return false;
}

bool showDrainageQuantities(const std::shared_ptr<ModelCore::IRoadModel>& road)
{
    if (!road)
        return false;
    QWidget* window = KvonApplication::Instance() ? KvonApplication::Instance()->MainWindow() : nullptr;
    // The window is not modal, so it outlives this call. It is given the road's id and not the
    // road, and the delete-on-close attribute makes Qt free it when the user closes it; without
    // that each opening would leave a window in memory.
    auto* dialog = new DrainageQuantitiesDialog(road->id(), window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return true;
}

// Builds one running text from the outcome: pipes first, then structures, raised bypass, buried
// outfalls, inlets on no road, and last where to find the reports. Parts with nothing to tell are
// left out, except that unchanged structures get a sentence of their own.
QString sizingTip(const WaterModelAPI::DrainageDesignUtils::DrainageNetworkSizing::SizingOutcome& outcome)
{
    QString tip = QStringLiteral("Drainage network sized: %1 of %2 pipes changed size.")
                      .arg(outcome.changedSizes)
                      .arg(outcome.pipes);
    const auto& changed = outcome.structures;
    if (changed.empty()) {
        tip += QStringLiteral(" No structure changed size.");
    } else {
        QStringList sizes, worse;
        for (const auto& c : changed) {
            const QString name = QString::fromStdWString(c.name);
            // The three texts go in with one call, so a percent sign in a name is not taken for a
            // place marker of the next value.
            sizes << QStringLiteral("%1 %2 to %3")
                         .arg(name, QString::fromStdWString(c.sizeBefore), QString::fromStdWString(c.sizeAfter));
            // Flows are held in cubic feet per second and shown in litres per second, so both are
            // multiplied by 28.316846592: 0.10 becomes 2.83. A structure listed here is also in
            // `sizes`.
            if (c.bypassRaised())
                worse << QStringLiteral("%1 (bypass %2 to %3 L/s)")
                             .arg(name)
                             .arg(c.bypassBeforeCfs * 28.316846592, 0, 'f', 2)
                             .arg(c.bypassAfterCfs * 28.316846592, 0, 'f', 2);
        }
        // QString::arg fills the lowest marker left. For one structure the list takes %1; for
        // several the count takes %1 first and the list then takes %2, which is why the count is
        // filled in inside the plural branch alone.
        tip += (changed.size() == 1 ? QStringLiteral(" 1 structure changed size: %1.")
                                    : QStringLiteral(" %1 structures changed size: %2.").arg(changed.size()))
                   .arg(sizes.join(QStringLiteral(", ")));
        if (!worse.isEmpty())
            tip += QStringLiteral(" Check: more water now passes %1.").arg(worse.join(QStringLiteral(", ")));
    }
    // The ground beside the road lies above such a pipe: no end structure
    // can stand there, the designer must lower the outlet or raise the run.
    for (const auto& buried : outcome.outfallsOffSlope) {
        const QString name = QString::fromStdWString(buried.name);
        // The height of the ground above the pipe can be unknown, which shows as a value that is
        // not finite; the text then leaves out the figure and the advice built on it.
        tip += std::isfinite(buried.cover)
                   ? QStringLiteral(" The sized pipe of %1 meets no ground within 30 m beyond its end: it stays there, "
                                    "buried: the ground ahead stays at least %2 m above the pipe's top; lower the "
                                    "ground at the outlet or raise the pipes.")
                         .arg(name)
                         .arg(buried.cover, 0, 'f', 2)
                   : QStringLiteral(" The sized pipe of %1 meets no ground within 30 m beyond its end: it stays there, "
                                    "buried.")
                         .arg(name);
    }
    // Such an inlet's flow is no road's: the designer must know which.
    if (!outcome.inletsWithDefaultCatchment.empty()) {
        // The names are joined into one sentence, with "lies" for one inlet and "lie" for several,
        // so that the catchment's figures are given once.
        QStringList names;
        for (const std::wstring& name : outcome.inletsWithDefaultCatchment)
            names << QString::fromStdWString(name);
        tip += (names.size() == 1 ? QStringLiteral(" %1 lies on no road: it drains the default catchment, "
                                                   "500 m\u00b2 at C 0.95 with 15 min to concentrate.")
                                  : QStringLiteral(" %1 lie on no road: each drains the default catchment, "
                                                   "500 m\u00b2 at C 0.95 with 15 min to concentrate."))
                   .arg(names.join(QStringLiteral(", ")));
    }
    return tip + QStringLiteral(" The road's menu, Drainage > Drainage Reports, shows the reports.");
}

// Both sizeDrainageNetwork and showDrainageReports take the folder from here; a change made in one
// of them alone would leave the window looking at a folder that sizing does not write to. Without
// an application the path is empty.
QString sizingReportFolder()
{
    const KvonApplication* app = KvonApplication::Instance();
    return app ? QDir(app->GetUserDataSourcePath()).filePath(QStringLiteral("Drainage Reports")) : QString();
}

// The road just decides whether the window opens. The window gets the folder and not the road, so
// it shows the reports of the last sizing even when that was of another road.
bool showDrainageReports(const std::shared_ptr<ModelCore::IRoadModel>& road)
{
    if (!road)
        return false;
    QWidget* window = KvonApplication::Instance() ? KvonApplication::Instance()->MainWindow() : nullptr;
    auto* dialog = new DrainageReportsDialog(sizingReportFolder(), window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return true;
}

// Reads an outcome that sizing filled in before it failed. For inlets 12 and 15 the text ends
// "Inlets 12, 15 have no catchment."; with no such inlets the general sentence stands alone.
QString sizingFailure(const WaterModelAPI::DrainageDesignUtils::DrainageNetworkSizing::SizingOutcome& outcome)
{
    const QString failed = QStringLiteral("The drainage network could not be sized.");
    const auto& missing = outcome.inletsWithoutCatchment;
    if (missing.empty())
        return failed;
    QStringList ids;
    for (const ClassFeatureID& inlet : missing)
        ids << QString::number(inlet.featureID);
    return failed + QLatin1Char(' ')
        + (missing.size() == 1 ? QStringLiteral("Inlet %1 has no catchment.")
                               : QStringLiteral("Inlets %1 have no catchment."))
              .arg(ids.join(QStringLiteral(", ")));
}

// Works in four steps that each can end the command: build the network, check it, ask the user
// about what the check found, then size. Nothing is sized before the user has agreed.
bool sizeDrainageNetwork(const std::shared_ptr<ModelCore::IRoadModel>& road, RoadAssetMenuKind kind)
{
    namespace sizing = WaterModelAPI::DrainageDesignUtils::DrainageNetworkSizing;
    if (!road || !KvonApplication::Instance() || !KvonApplication::Instance()->GetActiveModel())
        return false;
    const bool centreLine = kind == RoadAssetMenuKind::CentreLineMenu;
    const char* const where = centreLine ? "kvon::RoadCenterlineContextMenu::onSizeDrainageNetwork"
                                         : "kvon::RoadDrainageContextSubMenu::onSizeDrainageNetwork";
    KVON_LOG(Log::Debug, "Road Id: " << road->id().classID << ", " << road->id().featureID << " " << where);
    // The network is built once and the same adapter is checked and then sized, so the user's
    // answer concerns the network that is sized.
    std::shared_ptr<DrainageNetworkAdapter> adapter;
    if (!sizing::buildRoadNetwork(road, adapter) || !adapter) {
        KVON_LOG(Log::Error, "Failed to build pavement drainage network for network optimizing... " << where);
        roadmenu::refuse(NetworkError::NoNetworkErrStr);
        return false;
    }
    std::string message;
    int mask = 0;
    if (!adapter->checkSubNetwork(message, mask)) {
        using uiplatform::StandardButton;
        // Button texts are translated for the centre-line menu and used as they stand for the
        // other one.
        const auto label = [centreLine](const char* text) {
            return centreLine ? QCoreApplication::translate("kvon::RoadCenterlineContextMenu", text).toStdString()
                              : std::string(text);
        };
        const std::string text =
            QCoreApplication::translate("kvon::DrainageNetworkAdapter", message.c_str()).toStdString();
        // Mask 8 leaves the user no choice: the box has a single button, and since that is not the
        // OK button the command ends below. With another mask "Yes" stands on the OK button and
        // lets sizing go on, while "No" ends it.
        const int buttons = mask == 8 ? int(StandardButton::Custom) : StandardButton::OK | StandardButton::Cancel;
        uiplatform::ModalMessageBox box(text, buttons, true);
        if (mask == 8) {
            box.setButtonText(StandardButton::Custom, label("Ok"));
        } else {
            box.setButtonText(StandardButton::OK, label("Yes"));
            box.setButtonText(StandardButton::Cancel, label("No"));
        }
        if (box.show() != StandardButton::OK)
            return false;
    }
    const QString folder = sizingReportFolder();
    sizing::SizingOutcome outcome;
    // The outcome is read on both paths: for the inlets without a catchment when sizing fails, and
    // for the changes when it works.
    if (!sizing::sizeRoadNetwork(adapter, folder.toStdWString(), outcome, road)) {
        racTip(sizingFailure(outcome), RacTip::Failure);
        return false;
    }
    // A resized inlet that lets more of the storm pass is shown as a warning.
    const bool worse = !outcome.outfallsOffSlope.empty() ||
                       std::any_of(outcome.structures.begin(), outcome.structures.end(),
                                   [](const auto& c) { return c.bypassRaised(); });
    racTip(sizingTip(outcome), worse ? RacTip::Warning : RacTip::Plain);
    return true;
}

// Writes the whole road, from station 0 to the length of its geometry. Closing the file dialog
// without a name gives false without a message, since the user chose that; a failed write is told.
bool exportRoadToShapefile(const std::shared_ptr<ModelCore::IRoadModel>& road)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonModel* model = app ? app->GetActiveModel() : nullptr;
    const auto geometry = road ? road->getRoadGeometry() : nullptr;
    // An active model implies an application, so `app` can be used below without another test.
    if (!model || !geometry)
        return false;
    QWidget* window = app->MainWindow();
    const QString path = QFileDialog::getSaveFileName(window, QStringLiteral("Export Road to Shapefile"),
                                                      app->GetUserSaveAsPath(),
                                                      QStringLiteral("Shapefiles (*.shp)"));
    if (path.isEmpty())
        return false;
    if (!DataExchangeUtils::ExportRoad2Shpfile(model, road, 0.0, geometry->getLength(), path.toStdWString())) {
        roadmenu::refuse("The road could not be written to a Shapefile; the log says why.");
        return false;
    }
    racTip(QStringLiteral("The road was written to %1").arg(QDir::toNativeSeparators(path)), RacTip::Plain);
    return true;
}

// True says that the command ran, not that a site was made: the undo step, and for a valid box the
// redraw, follow even when the road gave no geometry.
bool addRightOfWay(const std::shared_ptr<ModelCore::IRoadModel>& road, NavToolBase* tool, RoadAssetMenuKind kind)
{
    KvonView* view = tool ? tool->View() : nullptr;
    const auto sites = DynamicServiceManager::getService<SiteDesign::SiteCore::ISiteDesignCoreServices>();
    const auto site = sites ? sites->siteObject() : nullptr;
    if (!view || !road || !site)
        return false;
    // createRightOfWay fills these. `created` decides between the failure message and the event,
    // `classes` and `box` say what to redraw, and the message and the two counts are taken but not
    // used further.
    std::vector<ClassFeatureID> created;
    const std::vector<ClassFeatureID> roads{road->id()};
    std::set<short> classes;
    BBox2d box;
    std::wstring message;
    int made = 0, failed = 0;
    site->createRightOfWay(created, roads, classes, box, message, made, failed);
    const bool centreLine = kind == RoadAssetMenuKind::CentreLineMenu;
    // The centre-line menu gives a short plain tip and the other menu a timed notification. The
    // event for listeners is fired just when something was created.
    if (created.empty()) {
        if (centreLine)
            racTip(QStringLiteral("Invalid RoW geometry"), RacTip::Plain);
        else {
            UserNotification note(4, "RoadSiteDesignContextSubMenu", "Invalid RoW geometry");
            note.timed = true;
            note.duration = 10000;
            UserNotificationDispatcher::Instance().forceShowNotification(note);
        }
    } else if (auto* context = AppLayer::InteractionContext::GetInteractionContext()) {
        context->fireActiveObjectChanged();
    }
    // The usage record is made for the centre-line menu, whatever the outcome was.
    if (centreLine) {
        Analytics::Waypoint waypoint(L"Pravo.AreaOfInterest", L"Pravo.AreaOfInterest.Creation");
        waypoint.addAttribute(L"Pravo.AreaOfInterest.AddRightOfWay", L"Add Right Of Way to Road");
        Analytics::WaypointReached(waypoint);
    }
    commitAddedFeature(view->Document(), centreLine ? QStringLiteral("Add ROW SIte") : QStringLiteral("Add ROW Site"),
                       classes);
    KvonModel* model = KvonApplication::Instance() ? KvonApplication::Instance()->GetActiveModel() : nullptr;
    // A box that is not valid encloses nothing to redraw. Otherwise every touched class gets the
    // same box: classes 3 and 7 give two entries, each with this one region.
    if (box.isValid() && model) {
        std::map<short, std::vector<BBox2d>> regions;
        for (const short classID : classes)
            regions[classID].push_back(box);
        model->Generate(&regions, false, false, false, false);
    }
    return true;
}

} // namespace kvon::RoadAssetCommands
