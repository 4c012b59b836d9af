#include "EditTool.h"

#include <Framework/KvonDocument.h>

namespace kvon {

EditTool::UpdateGizmosDisabler::UpdateGizmosDisabler(KvonDocument* document) : m_document(document)
{
    if (m_document)
        m_document->SignalDisableUpdateGizmos();
}

EditTool::UpdateGizmosDisabler::~UpdateGizmosDisabler()
{
    if (m_document)
        m_document->SignalUpdateGizmos();
}

EditTool::EditTool(QObject* parent) : NavToolBase(parent) {}

EditTool::~EditTool() = default;

} // namespace kvon
