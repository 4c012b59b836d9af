/*
 * Implements a JSON value that holds null, a bool, an integer, a double, a string, an array or an
 * object, and writes itself out as JSON text. The type tag decides everything: scalars sit inside
 * the value, while strings, arrays and objects live in a heap block that the value owns alone, so
 * a copy is deep. Mutable access converts the value to the container it needs and drops what was
 * there, whereas const access leaves it alone and answers a shared null or empty container.
 * Objects are lists searched from the front, so members are written in the order they were added.
 */
#include "Dom.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <variant>

namespace kvon {

// Heap payload, present just for strings, arrays and objects. The alternative held must agree with
// m_type, because the std::get calls below pick it by the tag and throw std::bad_variant_access on
// a mismatch.
struct Dom::Data {
    std::variant<std::string, Members, Elements> value;
};

namespace {

// A null key counts as the empty key, so the strlen calls that follow have something to measure.
const char* domCoreKeyText(const char* key) { return key ? key : ""; }

// Linear search that returns the first match or nullptr. The return type follows the constness of
// the list, so one template serves both const and mutable callers; decltype does not evaluate
// front(), so an empty list is fine.
template <typename MemberList>
auto domCoreFindMember(MemberList& members, const char* key, size_t length) -> decltype(&members.front())
{
    for (auto& member : members) {
        // Comparing length plus bytes lets keys with embedded NULs match correctly when they come
        // in as std::string; a const char* key ends at its first NUL.
        if (member.first.size() == length && std::memcmp(member.first.data(), key, length) == 0)
            return &member;
    }
    return nullptr;
}

// Appends `text` as a quoted JSON string. Bytes that are not UTF-8 become
// U+FFFD: passed through they would make a file that no reader accepts.
void domCoreAppendString(std::string& out, const std::string& text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
            }
            ++i;
            continue;
        }
        // Well-formed sequences only (RFC 3629): no overlong forms, no
        // surrogates, nothing above U+10FFFF.
        size_t length = 0;
        // Checking the second byte is enough to rule out the bad forms, since the lead byte
        // narrows its range. For example ED A0 80 would decode to the surrogate U+D800, and the 9F
        // limit for ED rejects it.
        unsigned char low = 0x80, high = 0xBF; // range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        }
        // The length test must come before the reads of bytes[i + 1], or a sequence cut off at the
        // end of the text would be read past its last byte. A length of 0 means the lead byte
        // itself was not acceptable.
        bool valid = length > 0 && i + length <= size && bytes[i + 1] >= low && bytes[i + 1] <= high;
        for (size_t k = 2; valid && k < length; ++k)
            valid = (bytes[i + k] & 0xC0) == 0x80;
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            // Just one byte is consumed here, so scanning resumes at the very next one and valid
            // text after a broken sequence survives. E2 82 41 gives two replacement characters and
            // then "A".
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    out += '"';
}

void domCoreAppendDouble(std::string& out, double value)
{
    // JSON has no NaN or infinity.
    if (!std::isfinite(value)) {
        // Such a value reads back as null, not as a number.
        out += "null";
        return;
    }
    char buffer[32];
    // The longest shortest-form double takes 24 characters, so the buffer is large enough and the
    // result code needs no check. 3.0 comes out as "3" and gets ".0" below; 1e+30 already has an
    // "e" and stays as it is.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value); // shortest exact form
    const size_t length = static_cast<size_t>(result.ptr - buffer);
    out.append(buffer, length);
    // "3" would read back as an integer.
    if (std::memchr(buffer, '.', length) == nullptr && std::memchr(buffer, 'e', length) == nullptr)
        out += ".0";
}

// An int64_t needs at most 20 characters, sign included, so 24 are enough.
void domCoreAppendInt(std::string& out, int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

} // namespace

