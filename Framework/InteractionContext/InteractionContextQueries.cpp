// The queries and prompts of the interaction context: they combine its state
// with the selection, the current tool, the user and the style library.

#include "InteractionContext.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonToolCapabilities.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/CFEditGizmoBase.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IJunctionModel.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>

#include <Styles/StreetStyle.h>
#include <Styles/StyleCache.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSettings>

namespace kvon {
namespace AppLayer {

namespace {

// The first selected feature of the class (-1: of any class); invalid when none.
ClassFeatureID icFirstSelected(const api::SelectionSet* selection, ClassID classID)
{
    // The query is asked for one id only, so an empty list is the sole sign that nothing matches;
    // the default id returned then fails isValid().
    std::vector<ClassFeatureID> ids;
    selection->queryClassFeatureIDs(classID, ids, 1);
    return ids.empty() ? ClassFeatureID() : ids.front();
}

// The reference point of a constrained definition: its design geometry's
// place in the model. A definition without one is no match.
bool icReadReferencePoint(const Database* db, const ClassFeatureID& definition, Vec<3, double>& point)
{
    ConstrainedDefinition table(db);
    bool found = false;
    if (table.isValid() && table.queryID(definition.featureID))
        found = table.getReferencePoint(point);
    // Reached on each path, also with an invalid table or no matching row, so the query never
    // stays open.
    table.endQuery();
    return found;
}

// Null when there is no application; the callers test the result and treat a missing document as
// "no answer".
KvonDocument* icQueryDocument()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->ActiveDocument() : nullptr;
}

// The road model of a feature of the active document's cache session.
std::shared_ptr<ModelCore::IRoadModel> icRoadModel(const ClassFeatureID& road)
{
    KvonDocument* doc = icQueryDocument();
    if (!doc)
        return nullptr;
    // The cast gives null both for a feature the cache does not return and for one that is not a
    // road, so callers need a single test.
    return std::dynamic_pointer_cast<ModelCore::IRoadModel>(
        ModelCore::CacheManager::Instance()->getFeature(doc->sessionHandler(), road));
}

// The active document view of the main window; null before the window or without a view.
KvonView* icMainWindowView()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonMainWindow* window = app ? app->MainWindow() : nullptr;
    return window ? window->ActiveDocumentView() : nullptr;
}

} // namespace

// Shrinks the region to a single point when the selection has a reference point of its own: with
// (10, 20, 5), min and max both become (10, 20) and the height is dropped. The junction test runs
// only when the first test fails. If neither matches, the caller's region stays as it was.
void InteractionContext::overrideCSRegion(const api::SelectionSet* selection, BBox<2, double>& region) const
{
    Vec<3, double> point;
    if (!isConstraintDefinedFeature(selection, point) && !isDesignIntersection(selection, point))
        return;
    region.min = Vec<2, double>(point.x, point.y);
    region.max = Vec<2, double>(point.x, point.y);
}

