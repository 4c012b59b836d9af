#include "ConstrainedRoadSelector.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/AlignmentSelectionTool.h>
#include <Framework/Tools/DrawTools/PickerModalLoop.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QPointer>

namespace kvon {

struct ConstrainedRoadSelector::ConstrainedRoadSelectorImpl : ModalPickState<AlignmentSelectionTool> {
    std::shared_ptr<SelectionSet> selectionSet;
    ClassFeatureID selected;
};

ConstrainedRoadSelector::ConstrainedRoadSelector(const QString& prompt, bool promptAtCursor, QWidget* parent,
                                                 std::shared_ptr<GeometryBuffer> bounds)
    : QObject(parent), m_impl(std::make_shared<ConstrainedRoadSelectorImpl>())
{
    KvonApplication* app = KvonApplication::Instance();
    m_impl->tool = std::make_unique<AlignmentSelectionTool>(prompt, promptAtCursor, nullptr, std::move(bounds));
    m_impl->view = app ? app->ActiveDocumentView() : nullptr;
    m_impl->tool->setInitialHelpText(prompt);
    ConnectModalPick(this, m_impl->tool.get());
    if (app)
        connect(app, &KvonApplication::DocumentActivated, this, &ConstrainedRoadSelector::onDocumentActivated);
}

ConstrainedRoadSelector::~ConstrainedRoadSelector()
{
    if (m_impl && m_impl->tool)
        disconnect(m_impl->tool.get(), nullptr, this, nullptr);
}

int ConstrainedRoadSelector::exec()
{
    if (!m_impl)
        return m_result = 0;
    return RunModalPick(m_impl->view, m_impl->tool.get(), m_result);
}

AlignmentSelectionTool* ConstrainedRoadSelector::tool() const
{
    return m_impl ? m_impl->tool.get() : nullptr;
}

ClassFeatureID ConstrainedRoadSelector::GetSelectedClassFeatureID() const
{
    return m_impl ? m_impl->selected : ClassFeatureID();
}

std::shared_ptr<SelectionSet> ConstrainedRoadSelector::GetSelectionSet() const
{
    return m_impl ? m_impl->selectionSet : nullptr;
}

void ConstrainedRoadSelector::setSelectedClassFeatureID(const ClassFeatureID& id)
{
    if (m_impl)
        m_impl->selected = id;
}

void ConstrainedRoadSelector::setSelectionSet(const std::shared_ptr<SelectionSet>& selection)
{
    if (m_impl)
        m_impl->selectionSet = selection;
}

void ConstrainedRoadSelector::onAccepted()
{
    if (m_impl && m_impl->tool) {
        m_impl->selectionSet = m_impl->tool->selectionSet();
        m_impl->selected = m_impl->tool->selected();
    }
    m_result = 1;
}

void ConstrainedRoadSelector::onCanceled()
{
    m_result = 0;
}

void ConstrainedRoadSelector::onViewDetached()
{
    if (m_result == -1)
        m_result = 0;
}

void ConstrainedRoadSelector::onDocumentActivated(KvonView* view)
{
    ReleaseModalPickOnModelClosed(view, m_result, m_impl, this);
}

} // namespace kvon
