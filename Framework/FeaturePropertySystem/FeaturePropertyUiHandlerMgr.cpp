#include "FeaturePropertyUiHandlerMgr.h"

#include "FeaturePropertyUiHandlerBase.h"

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/Common/DesignGeometryMessageKeys.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyMgr.h>
#include <Oriv_DesignGeometryCore/IFeaturePropertyProvider.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <algorithm>

namespace kvon {
namespace DesignGeometry {

namespace {

Dom fpuhmElement(const std::string& id)
{
    Dom element = Dom::Object();
    element["BaseId"] = id;
    element["SubId"] = std::string();
    return element;
}

} // namespace

FeaturePropertyUiHandlerMgr::FeaturePropertyUiHandlerMgr(std::shared_ptr<IFeaturePropertyProvider> provider,
                                                         std::shared_ptr<CustomBindingHandlers> custom,
                                                         const Dom* selection)
    : QObject(nullptr), m_provider(std::move(provider)), m_custom(std::move(custom))
{
    if (!m_provider)
        return;
    m_core = std::make_shared<FeaturePropertyMgr>(m_provider->getJournal());
    m_properties = std::make_shared<PropertyList>();
    m_messages = std::make_shared<PropertyList>();
    fillMessages(selection);
    m_core->initParams(m_provider, m_properties, m_messages,
                       m_custom ? std::make_shared<CustomBindingHandlers>(*m_custom) : nullptr);
}

FeaturePropertyUiHandlerMgr::~FeaturePropertyUiHandlerMgr()
{
    // The core goes first: it unbinds from the lists it shares with us.
    m_core.reset();
    if (m_messages)
        for (const auto& entry : m_messages->getProperties())
            entry.second->unbind(m_messages.get());
}

void FeaturePropertyUiHandlerMgr::fillMessages(const Dom* selection)
{
    const void* token = m_messages.get();
    auto add = [this](const std::string& name, const Dom& value) {
        return m_messages->addProperty(name, value, Property::ReadWrite);
    };
    add(Msg_CreateNewUiELem, Dom(0))->bindChanged(token, [this](const Property* p, const Dom& v) {
        onCreateNewUiElemChanged(p, v);
    });
    add(Msg_SynchronizeUi, Dom(0))->bindChanged(token, [this](const Property* p, const Dom& v) {
        onSynchronizeUiChanged(p, v);
    });
    Dom grip = Dom::Object();
    grip[ContextMenuRecipe::SelectionInfo] = selection ? *selection : Dom(0);
    add(Msg_GripSelectionChanged, grip)->bindChanged(token, [this](const Property* p, const Dom& v) {
        onGripSelectionChanged(p, v);
    });
    add(Msg_EndAction, Dom(0));
    add(Msg_HAlignmentModified, Dom(0));
    add(Msg_HAlignmentReverted, Dom(0));
    add(Msg_CursorUpdate, Dom(0));
}

void FeaturePropertyUiHandlerMgr::clearAll(std::vector<int> kinds)
{
    if (kinds.empty()) {
        for (const auto& entry : m_handlers)
            if (entry.second)
                entry.second->clearAll();
        return;
    }
    for (int kind : kinds) {
        const auto it = m_handlers.find(kind);
        if (it != m_handlers.end() && it->second)
            it->second->clearAll();
    }
}

std::shared_ptr<Platform::Properties::Property> FeaturePropertyUiHandlerMgr::getProperty(const std::string& name) const
{
    return m_messages ? m_messages->getProperty(name) : nullptr;
}

void FeaturePropertyUiHandlerMgr::markDone(bool clearUi)
{
    m_done = true;
    if (m_core)
        m_core->markDone();
    if (clearUi)
        clearAll({});
}

void FeaturePropertyUiHandlerMgr::onCreateNewUiElemChanged(const Property*, const Dom& value)
{
    if (!m_properties || !value.isString())
        return;
    if (const auto property = m_properties->getProperty(value.asString()))
        addNewUi(property);
}

void FeaturePropertyUiHandlerMgr::onSynchronizeUiChanged(const Property*, const Dom&)
{
    for (const auto& entry : m_handlers)
        if (entry.second)
            entry.second->synchronize(m_properties);
}

void FeaturePropertyUiHandlerMgr::addNewUi(const std::shared_ptr<Property>& property)
{
    if (!m_core || !property)
        return;
    for (Property* binding : property->getBindingProperties()) {
        const int kind = m_core->getHandlerType(binding, binding->getBindingHandlers(property.get()));
        if (kind != 0)
            createUi(binding, property, kind);
    }
}

void FeaturePropertyUiHandlerMgr::createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property,
                                           int kind)
{
    const auto it = m_handlers.find(kind);
    if (it == m_handlers.end() || !it->second)
        return;
    if (std::find(m_suppressed.begin(), m_suppressed.end(), bindingProperty->getName()) != m_suppressed.end())
        return;
    it->second->createUi(bindingProperty, property);
}

void FeaturePropertyUiHandlerMgr::forceResyncAll()
{
    if (!m_properties)
        return;
    const PropertyList::Properties copy = m_properties->getProperties();
    for (const auto& entry : copy)
        addNewUi(entry.second);
}

void FeaturePropertyUiHandlerMgr::onGripSelectionChanged(const Property* property, const Dom& value)
{
    if (!m_core)
        return;
    Dom copy = value;
    m_core->onGripSelectionChanged(property, copy);
    const Dom selection = copy.isObject() ? copy[ContextMenuRecipe::SelectionInfo] : Dom();
    const bool grips = selection.isObject() && selection["_typeString"].isString()
                       && selection["_typeString"].asString() == "grip";
    const Dom ids = selection.isObject() ? selection["_elemIds"] : Dom();
    std::vector<Dom> elements;
    for (std::size_t i = 0; ids.isArray() && i < ids.size(); ++i) {
        const std::string id = ids[i].isString() ? ids[i].asString() : std::string();
        if (!grips) {
            elements.push_back(fpuhmElement(id));
            continue;
        }
        // A grip id is "<element> <element> <grip>": the elements on either side.
        std::vector<std::string> parts;
        if (!StringUtils::Split(id, " ", parts) || parts.size() != 3)
            return;
        if (!parts[0].empty())
            elements.push_back(fpuhmElement(parts[0]));
        if (!parts[1].empty())
            elements.push_back(fpuhmElement(parts[1]));
    }
    synchronize(elements);
}

void FeaturePropertyUiHandlerMgr::synchronize(const std::vector<Dom>& elements)
{
    if (!m_core || !m_messages || !m_messages->getProperty(Msg_SelectionChanged))
        return;
    Dom list = Dom::Array();
    for (const Dom& e : elements)
        list.append(e);
    m_messages->setPropertyValue(Msg_SelectionChanged, list);
    for (const auto& entry : m_handlers)
        if (entry.second)
            entry.second->synchronize(m_properties);
}

void FeaturePropertyUiHandlerMgr::synchronize()
{
    if (!m_core || !m_messages || !m_messages->getProperty(Msg_Resync))
        return;
    m_messages->setPropertyValue(Msg_Resync, Dom(m_messages->getPropertyValue(Msg_Resync).asInt(0) + 1));
}

void FeaturePropertyUiHandlerMgr::undo()
{
    if (!m_core || !m_messages || !m_messages->getProperty(Msg_Undo))
        return;
    m_messages->setPropertyValue(Msg_Undo, Dom(m_messages->getPropertyValue(Msg_Undo).asInt(0) + 1));
    synchronize();
}

void FeaturePropertyUiHandlerMgr::suppress(bool on, const std::vector<std::string>& names)
{
    if (!m_core || !m_messages)
        return;
    if (on) {
        m_suppressed.insert(m_suppressed.end(), names.begin(), names.end());
        removeUi();
        if (!m_messages->getProperty(Msg_SuppressPropsName))
            return;
        Dom list = Dom::Array();
        for (const std::string& name : m_suppressed)
            list.append(name);
        m_messages->setPropertyValue(Msg_SuppressPropsName, list);
        synchronize();
        return;
    }
    if (m_suppressed.empty())
        return;
    for (const std::string& name : names)
        m_suppressed.erase(std::remove(m_suppressed.begin(), m_suppressed.end(), name), m_suppressed.end());
    synchronize();
}

void FeaturePropertyUiHandlerMgr::removeUi()
{
    if (!m_properties)
        return;
    std::vector<std::string> names;
    for (const std::string& suppressed : m_suppressed)
        for (const auto& [name, property] : m_properties->getProperties())
            for (const Property* binding : property->getBindingProperties())
                if (binding->getName() == suppressed)
                    names.push_back(name);
    if (names.empty())
        return;
    for (const auto& entry : m_handlers)
        if (entry.second)
            entry.second->removeUi(names);
}

} // namespace DesignGeometry
} // namespace kvon
