#pragma once

// The JSON value tree: null, boolean, integer, double, string, array or
// object. Objects keep their members in insertion order; integers stay 64-bit
// integers and doubles stay doubles through reading and writing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class Dom {
public:
    // Codes of type(); callers rely on 2 to 5.
    enum Type : int { NullType = 1, BoolType = 2, IntType = 3, DoubleType = 4, StringType = 5, ArrayType = 6, ObjectType = 7 };

    using Member = std::pair<std::string, Dom>;
    using Members = std::vector<Member>;
    using Elements = std::vector<Dom>;

    Dom();
    Dom(bool value);
    Dom(int value);
    Dom(unsigned int value);
    Dom(long value);
    Dom(unsigned long value);
    Dom(long long value);
    Dom(unsigned long long value);
    Dom(double value);
    Dom(const char* utf8);
    Dom(const std::string& utf8);
    Dom(std::string&& utf8);
    Dom(const Dom& other);
    Dom(Dom&& other) noexcept;
    Dom& operator=(const Dom& other);
    Dom& operator=(Dom&& other) noexcept;
    ~Dom();

    static const Dom& Null();
    static const Dom& Array();
    static const Dom& Object();

    // Writable member access: adds the member as null when missing; a null
    // value first becomes an empty object. On any other kind the value is
    // replaced by an object.
    Dom& operator[](const char* key);
    Dom& operator[](const std::string& key);
    // Read-only member access: a missing member (or a value that is no
    // object) reads as null, so chains of [] never fail.
    const Dom& operator[](const char* key) const;
    const Dom& operator[](const std::string& key) const;

    // Writable element access: a null value first becomes an empty array and
    // the array grows with nulls up to the index.
    Dom& operator[](size_t index);
    Dom& operator[](int index);
    const Dom& operator[](size_t index) const;
    const Dom& operator[](int index) const;

    bool has(const char* key) const;
    bool has(const std::string& key) const;
    bool remove(const char* key);
    bool remove(const std::string& key);
    bool removeAt(size_t index);

    // Members of an object in order (empty for other kinds).
    const Members& objects() const;
    Members& objects();
    // Elements of an array (empty for other kinds).
    const Elements& array() const;
    Elements& array();

    Dom& append(const Dom& value);
    Dom& append(Dom&& value);
    Dom& append();

    Dom& toArray();
    Dom& toObject();

    size_t size() const;
    void clear();

    int type() const;
    bool isNull() const;
    bool isBool() const;
    bool isInt() const;
    bool isDouble() const;
    bool isNumber() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    // Each returns the default for null or a value of another kind; the
    // numeric getters convert between integers and doubles.
    bool asBool(bool defaultValue = false) const;
    int64_t asInt(int64_t defaultValue = 0) const;
    double asDouble(double defaultValue = 0.0) const;
    std::string asString(const std::string& defaultValue = std::string()) const;

    bool operator==(const Dom& other) const;
    bool operator!=(const Dom& other) const { return !(*this == other); }

    // JSON text. An empty indent and line end give compact text; otherwise
    // each level is indented by `indent` and lines end with `lineEnd`.
    std::string ToJson(const std::string& indent = std::string(),
                       const std::string& lineEnd = std::string()) const;
    // Parses JSON text; on failure returns null, sets *ok false and *error.
    static Dom FromJson(const std::string& text, bool* ok = nullptr, std::string* error = nullptr);

private:
    struct Data;
    void detachTo(Type type);

    Type m_type = NullType;
    union {
        bool m_bool;
        int64_t m_int;
        double m_double;
    };
    std::unique_ptr<Data> m_data; // string, array or object storage
};

class DomReaderJson {
public:
    // False when the file cannot be read or is not JSON; `value` is then null.
    static bool FromFilename(const std::wstring& path, Dom& value, std::string* error = nullptr);
};

class DomWriterJson {
public:
    // Writes the file whole or not at all. Files are written with one tab per
    // level and "\r\n" line ends by convention.
    static bool ToFilename(const std::wstring& path, const Dom& value,
                           const std::string& indent = "\t", const std::string& lineEnd = "\r\n");
};

} // namespace kvon
