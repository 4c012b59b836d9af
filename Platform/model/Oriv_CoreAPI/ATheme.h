#pragma once

// A theme: buckets of values, each with a colour, computed from a model's
// data by `refresh` as its configuration (ThemingConfig) says. The kinds are
// ThemingItem (features of a class or subset), TerrainShading and
// PointCloudShading; ThemingFactory makes them.
//
// A theme is changed on the main thread; `refresh` may run on a worker while
// the main thread waits for it, and the drawing threads read a feature
// theme's colours (ThemingItem::featureColor) under its own lock.

#include <Oriv_CoreAPI/ThemingConfig.h>
#include <Oriv_FeatureStore/Value.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <mutex>
#include <vector>

namespace kvon {

class Database;

namespace api {

class ATheme {
public:
    struct Bucket {
        fdo::Value lower;
        fdo::Value upper;
        Color color;
    };

    explicit ATheme(const Database* db);
    virtual ~ATheme();
    ATheme(const ATheme&) = delete;
    ATheme& operator=(const ATheme&) = delete;

    std::wstring name() const;
    void setName(const std::wstring& name);
    std::wstring id() const;

    uint32_t getNumValidBuckets() const;
    // False for an index past the buckets (the bounds are then left as they are).
    bool getRangeAtIndex(fdo::Value& lower, fdo::Value& upper, uint32_t index) const;
    Color getColorAtIndex(uint32_t index) const;
    void setColorAtIndex(const Color& color, uint32_t index);
    double getMinValue() const;
    double getMaxValue() const;
    uint16_t transparencyInPercent() const;

    uint32_t priority() const;
    void setPriority(uint32_t priority);
    bool enabled() const;
    void setEnabled(bool enabled);
    int64_t classId() const;
    uint32_t colorTableType() const;
    void setColorTableType(uint32_t type);
    bool needsRefresh() const;
    void setNeedsRefresh(bool needs);

    virtual UnitType unitType() const;
    // Takes the settings; the buckets are computed again on `refresh`.
    virtual void configure(const ThemingConfig& config);
    // The theme's settings as they are now (its colours included).
    virtual void getConfig(ThemingConfig& config) const;
    // Whether the configured number of buckets no longer matches the data;
    // `buckets` is then the number the data supports.
    virtual bool checkRange(uint32_t& buckets) const;
    virtual bool isValid() const;
    // Recomputes the buckets from the model's data; false when the data
    // cannot be read (the theme then has no buckets).
    virtual bool refresh() = 0;

    const Database* database() const;

protected:
    // The colour of each of `count` buckets: the configured colours when there
    // is one per bucket, else a progression from the first to the last.
    static std::vector<Color> BucketColors(const ThemingConfig& config, size_t count);
    void setBuckets(std::vector<Bucket> buckets, double min, double max);

    mutable std::mutex m_mutex;
    ThemingConfig m_config;
    std::vector<Bucket> m_buckets;
    double m_min = 0.0;
    double m_max = 0.0;
    int64_t m_classId = -1;
    bool m_needsRefresh = true;

private:
    const Database* m_db;
};

} // namespace api
} // namespace kvon
