#pragma once

// The zones of a design road, kept with its design geometry (the
// definition row's "Zones"): for each zone property an ordered list of
// zones, each from its station to the next one's (the last to the road's
// end), with a value. A property without stored zones is one zone of the
// road's default value. Every change is written into the geometry at once,
// so the road's feature update stores it with the definition.
//
// Stored form: {"<property>": [{"Station": s, "Value": v, "Id": n}, ...]};
// the first zone has no transition (id 0), the others' ids stay theirs for
// as long as they exist.

#include <Oriv_ModelCore/IZoneEditor.h>
#include <Oriv_ModelCore/IZoneReader.h>

#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>

namespace kvon {

class DesignGeometryDef;

namespace ModelCore {
class IHorizGeomInfo;
}

class RoadZones : public ModelCore::IZoneReader, public ModelCore::IZoneEditor {
public:
    using TransitionKey = Transitions::TransitionKey;

    struct Defaults {
        std::wstring style;
        int lanesForward = 1;
        int lanesBackward = 1;
        // The road's own grading for both sides; null when it has none.
        Dom grading;
    };

    RoadZones(std::shared_ptr<DesignGeometryDef> geometry, std::shared_ptr<const ModelCore::IHorizGeomInfo> horizontal,
              Defaults defaults);
    ~RoadZones() override;

    // The properties zones are kept for: lanes forward and backward, the
    // manual style and the grading of each road side.
    static bool isZoneProperty(const std::wstring& property);
    // The zone property of the grading on side 0 or 1; empty for others.
    static const std::wstring& gradingSideProperty(int sideIndex);
    // The keys of a side's grading zones in station order: the side's
    // property with "0" for its first zone, then its transitions.
    static std::vector<TransitionKey> gradingZoneKeys(const ModelCore::IZoneReader* reader, int sideIndex);
    // The feature part id of a side's grading zone (its key's text).
    static int64_t gradingPartOfKey(int sideIndex, const TransitionKey& key);

    int64_t zoneCount(const std::wstring& property) const override;
    int64_t zoneIndexAtPoint(const std::wstring& property, const Vec3d& point) const override;
    int64_t zoneIndexAtStation(const std::wstring& property, double station) const override;
    bool zoneStationRange(const std::wstring& property, int64_t index, double& start, double& end) const override;
    bool zoneValue(const std::wstring& property, int64_t index, Dom& value) const override;
    std::vector<TransitionKey> transitionKeys(const std::wstring& property) const override;
    bool transitionStation(const TransitionKey& key, double& station) const override;
    bool transitionPoint(const TransitionKey& key, Vec3d& point) const override;
    bool transitionsNear(const std::wstring& property, double station, double spacing,
                         std::vector<TransitionKey>& keys) const override;

    bool moveTransition(const TransitionKey& key, double station) override;
    bool addZone(const std::wstring& property, const Dom& value, double start, double end, int64_t& index) override;
    bool splitZone(const std::wstring& property, double station, const Dom& value, int64_t& index) override;
    bool deleteZone(const std::wstring& property, int64_t index) override;
    bool setZoneValue(const std::wstring& property, int64_t index, const Dom& value) override;
    bool getZoneValue(const std::wstring& property, int64_t index, Dom& value) const override;
    int64_t zoneIndexOfKey(const TransitionKey& key) const override;
    bool pairedKey(const TransitionKey& key, TransitionKey& other) const override;
    void defaultValues(std::wstring& style, int& lanesForward, int& lanesBackward) const override;

    // Changes whenever the stored zones do (the road's stations aside).
    uint64_t stamp() const;

private:
    struct Zone;
    std::vector<Zone> zones(const std::wstring& property) const;
    void store(const std::wstring& property, const std::vector<Zone>& zones);
    double startStation() const;
    double endStation() const;

    std::shared_ptr<DesignGeometryDef> m_geometry;
    std::shared_ptr<const ModelCore::IHorizGeomInfo> m_horizontal;
    Defaults m_defaults;
};

} // namespace kvon
