/*
 * Converts coordinates between the system a model file stores and its metric frame, in geometry
 * blobs, design-geometry JSON, extents, whole rows and diffs. Rows and diffs go towards the frame,
 * while filter boxes and filter geometries go back to the stored system so that they can be
 * compared with what the file holds. Both directions share the same two helpers, chosen by a flag.
 * The values carry no mark of the system they are in, so a caller must convert each one just once.
 */
#include "FrameConversion.h"

#include <Oriv_Data/DiffStat.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Geo/MetricFrame.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace kvon {

namespace {

// The SRS id in a GeoPackage geometry header ("GP", version, flags, id in
// the byte order that flag bit 0 gives); 0 when the header is short.
int32_t frameBlobSrsId(const QByteArray& blob)
{
    // The id fills bytes 4 to 7, so eight bytes are the least that can be read.
    if (blob.size() < 8)
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(blob.constData());
    const bool little = (b[3] & 1) != 0;
    // Little-endian bytes E6 10 00 00 give 0x10E6, which is 4326. The bytes are widened to
    // unsigned before shifting, so a high top byte does not run into a sign bit.
    uint32_t id = little ? (uint32_t(b[4]) | uint32_t(b[5]) << 8 | uint32_t(b[6]) << 16 | uint32_t(b[7]) << 24)
                         : (uint32_t(b[7]) | uint32_t(b[6]) << 8 | uint32_t(b[5]) << 16 | uint32_t(b[4]) << 24);
    // Copying the bits keeps negative ids: FF FF FF FF comes out as -1.
    int32_t out;
    std::memcpy(&out, &id, sizeof(out));
    return out;
}

// On false both the value and the box are left untouched, since the work is done on a decoded
// copy. The box, when asked for, is the extent of the converted geometry.
bool frameConvertBlob(const MetricFrame& frame, fdo::Value& value, bool toFrame, BBox2d* box = nullptr)
{
    if (value.IsNull() || value.GetKind() != fdo::Value::Kind_Blob)
        return false;
    const QByteArray blob = value.AsBlob();
    GeometryBuffer geometry;
    if (blob.isEmpty() || !geometry.LoadFromDaz(blob.constData(), size_t(blob.size())))
        return false;
    if (!(toFrame ? frame.ToFrame(geometry) : frame.ToStored(geometry)))
        return false;
    // The header's id is carried over in both directions, so a blob in the frame still names the
    // system it had before.
    const std::vector<uint8_t> bytes = geometry.SaveToDaz(frameBlobSrsId(blob));
    value = fdo::Value(QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
    if (box)
        *box = geometry.GetBBox2d();
    return true;
}

const std::wstring kFrameExtentColumns[4] = {L"MinX", L"MinY", L"MaxX", L"MaxY"};

// The column of a design definition's geometry (as the design-geometry core
// names it): JSON whose "ReferencePoint" is a place in the model and whose
// vertices are metres from it, which stay as they are.
const std::wstring kFrameDesignGeometry = L"DesignGeometry";

// Moves only the reference point; the value is replaced only after the conversion has succeeded.
bool frameConvertDesignGeometry(const MetricFrame& frame, fdo::Value& value, bool toFrame)
{
    if (value.IsNull())
        return false;
    bool ok = false;
    Dom geometry = Dom::FromJson(value.AsUtf8(), &ok);
    if (!ok || !geometry.isObject() || !geometry.has("ReferencePoint") || !geometry["ReferencePoint"].isArray()
        || geometry["ReferencePoint"].size() != 3)
        return false;
    Dom& ref = geometry["ReferencePoint"];
    Vec3d point(ref[0].asDouble(NAN), ref[1].asDouble(NAN), ref[2].asDouble(NAN));
    if (!(toFrame ? frame.ToFrame(point) : frame.ToStored(point)))
        return false;
    // Only x and y are written back, so the stored height stays as it was.
    ref[0] = point.x;
    ref[1] = point.y;
    value = fdo::Value(geometry.ToJson());
    return true;
}

} // namespace

bool FrameConversion::BlobToFrame(const MetricFrame& frame, fdo::Value& blob)
{
    return frameConvertBlob(frame, blob, true);
}

bool FrameConversion::BlobToStored(const MetricFrame& frame, fdo::Value& blob)
{
    return frameConvertBlob(frame, blob, false);
}

bool FrameConversion::DesignGeometryToStored(const MetricFrame& frame, fdo::Value& json)
{
    return frameConvertDesignGeometry(frame, json, false);
}

const std::wstring& FrameConversion::DesignGeometryColumn()
{
    return kFrameDesignGeometry;
}

void FrameConversion::RowToFrame(const MetricFrame& frame, fdo::Row& row)
{
    const fdo::TableDef& def = row.Def();
    if (def.IndexOf(kFrameDesignGeometry) >= 0) {
        fdo::Value json = row.Get(kFrameDesignGeometry);
        if (frameConvertDesignGeometry(frame, json, true))
            row.Set(kFrameDesignGeometry, json);
    }
    // Stays empty when there is no geometry or it does not convert, which selects the fallback for
    // the extent below.
    BBox2d box;
    if (def.IndexOf(L"Geometry") >= 0) {
        fdo::Value geometry = row.Get(L"Geometry");
        if (frameConvertBlob(frame, geometry, true, &box))
            row.Set(L"Geometry", geometry);
    }
    // The extent is converted with all four columns or not at all, and a null extent stays null. A
    // geometry converted above is kept either way.
    for (const std::wstring& column : kFrameExtentColumns)
        if (def.IndexOf(column) < 0 || row.Get(column).IsNull())
            return;
    // The box taken from the converted geometry fits it closely; the image of the old box is used
    // only when there is none.
    if (box.isEmpty()) {
        box = BBox2d(Vec2d(row.Get(L"MinX").AsReal(), row.Get(L"MinY").AsReal()),
                     Vec2d(row.Get(L"MaxX").AsReal(), row.Get(L"MaxY").AsReal()));
        if (!frame.ToFrame(box))
            return;
    }
    row.Set(L"MinX", fdo::Value(box.min.x));
    row.Set(L"MinY", fdo::Value(box.min.y));
    row.Set(L"MaxX", fdo::Value(box.max.x));
    row.Set(L"MaxY", fdo::Value(box.max.y));
}

// A null frame leaves the diff as it is.
void FrameConversion::DiffToFrame(const MetricFrame* frame, DiffStat& diff)
{
    if (!frame)
        return;
    for (std::vector<fdo::Row>& rows : diff.rows)
        for (fdo::Row& row : rows)
            RowToFrame(*frame, row);
    // An extent that does not convert is emptied, so that stored coordinates are not taken for
    // frame coordinates.
    if (!diff.extent.isEmpty() && !frame->ToFrame(diff.extent))
        diff.extent = BBox2d();
}

bool FrameConversion::DiffReader::Feature(const fdo::Row& row)
{
    // The incoming row is const and belongs to the caller, so a copy is converted; the wrapped
    // reader's answer is passed back.
    fdo::Row converted = row;
    RowToFrame(m_frame, converted);
    return m_reader.Feature(converted);
}

bool FrameConversion::DiffReader::Feature(DiffMode mode, const fdo::Row& row)
{
    fdo::Row converted = row;
    RowToFrame(m_frame, converted);
    return m_reader.Feature(mode, converted);
}

bool FrameConversion::FilterMapper::mapBox(BBox2d& box) const
{
    if (!m_frame.ToStored(box))
        return false;
    // The sampled edges may pass just inside the curved image of the box.
    const double pad = 1e-9 + 1e-7 * std::max(box.max.x - box.min.x, box.max.y - box.min.y);
    // Widening keeps rows on the very edge in the result, at the price of a few just outside. A
    // box 0.01 wide and 0.004 high grows by 1e-9 + 1e-7 * 0.01 = 2e-9 on all four sides.
    box = BBox2d(box.min - Vec2d(pad, pad), box.max + Vec2d(pad, pad));
    return true;
}

bool FrameConversion::FilterMapper::mapGeometry(fdo::Value& blob) const
{
    return frameConvertBlob(m_frame, blob, false);
}

} // namespace kvon
