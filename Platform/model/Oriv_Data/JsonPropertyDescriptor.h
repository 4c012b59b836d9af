#pragma once

// JSON classes with a C++ form, and the properties of a row that hold them.
// Every change of such an object, also of the objects inside it, is told to
// the dirty handler of the property that holds it, with the index of the
// column that stores the property, so the owner writes back only what
// changed. A property may also hold a plain value (bool, number, text) in
// place of an object.

#include <Oriv_FeatureStore/Value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kvon {

class Dom;

class IJsonDirtyHandler {
public:
    virtual ~IJsonDirtyHandler();
    virtual void setDirty(int16_t storingColumn) = 0;
};

class JsonClassObject {
public:
    virtual ~JsonClassObject();
    // Its number in JsonRegister.
    virtual int getJsonClassType() const = 0;
    // Empties the object (reported as a change).
    virtual void clear() = 0;
    // Reads the object from its JSON form; false, with the object empty,
    // when `value` does not have that form. Reading reports no change.
    virtual bool from(const Dom& value) = 0;
    virtual void to(Dom& value) const = 0;

    void setDirtyInterface(IJsonDirtyHandler* handler, int16_t storingColumn);

protected:
    JsonClassObject() = default;
    // Tells the handler (or the object holding this one) of a change.
    void setDirty();
    // Makes `child` report its changes through this object.
    void adopt(JsonClassObject& child) { child.m_parent = this; }

private:
    JsonClassObject* m_parent = nullptr;
    IJsonDirtyHandler* m_handler = nullptr;
    int16_t m_column = -1;
};

class JsonPropertyDescriptor {
public:
    using Factory = std::function<std::unique_ptr<JsonClassObject>()>;

    JsonPropertyDescriptor(std::wstring name, int jsonClassType, Factory make);
    // A copy holds a copy of the object (read from the source's JSON form),
    // reporting to no handler until setDirtyHandler.
    JsonPropertyDescriptor(const JsonPropertyDescriptor& other);
    JsonPropertyDescriptor& operator=(const JsonPropertyDescriptor& other);
    JsonPropertyDescriptor(JsonPropertyDescriptor&&) noexcept = default;
    JsonPropertyDescriptor& operator=(JsonPropertyDescriptor&&) noexcept = default;

    const std::wstring& name() const { return m_name; }
    int jsonClassType() const { return m_classType; }
    // The index of the column that stores the property; -1 none.
    int16_t storingColumn() const { return m_storingColumn; }
    void setStoringColumn(int16_t index) { m_storingColumn = index; }

    // An object or a plain value.
    bool isSet() const { return m_object != nullptr || !m_value.IsNull(); }
    // Null while the property holds no object.
    JsonClassObject* getObject() const { return m_object.get(); }
    // The plain value; empty while the property holds none (also while it
    // holds an object).
    const fdo::Value& getValue() const { return m_value; }
    // A plain value in place of what the property held; a null value empties it.
    void setValue(const fdo::Value& value);
    // An empty object in place of what the property held, reporting to `handler`.
    JsonClassObject* createObject(IJsonDirtyHandler* handler, int16_t storingColumn);
    // The handler the held object reports its changes to.
    void setDirtyHandler(IJsonDirtyHandler* handler);
    // Reads the property from its JSON form (null: nothing; a bool, number
    // or text: a plain value; else an object); false when the value has
    // another form, leaving the property empty.
    bool from(const Dom& value, IJsonDirtyHandler* handler);
    // Null while the property holds nothing.
    void to(Dom& value) const;
    void Reset()
    {
        m_object.reset();
        m_value = fdo::Value();
    }

private:
    std::wstring m_name;
    int m_classType;
    Factory m_make;
    int16_t m_storingColumn = -1;
    std::unique_ptr<JsonClassObject> m_object;
    fdo::Value m_value;
};

} // namespace kvon
