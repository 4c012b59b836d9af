/*
 * Turns a release of the mouse button into the pick of one road. Moves and releases both refresh
 * the last terrain point that the bounds check relies on; a release then resolves the features
 * under the pixel and keeps those tied to a road's constrained definition. The definition's id
 * goes to m_selected while the feature that was hit goes into the document's selection, so the two
 * can name different features. actionFinished reports a pick and actionCanceled an Escape; a click
 * that finds no road emits neither.
 */
#include "AlignmentSelectionTool.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/SelectorManager.h>
#include <Framework/Tools/DrawTools/PickerModalLoop.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <set>

namespace kvon {

AlignmentSelectionTool::AlignmentSelectionTool(const QString& prompt, bool promptAtCursor, QObject* parent,
                                               std::shared_ptr<GeometryBuffer> bounds)
    : BoundedPickTool(prompt, promptAtCursor, parent, std::move(bounds))
{
}

AlignmentSelectionTool::~AlignmentSelectionTool() = default;

void AlignmentSelectionTool::updatePromptLabel(int x, int y)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* active = app ? app->ActiveDocumentView() : nullptr;
    if (!active || !showPrompt())
        return;
    QLabel* label = helpLabel();
    // At the cursor the label starts to its right by half the label's width plus its height: 100
    // wide and 20 high with the cursor at x = 300, it starts at 370.
    if (m_promptAtCursor)
        label->move(x + label->width() / 2 + label->height(), y);
    else
        label->move(active->width() / 2, active->height() / 2);
}

bool AlignmentSelectionTool::OnMousePosition(QMouseEvent* event)
{
    if (HitTestTerrain(float(event->x()), float(event->y()), m_lastTerrainPoint))
        updateBoundsCursor(true);
    updatePromptLabel(event->x(), event->y());
    return NavToolBase::OnMousePosition(event);
}

bool AlignmentSelectionTool::OnMouseButtonUp(QMouseEvent* event)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    KvonDocument* document = view ? view->Document() : nullptr;
    Database* db = view ? view->Db() : nullptr;
    if (!document || !db)
        return false;
    HitTestTerrain(float(event->x()), float(event->y()), m_lastTerrainPoint);
    if (!lastPointInsideBounds())
        return false;
    m_selectionSet = document->GetSelectionSet();
    std::set<ClassID> selectable;
    m_selectionSet->getSelectableClassIDs([&selectable](ClassID id) {
        selectable.insert(id);
        return true;
    });
    SelectorManager selector(view, document->HighlightingColor4B(KvonDocument::HighlightSelector));
    // Limits the pick to the classes that the document's selection set reports as selectable.
    selector.setClassMask(selectable);
    std::set<ObjectInfo> objects;
    const Vec2i at(event->x(), event->y());
    // Both corners are the same pixel, which makes the rectangle selection a point pick.
    selector.resolveSelection(at, at, objects);

    SelectionSet picked(db);
    bool found = false;
    for (const ObjectInfo& object : objects) {
        ObjectInfo definition;
        if (TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(
                db, ObjectInfo(object.classFeatureID().classID, object.classFeatureID().featureID), definition)
            && TransportationModelUtilities::IsAConstrainedDefinitionForARoad(db, definition.classFeatureID())) {
            // The loop goes on after a match: with several roads under the pixel the last in
            // ObjectInfo order wins, as m_selected is overwritten and Replace drops the earlier
            // feature.
            m_selected = definition.classFeatureID();
            picked.combineFeature(SelectionSet::Replace, object.classFeatureID().classID,
                                  object.classFeatureID().featureID);
            found = true;
        }
    }
    if (found) {
        updateBoundsCursor(false);
        // Slots connected directly run here, with m_selected set but the document's selection not
        // yet replaced. Members are still used below, so a slot must not delete the tool at once.
        Q_EMIT actionFinished(this);
    } else {
        updatePromptLabel(event->x(), event->y());
    }
    // The selection becomes the picked road, or nothing.
    m_selectionSet->combineSet(SelectionSet::Replace, picked);
    resetPressState();
    return true;
}

bool AlignmentSelectionTool::OnKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        updateBoundsCursor(false);
        Q_EMIT actionCanceled(this);
        return true;
    case Qt::Key_Return:
    // Enter is used up without effect and does not reach NavToolBase.
    case Qt::Key_Enter: return true;
    default: return NavToolBase::OnKeyDown(event);
    }
}

} // namespace kvon
