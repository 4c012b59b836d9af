#pragma once

// The grading property list read from the terrain library: the grading
// filed under the road asset with the grading id as its part, its footprint
// record and its neighbours'. Points are given in the local edit frame.
// Every request reads the model afresh.

#include <Framework/Tools/DrawTools/IGradingPropertyProvider.h>

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <cstdint>
#include <vector>

namespace kvon {

class Database;
class GeometryBuffer;

class GradingPropertyProviderBase : public IGradingPropertyProvider {
public:
    // `db` null: the terrain library's current model.
    GradingPropertyProviderBase(const LocalCS* localEditCS, const ObjectInfo& grading, Database* db = nullptr);
    GradingPropertyProviderBase(const GradingPropertyProviderBase&) = default;
    GradingPropertyProviderBase& operator=(const GradingPropertyProviderBase&) = default;
    ~GradingPropertyProviderBase() override;

    std::shared_ptr<Platform::Properties::PropertyList> getPropertyList() override;
    const LocalCS* getLocalEditCS() const override { return m_localEditCS; }
    // Whether an id names a grading: any not negative here.
    virtual bool isValidGradingId(const int64_t& id) const;

    double minimumZoneLength() const { return m_minZoneLength; }
    double maximumTransitionLength() const { return m_maxTransitionLength; }

    // The points of two lists joined: the second appended (its first point
    // dropped when it repeats the first list's last) when it has more than
    // one point; either alone when the other is empty.
    static std::vector<Vec3d> joinPoints(const std::vector<Vec3d>& first, const std::vector<Vec3d>& second);
    // The line less `margin` of its length at its start (or its end); empty
    // when it is not longer than the margin.
    static std::vector<Vec3d> trimLine(const std::vector<Vec3d>& points, double margin, bool atStart);
    static double lineLength(const std::vector<Vec3d>& points);

protected:
    // Where the boundary between the own grading and its neighbour may go
    // (towards the previous grading or the next), keeping every zone at
    // least the minimum length and a transition at most the maximum.
    virtual std::vector<Vec3d> getConstrainedMovePath(const std::vector<Vec3d>& ownLine,
                                                      const std::vector<Vec3d>& neighbourLine, bool ownIsTransition,
                                                      bool neighbourIsTransition, bool towardsPrevious) const;

    const LocalCS* m_localEditCS = nullptr;
    ObjectInfo m_grading;
    double m_minZoneLength = 5.0;
    double m_maxTransitionLength;
    Database* m_db = nullptr;

private:
    std::vector<Vec3d> localPoints(const GeometryBuffer* buffer) const;
};

} // namespace kvon
