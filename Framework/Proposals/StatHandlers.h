#pragma once

// The per-class-type handlers of StatComputer: one handler measures one
// feature change and records it (see StatComputer.h). Internal to it.

#include "StatComputer.h"

#include <Oriv_FeatureStore/Row.h>

namespace kvon {

class GeometryBuffer;

class IStatHandler {
public:
    virtual ~IStatHandler() = default;
    virtual void FeatureAdded() = 0;
    virtual void FeatureModified() = 0;
    virtual void FeatureRemoved() = 0;
};

class CommonStatHandler : public IStatHandler {
public:
    // `before` is null for an added feature, `after` for a removed one.
    CommonStatHandler(std::map<std::string, ClassChangeTotals>* totals, const fdo::Row* before, const fdo::Row* after)
        : m_totals(totals), m_before(before), m_after(after)
    {
    }

protected:
    std::map<std::string, ClassChangeTotals>* m_totals;
    const fdo::Row* m_before;
    const fdo::Row* m_after;
};

class DetailedStatHandler : public CommonStatHandler {
public:
    DetailedStatHandler(std::map<std::string, ClassChangeTotals>* totals, UTMSelector* selector,
                        const fdo::Row* before, const fdo::Row* after);
    void FeatureAdded() override;
    void FeatureModified() override;
    void FeatureRemoved() override;

    virtual double GeometryArea(GeometryBuffer& geometry);
    virtual void GeometryAdded(GeometryBuffer& geometry) = 0;
    virtual void GeometryModified(GeometryBuffer& before, GeometryBuffer& after) = 0;
    virtual void GeometryRemoved(GeometryBuffer& geometry) = 0;

protected:
    ClassChangeTotals& totals() { return (*m_totals)[m_className]; }
    // A signed change of v: + added, - removed, after - before modified;
    // the sums of the class grow by its size on the side it falls.
    static double Record(ChangeType kind, double before, double after, double& addedSum, double& removedSum);
    static double Length(const GeometryBuffer& geometry);

