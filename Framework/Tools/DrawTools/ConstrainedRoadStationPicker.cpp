#include "ConstrainedRoadStationPicker.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/ConstrainedRoadStationPickerTool.h>
#include <Framework/Tools/DrawTools/PickerModalLoop.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QPointer>

namespace kvon {

struct ConstrainedRoadStationPicker::ConstrainedRoadStationPickerImpl : ModalPickState<ConstrainedRoadStationPickerTool> {
    double station = 0.0;
    double offset = 0.0;
};

ConstrainedRoadStationPicker::ConstrainedRoadStationPicker(int64_t& roadFeatureId, const QString& prompt,
                                                           bool promptAtCursor, QWidget* parent,
                                                           std::shared_ptr<GeometryBuffer> bounds)
    : QObject(parent), m_impl(std::make_shared<ConstrainedRoadStationPickerImpl>())
{
    KvonApplication* app = KvonApplication::Instance();
    m_impl->tool = std::make_unique<ConstrainedRoadStationPickerTool>(roadFeatureId, prompt, promptAtCursor, nullptr,
                                                                      std::move(bounds));
    m_impl->view = app ? app->ActiveDocumentView() : nullptr;
    m_impl->tool->setInitialHelpText(prompt);
    ConnectModalPick(this, m_impl->tool.get());
    if (app)
        connect(app, &KvonApplication::DocumentActivated, this, &ConstrainedRoadStationPicker::onDocumentActivated);
}

ConstrainedRoadStationPicker::~ConstrainedRoadStationPicker()
{
    if (m_impl && m_impl->tool)
        disconnect(m_impl->tool.get(), nullptr, this, nullptr);
}

int ConstrainedRoadStationPicker::exec()
{
    if (!m_impl)
        return m_result = 0;
    return RunModalPick(m_impl->view, m_impl->tool.get(), m_result);
}

ConstrainedRoadStationPickerTool* ConstrainedRoadStationPicker::tool() const
{
    return m_impl ? m_impl->tool.get() : nullptr;
}

double ConstrainedRoadStationPicker::GetPickedStation() const
{
    return m_impl ? m_impl->station : 0.0;
}

double ConstrainedRoadStationPicker::GetPickedStationOffset() const
{
    return m_impl ? m_impl->offset : 0.0;
}

void ConstrainedRoadStationPicker::setPickedStation(double station)
{
    if (m_impl)
        m_impl->station = station;
}

void ConstrainedRoadStationPicker::SetPickedStationOffset(double offset)
{
    if (m_impl)
        m_impl->offset = offset;
}

void ConstrainedRoadStationPicker::onAccepted()
{
    if (m_impl && m_impl->tool) {
        m_impl->station = m_impl->tool->acceptedStation();
        m_impl->offset = m_impl->tool->acceptedOffset();
    }
    m_result = 1;
}

void ConstrainedRoadStationPicker::onCanceled()
{
    m_result = 0;
}

void ConstrainedRoadStationPicker::onViewDetached()
{
    if (m_result == -1)
        m_result = 0;
}

void ConstrainedRoadStationPicker::onDocumentActivated(KvonView* view)
{
    ReleaseModalPickOnModelClosed(view, m_result, m_impl, this);
}

} // namespace kvon
