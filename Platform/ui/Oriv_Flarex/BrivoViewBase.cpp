#include "BrivoViewBase.h"

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QResizeEvent>

namespace kvon {

BrivoViewBase::BrivoViewBase(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

BrivoViewBase::~BrivoViewBase() = default;

bool BrivoViewBase::Initialize(const wchar_t* resourceFolder, bool)
{
    if (m_context || !resourceFolder || !*resourceFolder)
        return false;
    m_context = createGraphicsContext();
    if (!m_context)
        return false;
    m_resourceFolder = resourceFolder;
    m_context->setSize(width(), height());
    PostInitialize();
    return true;
}

void BrivoViewBase::UnInitialize()
{
    m_context.reset();
}

bool BrivoViewBase::IsInitialized() const
{
    return m_context != nullptr;
}

const std::wstring& BrivoViewBase::ResourceFolder() const
{
    return m_resourceFolder;
}

void BrivoViewBase::PostInitialize() {}

std::unique_ptr<BrivoGraphicsContext> BrivoViewBase::createGraphicsContext()
{
    return std::make_unique<BrivoGraphicsContext>();
}

void BrivoViewBase::SetFocus(bool focus)
{
    if (focus)
        setFocus(Qt::OtherFocusReason);
    else
        clearFocus();
}

bool BrivoViewBase::HasFocus() const
{
    return hasFocus();
}

void BrivoViewBase::SetVisible(bool visible)
{
    setVisible(visible);
}

bool BrivoViewBase::IsVisible() const
{
    return isVisible();
}

void BrivoViewBase::Update()
{
    update();
}

ICanvas* BrivoViewBase::canvas() const
{
    return m_context.get();
}

void BrivoViewBase::resizeEvent(QResizeEvent* event)
{
    if (m_context)
        m_context->setSize(event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

} // namespace kvon
