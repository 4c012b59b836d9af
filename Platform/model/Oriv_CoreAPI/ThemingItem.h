#pragma once

// A feature theme: colours the features of a class, or of a subset of it
// (its filter), by the values of one property. `refresh` reads the values,
// splits them into buckets and remembers each feature's bucket, so drawing
// threads can ask for a feature's colour (`featureColor`).

#include <Oriv_CoreAPI/ATheme.h>

#include <unordered_map>

namespace kvon::api {

class ThemingItem : public ATheme {
public:
    // The distinct values of a property in a class, or in the rows that a
    // subset's filter keeps, ascending and without nulls; false when they
    // cannot be read (no such class or property, a filter that does not parse).
    static bool DistinctValues(const Database* db, const std::wstring& className, const std::wstring& propertyName,
                               const std::wstring& filter, std::vector<fdo::Value>& values);

    explicit ThemingItem(const Database* db);
    ~ThemingItem() override;

    bool isSubsetTheme() const;
    std::wstring className() const;
    std::wstring subsetPath() const;
    // The class number, -1 before the first refresh or for an unknown class.
    ClassID classNumber() const;

    void configure(const ThemingConfig& config) override;
    bool checkRange(uint32_t& buckets) const override;
    bool isValid() const override;
    bool refresh() override;

    // The bucket colour of a feature, with the theme's transparency; false
    // when the theme does not colour it (not in its class or subset, no
    // value, or outside the buckets).
    bool featureColor(int64_t featureId, Color& color) const;
    // How many features the theme colours.
    size_t coloredFeatureCount() const;

private:
    std::unordered_map<int64_t, uint32_t> m_featureBuckets;
    uint32_t m_distinctValues = 0;
};

} // namespace kvon::api
