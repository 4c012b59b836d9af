#include "JsonPropertyDescriptor.h"

#include <Oriv_Json/Dom.h>

namespace kvon {

IJsonDirtyHandler::~IJsonDirtyHandler() = default;
JsonClassObject::~JsonClassObject() = default;

void JsonClassObject::setDirtyInterface(IJsonDirtyHandler* handler, int16_t storingColumn)
{
    m_handler = handler;
    m_column = storingColumn;
}

void JsonClassObject::setDirty()
{
    if (m_parent)
        m_parent->setDirty();
    else if (m_handler)
        m_handler->setDirty(m_column);
}

JsonPropertyDescriptor::JsonPropertyDescriptor(std::wstring name, int jsonClassType, Factory make)
    : m_name(std::move(name))
    , m_classType(jsonClassType)
    , m_make(std::move(make))
{
}

JsonClassObject* JsonPropertyDescriptor::createObject(IJsonDirtyHandler* handler, int16_t storingColumn)
{
    m_object = m_make ? m_make() : nullptr;
    if (m_object)
        m_object->setDirtyInterface(handler, storingColumn);
    return m_object.get();
}

bool JsonPropertyDescriptor::from(const Dom& value, IJsonDirtyHandler* handler)
{
    m_object.reset();
    if (value.isNull())
        return true;
    std::unique_ptr<JsonClassObject> object = m_make ? m_make() : nullptr;
    if (!object || !object->from(value))
        return false;
    object->setDirtyInterface(handler, m_storingColumn);
    m_object = std::move(object);
    return true;
}

void JsonPropertyDescriptor::to(Dom& value) const
{
    if (m_object)
        m_object->to(value);
    else
        value = Dom();
}

} // namespace kvon
