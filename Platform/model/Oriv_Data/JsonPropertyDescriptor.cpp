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

JsonPropertyDescriptor::JsonPropertyDescriptor(const JsonPropertyDescriptor& other)
    : m_name(other.m_name)
    , m_classType(other.m_classType)
    , m_make(other.m_make)
    , m_storingColumn(other.m_storingColumn)
    , m_value(other.m_value)
{
    if (other.m_object && m_make) {
        Dom json;
        other.m_object->to(json);
        std::unique_ptr<JsonClassObject> copy = m_make();
        if (copy && copy->from(json))
            m_object = std::move(copy);
    }
}

JsonPropertyDescriptor& JsonPropertyDescriptor::operator=(const JsonPropertyDescriptor& other)
{
    if (this != &other)
        *this = JsonPropertyDescriptor(other);
    return *this;
}

void JsonPropertyDescriptor::setValue(const fdo::Value& value)
{
    m_object.reset();
    // JSON has no form for a blob.
    m_value = value.IsNull() || value.GetKind() == fdo::Value::Kind_Blob ? fdo::Value() : value;
}

void JsonPropertyDescriptor::setDirtyHandler(IJsonDirtyHandler* handler)
{
    if (m_object)
        m_object->setDirtyInterface(handler, m_storingColumn);
}

JsonClassObject* JsonPropertyDescriptor::createObject(IJsonDirtyHandler* handler, int16_t storingColumn)
{
    m_value = fdo::Value();
    m_object = m_make ? m_make() : nullptr;
    if (m_object)
        m_object->setDirtyInterface(handler, storingColumn);
    return m_object.get();
}

bool JsonPropertyDescriptor::from(const Dom& value, IJsonDirtyHandler* handler)
{
    Reset();
    if (value.isNull())
        return true;
    if (value.isBool()) {
        m_value = fdo::Value(value.asBool());
        return true;
    }
    if (value.isInt()) {
        m_value = fdo::Value(static_cast<long long>(value.asInt()));
        return true;
    }
    if (value.isNumber()) {
        m_value = fdo::Value(value.asDouble());
        return true;
    }
    if (value.isString()) {
        m_value = fdo::Value::FromUtf8(value.asString());
        return true;
    }
    std::unique_ptr<JsonClassObject> object = m_make ? m_make() : nullptr;
    if (!object || !object->from(value))
        return false;
    object->setDirtyInterface(handler, m_storingColumn);
    m_object = std::move(object);
    return true;
}

void JsonPropertyDescriptor::to(Dom& value) const
{
    if (m_object) {
        m_object->to(value);
        return;
    }
    switch (m_value.GetKind()) {
    case fdo::Value::Kind_Bool:
        value = Dom(m_value.AsBool());
        break;
    case fdo::Value::Kind_Int64:
        value = Dom(static_cast<long long>(m_value.AsInt64()));
        break;
    case fdo::Value::Kind_Double:
        value = Dom(m_value.AsReal());
        break;
    case fdo::Value::Kind_String:
    case fdo::Value::Kind_Utf8:
        value = Dom(m_value.AsUtf8());
        break;
    default:
        value = Dom(); // nothing, or a blob, which JSON has no form for
        break;
    }
}

} // namespace kvon
