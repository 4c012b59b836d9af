/*
 * Reads uncompressed LAS point clouds in two steps. A successful open checks the header against
 * the file's real size and leaves behind the record layout, scales, offsets, bounds, coordinate
 * system and the place of any normals. readPoints then relies on those members to decode the
 * records chunk by chunk and hand them to a sink. Both share one file stream, whose error flags
 * are cleared before each new pass because a failed read would make later seeks fail.
 */
#include "LasReader.h"

#include <Oriv_Platform/Math/Vec.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kvon {

namespace {

// Copying instead of casting the pointer matters because fields lie at odd addresses, such as the
// record length at header byte 105.
template <typename T>
T lasGet(const char* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T)); // LAS is little-endian, as this build's targets
    return value;
}

// The size every point format needs at least, and where its colour lies (0: none).
struct LasFormat {
    uint16_t minLength;
    uint16_t colourAt;
};
// Indexed by point format, 0 to 10. Format 2, for example, has 26 bytes with its colour at 20:
// three 16-bit channels fill bytes 20 to 25.
const LasFormat kLasFormats[11] = {{20, 0}, {28, 0}, {26, 20}, {34, 28}, {57, 0}, {63, 28},
                                   {30, 0}, {36, 30}, {38, 30}, {59, 0}, {67, 30}};

// The EPSG code of the GeoTIFF key directory (projected, else geographic).
int lasEpsgOfGeoKeys(const std::vector<char>& data)
{
    if (data.size() < 8)
        return 0;
    const size_t keys = lasGet<uint16_t>(data.data() + 6);
    int projected = 0;
    int geographic = 0;
    // An 8-byte head is followed by 8-byte entries. The loop is bound by the bytes present as well
    // as by the count given: 24 bytes yield at most two entries, whatever the head says.
    for (size_t k = 0; k < keys && 8 + k * 8 + 8 <= data.size(); ++k) {
        const char* entry = data.data() + 8 + k * 8;
        const uint16_t id = lasGet<uint16_t>(entry);
        const uint16_t location = lasGet<uint16_t>(entry + 2);
        const uint16_t value = lasGet<uint16_t>(entry + 6);
        // With a non-zero location the value is not held in the entry itself, so it cannot be
        // taken as a code.
        if (location != 0 || value == 0 || value == 32767)
            continue;
        if (id == 3072)
            projected = value;
        else if (id == 2048)
            geographic = value;
    }
    return projected ? projected : geographic;
}

// Scales and offsets a writer of the format could have meant: a scale from
// a picometre to ten kilometres a step, an offset within ten million km.
bool lasUsableScale(double scale)
{
    // The size is tested without its sign, so a negative scale passes, while zero, which would put
    // all points at the offset, does not.
    return std::isfinite(scale) && std::fabs(scale) >= 1e-12 && std::fabs(scale) <= 1e4;
}

bool lasUsableOffset(double offset)
{
    return std::isfinite(offset) && std::fabs(offset) <= 1e10;
}

std::wstring lasNumber(double value)
{
    // Seventeen significant digits identify a double exactly, so the message shows the very value
    // that was refused.
    return QString::number(value, 'g', 17).toStdWString();
}

// A chunk of records is read into one buffer of at most this many bytes.
constexpr uint64_t LasMaxBufferBytes = 16u << 20;

} // namespace

const wchar_t* LasReader::LazNotSupportedText()
{
    return L"Compressed point clouds (LAZ) are not supported; convert them to LAS.";
}

bool LasReader::hasColour() const
{
    // The range test must come first, since it guards the table index.
    return m_format >= 0 && m_format <= 10 && kLasFormats[m_format].colourAt != 0;
}

