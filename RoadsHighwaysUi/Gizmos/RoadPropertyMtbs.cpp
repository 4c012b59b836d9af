#include "RoadPropertyMtbs.h"

#include <Framework/Tools/DrawTools/DesignGeometry/ElementStatePropertyMtb.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_RoadsApp/RoadPropertyProviders/RoadPropertyProviderBase.h>
#include <Oriv_UiComponents/MiniToolBar.h>

#include <QTimer>

#include <map>
#include <string>

namespace kvon {

RoadPropertyMtbs::RoadPropertyMtbs(NavToolBase* tool,
                                   std::shared_ptr<DesignGeometry::RoadPropertyProviderBase> provider,
                                   Edited onEdited)
    : m_tool(tool), m_provider(std::move(provider)), m_onEdited(std::move(onEdited)),
      m_guard(std::make_unique<QObject>())
{
    if (m_provider)
        m_editConnection = m_provider->valueEdited.connect([this](std::string name, double value) {
            QTimer::singleShot(0, m_guard.get(), [this, name, value] {
                if (m_onEdited && m_provider)
                    m_onEdited(*m_provider, name, value);
            });
        });
    build();
}

RoadPropertyMtbs::~RoadPropertyMtbs()
{
    m_editConnection.disconnect(false);
    clearAll();
}

void RoadPropertyMtbs::build()
{
    if (!m_provider || !m_tool)
        return;
    // Values named "<kind>_<i>" share the bar of index i.
    std::map<std::string, ElementStatePropertyMtb::PropertyList> places;
    std::vector<std::string> order;
    for (const auto& property : m_provider->presentationProperties()) {
        const std::string& name = property->name();
        const std::string key = name.substr(name.rfind('_') + 1);
        if (!places.count(key))
            order.push_back(key);
        BoundPropertyUiOptions options;
        options.readOnly = property->isReadOnly();
        places[key].emplace_back(property.get(), options);
    }
    const std::vector<QRect> keepClear = m_keepClear ? m_keepClear() : std::vector<QRect>();
    for (const std::string& key : order) {
        const ElementStatePropertyMtb::PropertyList& list = places[key];
        auto bar = std::make_shared<ElementStatePropertyMtb>(m_tool, 0, 0, false, false, false);
        bar->initialize(list);
        place(*bar, keepClear);
        if (MiniToolBar* widget = bar->miniToolBar())
            widget->setVisible(m_shown);
        m_toolBars.push_back(std::move(bar));
    }
}

void RoadPropertyMtbs::forceResyncAll()
{
    clearAll();
    if (m_provider)
        m_provider->refresh();
    build();
}

void RoadPropertyMtbs::clearAll()
{
    m_toolBars.clear();
}

void RoadPropertyMtbs::showAll()
{
    m_shown = true;
    for (const auto& bar : m_toolBars)
        if (MiniToolBar* widget = bar->miniToolBar())
            widget->setVisible(true);
}

void RoadPropertyMtbs::followView()
{
    const std::vector<QRect> keepClear = m_keepClear ? m_keepClear() : std::vector<QRect>();
    for (const auto& bar : m_toolBars)
        place(*bar, keepClear);
}

void RoadPropertyMtbs::place(ElementStatePropertyMtb& bar, const std::vector<QRect>& keepClear) const
{
    if (MiniToolBar* widget = bar.miniToolBar())
        widget->setKeepClear(keepClear);
    // At its first value's point, which the component reads.
    bar.setMtbLocation(bar.getScreenLocation());
}

void RoadPropertyMtbs::hideAll()
{
    m_shown = false;
    for (const auto& bar : m_toolBars)
        if (MiniToolBar* widget = bar->miniToolBar())
            widget->setVisible(false);
}

} // namespace kvon
