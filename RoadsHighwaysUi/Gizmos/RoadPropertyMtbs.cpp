#include "RoadPropertyMtbs.h"

#include <Framework/Tools/DrawTools/DesignGeometry/ElementStatePropertyMtb.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_RoadsApp/RoadPropertyProviders/RoadPropertyProviderBase.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QTimer>

#include <cmath>

namespace kvon {

RoadPropertyMtbs::RoadPropertyMtbs(NavToolBase* tool,
                                   std::shared_ptr<DesignGeometry::RoadPropertyProviderBase> provider,
                                   Edited onEdited)
    : FeaturePropertyUiHandlerBase(tool, nullptr, nullptr), m_provider(std::move(provider)),
      m_onEdited(std::move(onEdited)), m_guard(std::make_unique<QObject>())
{
    if (m_provider)
        m_editConnection = m_provider->valueEdited.connect([this](std::string name, double value) {
            QTimer::singleShot(0, m_guard.get(), [this, name, value] {
                if (m_onEdited && m_provider)
                    m_onEdited(*m_provider, name, value);
            });
        });
}

RoadPropertyMtbs::~RoadPropertyMtbs()
{
    m_editConnection.disconnect(false);
    m_toolBars.clear();
}

void RoadPropertyMtbs::disconnectEdits()
{
    m_editConnection.disconnect(false);
    m_onEdited = nullptr;
}

std::string RoadPropertyMtbs::placeOf(const std::string& name)
{
    return name.substr(name.rfind('_') + 1);
}

void RoadPropertyMtbs::createUi(const Property*, const std::shared_ptr<Property>& property)
{
    if (!property || !m_provider)
        return;
    const std::string& name = property->getName();
    for (const auto& value : m_provider->presentationProperties())
        if (value->name() == name) {
            m_published.insert(name);
            rebuild(placeOf(name));
            return;
        }
}

void RoadPropertyMtbs::synchronize(const std::shared_ptr<PropertyList>& properties)
{
    std::vector<std::string> gone;
    for (const std::string& name : m_published)
        if (!properties || !properties->getProperty(name))
            gone.push_back(name);
    removeUi(gone);
}

void RoadPropertyMtbs::removeUi(const std::vector<std::string>& names)
{
    std::set<std::string> places;
    for (const std::string& name : names)
        if (m_published.erase(name))
            places.insert(placeOf(name));
    for (const std::string& place : places)
        rebuild(place);
}

void RoadPropertyMtbs::rebuild(const std::string& key)
{
    m_toolBars.erase(key);
    if (!m_provider || !tool())
        return;
    ElementStatePropertyMtb::PropertyList list;
    for (const auto& property : m_provider->presentationProperties()) {
        if (!m_published.count(property->name()) || placeOf(property->name()) != key)
            continue;
        BoundPropertyUiOptions options;
        options.readOnly = property->isReadOnly();
        list.emplace_back(property.get(), options);
    }
    if (list.empty())
        return;
    auto bar = std::make_shared<ElementStatePropertyMtb>(tool(), 0, 0, false, false, false);
    // Read at its point, taking no click meant for the grip drawn there
    // (some 20 pixels across): the road's own point, at its height.
    const std::string first = list.front().first->name();
    bar->placeBeside(12, [this, first](Vec2d& pixel) {
        Vec3d at;
        ICanvas* canvas = tool() ? tool()->canvas() : nullptr;
        if (!canvas || !m_provider || !m_provider->modelPoint(first, at))
            return false;
        const Vec3d screen = canvas->world2Screen(at);
        pixel = Vec2d(screen.x, screen.y);
        return screen.z >= 0.0 && std::isfinite(screen.x) && std::isfinite(screen.y);
    });
    if (MiniToolBar* widget = bar->miniToolBar())
        widget->setKeepClear(m_keepClear ? m_keepClear() : std::vector<QRect>());
    bar->initialize(list);
    place(*bar, m_keepClear ? m_keepClear() : std::vector<QRect>());
    if (MiniToolBar* widget = bar->miniToolBar())
        widget->setVisible(m_shown);
    m_toolBars[key] = std::move(bar);
}

std::vector<std::shared_ptr<ElementStatePropertyMtb>> RoadPropertyMtbs::toolBars() const
{
    std::vector<std::shared_ptr<ElementStatePropertyMtb>> out;
    std::set<std::string> listed;
    if (m_provider)
        for (const auto& property : m_provider->presentationProperties()) {
            const std::string key = placeOf(property->name());
            const auto it = m_toolBars.find(key);
            if (it != m_toolBars.end() && listed.insert(key).second)
                out.push_back(it->second);
        }
    return out;
}

void RoadPropertyMtbs::clearAll()
{
    m_toolBars.clear();
    m_published.clear();
}

void RoadPropertyMtbs::showAll()
{
    m_shown = true;
    for (const auto& [key, bar] : m_toolBars)
        if (MiniToolBar* widget = bar->miniToolBar())
            widget->setVisible(true);
}

void RoadPropertyMtbs::hideAll()
{
    m_shown = false;
    for (const auto& [key, bar] : m_toolBars)
        if (MiniToolBar* widget = bar->miniToolBar())
            widget->setVisible(false);
}

void RoadPropertyMtbs::followView()
{
    const std::vector<QRect> keepClear = m_keepClear ? m_keepClear() : std::vector<QRect>();
    // A bar may have found no room beside a bar that moves away later in
    // the pass: the second pass gives it the room that left.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [key, bar] : m_toolBars)
            place(*bar, keepClear);
}

void RoadPropertyMtbs::place(ElementStatePropertyMtb& bar, const std::vector<QRect>& keepClear) const
{
    if (MiniToolBar* widget = bar.miniToolBar())
        widget->setKeepClear(keepClear);
    // At its first value's point, which the component reads.
    bar.setMtbLocation(bar.getScreenLocation());
}

} // namespace kvon