    UTMSelector* m_selector;
    int64_t m_featureId = 0;
    std::string m_className;

private:
    void load(const fdo::Row* row, GeometryBuffer& out) const;
};

class BaseStatHandler : public DetailedStatHandler {
public:
    BaseStatHandler(std::map<std::string, ClassChangeTotals>* totals, UTMSelector* selector, const fdo::Row* before,
                    const fdo::Row* after, std::map<std::string, std::vector<ChangeRecord>>* records);
    void GeometryAdded(GeometryBuffer&) override;
    void GeometryModified(GeometryBuffer&, GeometryBuffer&) override;
    void GeometryRemoved(GeometryBuffer&) override;

private:
    std::map<std::string, std::vector<ChangeRecord>>* m_records;
};

class AreaBasedStatHandler : public DetailedStatHandler {
public:
    AreaBasedStatHandler(std::map<std::string, ClassChangeTotals>* totals, UTMSelector* selector,
                         const fdo::Row* before, const fdo::Row* after,
                         std::map<std::string, std::vector<AreaChangeRecord>>* records);
    void GeometryAdded(GeometryBuffer& geometry) override;
    void GeometryModified(GeometryBuffer& before, GeometryBuffer& after) override;
    void GeometryRemoved(GeometryBuffer& geometry) override;

private:
    void record(ChangeType kind, double before, double after);
    std::map<std::string, std::vector<AreaChangeRecord>>* m_records;
};

class BuildingStatHandler : public DetailedStatHandler {
public:
    BuildingStatHandler(std::map<std::string, ClassChangeTotals>* totals, UTMSelector* selector,
                        const fdo::Row* before, const fdo::Row* after,
                        std::map<std::string, std::vector<BuildingChangeRecord>>* records);
    void GeometryAdded(GeometryBuffer& geometry) override;
    void GeometryModified(GeometryBuffer& before, GeometryBuffer& after) override;
    void GeometryRemoved(GeometryBuffer& geometry) override;

private:
    void record(ChangeType kind, double areaBefore, double areaAfter);
    std::map<std::string, std::vector<BuildingChangeRecord>>* m_records;
};

class PipelineStatHandler : public DetailedStatHandler {
public:
    PipelineStatHandler(std::map<std::string, ClassChangeTotals>* totals, UTMSelector* selector,
                        const fdo::Row* before, const fdo::Row* after,
                        std::map<std::string, std::vector<LinearChangeRecord>>* records);
    void GeometryAdded(GeometryBuffer& geometry) override;
    void GeometryModified(GeometryBuffer& before, GeometryBuffer& after) override;
    void GeometryRemoved(GeometryBuffer& geometry) override;

private:
    void record(ChangeType kind, double before, double after);
    std::map<std::string, std::vector<LinearChangeRecord>>* m_records;
};

class CulvertStatHandler : public PipelineStatHandler {
public:
    using PipelineStatHandler::PipelineStatHandler;
};

class RoadStatHandler : public DetailedStatHandler {
public:
    using DetailedStatHandler::DetailedStatHandler;
};

// Bridges and tunnels: their length; `tunnel` marks the records.
class LengthOnlyStatHandler : public RoadStatHandler {
public:
    LengthOnlyStatHandler(std::map<std::string, ClassChangeTotals>* totals, UTMSelector* selector,
                          const fdo::Row* before, const fdo::Row* after,
                          std::map<std::string, std::vector<LinearChangeRecord>>* records, bool tunnel);
    void GeometryAdded(GeometryBuffer& geometry) override;
    void GeometryModified(GeometryBuffer& before, GeometryBuffer& after) override;
    void GeometryRemoved(GeometryBuffer& geometry) override;

private:
    void record(ChangeType kind, double before, double after);
    std::map<std::string, std::vector<LinearChangeRecord>>* m_records;
    bool m_tunnel;
};

class BridgeStatHandler : public LengthOnlyStatHandler {
public:
    BridgeStatHandler(std::map<std::string, ClassChangeTotals>* totals, UTMSelector* selector,
                      const fdo::Row* before, const fdo::Row* after,
                      std::map<std::string, std::vector<LinearChangeRecord>>* records)
        : LengthOnlyStatHandler(totals, selector, before, after, records, false)
    {
    }
};

class TunnelStatHandler : public LengthOnlyStatHandler {
public:
    TunnelStatHandler(std::map<std::string, ClassChangeTotals>* totals, UTMSelector* selector,
                      const fdo::Row* before, const fdo::Row* after,
                      std::map<std::string, std::vector<LinearChangeRecord>>* records)
        : LengthOnlyStatHandler(totals, selector, before, after, records, true)
    {
    }
};

class RoadAndRailwayStatHandler : public RoadStatHandler {
public:
    RoadAndRailwayStatHandler(std::map<std::string, ClassChangeTotals>* totals, UTMSelector* selector,
                              const fdo::Row* before, const fdo::Row* after,
                              std::map<std::string, std::vector<LinearChangeRecord>>* records,
                              std::map<std::wstring, std::pair<double, double>>* styleDimensions,
                              const StatComputer::StyleDimensions* lookup);
    void GeometryAdded(GeometryBuffer& geometry) override;
    void GeometryModified(GeometryBuffer& before, GeometryBuffer& after) override;
    void GeometryRemoved(GeometryBuffer& geometry) override;

private:
    struct Measure {
        double length = 0, area = 0, volume = 0;
        bool tunnel = false;
    };
    Measure measure(const GeometryBuffer& geometry, const fdo::Row* row);
    void record(ChangeType kind, const Measure& before, const Measure& after);
    std::map<std::string, std::vector<LinearChangeRecord>>* m_records;
    std::map<std::wstring, std::pair<double, double>>* m_styleDimensions;
    const StatComputer::StyleDimensions* m_lookup;
};

} // namespace kvon