// Looks for a reference point in three steps: the selected constrained definition, the definition
// that the first selected feature is associated with, and last the host road of a bridge or tunnel
// part. The first step that yields a point wins.
bool InteractionContext::isConstraintDefinedFeature(const api::SelectionSet* selection,
                                                    Vec<3, double>& point) const
{
    if (!selection || !selection->getDatabase())
        return false;
    const Database* db = selection->getDatabase();

    ClassFeatureID definition = icFirstSelected(selection, ConstrainedDefinition::DbClassID(db));
    if (!definition.isValid()) {
        // Only the first selected feature is looked at here, whatever its class; in a mixed
        // selection the others have no influence.
        const ClassFeatureID any = icFirstSelected(selection, -1);
        ObjectInfo definitionObject;
        if (any.isValid()
            && TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, ObjectInfo(any),
                                                                                   definitionObject))
            definition = definitionObject.classFeatureID();
    }
    // A definition without a readable point does not end the search; control falls through to the
    // bridge and tunnel case.
    if (definition.isValid() && icReadReferencePoint(db, definition, point))
        return true;

    // A bridge or tunnel part: the reference point of the road it stands on.
    const ClassFeatureID feature = icFirstSelected(selection, -1);
    if (!feature.isValid())
        return false;
    // The class alone decides between bridge and tunnel. The tunnel test is skipped once the
    // bridge test holds, so at most one of the two flags is set.
    const ClassType type = db->GetClassType(feature.classID);
    const bool bridgePart = Bridge::IsComponentClassType(type, false);
    const bool tunnelPart = !bridgePart && Tunnel::IsComponentClassType(type, false);
    if (!bridgePart && !tunnelPart)
        return false;
    KvonDocument* doc = icQueryDocument();
    if (!doc)
        return false;
    // The class type came from the selection's database, but the model is taken from the active
    // document's cache session, so this step needs an open document even though the earlier ones
    // do not.
    const std::shared_ptr<ModelCore::IFeature> model =
        ModelCore::CacheManager::Instance()->getFeature(doc->sessionHandler(), feature);
    if (!model)
        return false;

    std::shared_ptr<ModelCore::IRoadModel> road;
    if (bridgePart) {
        std::shared_ptr<ModelCore::IBridgeModel> bridge;
        // The selection may be the bridge itself or one of its components. A component is followed
        // up to its bridge, because the bridge model is what knows the host road.
        if (model->featureType() == ModelCore::FeatureType_Bridge)
            bridge = std::dynamic_pointer_cast<ModelCore::IBridgeModel>(model);
        else if (auto component = std::dynamic_pointer_cast<ModelCore::IBridgeModelComponent>(model))
            bridge = component->bridgeModel();
        if (bridge)
            road = bridge->hostRoadModel();
    } else {
        std::shared_ptr<ModelCore::ITunnelModel> tunnel;
        // Same idea for tunnels, but a part only knows its owner feature. The second cast leaves
        // the tunnel null when that owner is something else, and no road is found then.
        if (model->featureType() == ModelCore::FeatureType_Tunnel)
            tunnel = std::dynamic_pointer_cast<ModelCore::ITunnelModel>(model);
        else if (auto part = std::dynamic_pointer_cast<ModelCore::IStructureComponentPart>(model))
            tunnel = std::dynamic_pointer_cast<ModelCore::ITunnelModel>(part->ownerFeature());
        if (tunnel)
            road = tunnel->hostRoadModel();
    }
    // No host road means no match, the same result as a road that cannot give a point.
    return road && road->getReferencePoint(point);
}

// Succeeds for the first selected junction only. The point is written just before the true return,
// so a failed call leaves it untouched.
bool InteractionContext::isDesignIntersection(const api::SelectionSet* selection, Vec<3, double>& point) const
{
    if (!selection || !selection->getDatabase())
        return false;
    const Database* db = selection->getDatabase();
    ClassFeatureID junction;
    // Several classes can have the intersection type, so each is asked in turn and the loop stops
    // at the first that has a selected feature.
    for (ClassID classID : db->GetClassIDs(ClassType_Intersection)) {
        junction = icFirstSelected(selection, classID);
        if (junction.isValid())
            break;
    }
    if (!junction.isValid())
        return false;
    // The cache context is built from the selection's own database, so unlike the bridge and
    // tunnel lookup this needs no active document.
    auto model = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IJunctionModel>(
        ModelCore::CacheManager::GenerateContext(db), junction);
    if (!model)
        return false;
    point = model->junctionPoint();
    return true;
}

bool InteractionContext::isDesignRoadEditEnabled() const
{
    // The capability may have no answer at all, and that counts as not enabled.
    return KvonToolCapabilities::EditToolCurrent().value_or(false);
}

// The current tool is asked first, so no model is fetched from the cache while editing is off.
bool InteractionContext::isDesignRoadEditable(const ClassFeatureID& road) const
{
    if (!isDesignRoadEditEnabled())
        return false;
    const std::shared_ptr<ModelCore::IRoadModel> model = icRoadModel(road);
    return model && model->isEditable();
}

// The two reasons are handed on to the model's own check. When editing is off or the road has no
// model, they are not touched, so the caller should set them beforehand.
bool InteractionContext::isDesignRoadEditable(const ClassFeatureID& road, bool& reason1, bool& reason2) const
{
    if (!isDesignRoadEditEnabled())
        return false;
    const std::shared_ptr<ModelCore::IRoadModel> model = icRoadModel(road);
    return model && model->isEditable(reason1, reason2);
}

