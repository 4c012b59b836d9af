#pragma once

// Outfalls of a road stretch that are catalogue parts, counted per family
// and part size.

#include <WaterAndUtility/WaterCore/Quantities/QuantitiesData.h>
#include <WaterAndUtility/WaterCore/Quantities/QuantitiesDataMacroDefs.h>

namespace kvon {

class StyleManager;

class OutfallQuantities : public QuantitiesData {
public:
    static std::shared_ptr<OutfallQuantities> CreateInstance();

    std::string getType() const override { return "Outfalls"; }
    bool Query(Database* db, const std::vector<ClassFeatureID>& ids) override;
    virtual void setCount(int count) { m_count = count; }
    virtual int getCount() const { return m_count; }
    void setStyleMgr(StyleManager* styles) { m_styleMgr = styles; }

    static const char* const OutfallTitle;
    static MetaData MetaList;
    static CountPropMeta<OutfallQuantities> METACount;

protected:
    explicit OutfallQuantities(const std::wstring& name);
    void addToQuantities(const std::wstring& key, const std::wstring& name, const std::wstring& sizeKey);
    void onOutfallAdded() { ++m_count; }
    const MetaData& getMetaData() const override { return MetaList; }
    QuantitiesData* createInstance(const std::wstring& name) const override { return new OutfallQuantities(name); }

private:
    int m_count = 0;
    StyleManager* m_styleMgr = nullptr;
};

} // namespace kvon