Dom::Dom() = default;
Dom::Dom(bool value) : m_type(BoolType) { m_bool = value; }
Dom::Dom(int value) : m_type(IntType) { m_int = value; }
Dom::Dom(unsigned int value) : m_type(IntType) { m_int = value; }
Dom::Dom(long value) : m_type(IntType) { m_int = value; }
Dom::Dom(unsigned long value) : Dom(static_cast<unsigned long long>(value)) {}
Dom::Dom(long long value) : m_type(IntType) { m_int = value; }
// Values above the int64_t maximum are kept as doubles and may lose low digits:
// 18446744073709551615 is stored as 2^64. Callers then see isDouble(), not isInt().
Dom::Dom(unsigned long long value)
{
    if (value <= static_cast<unsigned long long>(std::numeric_limits<int64_t>::max())) {
        m_type = IntType;
        m_int = static_cast<int64_t>(value);
    } else {
        m_type = DoubleType;
        m_double = static_cast<double>(value);
    }
}
Dom::Dom(double value) : m_type(DoubleType) { m_double = value; }
Dom::Dom(const char* utf8) : Dom(std::string(domCoreKeyText(utf8))) {}
Dom::Dom(const std::string& utf8) : Dom(std::string(utf8)) {}
Dom::Dom(std::string&& utf8) : m_data(new Data{std::move(utf8)}) { m_type = StringType; }

// Deep copy: duplicating the payload copies each nested value in turn, so the two trees share
// nothing afterwards.
Dom::Dom(const Dom& other) : m_type(other.m_type), m_data(other.m_data ? new Data(*other.m_data) : nullptr)
{
    // Copies the raw bytes whichever scalar is in use; this relies on m_bool, m_int and m_double
    // occupying the same storage.
    std::memcpy(&m_int, &other.m_int, sizeof(m_int));
}

Dom::Dom(Dom&& other) noexcept : m_type(other.m_type), m_data(std::move(other.m_data))
{
    std::memcpy(&m_int, &other.m_int, sizeof(m_int));
    // The source has just lost its payload, so its tag must become null too; a leftover string or
    // container tag would make later accessors dereference an empty pointer.
    other.m_type = NullType;
    other.m_int = 0;
}

// Both assignments build the new value before dropping the old one, so the
// source may be a part of this value (`v = v["child"]`).
Dom& Dom::operator=(const Dom& other)
{
    if (this != &other) {
        // If this copy throws, the current value is still untouched.
        Dom copy(other);
        swap(copy);
    }
    return *this;
}

Dom& Dom::operator=(Dom&& other) noexcept
{
    if (this != &other) {
        Dom taken(std::move(other));
        swap(taken);
    }
    return *this;
}

Dom::~Dom() = default;

// Exchanges tag, scalar bytes and payload pointer together, since the three are meaningful only as
// a set. The scalar goes through raw bytes, so no one needs to know which kind each side holds.
void Dom::swap(Dom& other) noexcept
{
    std::swap(m_type, other.m_type);
    int64_t bits;
    std::memcpy(&bits, &m_int, sizeof(bits));
    std::memcpy(&m_int, &other.m_int, sizeof(bits));
    std::memcpy(&other.m_int, &bits, sizeof(bits));
    m_data.swap(other.m_data);
}

// Replaces the value with an empty one of the given type. The new payload is allocated before any
// member changes, so a failed allocation leaves the old value whole.
void Dom::detachTo(Type type)
{
    std::unique_ptr<Data> data;
    if (type == StringType)
        data.reset(new Data{std::string()});
    else if (type == ArrayType)
        data.reset(new Data{Elements()});
    else if (type == ObjectType)
        data.reset(new Data{Members()});
    m_data = std::move(data);
    m_type = type;
    m_int = 0;
}

const Dom& Dom::Null()
{
    static const Dom value;
    return value;
}

const Dom& Dom::True()
{
    static const Dom value(true);
    return value;
}

// One shared empty array, built on first use. It is const, so callers copy it to get an array of
// their own.
const Dom& Dom::Array()
{
    static const Dom value = [] { Dom array; array.toArray(); return array; }();
    return value;
}

const Dom& Dom::Object()
{
    static const Dom value = [] { Dom object; object.toObject(); return object; }();
    return value;
}

