#include "NavToolBase.h"

#include <Oriv_Flarex/IView.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

namespace kvon {

NavToolBase::NavToolBase(QObject* parent) : Tool(parent) {}

NavToolBase::~NavToolBase() = default;

void NavToolBase::setSuspended(bool suspended)
{
    if (suspended) {
        m_halted = true;
        m_navStates = 0;
        Tool::setSuspended(true);
        return;
    }
    if (canvas())
        initializeViewParams(false);
    Tool::setSuspended(false);
    m_halted = false;
}

bool NavToolBase::isHalted() const
{
    return m_halted;
}

void NavToolBase::SetViewPoint(const ViewPoint& viewPoint)
{
    auto* context = dynamic_cast<BrivoGraphicsContext*>(canvas());
    if (!context)
        return;
    context->setViewPoint(viewPoint);
    initializeViewParams(true);
}

ICanvas* NavToolBase::canvas() const
{
    IView* attached = view();
    return attached ? attached->canvas() : nullptr;
}

int NavToolBase::navStates() const
{
    return m_navStates;
}

void NavToolBase::addNavState(int state)
{
    m_navStates |= state;
}

void NavToolBase::removeNavState(int state)
{
    m_navStates &= ~state;
}

void NavToolBase::initializeViewParams(bool)
{
    // Navigation continues from wherever the camera is now, whoever moved it:
    // nothing held before still applies.
    m_navStates = 0;
}

} // namespace kvon
