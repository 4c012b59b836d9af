#include "DrawToolBase.h"

#include <Framework/Services/DrawToolSettings.h>

#include <QString>

namespace kvon {

DrawToolBase::DrawToolBase(QObject* parent)
    : NavToolBase(parent)
{
}

DrawToolBase::DrawToolBase(std::shared_ptr<DrawToolSettings> settings, QObject* parent)
    : NavToolBase(parent)
    , m_settings(std::move(settings))
{
    if (m_settings)
        setObjectName(QStringLiteral("DrawTool.") + QString::fromStdWString(m_settings->toolName()));
}

DrawToolBase::~DrawToolBase() = default;

EditGizmoBase* DrawToolBase::FindEditGizmo()
{
    return nullptr;
}

std::wstring DrawToolBase::DrawStyle() const
{
    return m_settings ? m_settings->drawStyle() : std::wstring();
}

void DrawToolBase::SetDrawStyle(const wchar_t* style)
{
    if (m_settings && style)
        m_settings->setDrawStyle(style);
}

bool DrawToolBase::ShowContentBrowser() const
{
    return m_settings != nullptr;
}

std::string DrawToolBase::ContentBrowserTitle() const
{
    return {};
}

std::string DrawToolBase::ContentBrowserCloseBtnTooltip() const
{
    return {};
}

} // namespace kvon