// Finds or creates a member. A value that is not an object becomes an empty object first, losing
// its content, so on a null value v["a"]["b"] = 1 builds both levels. Even a mere read through
// this overload adds a null member when the key is absent.
Dom& Dom::operator[](const char* key)
{
    key = domCoreKeyText(key);
    const size_t length = std::strlen(key);
    Members& members = std::get<Members>(toObject().m_data->value);
    if (Member* member = domCoreFindMember(members, key, length))
        return member->second;
    members.emplace_back(std::string(key, length), Dom());
    return members.back().second;
}

Dom& Dom::operator[](const std::string& key)
{
    Members& members = std::get<Members>(toObject().m_data->value);
    if (Member* member = domCoreFindMember(members, key.data(), key.size()))
        return member->second;
    members.emplace_back(key, Dom());
    return members.back().second;
}

const Dom& Dom::operator[](const char* key) const
{
    key = domCoreKeyText(key);
    const Member* member = domCoreFindMember(objects(), key, std::strlen(key));
    // A missing key, or a value that is not an object, yields the shared null, so lookups can be
    // chained without checking each level.
    return member ? member->second : Null();
}

const Dom& Dom::operator[](const std::string& key) const
{
    const Member* member = domCoreFindMember(objects(), key.data(), key.size());
    return member ? member->second : Null();
}

Dom& Dom::operator[](size_t index)
{
    Elements& elements = std::get<Elements>(toArray().m_data->value);
    // Writing past the end fills the gap with nulls: index 4 on a two-element array leaves five
    // elements.
    if (index >= elements.size())
        elements.resize(index + 1);
    return elements[index];
}

Dom& Dom::operator[](unsigned int index)
{
    return (*this)[static_cast<size_t>(index)];
}

// A negative index throws here, while the const overload answers null. Having an int overload also
// makes v[0] an exact match; otherwise the literal 0 would be ambiguous between an index and a
// null key pointer.
Dom& Dom::operator[](int index)
{
    if (index < 0)
        throw std::out_of_range("kvon::Dom: negative array index");
    return (*this)[static_cast<size_t>(index)];
}

const Dom& Dom::operator[](size_t index) const
{
    const Elements& elements = array();
    return index < elements.size() ? elements[index] : Null();
}

const Dom& Dom::operator[](unsigned int index) const
{
    return (*this)[static_cast<size_t>(index)];
}

const Dom& Dom::operator[](int index) const
{
    return index < 0 ? Null() : (*this)[static_cast<size_t>(index)];
}

bool Dom::has(const char* key) const
{
    key = domCoreKeyText(key);
    return domCoreFindMember(objects(), key, std::strlen(key)) != nullptr;
}

bool Dom::has(const std::string& key) const
{
    return domCoreFindMember(objects(), key.data(), key.size()) != nullptr;
}

bool Dom::remove(const char* key)
{
    key = domCoreKeyText(key);
    return remove(std::string(key));
}

bool Dom::remove(const std::string& key)
{
    // On a value that is not an object this is an empty scratch list, so the search fails and the
    // result is false without converting the value.
    Members& members = objects();
    const Member* member = domCoreFindMember(members, key.data(), key.size());
    if (!member)
        return false;
    // The search gives a pointer but erase needs an iterator, so the list is walked again to find
    // the same member by address. The order of the other members is kept.
    for (auto it = members.begin(); it != members.end(); ++it)
        if (&*it == member) {
            members.erase(it);
            break;
        }
    return true;
}

