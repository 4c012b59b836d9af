#include "TransportationBase.h"

#include <Oriv_FeatureStore/TableDef.h>

#include <cmath>

namespace kvon {

const std::wstring& TransportationBase::_TransitionLengthStart()
{
    static const std::wstring name = L"TransitionLengthStart";
    return name;
}

const std::wstring& TransportationBase::_TransitionLengthEnd()
{
    static const std::wstring name = L"TransitionLengthEnd";
    return name;
}

const std::wstring& TransportationBase::_Lanes()
{
    static const std::wstring name = L"Lanes";
    return name;
}

const std::wstring& TransportationBase::_LanesForward()
{
    static const std::wstring name = L"LanesForward";
    return name;
}

const std::wstring& TransportationBase::_LanesBackward()
{
    static const std::wstring name = L"LanesBackward";
    return name;
}

const std::wstring& TransportationBase::_ElevationOffsetFrom()
{
    static const std::wstring name = L"ElevationOffsetFrom";
    return name;
}

const std::wstring& TransportationBase::_ElevationOffsetTo()
{
    static const std::wstring name = L"ElevationOffsetTo";
    return name;
}

const std::wstring& TransportationBase::_StackedOrderFrom()
{
    static const std::wstring name = L"StackedOrderFrom";
    return name;
}

const std::wstring& TransportationBase::_StackedOrderTo()
{
    static const std::wstring name = L"StackedOrderTo";
    return name;
}

const std::wstring& TransportationBase::_Tracks()
{
    static const std::wstring name = L"Tracks";
    return name;
}

const std::wstring& TransportationBase::_TransportationUnitName()
{
    static const std::wstring name = L"TransportationUnitName";
    return name;
}

const std::wstring& TransportationBase::_TransportationUnitIndex()
{
    static const std::wstring name = L"TransportationUnitIndex";
    return name;
}

std::optional<double> TransportationBase::readDouble(const std::wstring& column) const
{
    const fdo::Value value = get(column);
    if (value.IsNull())
        return std::nullopt;
    return value.AsReal();
}

std::optional<int> TransportationBase::readInt(const std::wstring& column) const
{
    const fdo::Value value = get(column);
    if (value.IsNull())
        return std::nullopt;
    return int(value.AsInt64());
}

bool TransportationBase::writeLength(const std::wstring& column, double length)
{
    if (!getTableDef() || getTableDef()->IndexOf(column) < 0 || !std::isfinite(length) || length < 0.0)
        return false;
    set(column, fdo::Value(length));
    return true;
}

std::optional<double> TransportationBase::getTransitionLengthAtStart() const
{
    return readDouble(_TransitionLengthStart());
}

std::optional<double> TransportationBase::getTransitionLengthAtEnd() const
{
    return readDouble(_TransitionLengthEnd());
}

bool TransportationBase::setTransitionLengthAtStart(double length)
{
    return writeLength(_TransitionLengthStart(), length);
}

bool TransportationBase::setTransitionLengthAtEnd(double length)
{
    return writeLength(_TransitionLengthEnd(), length);
}

std::optional<TransportationBase::Touching> TransportationBase::TouchingAt(const Database* db,
                                                                           const ClassFeatureID& feature,
                                                                           const Vec3d& point, double distance)
{
    GeometryBuffer box(5, GeometryBuffer::Dim_XY, false);
    box.SetGeometryType(GeometryBuffer::GT_Polygon);
    box.MoveTo(point.x - distance, point.y - distance, 0.0);
    box.LineTo(point.x + distance, point.y - distance, 0.0);
    box.LineTo(point.x + distance, point.y + distance, 0.0);
    box.LineTo(point.x - distance, point.y + distance, 0.0);
    box.Close();
    TransportationBase rows(db, feature.classID);
    if (!db || !rows.isValid() || !rows.querySequential(CityObject::CreateFilter(DatabaseTable::_Geometry(), box, 4)))
        return std::nullopt;
    int touching = 0;
    Touching found;
    while (rows.readNext()) {
        if (rows.getID() == feature.featureID)
            continue;
        GeometryBuffer other;
        if (!rows.getGeometryBuffer(other) || other.point_count() < 2)
            continue;
        const Vec3d first = other.GetPoint(0), last = other.GetPoint(other.point_count() - 1);
        const double d = (first - point).length(), e = (last - point).length();
        if (!(d < distance || e < distance))
            continue;
        if (++touching > 1)
            break;
        found.id = rows.getClassFeatureID();
        found.startTouches = d < e;
        found.geometry = std::move(other);
    }
    rows.endQuery();
    if (touching != 1)
        return std::nullopt;
    return found;
}

bool TransportationBase::hasTransitionLengths() const
{
    const fdo::TableDef* def = getTableDef();
    return def && def->IndexOf(_TransitionLengthStart()) >= 0 && def->IndexOf(_TransitionLengthEnd()) >= 0;
}

std::optional<int> TransportationBase::getLanes() const
{
    return readInt(_Lanes());
}

std::optional<int> TransportationBase::getLanesForward() const
{
    return readInt(_LanesForward());
}

std::optional<int> TransportationBase::getLanesBackward() const
{
    return readInt(_LanesBackward());
}

std::optional<int> TransportationBase::getTracks() const
{
    return readInt(_Tracks());
}

} // namespace kvon
