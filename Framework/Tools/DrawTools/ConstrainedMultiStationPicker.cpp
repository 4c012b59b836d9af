#include "ConstrainedMultiStationPicker.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/PickerRoadWidths.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <UIPlatform/API/service/UILock.h>

#include <QCoreApplication>
#include <QEventLoop>

namespace kvon {

ConstrainedMultiStationPicker::ConstrainedMultiStationPicker(const std::vector<ClassFeatureID>& roads,
                                                             const LocalCSTransforms* transforms, QWidget* parent)
    : QObject(parent)
{
    KvonApplication* app = KvonApplication::Instance();
    m_view = app ? app->ActiveDocumentView() : nullptr;
    m_tool = std::make_shared<ConstrainedMultiStationPickerTool>(roads, transforms);
    m_tool->setInitialHelpText(QCoreApplication::translate("kvon::ConstrainedMultiStationPicker", "Select points on a road"));
    connect(m_tool.get(), &Tool::actionFinished, this, &ConstrainedMultiStationPicker::onAccepted);
    connect(m_tool.get(), &Tool::actionCanceled, this, &ConstrainedMultiStationPicker::onCanceled);
    connect(m_tool.get(), &Tool::viewDetached, this, &ConstrainedMultiStationPicker::onViewDetached);
    connect(m_tool.get(), &ConstrainedMultiStationPickerTool::pickFinished, this,
            &ConstrainedMultiStationPicker::onPickFinished);
    if (app) {
        connect(app, &KvonApplication::DocumentActivated, this, &ConstrainedMultiStationPicker::onDocumentActivated);
        connect(app, &KvonApplication::DocumentClosing, this, &ConstrainedMultiStationPicker::onDocumentClosing);
    }
}

ConstrainedMultiStationPicker::~ConstrainedMultiStationPicker()
{
    releaseTool();
}

int ConstrainedMultiStationPicker::exec()
{
    if (!m_tool || !m_view)
        return m_result = 0;
    m_view->GetToolManager()->PushTool(m_tool.get(), false);
    m_view->setFocus();
    m_result = -1;
    while (m_result == -1)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    restoreOriginState();
    return m_result;
}

void ConstrainedMultiStationPicker::restoreOriginState()
{
    if (m_tool && m_view && m_view->GetToolManager()->CurrentTool() == m_tool.get())
        m_view->GetToolManager()->PopTool();
}

void ConstrainedMultiStationPicker::releaseTool()
{
    if (!m_tool)
        return;
    disconnect(m_tool.get(), nullptr, this, nullptr);
    // Off the stack wherever it lies before it goes.
    if (m_view)
        m_view->GetToolManager()->RemoveTool(m_tool.get());
    m_tool.reset();
}

bool ConstrainedMultiStationPicker::getPickedPoints(std::vector<PickedPoint>& points) const
{
    return m_tool && m_tool->getPickedPoints(points);
}

void ConstrainedMultiStationPicker::setBoundingAsset(const ClassFeatureID& asset)
{
    if (m_tool)
        m_tool->setBoundingAsset(asset);
}

void ConstrainedMultiStationPicker::setBoundingGeometry(const std::shared_ptr<GeometryBuffer>& geometry)
{
    if (m_tool)
        m_tool->setBoundingGeometry(geometry);
}

void ConstrainedMultiStationPicker::setGizmoWidth(double left, double right)
{
    if (m_tool)
        m_tool->setGizmoWidth(left, right);
}

void ConstrainedMultiStationPicker::setTrackerColor(const std::array<float, 4>& color)
{
    if (m_tool)
        m_tool->setTrackerColor(color);
}

void ConstrainedMultiStationPicker::setTrackerShape(int shape)
{
    if (m_tool)
        m_tool->setTrackerShape(shape);
}

void ConstrainedMultiStationPicker::onAccepted()
{
    m_result = 1;
}

void ConstrainedMultiStationPicker::onCanceled()
{
    m_result = 0;
}

void ConstrainedMultiStationPicker::onViewDetached()
{
    if (m_result == -1)
        m_result = 0;
}

void ConstrainedMultiStationPicker::onPickFinished()
{
    m_result = 3;
}

void ConstrainedMultiStationPicker::onDocumentActivated(KvonView* view)
{
    if (view)
        return;
    m_result = 2;
    releaseTool();
}

void ConstrainedMultiStationPicker::onDocumentClosing(KvonDocument*)
{
    // Ends a running pick too, also while another tool is on top of ours.
    releaseTool();
    if (m_result == -1)
        m_result = 0;
}

bool ConstrainedMultiStationPicker::promptPickStations(const ClassFeatureID& boundingAsset,
                                                       const std::vector<ClassFeatureID>& roads,
                                                       const LocalCSTransforms* transforms,
                                                       AppLayer::InteractionContext::eEditMode mode,
                                                       std::vector<PickedPoint>& points, int trackerShape,
                                                       const std::array<float, 4>& trackerColor)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!view || !dynamic_cast<EditTool*>(view->GetToolManager()->CurrentTool()))
        return false;
    uiplatform::service::CombinedUILock lock(uiplatform::service::UILock::Action(1),
                                             uiplatform::service::UILock::Action(3));
    lock.lock();
    ConstrainedMultiStationPicker picker(roads, transforms);
    picker.setTrackerShape(trackerShape);
    picker.setTrackerColor(trackerColor);
    picker.setBoundingAsset(boundingAsset);
    KvonDocument* document = view->Document();
    const auto road = document && !roads.empty()
                          ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(
                                document->sessionHandler(), roads.front())
                          : nullptr;
    if (!road)
        return false;
    if (const auto info = road->horizontalGeometry()) {
        double w1 = 0.0, w2 = 0.0;
        const auto solver = MakeRoadWidthSolver(road);
        if (solver)
            solver->getRoadWidths(info->getStartStation(), info->getEndStation(), w1, w2);
        // The right of way here is a land feature of that class; its
        // footprint bounds the pick.
        Database* db = view->Db();
        GeometryBuffer boundary;
        DatabaseTable row(db, boundingAsset.classID);
        if (!db || db->GetClassType(boundingAsset.classID) != ClassType_RightOfWay
            || !row.queryID(boundingAsset.featureID) || !row.getGeometryBuffer(boundary))
            return false;
        picker.setBoundingGeometry(std::make_shared<GeometryBuffer>(boundary));
        w1 = -w1;
        if (mode == AppLayer::InteractionContext::eEditLanesForward)
            w1 = 0.0;
        else if (mode == AppLayer::InteractionContext::eEditLanesBackward)
            w2 = 0.0;
        const double margin = app->GetUnitCulture() != 0 ? 200.0 : UnitConverter::UnitToMeters(Unit(7), 200.0);
        picker.setGizmoWidth(margin + w1, w2 - margin);
    }
    const int result = picker.exec();
    return (result == 1 || result == 3) && picker.getPickedPoints(points);
}

} // namespace kvon
