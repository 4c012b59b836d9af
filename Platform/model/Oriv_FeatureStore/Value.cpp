/*
 * Builds, converts and orders single cell values. A constructor sets the kind tag and fills at
 * most the one payload member that belongs to it, so m_kind decides which payload may be read. The
 * conversions switch on the kind and pass both string kinds through AsString to QString before
 * parsing, so wide and UTF-8 text convert alike. Compare ranks the kinds first and looks at
 * payloads only within one rank; the header's ==, != and < all rest on it.
 */
#include <Oriv_FeatureStore/Value.h>

#include <QString>

#include <cmath>

namespace fdo {

Value::Value(bool v) : m_kind(Kind_Bool), m_int(v ? 1 : 0) {}
Value::Value(int v) : m_kind(Kind_Int64), m_int(v) {}
Value::Value(long v) : m_kind(Kind_Int64), m_int(v) {}
Value::Value(long long v) : m_kind(Kind_Int64), m_int(v) {}
Value::Value(double v) : m_kind(Kind_Double), m_real(v) {}
Value::Value(const std::wstring& v) : m_kind(Kind_String), m_wide(v) {}
// The pointer is tested before use because a std::wstring must not be assigned from null.
Value::Value(const wchar_t* v) : m_kind(v ? Kind_String : Kind_Null)
{
    if (v)
        m_wide = v;
}
// The explicit length keeps zero bytes inside the text; the const char* constructor below stops at
// the first one.
Value::Value(const std::string& utf8)
    : m_kind(Kind_Utf8), m_bytes(utf8.data(), static_cast<int>(utf8.size()))
{
}
Value::Value(const char* utf8) : m_kind(utf8 ? Kind_Utf8 : Kind_Null)
{
    if (utf8)
        m_bytes = QByteArray(utf8);
}
Value::Value(const QByteArray& blob) : m_kind(Kind_Blob), m_bytes(blob) {}

Value Value::Null()
{
    Value v;
    v.m_kind = Kind_Null;
    return v;
}

bool Value::AsBool() const
{
    switch (m_kind) {
    case Kind_Bool:
    case Kind_Int64:
        return m_int != 0;
    case Kind_Double:
        return m_real != 0.0;
    case Kind_String:
    case Kind_Utf8: {
        // " TRUE " and "0.5" read as true; "0" reads as false, and so does "yes", which is neither
        // the word nor a number.
        const QString s = QString::fromStdWString(AsString()).trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok && d != 0.0;
    }
    default:
        return false;
    }
}

int64_t Value::AsInt64() const
{
    switch (m_kind) {
    case Kind_Bool:
    case Kind_Int64:
        return m_int;
    case Kind_Double:
        // C++ leaves the cast of a NaN or an infinity to an integer undefined, so those read as 0.
        // Finite values lose their fraction: 2.9 gives 2 and -2.9 gives -2.
        return std::isfinite(m_real) ? static_cast<int64_t>(m_real) : 0;
    case Kind_String:
    case Kind_Utf8: {
        const QString s = QString::fromStdWString(AsString()).trimmed();
        bool ok = false;
        // Whole numbers are tried as integers first because a double has 53 bits of precision:
        // "9007199254740993" would come back as 9007199254740992. Only text such as "12.7" or
        // "1e3" goes on to the double, giving 12 and 1000.
        const qlonglong n = s.toLongLong(&ok);
        if (ok)
            return n;
        const double d = s.toDouble(&ok);
        return ok && std::isfinite(d) ? static_cast<int64_t>(d) : 0;
    }
    default:
        return 0;
    }
}

double Value::AsReal() const
{
    switch (m_kind) {
    case Kind_Bool:
    case Kind_Int64:
        return static_cast<double>(m_int);
    case Kind_Double:
        return m_real;
    case Kind_String:
    case Kind_Utf8: {
        bool ok = false;
        const double d = QString::fromStdWString(AsString()).trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    default:
        return 0.0;
    }
}

std::wstring Value::AsString() const
{
    switch (m_kind) {
    case Kind_String:
        return m_wide;
    case Kind_Utf8:
        return QString::fromUtf8(m_bytes).toStdWString();
    case Kind_Bool:
        return m_int ? L"true" : L"false";
    case Kind_Int64:
        return std::to_wstring(m_int);
    case Kind_Double:
        // Seventeen significant digits bring any finite double back unchanged from its text; the
        // price is that 0.1 reads as 0.10000000000000001.
        return QString::number(m_real, 'g', 17).toStdWString();
    default:
        return {};
    }
}

std::string Value::AsUtf8() const
{
    // The stored bytes go out as they came, without a decoding that would replace invalid
    // sequences.
    if (m_kind == Kind_Utf8)
        return std::string(m_bytes.constData(), static_cast<size_t>(m_bytes.size()));
    return QString::fromStdWString(AsString()).toStdString();
}

QByteArray Value::AsBlob() const
{
    switch (m_kind) {
    case Kind_Blob:
    case Kind_Utf8:
        return m_bytes;
    case Kind_String:
        return QString::fromStdWString(m_wide).toUtf8();
    default:
        return {};
    }
}

namespace {
// The kind numbers cannot serve as the order: Kind_Blob (6) lies between the two string kinds (5
// and 7), which must share a rank to be compared as text.
int fdoValueRank(Value::Kind k)
{
    switch (k) {
    case Value::Kind_Empty: return 0;
    case Value::Kind_Null: return 1;
    case Value::Kind_Bool:
    case Value::Kind_Int64:
    case Value::Kind_Double: return 2;
    case Value::Kind_String:
    case Value::Kind_Utf8: return 3;
    case Value::Kind_Blob: return 4;
    }
    return 5;
}
template <typename T>
int fdoValueCmp(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

int Value::Compare(const Value& a, const Value& b)
{
    const int ra = fdoValueRank(a.m_kind), rb = fdoValueRank(b.m_kind);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 2:
        // Bool and int64 both live in m_int, so Value(true) equals Value(1).
        if (a.m_kind != Kind_Double && b.m_kind != Kind_Double)
            return fdoValueCmp(a.m_int, b.m_int);
        else {
            // Mixed: compare as long double, exact for every int64 and double.
            const long double x = a.m_kind == Kind_Double ? a.m_real : static_cast<long double>(a.m_int);
            const long double y = b.m_kind == Kind_Double ? b.m_real : static_cast<long double>(b.m_int);
            // The negated tests give 0 for NaN and 1 for a number, so NaN against 5 compares 0
            // with 1 and yields -1. Without this branch NaN would seem equal to every number and
            // break the ordering a std::set needs.
            if (std::isnan(x) || std::isnan(y)) // NaN sorts first, equal to itself
                return fdoValueCmp(!std::isnan(x), !std::isnan(y));
            return fdoValueCmp(x, y);
        }
    case 3:
        if (a.m_kind == Kind_Utf8 && b.m_kind == Kind_Utf8)
            return fdoValueCmp(a.m_bytes, b.m_bytes); // UTF-8 byte order is code point order
        return fdoValueCmp(a.AsString(), b.AsString());
    case 4:
        return fdoValueCmp(a.m_bytes, b.m_bytes);
    // Two empty values are equal and so are two nulls, unlike NULL = NULL in SQL; a set therefore
    // holds one of each at most.
    default:
        return 0;
    }
}

} // namespace fdo
