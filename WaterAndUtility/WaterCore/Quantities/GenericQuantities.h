/*
 * Each class here serves as both the top record and its per-style children, told apart only by
 * where they hang. The public accessors exist for the static metadata, which resets, sums and
 * prints values through them, while the protected add methods are how Query fills a record.
 */
#pragma once

// Generic utility pipes (lengths) and pipe connectors (counts) that belong
// to no drainage network, per style.

#include "QuantitiesData.h"
#include "QuantitiesDataMacroDefs.h"

namespace kvon {

class StyleManager;

class GenericPipeQuantities : public QuantitiesData {
public:
    static std::shared_ptr<GenericPipeQuantities> CreateInstance();

    // Fixed, untranslated text: records are matched by it when summed, and it is written as the
    // table's type, while the translated title is only the record's name.
    std::string getType() const override { return "Generic Pipes"; }
    bool Query(Database* db, const std::vector<ClassFeatureID>& ids) override;
    virtual void setLength(double length) { m_length = length; }
    virtual double getLength() const { return m_length; }
    void setStyleMgr(StyleManager* styles) { m_styleMgr = styles; }

    static const char* const GenericPipeTitle;
    static MetaData MetaList;
    // The alias names getLength and setLength as template arguments, so both must be declared
    // above this line.
    static LengthPropMeta<GenericPipeQuantities> METALength;

protected:
    explicit GenericPipeQuantities(const std::wstring& name);
    // `length` in metres; counted in display units under its style.
    void addGenericPipe(const std::wstring& style, double length);
    // Changes this record only; addGenericPipe calls it on the parent and on the style's child.
    void onGenericPipeAdded(double length) { m_length += length; }
    std::string getPropValueDisplayString(const std::string& key) const override;
    const MetaData& getMetaData() const override { return MetaList; }
    // Hands a new, zeroed record to the caller, which must take ownership; the base puts it into a
    // shared_ptr at once.
    QuantitiesData* createInstance(const std::wstring& name) const override { return new GenericPipeQuantities(name); }

private:
    double m_length = 0.0;
    StyleManager* m_styleMgr = nullptr;
};

class GenericPipeConnectorQuantities : public QuantitiesData {
public:
    static std::shared_ptr<GenericPipeConnectorQuantities> CreateInstance();

    std::string getType() const override { return "Generic Pipe Connectors"; }
    bool Query(Database* db, const std::vector<ClassFeatureID>& ids) override;
    virtual void setCount(int count) { m_count = count; }
    virtual int getCount() const { return m_count; }
    void setStyleMgr(StyleManager* styles) { m_styleMgr = styles; }

    static const char* const GenericPipeConnectorTitle;
    static MetaData MetaList;
    static CountPropMeta<GenericPipeConnectorQuantities> METACount;

protected:
    explicit GenericPipeConnectorQuantities(const std::wstring& name);
    void addGenericPipeConnector(const std::wstring& style);
    // Counts on this record only, so the parent and the style's child each need their own call.
    void onGenericPipeConnectorAdded() { ++m_count; }
    const MetaData& getMetaData() const override { return MetaList; }
    QuantitiesData* createInstance(const std::wstring& name) const override
    {
        return new GenericPipeConnectorQuantities(name);
    }

private:
    int m_count = 0;
    StyleManager* m_styleMgr = nullptr;
};

} // namespace kvon
