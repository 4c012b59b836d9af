/*
 * Adds an area and a length to the quantities base, each held in a private double and reached
 * through virtual accessors. The static property descriptions are built on one metadata list,
 * which getMetaData returns; list and descriptions are shared between records, the two values are
 * not. Outside callers get a record from CreateInstance, since the constructor is protected.
 */
#pragma once

// The record of stream impacts (area and length). Nothing measures them
// yet: its query fails, so the take-off never returns one.

#include <WaterAndUtility/WaterCore/Quantities/QuantitiesData.h>
#include <WaterAndUtility/WaterCore/Quantities/QuantitiesDataMacroDefs.h>

namespace kvon {

class StyleManager;

class StreamImpactsQuantities : public QuantitiesData {
public:
    static std::shared_ptr<StreamImpactsQuantities> CreateInstance();

    std::string getType() const override { return "Stream Impacts"; }
    bool Query(Database* db, const std::vector<ClassFeatureID>& ids) override;
    virtual void setArea(double area) { m_area = area; }
    virtual double getArea() const { return m_area; }
    virtual void setLength(double length) { m_length = length; }
    virtual double getLength() const { return m_length; }
    void setStyleMgr(StyleManager*) {}

    static const char* const StreamImpactTitle;
    static MetaData MetaList;
    static AreaPropMeta<StreamImpactsQuantities> METAArea;
    static LengthPropMeta<StreamImpactsQuantities> METALength;

protected:
    explicit StreamImpactsQuantities(const std::wstring& name);
    const MetaData& getMetaData() const override { return MetaList; }
    // Returns a bare new object, so the caller takes over its ownership.
    QuantitiesData* createInstance(const std::wstring& name) const override
    {
        return new StreamImpactsQuantities(name);
    }

private:
    double m_area = 0.0;
    double m_length = 0.0;
};

} // namespace kvon
