/*
 * Keeps a shared property list in step with what a provider currently offers, and talks to the UI
 * through a second list of messages. Provider signals and incoming messages lead to refresh, which
 * goes through publish: it withdraws what is gone, updates what changed, adds what is new and then
 * announces the result. m_bindings records which published names belong to this object, and
 * m_levels the level each was published on; the two are filled and erased together. initParams has
 * to run first, since without a provider and a property list publish does nothing.
 */
#include "FeaturePropertyMgr.h"

#include <Oriv_DesignGeometryCore/DesignGeometryClueBindingHandler.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyConfigurator.h>
#include <Oriv_DesignGeometryCore/GripBindingHandlerBase.h>

#include <Oriv_Platform/Properties/PropertyList.h>

#include <algorithm>
#include <set>

namespace kvon::DesignGeometry {

using Platform::Properties::IPropertyBindingHandler;

FeaturePropertyMgr::FeaturePropertyMgr(std::shared_ptr<Journal> journal)
    : m_journal(journal ? std::move(journal) : std::make_shared<Journal>()), m_selection(Dom::Array())
{
}

FeaturePropertyMgr::~FeaturePropertyMgr()
{
    // The signal slots and message callbacks capture this, while the provider and the lists are
    // shared and may live longer. Cutting the connections first keeps a late signal from reaching
    // a half-destroyed object.
    m_providerConnection.disconnect();
    signals::disconnect_all(m_editConnections);
    for (const auto& property : m_boundMessages)
        property->unbind(this);
    for (const auto& entry : m_bindings)
        entry.second->unbindAll();
}

void FeaturePropertyMgr::initParams(std::shared_ptr<IFeaturePropertyProvider> provider,
                                    std::shared_ptr<PropertyList> properties, std::shared_ptr<PropertyList> messages,
                                    std::shared_ptr<CustomBindingHandlers> custom)
{
    m_providerConnection.disconnect();
    signals::disconnect_all(m_editConnections);
    m_provider = std::move(provider);
    m_properties = std::move(properties);
    m_messages = std::move(messages);
    m_custom.clear();
    if (custom)
        m_custom.push_back(std::move(custom));
    // A provider that already has a journal keeps it; otherwise it records into the one held here.
    if (m_provider && !m_provider->getJournal())
        m_provider->setJournal(m_journal);
    // The message properties are in place before the first publication below, whose announcements
    // can make the UI answer through them.
    bindMessages();
    if (m_provider) {
        m_providerConnection = m_provider->propertiesChanged.connect([this] { refresh(); });
        m_editConnections += m_provider->alignmentModified.connect([this] { countMessage("HAlignmentModified"); });
        m_editConnections += m_provider->alignmentReverted.connect([this] { countMessage("HAlignmentReverted"); });
        m_editConnections += m_provider->editEnded.connect([this] {
            if (m_messages && !m_done)
                m_messages->setPropertyValue("EndAction", Dom::Object());
        });
    }
    refresh();
}

void FeaturePropertyMgr::countMessage(const char* name)
{
    if (!m_messages || m_done)
        return;
    // A counter that holds no number counts as 0, so the first report writes 1 and the next 2.
    const Dom counter = m_messages->getPropertyValue(name);
    m_messages->setPropertyValue(name, Dom(counter.asInt(0) + 1));
}

void FeaturePropertyMgr::bindMessages()
{
    if (!m_messages)
        return;
    struct Message {
        const char* name;
        Dom value;
    };
    const Message added[] = {{"MouseEvent", Dom(std::string())},
                             {"SelectionChanged", Dom::Array()},
                             {"Resync", Dom(0)},
                             {"Undo", Dom(0)},
                             {"SuppressPropsName", Dom::Array()}};
    for (const Message& m : added) {
        auto property = m_messages->addProperty(m.name, m.value, Property::ReadWrite);
        if (!property)
            continue; // the list has it already: leave it to its owner
        // A std::string copy lets the callback compare text rather than pointers. "MouseEvent"
        // matches none of the branches, so a change of it has no effect here.
        const std::string name = m.name;
        property->bindChanged(this, [this, name](const Property*, const Dom& value) {
            if (name == "Resync") {
                refresh();
            } else if (name == "Undo") {
                if (m_provider)
                    m_provider->undo();
            } else if (name == "SelectionChanged") {
                // A value that is no array is stored as an empty selection, so selection() yields
                // an array whatever was sent. The provider decides by its return value whether the
                // change calls for publishing again.
                m_selection = value.isArray() ? value : Dom::Array();
                if (m_provider && m_provider->onSelectionChanged(m_selection))
                    refresh();
            } else if (name == "SuppressPropsName") {
                // Each message replaces the whole list; entries that are not strings are dropped.
                m_suppressed.clear();
                if (value.isArray())
                    for (std::size_t i = 0; i < value.size(); ++i)
                        if (value[i].isString())
                            m_suppressed.push_back(value[i].asString());
            }
        });
        m_boundMessages.push_back(property);
    }
}

// Searches from the back because handlersFor puts the general handler first and the custom ones
// last, so a more specific handler decides the kind. With a base handler of HT_Panel followed by a
// custom one of HT_Markup the answer is HT_Markup.
int FeaturePropertyMgr::getHandlerType(const Property*,
                                       const std::vector<std::shared_ptr<IPropertyBindingHandler>>& handlers) const
{
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if (const auto* base = dynamic_cast<const FeaturePropertyBindingHandlerBase*>(it->get()))
            return base->handlerType();
    return HT_None;
}

void FeaturePropertyMgr::onGripSelectionChanged(const Property*, Dom& value)
{
    m_gripSelection = value;
}

void FeaturePropertyMgr::clearContextualLayers()
{
    // The selection is reset directly, without writing the "SelectionChanged" message, and the
    // provider is told just as if an empty selection had arrived.
    m_gripSelection = Dom();
    m_selection = Dom::Array();
    if (m_provider && m_provider->onSelectionChanged(m_selection))
        refresh();
}

bool FeaturePropertyMgr::isElementWarningStatus(const Dom&) const
{
    return false;
}

// With replace the earlier maps go, including the one given to initParams. Nothing is bound again
// here: published properties keep their present handlers until publish binds them anew.
void FeaturePropertyMgr::pushCustomBindingHandlers(std::shared_ptr<CustomBindingHandlers> handlers, bool replace)
{
    if (!handlers)
        return;
    if (replace)
        m_custom.clear();
    m_custom.push_back(std::move(handlers));
}

void FeaturePropertyMgr::popCustomBindingHandlers(const std::shared_ptr<CustomBindingHandlers>& handlers)
{
    // Found by pointer, not by content. A map pushed twice loses one entry per call, and an
    // unknown one is ignored.
    const auto it = std::find(m_custom.begin(), m_custom.end(), handlers);
    if (it != m_custom.end())
        m_custom.erase(it);
}

// Builds the handlers in the order general, provider's, custom, with the custom maps in the order
// they were pushed. getHandlerType relies on this order, so the map pushed last has the final say
// on the kind.
std::vector<std::shared_ptr<IPropertyBindingHandler>> FeaturePropertyMgr::handlersFor(const FeatureProperty& property) const
{
    std::vector<std::shared_ptr<IPropertyBindingHandler>> out;
    if (property.kind == HT_Grip)
        out.push_back(std::make_shared<GripBindingHandlerBase>(property.bindingName));
    else if (property.kind == HT_Clue)
        out.push_back(std::make_shared<DesignGeometryClueBindingHandler>());
    else
        out.push_back(std::make_shared<FeaturePropertyBindingHandlerBase>(property.kind, PL_Display));
    if (m_provider)
        for (auto& handler : m_provider->editBindingHandlers(property))
            if (handler)
                out.push_back(std::move(handler));
    for (const auto& map : m_custom) {
        const auto it = map->find(property.bindingName);
        if (it != map->end())
            out.insert(out.end(), it->second.begin(), it->second.end());
    }
    return out;
}

void FeaturePropertyMgr::clearContainers(const std::vector<std::string>& levels, bool)
{
    if (m_done || !m_properties || m_publishing)
        return;
    bool changed = false;
    for (auto it = m_bindings.begin(); it != m_bindings.end();) {
        const auto level = m_levels.find(it->first);
        // A property without a level, or with an empty one, is kept even if the caller names the
        // empty level.
        if (level == m_levels.end() || level->second.empty()
            || std::find(levels.begin(), levels.end(), level->second) == levels.end()) {
            ++it;
            continue;
        }
        it = unpublish(it);
        changed = true;
    }
    // The UI drops what vanished, as after a refresh that removed it.
    if (changed)
        announceSynchronize();
}

// The caller must have checked m_properties. The binding is cut before its target leaves the list,
// and the level is erased before the map entry because the iterator's key is gone afterwards.
FeaturePropertyMgr::Bindings::iterator FeaturePropertyMgr::unpublish(Bindings::iterator it)
{
    it->second->unbindAll();
    m_properties->removeProperty(it->first);
    m_levels.erase(it->first);
    return m_bindings.erase(it);
}

void FeaturePropertyMgr::announceSynchronize()
{
    if (!m_messages)
        return;
    const Dom counter = m_messages->getPropertyValue("SynchronizeUi");
    m_messages->setPropertyValue("SynchronizeUi", Dom(counter.asInt(0) + 1));
}

void FeaturePropertyMgr::refresh()
{
    publish(nullptr);
}

void FeaturePropertyMgr::refreshContainers(const std::vector<std::string>& levels)
{
    publish(&levels);
}

void FeaturePropertyMgr::publish(const std::vector<std::string>* levels)
{
    // A message written while publishing (the framework creating UI) may
    // ask again; the publication under way covers it.
    if (m_done || !m_provider || !m_properties || m_publishing)
        return;
    m_publishing = true;
    // A null pointer stands for a full refresh and matches any level.
    const auto onLevels = [levels](const std::string& level) {
        return !levels || std::find(levels->begin(), levels->end(), level) != levels->end();
    };
    std::vector<FeatureProperty> wanted = m_provider->getFeatureProperties();
    // What is switched off or outside the requested levels is dropped here, so later steps see
    // just the properties to be published now.
    wanted.erase(std::remove_if(wanted.begin(), wanted.end(),
                                [&](const FeatureProperty& p) {
                                    return (m_configurator && !m_configurator->isSectionOn(p.bindingName))
                                           || !onLevels(m_provider->propertyLevel(p));
                                }),
                 wanted.end());
    std::set<std::string> names;
    for (const FeatureProperty& p : wanted)
        names.insert(p.name);

    bool changed = false;
    for (auto it = m_bindings.begin(); it != m_bindings.end();) {
        const auto level = m_levels.find(it->first);
        // Absence from names is not enough to withdraw a property, since the filter above also
        // removed those of other levels. On a refresh of level "A", a property published on "B" is
        // missing from names but stays because "B" was not asked for.
        if (names.count(it->first) || !onLevels(level == m_levels.end() ? std::string() : level->second)) {
            ++it;
            continue;
        }
        it = unpublish(it);
        changed = true;
    }
    std::vector<std::string> announce;
    for (const FeatureProperty& p : wanted) {
        auto property = m_properties->getProperty(p.name);
        // Being in the list and in m_bindings means it was published here, so a changed value is
        // written in place and the UI element is kept. A name the provider lists twice also lands
        // here the second time.
        if (property && m_bindings.count(p.name)) {
            if (property->getValue() != p.value) {
                // The UI reads the published data through the binding
                // property: it changes first, around its binding (which
                // refuses values on their way to a display property).
                const auto& binding = m_bindings.at(p.name);
                binding->unbind(property);
                binding->setValue(p.value);
                binding->bindOneWay(property, false, handlersFor(p));
                property->setValue(p.value);
                changed = true;
            }
            continue;
        }
        if (property)
            continue; // someone else's property of that name
        property = m_properties->addProperty(p.name, p.value, Property::Read);
        // Owned by the published list: binding handlers read the element's
        // siblings there (the markup its "_markupDataPoints", a clue its
        // reversal flag).
        auto binding = std::make_shared<Property>(m_properties.get(), p.bindingName, p.value, Property::ReadWrite);
        binding->bindOneWay(property, false, handlersFor(p));
        m_bindings.emplace(p.name, binding);
        m_levels[p.name] = m_provider->propertyLevel(p);
        announce.push_back(p.name);
    }
    // Announced after the loop, so a UI handler that reacts to one new name finds its siblings
    // already published.
    if (m_messages) {
        for (const std::string& name : announce) {
            m_messages->setPropertyValue("CreateNewUiELem", Dom(name));
            // Cleared at once, so that announcing the same name later is a change.
            m_messages->setPropertyValue("CreateNewUiELem", Dom(std::string()));
        }
    }
    // New properties alone do not raise the counter, as their names were announced above; updates
    // and removals do.
    if (changed)
        announceSynchronize();
    // Cleared last, so a refresh requested in reply to the writes above returns at the guard
    // instead of changing m_bindings during the loops.
    m_publishing = false;
}

} // namespace kvon::DesignGeometry
