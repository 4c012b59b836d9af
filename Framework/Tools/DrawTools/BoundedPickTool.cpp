#include "BoundedPickTool.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/PickerModalLoop.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QLabel>

namespace kvon {

BoundedPickTool::BoundedPickTool(const QString& prompt, bool promptAtCursor, QObject* parent,
                                 std::shared_ptr<GeometryBuffer> bounds)
    : NavToolBase(parent), m_prompt(prompt), m_promptAtCursor(promptAtCursor), m_bounds(std::move(bounds))
{
}

BoundedPickTool::~BoundedPickTool() = default;

void BoundedPickTool::attachView(IView* newView)
{
    NavToolBase::attachView(newView);
    QLabel* label = helpLabel();
    if (!label || !View())
        return;
    ShowPickPrompt(label, initialHelpText(), promptSize());
    centrePrompt();
}

void BoundedPickTool::centrePrompt()
{
    QLabel* label = helpLabel();
    if (!label || !View())
        return;
    label->move(View()->width() / 2 - label->width() / 2, View()->height() / 2 - label->height() / 2);
}

bool BoundedPickTool::showPrompt()
{
    QLabel* label = helpLabel();
    if (!label || m_prompt.isEmpty())
        return false;
    ShowPickPrompt(label, m_prompt, promptSize());
    return true;
}

void BoundedPickTool::updateBoundsCursor(bool active)
{
    UpdatePickBoundsCursor(View(), m_lastTerrainPoint, m_bounds.get(), active);
}

bool BoundedPickTool::lastPointInsideBounds() const
{
    bool insideBounds = false, insideModel = false;
    PickPointBounds(View(), m_lastTerrainPoint, m_bounds.get(), insideBounds, insideModel);
    return insideBounds;
}

void BoundedPickTool::OnViewHasFocus()
{
    NavToolBase::OnViewHasFocus();
    updateBoundsCursor(true);
}

void BoundedPickTool::OnViewCursorEnter()
{
    NavToolBase::OnViewCursorEnter();
    updateBoundsCursor(true);
}

void BoundedPickTool::OnViewLostFocus()
{
    updateBoundsCursor(false);
    NavToolBase::OnViewLostFocus();
}

void BoundedPickTool::OnViewCursorLeave()
{
    updateBoundsCursor(false);
    NavToolBase::OnViewCursorLeave();
}

} // namespace kvon