bool LasReader::open(const std::wstring& path, std::wstring& error)
{
    const QString file = QString::fromStdWString(path);
    // The name is tested before the stream is touched, so a refused .laz leaves a file opened
    // earlier as it was.
    if (QFileInfo(file).suffix().compare(QLatin1String("laz"), Qt::CaseInsensitive) == 0) {
        error = LazNotSupportedText();
        return false;
    }
    m_file.close();
    // Closing a stream that has no file sets its fail flag, and an earlier file may have left its
    // end-of-file flag; both are dropped here.
    m_file.clear();
    m_file.open(QFile::encodeName(file).constData(), std::ios::binary);
    m_path = path;
    m_skipped = 0;
    // What the header promises is held against what the file holds before
    // anything is made for it.
    m_file.seekg(0, std::ios::end);
    const std::streamoff end = m_file.tellg();
    // tellg gives -1 on failure, which counts as an empty file.
    const uint64_t fileSize = end > 0 ? uint64_t(end) : 0;
    m_file.clear();
    m_file.seekg(0);
    const auto refuse = [&](const std::wstring& why) {
        error = L"'" + path + L"' is refused: " + why;
        return false;
    };
    // The first read takes the 227 bytes that all accepted versions share.
    char h[375] = {};
    if (!m_file || !m_file.read(h, 227) || std::memcmp(h, "LASF", 4) != 0) {
        error = L"'" + path + L"' is not a LAS file.";
        return false;
    }
    const int major = static_cast<uint8_t>(h[24]);
    m_versionMinor = static_cast<uint8_t>(h[25]);
    const uint16_t headerSize = lasGet<uint16_t>(h + 94);
    if (major != 1 || m_versionMinor < 2 || m_versionMinor > 4 || headerSize < 227) {
        error = L"LAS version " + std::to_wstring(major) + L"." + std::to_wstring(m_versionMinor)
                + L" is not supported (1.2 to 1.4 are).";
        return false;
    }
    // This read goes on at byte 227 and brings in the 1.4 fields used below: the start and number
    // of the extended records at 235 and 243, and the 64-bit point count at 247.
    if (m_versionMinor == 4 && (headerSize < 375 || !m_file.read(h + 227, 375 - 227))) {
        error = L"The header of '" + path + L"' is cut short.";
        return false;
    }
    m_pointOffset = lasGet<uint32_t>(h + 96);
    const uint32_t vlrs = lasGet<uint32_t>(h + 100);
    const uint8_t format = static_cast<uint8_t>(h[104]);
    // Compressors mark the format's top bits.
    if (format & 0xC0) {
        error = LazNotSupportedText();
        return false;
    }
    m_format = format;
    m_recordLength = lasGet<uint16_t>(h + 105);
    // Testing the format first keeps the table index in range, and the minimum keeps the later
    // divisions by m_recordLength from dividing by zero. Longer records are accepted: one of 40
    // bytes in format 3, which needs 34, carries 6 extra bytes.
    if (m_format > 10 || m_recordLength < kLasFormats[m_format].minLength) {
        error = L"Point format " + std::to_wstring(m_format) + L" of '" + path + L"' is not supported.";
        return false;
    }
    m_count = lasGet<uint32_t>(h + 107);
    // The 64-bit count takes the place of the 32-bit one. A 32-bit count of 0 beside 5 billion is
    // accepted, whereas 100 beside 200 is refused as contradictory.
    if (m_versionMinor == 4 && lasGet<uint64_t>(h + 247) != 0) {
        const uint64_t legacy = m_count;
        m_count = lasGet<uint64_t>(h + 247);
        if (legacy != 0 && legacy != m_count)
            return refuse(L"its header gives two point counts, " + std::to_wstring(legacy) + L" and "
                          + std::to_wstring(m_count) + L".");
    }
    if (m_pointOffset < headerSize || m_pointOffset > fileSize)
        return refuse(L"its points would start at byte " + std::to_wstring(m_pointOffset) + L", outside its "
                      + std::to_wstring(fileSize) + L" bytes.");
    const uint64_t left = fileSize - m_pointOffset;
    // Dividing avoids the overflow that multiplying a huge count by the record length could cause.
    // With 1000 bytes left and 34-byte records, 29 points pass and 30 are refused.
    if (m_count > left / m_recordLength)
        return refuse(L"its header gives " + std::to_wstring(m_count) + L" points of "
                      + std::to_wstring(m_recordLength) + L" bytes, more than the " + std::to_wstring(left)
                      + L" bytes after its header hold.");
    static const wchar_t* const axes[3] = {L"x", L"y", L"z"};
    for (int i = 0; i < 3; ++i) {
        m_scale[i] = lasGet<double>(h + 131 + 8 * i);
        m_offset[i] = lasGet<double>(h + 155 + 8 * i);
        if (!lasUsableScale(m_scale[i]))
            return refuse(L"its scale " + lasNumber(m_scale[i]) + L" on " + axes[i] + L" is no usable number.");
        if (!lasUsableOffset(m_offset[i]))
            return refuse(L"its offset " + lasNumber(m_offset[i]) + L" on " + axes[i] + L" is no usable number.");
    }
    m_bounds = BBox<3, double>();
    // For each axis the header stores the maximum before the minimum, hence the crossed offsets.
    // The bounds are the header's claim and are not computed from the points.
    m_bounds.extend(Vec3d(lasGet<double>(h + 187), lasGet<double>(h + 203), lasGet<double>(h + 219)));
    m_bounds.extend(Vec3d(lasGet<double>(h + 179), lasGet<double>(h + 195), lasGet<double>(h + 211)));

    // The coordinate system: WKT wins over GeoTIFF keys, in VLRs or (1.4) EVLRs.
    m_cs.clear();
    int epsg = 0;
    // The reader can be opened again on another file, and readExtraBytes sets only the axes it
    // finds, so old ones must go.
    for (ExtraNumber& n : m_normals)
        n = ExtraNumber();
    const auto take = [&](const char* user, uint16_t id, std::vector<char>& data) {
        // readExtraBytes needs the format and record length, so the records can be walked only
        // after the checks above.
        if (std::strncmp(user, "LASF_Spec", 16) == 0 && id == 4) {
            readExtraBytes(data);
            return;
        }
        if (std::strncmp(user, "LASF_Projection", 16) != 0)
            return;
        // The text may lack a closing zero, so its length is limited to the data. A later WKT
        // record replaces an earlier one, while for GeoTIFF keys the first code found is kept.
        if (id == 2112)
            m_cs = QString::fromUtf8(data.data(), int(qstrnlen(data.data(), uint(data.size())))).toStdWString();
        else if (id == 34735 && !epsg)
            epsg = lasEpsgOfGeoKeys(data);
    };
    // The records follow the header at the size it states, which may be more than the bytes read
    // above.
    m_file.seekg(headerSize);
    for (uint32_t v = 0; v < vlrs; ++v) {
        char vh[54];
        // A list cut short ends the walk without failing open; what was found until then is kept.
        if (!m_file.read(vh, 54))
            break;
        std::vector<char> data(lasGet<uint16_t>(vh + 20));
        if (!data.empty() && !m_file.read(data.data(), std::streamsize(data.size())))
            break;
        // The 16-byte user field may be full with no closing zero; the 17th byte supplies one.
        char user[17] = {};
        std::memcpy(user, vh + 2, 16);
        take(user, lasGet<uint16_t>(vh + 18), data);
    }
    if (m_versionMinor == 4) {
        const uint64_t evlrStart = lasGet<uint64_t>(h + 235);
        const uint32_t evlrs = lasGet<uint32_t>(h + 243);
        // The loop above may have stopped at the end of the file, and seekg would then fail.
        m_file.clear();
        m_file.seekg(std::streamoff(evlrStart));
        for (uint32_t v = 0; evlrStart && v < evlrs; ++v) {
            char vh[60];
            if (!m_file.read(vh, 60))
                break;
            const uint64_t length = lasGet<uint64_t>(vh + 20);
            const std::streamoff at = m_file.tellg();
            // The length has 64 bits, so it is checked before memory is allocated for it: at most
            // 64 MiB and no more than the file still holds. The min keeps the subtraction from
            // wrapping below zero. At byte 900 of 1000, a length of 150 ends the walk.
            if (length > (64u << 20) || at < 0 || length > fileSize - std::min(fileSize, uint64_t(at)))
                break;
            std::vector<char> data(length);
            if (!data.empty() && !m_file.read(data.data(), std::streamsize(data.size())))
                break;
            char user[17] = {};
            std::memcpy(user, vh + 2, 16);
            take(user, lasGet<uint16_t>(vh + 18), data);
        }
    }
    // The code serves only when no WKT was found, so m_cs holds either WKT text or something like
    // EPSG:25832.
    if (m_cs.empty() && epsg)
        m_cs = L"EPSG:" + std::to_wstring(epsg);
    m_file.clear();
    return true;
}

