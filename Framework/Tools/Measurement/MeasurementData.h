#pragma once

// What a measuring tool has picked (points in the tool's local edit
// coordinates, metres, z up) and the quantities derived from them, kept up
// to date on every change of the points; and the formatters of measured
// values for labels.

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <string>
#include <vector>

namespace kvon {

class LocalCS;

class AMeasurementData {
public:
    AMeasurementData() = default;
    AMeasurementData(const AMeasurementData&) = default;
    AMeasurementData& operator=(const AMeasurementData&) = default;
    virtual ~AMeasurementData() = default;

    // Every mutator ends by recomputing the derived quantities; an index
    // out of range changes nothing.
    void addPoint(const Vec3d& point);
    void removePointAt(unsigned int index);
    void updatePointAt(const Vec3d& point, unsigned int index);
    void setPoints(const std::vector<Vec3d>& points);
    virtual void clear();

    // The index must be below size().
    const Vec3d& pointAt(unsigned int index) const { return m_points[index]; }
    unsigned int size() const { return static_cast<unsigned int>(m_points.size()); }
    bool empty() const { return m_points.empty(); }

    // A copy of the same dynamic type; the caller owns it.
    virtual AMeasurementData* clone() const = 0;

    // Value in the display unit of its kind, one decimal, a blank and the
    // unit's abbreviation; "Undefined" for +infinity and NaN.
    static void AsLengthString(double value, std::wstring& out);
    static void AsStationingString(double value, std::wstring& out);
    static void AsAreaString(double value, std::wstring& out);
    static void AsVolumeString(double value, std::wstring& out);
    static void AsWeightString(double value, std::wstring& out);
    static void AsStressString(double value, std::wstring& out);
    static void AsMomentString(double value, std::wstring& out);
    // Degrees, one decimal, the degree sign right after.
    static void AsAngleString(double value, std::wstring& out);
    // The value given in the base unit of its quantity, shown in `unit`.
    static void AsUnitString(double value, Unit unit, std::wstring& out);

protected:
    virtual void update() = 0;

    std::vector<Vec3d> m_points;
};

class PolylineMeasurementData : public AMeasurementData {
public:
    PolylineMeasurementData() = default;
    AMeasurementData* clone() const override { return new PolylineMeasurementData(*this); }

    double length() const { return m_length; }
    void lengthStr(std::wstring& out) const;

protected:
    void update() override;

    double m_length = 0.0;
};

// Empty, or exactly a start and an end point.
class LineMeasurementData : public PolylineMeasurementData {
public:
    LineMeasurementData() = default;
    LineMeasurementData(const Vec3d& start, const Vec3d& end);
    AMeasurementData* clone() const override { return new LineMeasurementData(*this); }

    // The line must not be empty.
    const Vec3d& startPoint() const { return m_points[0]; }
    const Vec3d& endPoint() const { return m_points[1]; }
    // Appends both points to an empty line, else overwrites the two.
    virtual void set(const Vec3d& start, const Vec3d& end);
};

// A line of sight from an eye to a target: compass heading from local north
// towards east, and inclination (positive when the target lies below).
class RangeData : public LineMeasurementData {
public:
    explicit RangeData(const LocalCS* cs);
    RangeData(const LocalCS* cs, const Vec3d& start, const Vec3d& end, double verticalDistance, bool localPoints);
    AMeasurementData* clone() const override { return new RangeData(*this); }

    void set(const Vec3d& start, const Vec3d& end, double verticalDistance, bool localPoints);
    void clear() override;

    double heading() const { return m_heading; }
    double inclination() const { return m_inclination; }
    double verticalDistance() const { return m_verticalDistance; }
    void headingStr(std::wstring& out) const;
    void inclinationStr(std::wstring& out) const;
    void verticalDistanceStr(std::wstring& out) const;

protected:
    void update() override;

private:
    // Only the four-argument set applies to a line of sight.
    void set(const Vec3d&, const Vec3d&) override {}

    double m_heading = 0.0;
    double m_inclination = 0.0;
    double m_verticalDistance = 0.0;
    const LocalCS* m_cs = nullptr;
    bool m_localPoints = false;
};

// A polygon: length is its perimeter. The 3-D area and the volumes change
// only through calculate3DProperties.
class PolygonMeasurementData : public PolylineMeasurementData {
public:
    PolygonMeasurementData() = default;
    AMeasurementData* clone() const override { return new PolygonMeasurementData(*this); }

    double area2D() const { return m_area2D; }
    double area3D() const { return m_area3D; }
    double cut() const { return m_cut; }
    double fill() const { return m_fill; }
    double net() const { return m_net; }
    void area2DStr(std::wstring& out) const;
    void area3DStr(std::wstring& out) const;

    // Surface area and volumes over the active model's terrain; on failure
    // they become +infinity ("Undefined") and the answer is false.
    bool calculate3DProperties(const LocalCS* localEditCS);

protected:
    void update() override;

private:
    double m_area2D = 0.0;
    double m_area3D = 0.0;
    double m_net = 0.0;
    double m_fill = 0.0;
    double m_cut = 0.0;
};

} // namespace kvon
