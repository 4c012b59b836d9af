#include "DesignSpeedGripGizmo.h"

#include "DesignGeometryGesture.h"

#include <Framework/InteractionContext/InteractionContext.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Platform/Properties/Property.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>

namespace kvon {

DesignSpeedGripGizmo::DesignSpeedGripGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer, short classId,
                                           TransitionKeyId keyId, std::shared_ptr<ConstraintGripShape> shape,
                                           std::shared_ptr<ConstraintGripBehaviorOriginal> behavior, eGripType type,
                                           unsigned mtbCount)
    : ConstraintTransitionGripGizmo(tool, featurizer, classId, keyId, std::move(shape), std::move(behavior), type,
                                    mtbCount)
{
    const auto geometry = getDesignGeometry();
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    double station = 0.0;
    if (manager && keyStation(station))
        m_designSpeed = manager->designSpeeds().speedAt(station).value_or(0.0);
}

bool DesignSpeedGripGizmo::addContextMenuActions(QMenu* menu) const
{
    if (!menu)
        return false;
    QAction* remove = menu->addAction(tr("Remove Design Speed"));
    remove->setObjectName(QStringLiteral("DesignGeometryContextMenuEdit_RemoveDesignSpeed"));
    connect(remove, &QAction::triggered, this, [this] { const_cast<DesignSpeedGripGizmo*>(this)->onRemoveDesignSpeed(); });
    return true;
}

bool DesignSpeedGripGizmo::onRemoveDesignSpeed()
{
    const auto geometry = getDesignGeometry();
    if (!geometry)
        return false;
    const auto manager = geometry->getConstraintManager();
    double station = 0.0;
    const bool ok = manager && keyStation(station) && manager->designSpeeds().removeKey(getTransitionKeyId().key);
    const ClassFeatureID id = getFeaturizer() ? getFeaturizer()->id() : ClassFeatureID();
    AppLayer::InteractionContext* context = AppLayer::InteractionContext::GetInteractionContext();
    if (ok) {
        if (context)
            DesignGeometryGesture::announce(getFeaturizer(), 1, id, true);
        if (m_endActionProperty)
            m_endActionProperty->setValue(Dom());
    } else {
        QMessageBox::warning(QApplication::activeWindow(), tr("Remove Design Speed"),
                             tr("You cannot remove a design speed from here."), QMessageBox::Ok);
        if (context)
            context->fireDesignGeometryEditAborted(AppLayer::InteractionContext::eSourceContextMenu, 1, id);
    }
    return ok;
}

} // namespace kvon
