#include "NavToolBase.h"

#include <Framework/KvonView.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Flarex/IView.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

namespace kvon {

namespace {

// The local edit frame of a model: east-north-up where the model is placed on
// the earth (the scene is then earth-centred), else the model's own axes, as
// the view shows such a model in its own coordinates.
std::unique_ptr<LocalCS> navToolLocalEditFrame(const Database* db)
{
    if (!db)
        return nullptr;
    const std::shared_ptr<SRSCoordSys> cs = db->GetCoordinateSystem();
    const bool onEarth = cs && !cs->IsArbitrary();
    return std::make_unique<LocalCS>(onEarth ? LocalCS::Axes::EastNorthUp : LocalCS::Axes::World);
}

} // namespace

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

bool NavToolBase::hitTest(const Vec<2, int>& pixel, HitTestFilter filter, Vec<3, double>* world,
                          ObjectInfo* object) const
{
    const ICanvas* target = canvas();
    return target && target->hitTest(pixel, filter, world, object);
}

Vec<3, float> NavToolBase::world2LocalEditCS(const Vec<3, double>& world) const
{
    return Vec<3, float>(world2LocalEditCS_D(world));
}

Vec<3, double> NavToolBase::world2LocalEditCS_D(const Vec<3, double>& world) const
{
    return m_localEditCS ? m_localEditCS->world2LocalPoint(world) : world;
}

bool NavToolBase::localEditCSInitialized() const
{
    return m_localEditCS && m_localEditCS->isInitialized();
}

void NavToolBase::initLocalEditCS(const Vec<3, double>& world)
{
    if (m_localEditCS)
        m_localEditCS->initialize(world);
}

void NavToolBase::setView(IView* view)
{
    Tool::setView(view);
    if (auto* documentView = dynamic_cast<KvonView*>(view))
        m_localEditCS = navToolLocalEditFrame(documentView->Db());
}

void NavToolBase::initializeViewParams(bool)
{
    // Navigation continues from wherever the camera is now, whoever moved it:
    // nothing held before still applies.
    m_navStates = 0;
}

} // namespace kvon