bool InteractionContext::getStatusLine(DrawToolBase* tool, const QMouseEvent* event, const Unit& unit,
                                       std::string& text)
{
    if (!tool || !event)
        return false;
    // The tool may have no gizmo or one of another kind. Each dynamic_cast then gives null, and
    // the test below turns that into "no status line".
    EditGizmoBase* gizmo = tool->FindEditGizmo();
    auto* zoneGizmo = dynamic_cast<CFEditGizmoBase*>(gizmo);
    auto* geometryGizmo = dynamic_cast<DesignGeometryEditGizmo*>(gizmo);
    if (!zoneGizmo && !(geometryGizmo && geometryGizmo->hasStatusLine()))
        return false;

    // The point under the mouse, in the frame the gizmos work in.
    Vec<3, double> world;
    // The mouse position has to hit something in the model; otherwise there is no point to
    // describe and the text is left alone.
    if (!tool->hitTest(Vec<2, int>(event->x(), event->y()), 1, &world, nullptr))
        return false;
    const Vec<3, double> local(tool->world2LocalEditCS(world));
    // The earlier test guarantees that geometryGizmo is not null when zoneGizmo is.
    return zoneGizmo ? zoneGizmo->GetStatusLine(local, unit, text)
                     : geometryGizmo->GetStatusLine(local, unit, text);
}

// Tells the caller whether to go ahead. Without an active road model the answer is no; without a
// window or user settings the question cannot be put, and the answer is yes.
bool InteractionContext::promptToReCreateProfile()
{
    if (!m_activeRoadModel)
        return false;
    KvonApplication* app = KvonApplication::Instance();
    KvonMainWindow* window = app ? app->MainWindow() : nullptr;
    if (!window)
        return true;
    QSettings* settings = app->UserSettings();
    if (!settings)
        return true;

    // "Do not show again" stops the question, not the command: from then on
    // the profile is recreated without asking, whatever was answered.
    static const QString doNotShowKey = QStringLiteral("DoNotShowRecreatePrompt");
    // The key is stored as "RoadProfile/DoNotShowRecreatePrompt". The group must be closed again
    // below, since the settings object belongs to the application and later keys would otherwise
    // land in this group.
    settings->beginGroup(QStringLiteral("RoadProfile"));
    bool answer = true;
    if (!(settings->contains(doNotShowKey) && settings->value(doNotShowKey).toBool())) {
        QMessageBox box(QMessageBox::Question, tr("Road Profile"),
                        tr("Are you sure you want to recreate the road profile?"),
                        QMessageBox::Yes | QMessageBox::No, window,
                        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        // The box is the parent and deletes the check box with itself, so its state has to be read
        // before the box goes out of scope.
        QCheckBox* doNotShow = new QCheckBox(tr("Do not show this message again"), &box);
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addWidget(doNotShow, 3, 1);
        // Anything but Yes counts as a no.
        answer = box.exec() == QMessageBox::Yes;
        if (doNotShow->isChecked())
            settings->setValue(doNotShowKey, true);
    }
    settings->endGroup();
    return answer;
}

bool InteractionContext::showHorizontalCurveProperties(CONTROL_POINT_ID& point, Vec<3, double>& position)
{
    KvonView* view = icMainWindowView();
    if (!view)
        return false;
    // Without a view the method has already left, so the signal is sent only after the properties
    // view was asked to show.
    view->ShowRoadCurvePropertiesView(true);
    HorizontalCurveChanged.emit(true, point.key, position);
    return false;
}

bool InteractionContext::showVerticalCurveProperties(CONTROL_POINT_ID& point)
{
    KvonView* view = icMainWindowView();
    if (!view)
        return false;
    view->ShowRoadCurvePropertiesView(true);
    PVISelected.emit(true, CONTROL_POINT_ID(point));
    return false;
}

// Replaces the text of an instanced style by something short to show: the style's ID, or a label
// made from its type name when the ID is empty. Ordinary names, and text that cannot be parsed as
// JSON or read as a street style, stay unchanged.
void InteractionContext::parseStyleName(std::wstring& name)
{
    if (!StyleCache::IsInstancedStyle(name))
        return;
    bool ok = false;
    const Dom body = Dom::FromJson(QString::fromStdWString(name).toStdString(), &ok);
    if (!ok)
        return;
    StreetStyle style;
    if (!style.from(body))
        return;
    if (!style.getID().empty())
        name = style.getID();
    else
        name = QStringLiteral("<Embeded %1 Style>").arg(QString::fromStdWString(style.getTypeName()), 0, QChar(' ')).toStdWString();
}

} // namespace AppLayer
} // namespace kvon
