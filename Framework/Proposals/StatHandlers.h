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

// A handler whose change is one measure of the geometry (its area or its
// length); the subclass says which and what it records.
template <class Base, class ChangeRecordType>
class MeasuredStatHandler : public Base {
public:
    using Records = std::map<std::string, std::vector<ChangeRecordType>>;

    MeasuredStatHandler(std::map<std::string, ClassChangeTotals>* totals, UTMSelector* selector,
                        const fdo::Row* before, const fdo::Row* after, Records* records)
        : Base(totals, selector, before, after), m_records(records)
    {
    }
    void GeometryAdded(GeometryBuffer& geometry) override { record(ChangeType::Added, 0, measure(geometry)); }
    void GeometryModified(GeometryBuffer& before, GeometryBuffer& after) override
    {
        record(ChangeType::Modified, measure(before), measure(after));
    }
    void GeometryRemoved(GeometryBuffer& geometry) override { record(ChangeType::Removed, measure(geometry), 0); }

protected:
    virtual double measure(GeometryBuffer& geometry) = 0;
    virtual void record(ChangeType kind, double before, double after) = 0;

    Records* m_records;
};

class AreaBasedStatHandler : public MeasuredStatHandler<DetailedStatHandler, AreaChangeRecord> {
public:
    using MeasuredStatHandler::MeasuredStatHandler;

private:
    double measure(GeometryBuffer& geometry) override { return GeometryArea(geometry); }
    void record(ChangeType kind, double before, double after) override;
};

class BuildingStatHandler : public MeasuredStatHandler<DetailedStatHandler, BuildingChangeRecord> {
public:
    using MeasuredStatHandler::MeasuredStatHandler;

private:
    double measure(GeometryBuffer& geometry) override { return GeometryArea(geometry); }
    void record(ChangeType kind, double areaBefore, double areaAfter) override;
};

// Lengths of pipes, culverts, bridges and tunnels; `tunnel` marks the records.
template <class Base>
class LengthStatHandler : public MeasuredStatHandler<Base, LinearChangeRecord> {
public:
    LengthStatHandler(std::map<std::string, ClassChangeTotals>* totals, UTMSelector* selector,
                      const fdo::Row* before, const fdo::Row* after,
                      std::map<std::string, std::vector<LinearChangeRecord>>* records, bool tunnel)
        : MeasuredStatHandler<Base, LinearChangeRecord>(totals, selector, before, after, records), m_tunnel(tunnel)
    {
    }

private:
    double measure(GeometryBuffer& geometry) override { return Base::Length(geometry); }
    void record(ChangeType kind, double before, double after) override
    {
        ClassChangeTotals& t = this->totals();
        LinearChangeRecord r;
        r.featureId = this->m_featureId;
        r.kind = kind;
        r.length = Base::Record(kind, before, after, t.addedLength, t.removedLength);
        r.tunnel = m_tunnel;
        (*this->m_records)[this->m_className].push_back(r);
    }

    bool m_tunnel;
};

class PipelineStatHandler : public LengthStatHandler<DetailedStatHandler> {
public:
    PipelineStatHandler(std::map<std::string, ClassChangeTotals>* totals, UTMSelector* selector,
                        const fdo::Row* before, const fdo::Row* after,
                        std::map<std::string, std::vector<LinearChangeRecord>>* records)
        : LengthStatHandler(totals, selector, before, after, records, false)
    {
    }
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
class LengthOnlyStatHandler : public LengthStatHandler<RoadStatHandler> {
public:
    using LengthStatHandler::LengthStatHandler;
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
