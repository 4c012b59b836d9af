#include "DesignGeometryDrawToolViewModel.h"

#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DesignGeometryStateConfigurator.h>

#include <algorithm>

namespace kvon::DesignGeometry {

DesignGeometryDrawToolViewModel::DesignGeometryDrawToolViewModel(
    std::unique_ptr<DesignGeometryFeaturizerBase> featurizer,
    std::unique_ptr<IDesignGeometryStateConfigurator> configurator, GeometryKind kind)
    : m_controller(std::make_shared<DrawToolController>(std::move(featurizer), kind))
{
    if (configurator)
        m_controller->setConfigurator(std::move(configurator));
    m_connections += m_controller->geometryChanged.connect([this] { geometryChanged.emit(true); });
    m_connections += m_controller->actionChanged.connect([this] { currentActionChanged.emit(true); });
}

DesignGeometryDrawToolViewModel::~DesignGeometryDrawToolViewModel()
{
    signals::disconnect_all(m_connections);
}

bool DesignGeometryDrawToolViewModel::initialize(Database* db, const Vec3d& modelPoint, const Vec3d& localPoint)
{
    DesignGeometryFeaturizerBase* f = featurizer();
    if (!f || !db || f->db() != db)
        return false;
    if (!m_controller->initialize({modelPoint, Vec3d()}, f->classID()))
        return false;
    m_origin = localPoint;
    geometryChanged.emit(true);
    return true;
}

bool DesignGeometryDrawToolViewModel::appendToExistingGeometry(const ClassFeatureID& feature, const Vec3d& modelToLocal)
{
    if (!m_controller->initialize(feature))
        return false;
    const auto geometry = designGeometry();
    m_origin = geometry->getReferencePoint() + modelToLocal;
    return true;
}

bool DesignGeometryDrawToolViewModel::firstPointClicked() const
{
    return m_controller->firstPointClicked();
}

bool DesignGeometryDrawToolViewModel::addPoint(const Vec3d& local)
{
    return m_controller->addPoint(toGeometry(local));
}

bool DesignGeometryDrawToolViewModel::previewPoint(const Vec3d& local)
{
    return m_controller->previewPoint(toGeometry(local));
}

bool DesignGeometryDrawToolViewModel::closeGeometry()
{
    return m_controller->closeGeometry();
}

bool DesignGeometryDrawToolViewModel::CanUndo() const
{
    return m_controller->canUndo();
}

bool DesignGeometryDrawToolViewModel::HandleUndo()
{
    return m_controller->undo();
}

std::vector<DesignGeometryLayoutAction> DesignGeometryDrawToolViewModel::getActions() const
{
    return m_controller->getActions();
}

DesignGeometryLayoutAction DesignGeometryDrawToolViewModel::getCurrentElementAction() const
{
    return m_controller->getCurrentElementAction();
}

bool DesignGeometryDrawToolViewModel::canChangeAction(DesignGeometryLayoutAction action) const
{
    const auto actions = getActions();
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

bool DesignGeometryDrawToolViewModel::changeAction(DesignGeometryLayoutAction action)
{
    return m_controller->setCurrentElementAction(action);
}

std::wstring DesignGeometryDrawToolViewModel::getActionDisplayName(DesignGeometryLayoutAction action) const
{
    return m_controller->getActionDisplayName(action);
}

void DesignGeometryDrawToolViewModel::getShortcutActions(DesignGeometryLayoutAction& line,
                                                        DesignGeometryLayoutAction& curve) const
{
    if (!canChangeAction(DesignGeometryLayoutAction::TangentsByPIs))
        return;
    line = DesignGeometryLayoutAction::TangentsByPIs;
    curve = DesignGeometryLayoutAction::TangentsByPIs;
}

bool DesignGeometryDrawToolViewModel::changeActionToElementType(ElementType type, bool query)
{
    if (!canChangeAction(DesignGeometryLayoutAction::TangentsByPIs))
        return false;
    const bool differs = m_controller->elementType() != type
                         || m_controller->getCurrentElementAction() != DesignGeometryLayoutAction::TangentsByPIs;
    if (query)
        return differs;
    m_controller->setCurrentElementAction(DesignGeometryLayoutAction::TangentsByPIs);
    m_controller->setElementType(type);
    return true;
}

bool DesignGeometryDrawToolViewModel::isValidGeometryFortype(GeometryBuffer::GeometryType type) const
{
    if (!m_controller->isValid())
        return false;
    if (type == GeometryBuffer::GT_LineString)
        return m_controller->geometryKind() == GeometryKind::Line;
    if (type == GeometryBuffer::GT_Polygon)
        return m_controller->geometryKind() == GeometryKind::Area;
    return false;
}

ClassFeatureID DesignGeometryDrawToolViewModel::commitDesignGeometry(Database* db, std::set<ClassID>& touched,
                                                                     BBox2d& extent,
                                                                     std::map<ClassID, std::vector<BBox2d>>& regions)
{
    DesignGeometryFeaturizerBase* f = featurizer();
    if (!f || !db || f->db() != db)
        return ClassFeatureID();
    const ClassFeatureID id = m_controller->commitDesignGeometry();
    if (!id.isValid())
        return id;
    BBox2d model;
    const auto geometry = f->designGeometry();
    for (const Vec3d& p : geometry->tessellateModel(DesignGeometryFeaturizerBase::TessellationTolerance))
        model.extend(Vec2d(p.x, p.y));
    // The tool's frame is the model's shifted so that the reference point
    // lands on the first click.
    const Vec3d shift = m_origin - geometry->getReferencePoint();
    BBox2d local;
    if (!model.isEmpty()) {
        local.extend(Vec2d(model.min.x + shift.x, model.min.y + shift.y));
        local.extend(Vec2d(model.max.x + shift.x, model.max.y + shift.y));
    }
    touched.insert(id.classID);
    extent.extend(local);
    regions[id.classID].push_back(model);
    return id;
}

DesignGeometryFeaturizerBase* DesignGeometryDrawToolViewModel::featurizer() const
{
    return m_controller->featurizer();
}

const IDesignGeometryStateConfigurator* DesignGeometryDrawToolViewModel::configurator() const
{
    return m_controller->configurator();
}

std::shared_ptr<IDesignGeometryDef> DesignGeometryDrawToolViewModel::designGeometry() const
{
    return m_controller->designGeometry();
}

} // namespace kvon::DesignGeometry