// Starts at the first point on each call, so a file can be read repeatedly. False means that no
// file was open or that it ended early, and the sink may have received chunks before that. A sink
// that returns false stops the reading, which still counts as success.
bool LasReader::readPoints(const std::function<bool(const std::vector<Point>&)>& sink, std::wstring& error,
                           size_t chunk)
{
    if (!m_file.is_open()) {
        error = L"No LAS file is open.";
        return false;
    }
    // The buffer is for the points there are, and at most 16 MiB.
    chunk = size_t(std::max<uint64_t>(1, std::min<uint64_t>({uint64_t(chunk), m_count,
                                                              LasMaxBufferBytes / m_recordLength})));
    m_file.clear();
    m_file.seekg(m_pointOffset);
    m_skipped = 0;
    // The chunk is at least 1, even for a file without points, and is cut to fit the buffer limit:
    // with 34-byte records it is at most 493447 points.
    std::vector<char> buffer(chunk * m_recordLength);
    std::vector<Point> points;
    points.reserve(chunk);
    const bool legacy = m_format <= 5;
    const uint16_t colourAt = kLasFormats[m_format].colourAt;
    const bool normals = hasNormals();
    for (uint64_t done = 0; done < m_count;) {
        // The last chunk takes what is left: 2500 points in chunks of 1000 come as 1000, 1000 and
        // 500.
        const size_t n = size_t(std::min<uint64_t>(chunk, m_count - done));
        if (!m_file.read(buffer.data(), std::streamsize(n * m_recordLength))) {
            // The whole records of the failed read are counted in the message but not delivered.
            error = L"The file ends after " + std::to_wstring(done + uint64_t(m_file.gcount()) / m_recordLength)
                    + L" of its " + std::to_wstring(m_count) + L" points.";
            return false;
        }
        points.clear();
        for (size_t i = 0; i < n; ++i) {
            const char* r = buffer.data() + i * m_recordLength;
            Point p;
            // Positions are stored as integer steps: 123456 with scale 0.01 and offset 500000
            // gives 501234.56.
            p.x = lasGet<int32_t>(r) * m_scale[0] + m_offset[0];
            p.y = lasGet<int32_t>(r + 4) * m_scale[1] + m_offset[1];
            p.z = lasGet<int32_t>(r + 8) * m_scale[2] + m_offset[2];
            p.intensity = lasGet<uint16_t>(r + 12);
            // Formats 0 to 5 share the byte with flags in its top three bits, so 0x22 gives class
            // 2; later formats have a whole byte for the class.
            p.classification = legacy ? static_cast<uint8_t>(r[15]) & 0x1F : static_cast<uint8_t>(r[16]);
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                ++m_skipped;
                continue;
            }
            if (colourAt) {
                p.red = lasGet<uint16_t>(r + colourAt);
                p.green = lasGet<uint16_t>(r + colourAt + 2);
                p.blue = lasGet<uint16_t>(r + colourAt + 4);
            }
            if (normals) {
                // The three values may have any length, as scaled integers do, and are brought to
                // length 1: (0, 0, 2) becomes (0, 0, 1).
                const Vec3d n(ExtraValue(r, m_normals[0]), ExtraValue(r, m_normals[1]), ExtraValue(r, m_normals[2]));
                const double length = n.length();
                // A zero or broken normal leaves the point without one.
                if (std::isfinite(length) && length > 1e-9)
                    for (int k = 0; k < 3; ++k)
                        p.normal[k] = float(n[k] / length);
            }
            points.push_back(p);
        }
        // Counts records read, not points delivered, so skipped ones cannot keep the loop from
        // ending.
        done += n;
        // The sink never gets an empty chunk. Without a sink the file is still read to its end.
        if (sink && !points.empty() && !sink(points))
            break;
    }
    if (m_skipped)
        KVON_LOG(Log::Warning, m_skipped << " points of '" << QString::fromStdWString(m_path)
                                         << "' without a finite position were skipped.");
    return true;
}

