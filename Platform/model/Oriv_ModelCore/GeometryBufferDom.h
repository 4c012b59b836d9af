#pragma once

// A GeometryBuffer as a JSON value: a GeoJSON geometry object (RFC 7946:
// "type" and "coordinates", positions [x, y] or, for a 3-D buffer, [x, y, z])
// of the linear types Point, LineString, Polygon, MultiPoint,
// MultiLineString and MultiPolygon. Curve types are written as their linear
// types, as the store's binary form does.

namespace kvon {

class Dom;
class GeometryBuffer;

// Null for a buffer without points or of a type with no form here (a mixed
// multi-geometry).
Dom to_dom(const GeometryBuffer& geometry);
// Replaces `geometry` (its ignore-Z flag kept; 3-D when any position has a
// z). False, with `geometry` untouched, for a value that is not one of the
// forms above or holds a coordinate that is not a finite number.
bool from_dom(const Dom& value, GeometryBuffer& geometry);

} // namespace kvon
