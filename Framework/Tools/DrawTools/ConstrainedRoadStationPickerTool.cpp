#include "ConstrainedRoadStationPickerTool.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/PickerModalLoop.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace kvon {

ConstrainedRoadStationPickerTool::ConstrainedRoadStationPickerTool(int64_t roadFeatureId, const QString& prompt,
                                                                   bool promptAtCursor, QObject* parent,
                                                                   std::shared_ptr<GeometryBuffer> bounds)
    : BoundedPickTool(prompt, promptAtCursor, parent, std::move(bounds)), m_roadFeatureId(roadFeatureId)
{
}

ConstrainedRoadStationPickerTool::~ConstrainedRoadStationPickerTool() = default;

void ConstrainedRoadStationPickerTool::updatePromptLabel(int x, int y)
{
    if (!View() || !showPrompt())
        return;
    QLabel* label = helpLabel();
    if (m_promptAtCursor)
        label->move(x, y);
    else
        centrePrompt();
}

bool ConstrainedRoadStationPickerTool::stationOnRoad(const Vec3d& world, const ObjectInfo& object, double& station,
                                                     double& offset) const
{
    KvonView* view = View();
    Database* db = view ? view->Db() : nullptr;
    KvonDocument* document = view ? view->Document() : nullptr;
    const ObjectInfo feature = object.getParentFeature();
    if (!db || !document || db->GetClassType(feature.classID()) != ClassType_Road)
        return false;
    // A fragment of a design road belongs to the road's definition.
    const ClassFeatureID road = ConstraintUtils::getConstrainedDefIDFromRoadID(db, feature.classFeatureID());
    if (!road.isValid() || road.featureID == 0 || road.featureID != m_roadFeatureId)
        return false;
    const auto model =
        ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(document->sessionHandler(), road);
    const auto info = model ? model->horizontalGeometry() : nullptr;
    ModelCore::HorizLocation location;
    // A road that cannot be read offers no station: nothing is accepted.
    if (!info || !info->getGeomDataNearPoint(world, location))
        return false;
    station = location.station;
    offset = location.offset;
    return true;
}

bool ConstrainedRoadStationPickerTool::OnMousePosition(QMouseEvent* event)
{
    m_onRoad = false;
    HitTestTerrain(float(event->x()), float(event->y()), m_lastTerrainPoint);
    const bool insideBounds = lastPointInsideBounds();
    updateBoundsCursor(true);

    double station = 0.0, offset = 0.0;
    Vec3d world;
    ObjectInfo object;
    if (hitTest(Vec2i(event->x(), event->y()), 1, &world, &object)) {
        if (insideBounds && stationOnRoad(world, object, station, offset)) {
            if (QLabel* label = helpLabel()) {
                ShowPickPrompt(label,
                               QObject::tr("Station: ")
                                   + PropertyFormatStringUtils::getConvertedAndFormattedStation(station, false, false),
                               14.5);
                // Bottom-aligned at the cursor.
                label->move(event->x(), event->y() - label->height());
            }
            m_onRoad = true;
            m_currentStationMeters = station;
        } else {
            updatePromptLabel(event->x(), event->y());
        }
    }
    KvonApplication* app = KvonApplication::Instance();
    const Unit unit = app ? app->GetUnit(UnitType(2)) : UOM_Meter;
    m_currentStation = UnitConverter::MetersToUnit(unit, station);
    m_currentOffset = UnitConverter::MetersToUnit(unit, offset);
    return NavToolBase::OnMousePosition(event);
}

bool ConstrainedRoadStationPickerTool::OnMouseButtonUp(QMouseEvent* event)
{
    m_acceptedStation = m_currentStation;
    m_acceptedOffset = m_currentOffset;
    if (m_onRoad) {
        updateBoundsCursor(false);
        Q_EMIT actionFinished(this);
    } else {
        updatePromptLabel(event->x(), event->y());
    }
    resetPressState();
    return true;
}

bool ConstrainedRoadStationPickerTool::OnKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        updateBoundsCursor(false);
        Q_EMIT actionCanceled(this);
        return true;
    default: return NavToolBase::OnKeyDown(event);
    }
}

} // namespace kvon