// Finds where each normal component lies in a record by adding up the sizes of the fields before
// it, starting behind the format's own bytes. In format 3, three float fields named nx, ny and nz
// come to lie at 34, 38 and 42, which needs records of at least 46 bytes.
void LasReader::readExtraBytes(const std::vector<char>& data)
{
    // Descriptors of 192 bytes: the type at 2, options at 3, the name at 4
    // (32 bytes), the scale at 112 and the offset at 136 when options say so.
    static const uint8_t sizes[11] = {0, 1, 1, 2, 2, 4, 4, 8, 8, 4, 8};
    const uint16_t own = kLasFormats[m_format].minLength;
    uint32_t at = own;
    for (size_t d = 0; d + 192 <= data.size(); d += 192) {
        const char* e = data.data() + d;
        const uint8_t type = static_cast<uint8_t>(e[2]);
        const uint8_t options = static_cast<uint8_t>(e[3]);
        // Type 0 is opaque bytes, as many as the options say; arrays (11 and
        // up) are read past, not taken.
        uint32_t size = 0;
        // Types 11 to 20 are pairs and 21 to 30 triples of the basic types: 29 is three values of
        // type 9, so 3 times 4 = 12 bytes.
        if (type == 0)
            size = options;
        else if (type <= 10)
            size = sizes[type];
        else if (type <= 30)
            size = sizes[(type - 1) % 10 + 1] * ((type - 1) / 10 + 1);
        else
            return; // a type this reader cannot step past: nothing after it is taken
        // Case, underscores and spaces do not count, so "Normal_X", "normal x" and "NX" all name
        // the x axis.
        QString name = QString::fromLatin1(e + 4, int(qstrnlen(e + 4, 32))).toLower();
        name.remove(QLatin1Char('_')).remove(QLatin1Char(' '));
        int axis = -1;
        for (int k = 0; k < 3; ++k) {
            const QChar letter = QLatin1Char("xyz"[k]);
            if (name == QStringLiteral("normal") + letter || name == QStringLiteral("n") + letter)
                axis = k;
        }
        // ExtraValue reads without a check of its own, so a field reaching past the record must
        // not be taken. This also makes the offset fit into 16 bits.
        if (axis >= 0 && type >= 1 && type <= 10 && at + size <= m_recordLength) {
            ExtraNumber& n = m_normals[axis];
            n.at = uint16_t(at);
            n.type = type;
            n.scale = (options & 0x08) ? lasGet<double>(e + 112) : 1.0;
            n.offset = (options & 0x10) ? lasGet<double>(e + 136) : 0.0;
            // A broken scale or offset resets the whole axis, as if its field had not been
            // described.
            if (!std::isfinite(n.scale) || !std::isfinite(n.offset))
                n = ExtraNumber();
        }
        // Fields of no interest advance the offset too; otherwise all later ones would be read
        // from the wrong place.
        at += size;
    }
}

// The record must be at least as long as the one the field was checked against. A type outside 1
// to 10 gives 0, without the offset.
double LasReader::ExtraValue(const char* record, const ExtraNumber& number)
{
    const char* v = record + number.at;
    double raw = 0.0;
    switch (number.type) {
    case 1: raw = static_cast<uint8_t>(*v); break;
    case 2: raw = static_cast<int8_t>(*v); break;
    case 3: raw = lasGet<uint16_t>(v); break;
    case 4: raw = lasGet<int16_t>(v); break;
    case 5: raw = lasGet<uint32_t>(v); break;
    case 6: raw = lasGet<int32_t>(v); break;
    // 64-bit integers above 2^53 are rounded when they become doubles.
    case 7: raw = double(lasGet<uint64_t>(v)); break;
    case 8: raw = double(lasGet<int64_t>(v)); break;
    case 9: raw = lasGet<float>(v); break;
    case 10: raw = lasGet<double>(v); break;
    default: return 0.0;
    }
    // A 16-bit value of 5000 with scale 0.0001 and offset 0 gives 0.5.
    return raw * number.scale + number.offset;
}

} // namespace kvon
