#include "ContextMenuDesignGeomEdit.h"

#include "ConstraintGripGizmo.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include <QAction>
#include <QCoreApplication>

namespace kvon {

ContextMenuDesignGeomEdit::ContextMenuDesignGeomEdit(DrawToolBase* tool,
                                                     std::weak_ptr<DesignGeometryFeaturizerBase> featurizer,
                                                     const MouseEvent* event)
    : QMenu(nullptr)
    , m_featurizer(std::move(featurizer))
    , m_tool(tool)
{
    setObjectName(QStringLiteral("ContextMenuDesignGeomEdit"));
    if (event) {
        m_menuX = int(event->x);
        m_menuY = int(event->y);
    }
}

ContextMenuDesignGeomEdit::~ContextMenuDesignGeomEdit() = default;

void ContextMenuDesignGeomEdit::initialize(ConstraintGripGizmo* grip, const ElementPick& clicked,
                                           const std::vector<std::shared_ptr<DesignGeometryGrips>>& gripSets)
{
    if (!getMyFeaturizer()) {
        QAction* remove = new QAction(QCoreApplication::translate("kvon::ContextMenuDesignGeomEdit", "Delete"), this);
        remove->setObjectName(QStringLiteral("DesignGeometryContextMenuEdit_Delete"));
        connect(remove, &QAction::triggered, this, &ContextMenuDesignGeomEdit::onDelete);
        addAction(remove);
        return;
    }
    ElementPick chosen(DesignGeom::DesignGeomElementID(), 0u);
    if (grip) {
        if (grip->addContextMenuActions(this))
            addSeparator();
    } else {
        for (const auto& set : gripSets)
            if (set)
                set->addContextMenuActions(this, m_menuX, m_menuY, clicked, chosen);
    }
    initializeFeatureSpecificActions(grip, chosen);
}

void ContextMenuDesignGeomEdit::initializeFeatureSpecificActions(ConstraintGripGizmo*, const ElementPick&) {}

bool ContextMenuDesignGeomEdit::isFeatureSpecific(const ConstraintGripGizmo* grip) const
{
    if (!grip)
        return true;
    using T = DesignGeom::eGripType;
    switch (grip->getGripType()) {
    case T::PointOfIntersection:
    case T::LinePassThroughPoint:
    case T::CurvePassThroughPoint:
    case T::VerticalPointOfIntersection:
    case T::VSymParabStartPoint:
    case T::VSymParabEndPoint:
    case T::VerticalLinePassThroughPoint:
        return false;
    default:
        return true;
    }
}

void ContextMenuDesignGeomEdit::onDelete()
{
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    if (KvonDocument* document = view ? view->Document() : nullptr)
        document->DeleteSelection(true);
}

} // namespace kvon
