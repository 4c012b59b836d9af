#pragma once

// Culverts crossing a road stretch: counted and their barrel lengths summed,
// per shape and then per size and material.

#include <WaterAndUtility/WaterCore/Quantities/QuantitiesData.h>
#include <WaterAndUtility/WaterCore/Quantities/QuantitiesDataMacroDefs.h>

namespace kvon {

class StyleManager;

class CulvertQuantities : public QuantitiesData {
public:
    static std::shared_ptr<CulvertQuantities> CreateInstance();

    std::string getType() const override { return "Culverts"; }
    // The culverts through the active model's cache; false without the
    // model service.
    bool Query(Database* db, const std::vector<ClassFeatureID>& ids) override;
    virtual void setCount(int count) { m_count = count; }
    virtual int getCount() const { return m_count; }
    virtual void setLength(double length) { m_length = length; }
    virtual double getLength() const { return m_length; }
    void setStyleMgr(StyleManager* styles) { m_styleMgr = styles; }

    static const char* const CulvertTitle;
    static MetaData MetaList;
    static CountPropMeta<CulvertQuantities> METACount;
    static LengthPropMeta<CulvertQuantities> METALength;

protected:
    explicit CulvertQuantities(const std::wstring& name);
    // `length` in metres.
    void addCulvert(int shape, const std::wstring& shapeName, const std::wstring& materialName,
                    const std::wstring& sizeName, double length);
    void onCulvertAdded(double length);
    std::string getPropValueDisplayString(const std::string& key) const override;
    const MetaData& getMetaData() const override { return MetaList; }
    QuantitiesData* createInstance(const std::wstring& name) const override { return new CulvertQuantities(name); }

private:
    int m_count = 0;
    double m_length = 0.0;
    StyleManager* m_styleMgr = nullptr;
};

} // namespace kvon
