#include "RectSelectionManipulator.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/SelectorManager.h>

#include <Oriv_Flarex/IView.h>
#include <Oriv_Platform/Log.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>

#include <algorithm>
#include <iterator>
#include <vector>

namespace kvon {

RectSelectionManipulator::RectSelectionManipulator(QObject* parent) : NavToolBase(parent)
{
    setObjectName(QStringLiteral("RectSelectionManipulator"));
    setBeginDragButton(Qt::LeftButton);
    setBeginDragModifiers(Qt::NoModifier);
}

RectSelectionManipulator::~RectSelectionManipulator()
{
    DestroyGizmos();
}

bool RectSelectionManipulator::isOneShot()
{
    return true;
}

void RectSelectionManipulator::attachView(IView* newView)
{
    NavToolBase::attachView(newView);
    DestroyGizmos();
    if (auto* widget = dynamic_cast<QWidget*>(view()))
        m_gizmo = new QRubberBand(QRubberBand::Rectangle, widget);
}

void RectSelectionManipulator::detachView()
{
    if (view())
        DestroyGizmos();
    m_selecting = false;
    NavToolBase::detachView();
}

void RectSelectionManipulator::setSuspended(bool suspended)
{
    if (suspended)
        ShowGizmo(false);
    NavToolBase::setSuspended(suspended);
}

bool RectSelectionManipulator::IsInclusiveSelection() const
{
    return m_inclusive;
}

void RectSelectionManipulator::SetInclusiveSelection(bool inclusive)
{
    m_inclusive = inclusive;
}

void RectSelectionManipulator::ShowGizmo(bool show)
{
    if (m_gizmo)
        m_gizmo->setVisible(show);
}

void RectSelectionManipulator::DestroyGizmos()
{
    if (!m_gizmo)
        return;
    m_gizmo->hide();
    delete m_gizmo.data();
}

void RectSelectionManipulator::setGizmoCorners(const QPoint& end)
{
    if (m_gizmo)
        m_gizmo->setGeometry(QRect(m_pressPosition, end).normalized());
}

std::shared_ptr<SelectionSet> RectSelectionManipulator::GetSelectionSet() const
{
    KvonView* documentView = View();
    KvonDocument* doc = documentView ? documentView->Document() : nullptr;
    return doc ? doc->GetSelectionSet() : nullptr;
}

bool RectSelectionManipulator::OnKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (KvonView* documentView = View())
            documentView->activateDefaultTool();
        return true;
    }
    return NavToolBase::OnKeyDown(event);
}

bool RectSelectionManipulator::OnMouseButtonDown(QMouseEvent* event)
{
    if (event->button() != beginDragButton())
        return NavToolBase::OnMouseButtonDown(event);
    m_pressPosition = event->pos();
    m_inclusive = event->modifiers() & Qt::ControlModifier;
    if (m_gizmo) {
        setGizmoCorners(m_pressPosition);
        m_gizmo->show();
    }
    if (!m_inclusive)
        if (const std::shared_ptr<SelectionSet> selection = GetSelectionSet())
            selection->clear();
    m_selecting = true;
    return true;
}

bool RectSelectionManipulator::OnMousePosition(QMouseEvent* event)
{
    if (m_selecting && m_gizmo) {
        setGizmoCorners(event->pos());
        return true;
    }
    return NavToolBase::OnMousePosition(event);
}

bool RectSelectionManipulator::OnMouseButtonUp(QMouseEvent* event)
{
    if (!m_selecting)
        return NavToolBase::OnMouseButtonUp(event);
    std::set<ObjectInfo> objects;
    KvonView* documentView = View();
    const std::shared_ptr<SelectionSet> selection = GetSelectionSet();
    if (documentView && selection) {
        std::set<ClassID> classes;
        selection->getSelectableClassIDs([&classes](ClassID id) {
            classes.insert(id);
            return true;
        });
        SelectorManager resolver(documentView, Color(0, 0, 0, 0));
        resolver.setClassMask(classes);
        resolver.resolveSelection(Vec<2, int>(m_pressPosition.x(), m_pressPosition.y()),
                                  Vec<2, int>(event->pos().x(), event->pos().y()), objects);
    }
    m_selecting = false;
    ShowGizmo(false);
    // Last: a finished rectangle pops this tool, which may delete it.
    EndSelection(objects);
    return true;
}

void RectSelectionManipulator::EndSelection(const std::set<ObjectInfo>& objects)
{
    if (!view() || !canvas() || objects.empty())
        return;
    if (!View()) {
        KVON_LOG(Log::Debug, "Hello, the view is empty or is not a KvonView!");
        return;
    }
    const std::shared_ptr<SelectionSet> selection = GetSelectionSet();
    if (!selection)
        return;
    std::vector<ClassFeatureID> ids;
    for (const ObjectInfo& object : objects)
        ids.push_back(object.classFeatureID());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end()); // parts of one feature
    if (m_inclusive) {
        // The rectangle toggles what it covers: kept are the ids in exactly
        // one of the two.
        std::vector<ClassFeatureID> current;
        selection->queryClassFeatureIDs(-1, current);
        std::vector<ClassFeatureID> toggled;
        std::set_symmetric_difference(ids.begin(), ids.end(), current.begin(), current.end(),
                                      std::back_inserter(toggled));
        ids.swap(toggled);
    }
    selection->combineFeatures(SelectionSet::Replace, ids);
    Q_EMIT actionFinished(this);
}

} // namespace kvon
