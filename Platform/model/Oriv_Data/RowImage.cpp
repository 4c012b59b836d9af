/*
 * Packs the values of a table row into a compact byte string, takes them apart again, and moves
 * single values between SQLite statements and RowImageValue. Both encoders write through
 * rowImagePutValue, so they share one layout. DecodeRowImage accepts an image only when every byte
 * is accounted for, and BindRowImageValue puts a decoded value back with its SQLite type
 * unchanged.
 */
#include <Oriv_Data/RowImage.h>

#include <sqlite3.h>

#include <cstring>

namespace kvon {

namespace {

constexpr char kRowImageVersion = 1;

// Shifting instead of copying memory gives the same byte order on any processor: 258 becomes 02 01
// and six zero bytes.
void rowImagePut64(std::string& out, uint64_t v)
{
    char b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    out.append(b, 8);
}

void rowImagePut32(std::string& out, uint32_t v)
{
    char b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    out.append(b, 4);
}

// The caller must have checked that n bytes, at most 8, are left. Going through unsigned char
// matters: a signed byte 0xff would widen to all ones and spoil the higher bytes.
uint64_t rowImageGet(const char* p, int n)
{
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

void rowImagePutValue(std::string& out, int type, int64_t integer, double real, const char* data, size_t size)
{
    out.push_back(static_cast<char>(type));
    switch (type) {
    case SQLITE_INTEGER:
        rowImagePut64(out, static_cast<uint64_t>(integer));
        break;
    case SQLITE_FLOAT: {
        uint64_t bits;
        // Copies the bit pattern, so -0.0 and a NaN's payload are kept.
        std::memcpy(&bits, &real, sizeof bits);
        rowImagePut64(out, bits);
        break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        rowImagePut32(out, static_cast<uint32_t>(size));
        // An empty blob can come with a null pointer, which must not reach append.
        if (size)
            out.append(data, size);
        break;
    default:
        break;
    }
}

} // namespace

bool RowImageValue::operator==(const RowImageValue& o) const
{
    if (type != o.type)
        return false;
    switch (type) {
    case SQLITE_INTEGER:
        return integer == o.integer;
    case SQLITE_FLOAT:
        return std::memcmp(&real, &o.real, sizeof real) == 0;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return bytes == o.bytes;
    default:
        return true;
    }
}

// The row (7, 'ab', NULL) takes 22 bytes: 5 for the header, 9 for the integer, 7 for the text and
// 1 for the null.
void EncodeRowImage(int argc, sqlite3_value** argv, std::string& out)
{
    out.clear();
    out.push_back(kRowImageVersion);
    rowImagePut32(out, static_cast<uint32_t>(argc));
    for (int i = 0; i < argc; ++i) {
        sqlite3_value* v = argv[i];
        const int type = sqlite3_value_type(v);
        switch (type) {
        case SQLITE_TEXT: {
            // The text is fetched before its length, since fetching may convert it to UTF-8 and
            // the length must be that of the converted bytes.
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
            rowImagePutValue(out, type, 0, 0, text, static_cast<size_t>(sqlite3_value_bytes(v)));
            break;
        }
        case SQLITE_BLOB: {
            const auto* blob = static_cast<const char*>(sqlite3_value_blob(v));
            rowImagePutValue(out, type, 0, 0, blob, static_cast<size_t>(sqlite3_value_bytes(v)));
            break;
        }
        case SQLITE_INTEGER:
            rowImagePutValue(out, type, sqlite3_value_int64(v), 0, nullptr, 0);
            break;
        case SQLITE_FLOAT:
            rowImagePutValue(out, type, 0, sqlite3_value_double(v), nullptr, 0);
            break;
        default:
            rowImagePutValue(out, SQLITE_NULL, 0, 0, nullptr, 0);
            break;
        }
    }
}

void EncodeRowImage(const std::vector<RowImageValue>& values, std::string& out)
{
    out.clear();
    out.push_back(kRowImageVersion);
    rowImagePut32(out, static_cast<uint32_t>(values.size()));
    for (const RowImageValue& v : values)
        rowImagePutValue(out, v.type, v.integer, v.real, v.bytes.constData(), static_cast<size_t>(v.bytes.size()));
}

bool DecodeRowImage(const QByteArray& image, std::vector<RowImageValue>& values)
{
    values.clear();
    const char* p = image.constData();
    size_t left = static_cast<size_t>(image.size());
    if (left < 5 || p[0] != kRowImageVersion)
        return false;
    const uint64_t count = rowImageGet(p + 1, 4);
    p += 5;
    left -= 5;
    if (count > left) // every value takes at least its type byte
        return false;
    // Decoded aside and moved over at the end, so a failure halfway leaves `values` empty. The
    // test above also keeps a damaged count from asking for a huge vector.
    std::vector<RowImageValue> out(static_cast<size_t>(count));
    for (RowImageValue& v : out) {
        if (left < 1)
            return false;
        v.type = static_cast<unsigned char>(*p);
        ++p;
        --left;
        switch (v.type) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            if (left < 8)
                return false;
            const uint64_t bits = rowImageGet(p, 8);
            if (v.type == SQLITE_INTEGER)
                v.integer = static_cast<int64_t>(bits);
            else
                std::memcpy(&v.real, &bits, sizeof bits);
            p += 8;
            left -= 8;
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            if (left < 4)
                return false;
            const uint64_t size = rowImageGet(p, 4);
            p += 4;
            left -= 4;
            // Tested before the copy, so a damaged length cannot make it read past the image.
            if (size > left)
                return false;
            v.bytes = QByteArray(p, static_cast<int>(size));
            p += size;
            left -= size;
            break;
        }
        case SQLITE_NULL:
            break;
        default:
            return false;
        }
    }
    // Leftover bytes mean that the count and the content disagree.
    if (left != 0)
        return false;
    values = std::move(out);
    return true;
}

RowImageValue RowImageColumn(sqlite3_stmt* stmt, int i)
{
    RowImageValue v;
    v.type = sqlite3_column_type(stmt, i);
    switch (v.type) {
    case SQLITE_INTEGER:
        v.integer = sqlite3_column_int64(stmt, i);
        break;
    case SQLITE_FLOAT:
        v.real = sqlite3_column_double(stmt, i);
        break;
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        // QByteArray copies the bytes, so the value stays valid after the statement steps on.
        v.bytes = QByteArray(text ? text : "", sqlite3_column_bytes(stmt, i));
        break;
    }
    case SQLITE_BLOB: {
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        // SQLite gives a null pointer for a zero-length blob. That becomes an empty array while
        // the type still says blob, and BindRowImageValue goes by the type.
        v.bytes = QByteArray(blob, sqlite3_column_bytes(stmt, i));
        break;
    }
    default:
        v.type = SQLITE_NULL;
        break;
    }
    return v;
}

bool BindRowImageValue(sqlite3_stmt* stmt, int index, const RowImageValue& value)
{
    int rc;
    switch (value.type) {
    case SQLITE_INTEGER:
        rc = sqlite3_bind_int64(stmt, index, value.integer);
        break;
    case SQLITE_FLOAT:
        rc = sqlite3_bind_double(stmt, index, value.real);
        break;
    case SQLITE_TEXT:
        // SQLITE_TRANSIENT makes SQLite take its own copy, so `value` may go away before the
        // statement runs.
        rc = sqlite3_bind_text64(stmt, index, value.bytes.constData(), static_cast<sqlite3_uint64>(value.bytes.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    case SQLITE_BLOB:
        // A zero-length blob stays a blob, not a null.
        rc = value.bytes.isEmpty() ? sqlite3_bind_zeroblob(stmt, index, 0)
                                   : sqlite3_bind_blob64(stmt, index, value.bytes.constData(),
                                                         static_cast<sqlite3_uint64>(value.bytes.size()),
                                                         SQLITE_TRANSIENT);
        break;
    default:
        rc = sqlite3_bind_null(stmt, index);
        break;
    }
    return rc == SQLITE_OK;
}

} // namespace kvon
