/*
 * Stores picked points and derives lengths, angles, areas and volumes from them. The base class
 * edits the points and then calls the virtual update(), where each kind of measurement recomputes
 * its own values, so update() must cope with any number of points, including none. Terrain areas
 * and volumes are the exception: they need the active model and are computed on request. Text
 * output runs from the typed formatters through a unit lookup into AsUnitString; angles have their
 * own formatter.
 */
#include "MeasurementData.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Framework/Utils/CRSHelper.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCoreApplication>
#include <QString>

#include <cmath>
#include <limits>

namespace kvon {

namespace {

// Positive infinity doubles as the marker that calculate3DProperties stores on failure, so it must
// be recognised here.
bool measurementUndefined(double value)
{
    return std::isnan(value) || value == std::numeric_limits<double>::infinity();
}

std::wstring measurementUndefinedText()
{
    return QCoreApplication::translate("QObject", "Undefined").toStdWString();
}

// One digit after the point, whatever the locale.
std::wstring measurementNumber(double value)
{
    return QString::number(value, 'f', 1).toStdWString();
}

// The display unit is looked up on each call, so nothing here holds on to an earlier choice.
void measurementAsTypeString(double value, UnitType type, std::wstring& out)
{
    AMeasurementData::AsUnitString(value, uiplatform::service::UIPlatform::GetUnit(type), out);
}

} // namespace

void AMeasurementData::addPoint(const Vec3d& point)
{
    m_points.push_back(point);
    update();
}

void AMeasurementData::removePointAt(unsigned int index)
{
    // The index is unsigned, so a negative number passed by a caller wraps to a huge one and is
    // rejected here too.
    if (index >= m_points.size())
        return;
    m_points.erase(m_points.begin() + index);
    update();
}

void AMeasurementData::updatePointAt(const Vec3d& point, unsigned int index)
{
    if (index >= m_points.size())
        return;
    m_points[index] = point;
    update();
}

void AMeasurementData::setPoints(const std::vector<Vec3d>& points)
{
    m_points = points;
    update();
}

void AMeasurementData::clear()
{
    m_points.clear();
    update();
}

void AMeasurementData::AsLengthString(double value, std::wstring& out)
{
    measurementAsTypeString(value, UT_Length, out);
}

void AMeasurementData::AsStationingString(double value, std::wstring& out)
{
    measurementAsTypeString(value, UT_Stationing, out);
}

void AMeasurementData::AsAreaString(double value, std::wstring& out)
{
    measurementAsTypeString(value, UT_Area, out);
}

void AMeasurementData::AsVolumeString(double value, std::wstring& out)
{
    measurementAsTypeString(value, UT_Volume, out);
}

void AMeasurementData::AsWeightString(double value, std::wstring& out)
{
    measurementAsTypeString(value, UT_Weight, out);
}

void AMeasurementData::AsStressString(double value, std::wstring& out)
{
    measurementAsTypeString(value, UT_Stress, out);
}

void AMeasurementData::AsMomentString(double value, std::wstring& out)
{
    measurementAsTypeString(value, UT_Moment, out);
}

void AMeasurementData::AsAngleString(double value, std::wstring& out)
{
    // Tested before formatting, so the word stands alone without a degree sign. A defined 12.34
    // becomes 12.3 with the sign attached.
    if (measurementUndefined(value)) {
        out = measurementUndefinedText();
        return;
    }
    out = measurementNumber(value) + L"\u00B0";
}

void AMeasurementData::AsUnitString(double value, Unit unit, std::wstring& out)
{
    if (measurementUndefined(value)) {
        out = measurementUndefinedText();
        return;
    }
    const std::wstring unitText = QString::fromStdString(uiplatform::service::UIPlatform::GetTrUnitString(unit, true)).toStdWString();
    out = measurementNumber(UnitConverter::MetersToUnit(unit, value)) + L" " + unitText;
}

void PolylineMeasurementData::lengthStr(std::wstring& out) const
{
    AsLengthString(m_length, out);
}

void PolylineMeasurementData::update()
{
    m_length = 0.0;
    // Starting at 1 leaves the length at 0 for no point or a single one. The points (0,0,0),
    // (3,4,0), (3,4,12) give 5 + 12 = 17.
    for (size_t i = 1; i < m_points.size(); ++i) {
        const Vec3d d = m_points[i] - m_points[i - 1];
        m_length += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
}

LineMeasurementData::LineMeasurementData(const Vec3d& start, const Vec3d& end)
{
    m_points = {start, end};
    update();
}

void LineMeasurementData::set(const Vec3d& start, const Vec3d& end)
{
    if (m_points.empty()) {
        m_points = {start, end};
    } else {
        // The inherited mutators can leave one point or more than two; resizing restores exactly
        // two before both are overwritten.
        m_points.resize(2);
        m_points[0] = start;
        m_points[1] = end;
    }
    update();
}

RangeData::RangeData(const LocalCS* cs)
    : m_cs(cs)
{
}

RangeData::RangeData(const LocalCS* cs, const Vec3d& start, const Vec3d& end, double verticalDistance,
                     bool localPoints)
    : m_verticalDistance(verticalDistance)
    , m_cs(cs)
    , m_localPoints(localPoints)
{
    // The points are set here and not through the two-point base constructor: while a base is
    // being constructed, update() would resolve to the polyline version and leave the angles at 0.
    m_points = {start, end};
    update();
}

void RangeData::set(const Vec3d& start, const Vec3d& end, double verticalDistance, bool localPoints)
{
    // Both members are stored before the points because the base set() ends in update(), which
    // reads m_localPoints. The base version is named explicitly since the two-argument override in
    // this class does nothing.
    m_localPoints = localPoints;
    m_verticalDistance = verticalDistance;
    LineMeasurementData::set(start, end);
}

void RangeData::clear()
{
    AMeasurementData::clear();
    m_heading = 0.0;
    m_inclination = 0.0;
    // Unlike the angles, this value is supplied by the caller and not derived from the points, so
    // update() never resets it.
    m_verticalDistance = 0.0;
}

void RangeData::headingStr(std::wstring& out) const
{
    AsAngleString(m_heading, out);
}

void RangeData::inclinationStr(std::wstring& out) const
{
    AsAngleString(m_inclination, out);
}

void RangeData::verticalDistanceStr(std::wstring& out) const
{
    AsLengthString(m_verticalDistance, out);
}

void RangeData::update()
{
    // Zeroed first so that the early returns below leave 0 and not the angles of the previous
    // points. The length is computed before those returns, from the points as given.
    m_heading = 0.0;
    m_inclination = 0.0;
    PolylineMeasurementData::update();
    if (m_points.size() < 2)
        return;
    Vec3d s = m_points[0], e = m_points[1];
    if (!m_localPoints) {
        // Without a coordinate system world points cannot be brought in:
        // no angles rather than a dereferenced null.
        if (!m_cs)
            return;
        s = m_cs->world2LocalPoint(s);
        e = m_cs->world2LocalPoint(e);
    }
    const double dx = e.x - s.x, dy = e.y - s.y, dz = e.z - s.z;
    constexpr double degrees = 57.29577951308232;
    // The arguments are x before y on purpose, which measures clockwise from north (+y). A target
    // due east (dx 1, dy 0) gives 90; due west gives -90, which the next step turns into 270.
    m_heading = std::atan2(dx, dy) * degrees;
    if (m_heading < 0.0)
        m_heading += 360.0;
    // Negated so that looking down is positive: 10 down over 10 across gives 45, and straight down
    // gives 90 without a division by zero.
    m_inclination = -std::atan2(dz, std::sqrt(dx * dx + dy * dy)) * degrees;
}

void PolygonMeasurementData::area2DStr(std::wstring& out) const
{
    AsAreaString(m_area2D, out);
}

void PolygonMeasurementData::area3DStr(std::wstring& out) const
{
    AsAreaString(m_area3D, out);
}

void PolygonMeasurementData::update()
{
    m_length = 0.0;
    m_area2D = 0.0;
    if (m_points.size() < 2)
        return;
    GeometryBuffer ring(8, 1, false);
    for (size_t i = 0; i < m_points.size(); ++i)
        ring.AddPoint(i == 0, m_points[i]);
    // Closing adds the edge back to the first point: (0,0), (3,0), (3,4) measure 3 + 4 + 5 = 12.
    // Two points stay an open segment, whose length is counted once.
    if (m_points.size() > 2)
        ring.Close();
    m_length = ring.PolylineLength(0);
    m_area2D = ring.PolygonArea(0);
}

bool PolygonMeasurementData::calculate3DProperties(const LocalCS* localEditCS)
{
    KvonApplication* app = KvonApplication::Instance();
    api::CoreModel* model = app ? app->GetActiveModel() : nullptr;
    GeometryBuffer ring(8, 1, false);
    for (size_t i = 0; i < m_points.size(); ++i) {
        Vec3d db;
        CRSHelper helper;
        // Tests the ring's own count and not i == 0, so the first point that transforms starts the
        // ring even if earlier ones failed.
        if (helper.TransformLocal2DB(localEditCS, m_points[i], db))
            ring.AddPoint(ring.point_count() == 0, db);
        else
            KVON_LOG(Log::Error, "Transformation from localEditCS to DBCS failed.");
    }
    // Results go into locals, so the members take them only once the model reports success. No
    // application or no active model counts as failure.
    double net = 0.0, cut = 0.0, fill = 0.0, area3D = 0.0;
    if (model && model->computeQTO(ring, net, cut, fill, area3D)) {
        m_net = net;
        m_cut = cut;
        m_fill = fill;
        m_area3D = area3D;
        return true;
    }
    // All four values are overwritten together, so no figure from an earlier success stays beside
    // an undefined one.
    const double undefined = std::numeric_limits<double>::infinity();
    m_area3D = m_net = m_fill = m_cut = undefined;
    return false;
}

} // namespace kvon
