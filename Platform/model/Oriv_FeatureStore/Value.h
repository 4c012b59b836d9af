#pragma once

// One cell value. Kinds follow the feature store's numbering: 0 empty (no
// such value at all, e.g. a missing column), 1 SQL NULL, 2 bool, 3 int64,
// 4 double, 5 wide string, 6 blob, 7 UTF-8 string.
//
// Ordering (for std::set / std::map): by kind rank (empty < null < bool <
// number < string < blob), numbers numerically across int64/double, strings
// by code point whether held wide or as UTF-8. == agrees with it.

#include <QByteArray>

#include <cstdint>
#include <string>

namespace fdo {

class Value {
public:
    enum Kind : int {
        Kind_Empty = 0,
        Kind_Null = 1,
        Kind_Bool = 2,
        Kind_Int64 = 3,
        Kind_Double = 4,
        Kind_String = 5,
        Kind_Blob = 6,
        Kind_Utf8 = 7,
    };

    Value() = default; // empty
    Value(bool v);
    Value(int v);
    Value(long v);
    Value(long long v);
    Value(double v);
    Value(const std::wstring& v);
    Value(const wchar_t* v); // null pointer: SQL NULL
    Value(const std::string& utf8);
    Value(const char* utf8); // null pointer: SQL NULL
    Value(const QByteArray& blob);

    static Value Null();
    static Value FromUtf8(const std::string& utf8) { return Value(utf8); }

    Kind GetKind() const { return m_kind; }
    // True for SQL NULL and for an empty value: either way there is no value.
    bool IsNull() const { return m_kind == Kind_Null || m_kind == Kind_Empty; }
    bool IsEmpty() const { return m_kind == Kind_Empty; }
    bool IsNumber() const { return m_kind == Kind_Int64 || m_kind == Kind_Double || m_kind == Kind_Bool; }
    bool IsString() const { return m_kind == Kind_String || m_kind == Kind_Utf8; }

    // Conversions are lenient: a number reads as text, numeric text as a
    // number; anything else gives the default (false, 0, 0.0, empty).
    bool AsBool() const;
    int64_t AsInt64() const;
    double AsReal() const;
    std::wstring AsString() const;
    std::string AsUtf8() const;
    QByteArray AsBlob() const;

    friend bool operator==(const Value& a, const Value& b) { return Compare(a, b) == 0; }
    friend bool operator!=(const Value& a, const Value& b) { return Compare(a, b) != 0; }
    friend bool operator<(const Value& a, const Value& b) { return Compare(a, b) < 0; }

    // -1, 0, 1 as above.
    static int Compare(const Value& a, const Value& b);

private:
    Kind m_kind = Kind_Empty;
    int64_t m_int = 0;   // bool, int64
    double m_real = 0.0; // double
    std::wstring m_wide; // wide string
    QByteArray m_bytes;  // blob, UTF-8 string
};

} // namespace fdo
