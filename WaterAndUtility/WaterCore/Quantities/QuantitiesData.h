#pragma once

// The base of a quantity record: one kind of drainage asset counted and
// measured, its child records by key (shape, family, size ...), and the
// per-class property metadata that writes it as a JSON table.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Database;

extern const char* const JSONKEY_NAME;
extern const char* const JSONKEY_VALUE;
extern const char* const JSONKEY_TITLES;
extern const char* const JSONKEY_TYPE;
extern const char* const JSONKEY_ITEMS;

// The members of `b` added into a copy of `a`: numbers summed as reals,
// missing members taken over, mismatched kinds keep `a`'s with a warning.
Dom accumlateDom(const Dom& a, const Dom& b);

// A record class's texts, translated in the context "kvon::" + class name.
std::wstring translateText(const char* context, const char* text);

class QuantitiesData {
public:
    class PropertyMeta;
    using MetaData = std::vector<PropertyMeta*>;

    // One property of a record class, one static instance per class; it
    // appends itself to its class's list, which gives its 1-based index.
    class PropertyMeta {
    public:
        virtual ~PropertyMeta();
        virtual std::string getValueString(const QuantitiesData& record) const = 0;
        virtual void resetValue(QuantitiesData& record) const = 0;
        virtual void accumulate(QuantitiesData& target, const QuantitiesData& source) const = 0;

        int index = 0;
        std::string key;
        std::wstring displayName;

    protected:
        PropertyMeta() = default;
        PropertyMeta(MetaData& list, const char* propertyKey);
    };

    using Items = std::map<std::wstring, std::shared_ptr<QuantitiesData>>;

    virtual ~QuantitiesData();
    virtual std::string getType() const = 0;
    virtual bool Query(Database* db, const std::vector<ClassFeatureID>& ids) = 0;
    virtual QuantitiesData& operator+=(const QuantitiesData& other);

    QuantitiesData(const QuantitiesData&) = default;
    QuantitiesData& operator=(const QuantitiesData&) = default;

    const std::wstring& getName() const { return m_name; }
    const Items& items() const { return m_items; }
    // The child under `key`, made with `name` when new; an existing child
    // keeps its name.
    std::shared_ptr<QuantitiesData>& addItem(const std::wstring& key, const std::wstring& name);

    std::wstring getPropDisplayName(const std::string& key) const;
    void setPropDisplayName(const std::string& key, const std::wstring& name);

    // The table form: the record with its "Type" and column "Titles".
    static Dom CreateDom(const QuantitiesData* record);

protected:
    explicit QuantitiesData(std::wstring name);
    // Every value back to zero (the constructors of record classes call it).
    void resetValues();
    virtual std::string getPropValueDisplayString(const std::string& key) const;
    virtual const MetaData& getMetaData() const = 0;
    virtual QuantitiesData* createInstance(const std::wstring& name) const = 0;
    Dom getDom() const;

private:
    const PropertyMeta* meta(const std::string& key) const;

    std::wstring m_name;
    Items m_items;
};

} // namespace kvon