bool Dom::removeAt(size_t index)
{
    if (!isArray())
        return false;
    Elements& elements = std::get<Elements>(m_data->value);
    if (index >= elements.size())
        return false;
    // Later elements move down by one, so a loop that removes while counting up must not advance
    // after a removal.
    elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

const Dom::Members& Dom::objects() const
{
    static const Members none;
    return isObject() ? std::get<Members>(m_data->value) : none;
}

Dom::Members& Dom::objects()
{
    if (isObject())
        return std::get<Members>(m_data->value);
    // Per thread, so that what a caller drops in here never reaches another thread.
    static thread_local Members scratch;
    // Emptied on each call, so a reference got from one non-object value is cleared by the next
    // such call on the same thread. Nothing added through it reaches the value itself.
    scratch.clear();
    return scratch;
}

const Dom::Elements& Dom::array() const
{
    static const Elements none;
    return isArray() ? std::get<Elements>(m_data->value) : none;
}

Dom::Elements& Dom::array()
{
    if (isArray())
        return std::get<Elements>(m_data->value);
    static thread_local Elements scratch;
    scratch.clear();
    return scratch;
}

Dom& Dom::append(const Dom& value)
{
    // The copy is made before the array changes, so a value can be appended to itself: [1] becomes
    // [1, [1]].
    return append(Dom(value));
}

Dom& Dom::append(Dom&& value)
{
    // Taken out first: `value` may be a part of this value, which toArray() could drop.
    Dom taken(std::move(value));
    Elements& elements = std::get<Elements>(toArray().m_data->value);
    elements.push_back(std::move(taken));
    return elements.back();
}

Dom& Dom::append()
{
    Elements& elements = std::get<Elements>(toArray().m_data->value);
    elements.emplace_back();
    return elements.back();
}

// Keeps an existing array as it is, but any other value is discarded and not wrapped: a string "x"
// turns into [], not ["x"].
Dom& Dom::toArray()
{
    if (m_type != ArrayType)
        detachTo(ArrayType);
    return *this;
}

Dom& Dom::toObject()
{
    if (m_type != ObjectType)
        detachTo(ObjectType);
    return *this;
}

// Counts elements or members; a string reports 0, whatever its length.
size_t Dom::size() const
{
    if (m_type == ArrayType)
        return std::get<Elements>(m_data->value).size();
    if (m_type == ObjectType)
        return std::get<Members>(m_data->value).size();
    return 0;
}

// Arrays and objects keep their type and become empty, while any other value becomes null.
void Dom::clear()
{
    if (m_type == ArrayType)
        std::get<Elements>(m_data->value).clear();
    else if (m_type == ObjectType)
        std::get<Members>(m_data->value).clear();
    else
        detachTo(NullType);
}

int Dom::type() const { return m_type; }
bool Dom::isNull() const { return m_type == NullType; }
bool Dom::isBool() const { return m_type == BoolType; }
bool Dom::isInt() const { return m_type == IntType; }
bool Dom::isDouble() const { return m_type == DoubleType; }
bool Dom::isNumber() const { return m_type == IntType || m_type == DoubleType; }
bool Dom::isString() const { return m_type == StringType; }
bool Dom::isArray() const { return m_type == ArrayType; }
bool Dom::isObject() const { return m_type == ObjectType; }

// There is no conversion from other types: the integer 1 gives defaultValue, not true.
bool Dom::asBool(bool defaultValue) const
{
    return m_type == BoolType ? m_bool : defaultValue;
}

int64_t Dom::asInt(int64_t defaultValue) const
{
    if (m_type == IntType)
        return m_int;
    if (m_type != DoubleType)
        return defaultValue;
    // -2^63 and 2^63 are exact doubles; NaN fails both tests.
    constexpr double limit = 9223372036854775808.0;
    // The upper bound is exclusive because int64_t ends at 2^63 - 1, and converting a double
    // outside the range is undefined. In range the fraction is cut towards zero, so -2.9 gives -2,
    // while 1e19 gives defaultValue.
    if (!(m_double >= -limit && m_double < limit))
        return defaultValue;
    return static_cast<int64_t>(m_double);
}

double Dom::asDouble(double defaultValue) const
{
    if (m_type == DoubleType)
        return m_double;
    if (m_type == IntType)
        return static_cast<double>(m_int);
    return defaultValue;
}

float Dom::asFloat(float defaultValue) const
{
    if (!isNumber())
        return defaultValue;
    const double value = asDouble();
    // Out of float's range the conversion is undefined; the float answer is infinity.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Returns a copy, and numbers are not formatted as text: they give defaultValue.
std::string Dom::asString(const std::string& defaultValue) const
{
    return m_type == StringType ? std::get<std::string>(m_data->value) : defaultValue;
}

// Types must match first, so the integer 3 differs from the double 3.0. Doubles compare by ==,
// which makes a value holding NaN unequal even to itself.
bool Dom::operator==(const Dom& other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case NullType:
        return true;
    case BoolType:
        return m_bool == other.m_bool;
    case IntType:
        return m_int == other.m_int;
    case DoubleType:
        return m_double == other.m_double;
    case StringType:
        return std::get<std::string>(m_data->value) == std::get<std::string>(other.m_data->value);
    case ArrayType:
        return std::get<Elements>(m_data->value) == std::get<Elements>(other.m_data->value);
    case ObjectType: {
        const Members& mine = std::get<Members>(m_data->value);
        const Members& theirs = std::get<Members>(other.m_data->value);
        if (mine.size() != theirs.size())
            return false;
        if (mine == theirs) // the usual case: same members in the same order
            return true;
        // Member order does not count as a difference, so each member is looked up by key in the
        // other object. This is quadratic in the member count, which is why the in-order
        // comparison goes first.
        for (const Member& member : mine) {
            const Member* match = domCoreFindMember(theirs, member.first.data(), member.first.size());
            if (!match || match->second != member.second)
                return false;
        }
        return true;
    }
    }
    return false;
}

// Appends this value to `out` and recurses for children with depth + 1. `depth` is the level of
// the line holding the opening bracket, so the closing bracket is indented to the same level.
void Dom::writeJson(std::string& out, const std::string& indent, const std::string& lineEnd,
                    const char* keySeparator, size_t depth) const
{
    // With an empty indent and line end this adds nothing, which is how the same code produces
    // compact output.
    const auto newLine = [&](size_t level) {
        out += lineEnd;
        for (size_t i = 0; i < level; ++i)
            out += indent;
    };
    switch (m_type) {
    case NullType:
        out += "null";
        break;
    case BoolType:
        out += m_bool ? "true" : "false";
        break;
    case IntType:
        domCoreAppendInt(out, m_int);
        break;
    case DoubleType:
        domCoreAppendDouble(out, m_double);
        break;
    case StringType:
        domCoreAppendString(out, std::get<std::string>(m_data->value));
        break;
    case ArrayType: {
        const Elements& elements = std::get<Elements>(m_data->value);
        if (elements.empty()) {
            out += "[]";
            break;
        }
        out += '[';
        for (size_t i = 0; i < elements.size(); ++i) {
            if (i > 0)
                out += ',';
            newLine(depth + 1);
            elements[i].writeJson(out, indent, lineEnd, keySeparator, depth + 1);
        }
        newLine(depth);
        out += ']';
        break;
    }
    case ObjectType: {
        const Members& members = std::get<Members>(m_data->value);
        if (members.empty()) {
            out += "{}";
            break;
        }
        out += '{';
        for (size_t i = 0; i < members.size(); ++i) {
            if (i > 0)
                out += ',';
            newLine(depth + 1);
            // Keys go through the same escaping as string values, so quotes or broken UTF-8 in a
            // key still give valid JSON.
            domCoreAppendString(out, members[i].first);
            out += keySeparator;
            members[i].second.writeJson(out, indent, lineEnd, keySeparator, depth + 1);
        }
        newLine(depth);
        out += '}';
        break;
    }
    }
}

std::string Dom::ToJson(const std::string& indent, const std::string& lineEnd) const
{
    std::string out;
    // The space after the colon is dropped only when both strings are empty. With two spaces and
    // "\n", {"a":[1]} takes five lines, with the 1 indented by four spaces.
    const bool compact = indent.empty() && lineEnd.empty();
    writeJson(out, indent, lineEnd, compact ? ":" : ": ", 0);
    return out;
}

bool Dom::ToJson(std::ostream& out, const std::string& indent, const std::string& lineEnd) const
{
    // The whole text is built in memory before a single write. The result is the stream's state
    // afterwards, so a stream that had already failed also gives false.
    const std::string text = ToJson(indent, lineEnd);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

} // namespace kvon
