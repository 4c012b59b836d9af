#pragma once

// The JSON value tree: null, boolean, integer, double, string, array or
// object. Objects keep their members in insertion order; integers stay 64-bit
// integers and doubles stay doubles through reading and writing.
//
// Each member and element has its own allocation, so adding or removing a
// child never moves the others: `v["new"] = v["old"]` is safe.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

// The list behind an array's elements and an object's members: a vector of
// pointers to separately allocated values, with the interface of a sequence
// container. An empty list allocates nothing (a deque takes over 600 bytes),
// which matters for trees of many small objects and arrays, and a value
// keeps its address while others are added, inserted or removed.
template <typename T>
class DomList {
    using Slots = std::vector<std::unique_ptr<T>>;

    template <typename Value, typename SlotIterator>
    class Iter {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iter() = default;
        explicit Iter(SlotIterator at) : m_at(at) {}
        // iterator -> const_iterator
        template <typename OtherValue, typename OtherSlot>
        Iter(const Iter<OtherValue, OtherSlot>& other) : m_at(other.base()) {}

        reference operator*() const { return **m_at; }
        pointer operator->() const { return m_at->get(); }
        reference operator[](difference_type n) const { return *m_at[n]; }
        Iter& operator++() { ++m_at; return *this; }
        Iter operator++(int) { Iter old = *this; ++m_at; return old; }
        Iter& operator--() { --m_at; return *this; }
        Iter operator--(int) { Iter old = *this; --m_at; return old; }
        Iter& operator+=(difference_type n) { m_at += n; return *this; }
        Iter& operator-=(difference_type n) { m_at -= n; return *this; }
        friend Iter operator+(Iter it, difference_type n) { return it += n; }
        friend Iter operator+(difference_type n, Iter it) { return it += n; }
        friend Iter operator-(Iter it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iter& a, const Iter& b) { return a.m_at - b.m_at; }
        friend bool operator==(const Iter& a, const Iter& b) { return a.m_at == b.m_at; }
        friend bool operator!=(const Iter& a, const Iter& b) { return a.m_at != b.m_at; }
        friend bool operator<(const Iter& a, const Iter& b) { return a.m_at < b.m_at; }
        friend bool operator>(const Iter& a, const Iter& b) { return a.m_at > b.m_at; }
        friend bool operator<=(const Iter& a, const Iter& b) { return a.m_at <= b.m_at; }
        friend bool operator>=(const Iter& a, const Iter& b) { return a.m_at >= b.m_at; }
        const SlotIterator& base() const { return m_at; }

    private:
        SlotIterator m_at{};
    };

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = Iter<T, typename Slots::iterator>;
    using const_iterator = Iter<const T, typename Slots::const_iterator>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    DomList() = default;
    DomList(const DomList& other)
    {
        m_slots.reserve(other.m_slots.size());
        for (const auto& slot : other.m_slots)
            m_slots.push_back(std::make_unique<T>(*slot));
    }
    DomList(DomList&&) noexcept = default;
    DomList& operator=(const DomList& other)
    {
        if (this != &other) {
            DomList copy(other);
            swap(copy);
        }
        return *this;
    }
    DomList& operator=(DomList&&) noexcept = default;
    ~DomList() = default;

    void swap(DomList& other) noexcept { m_slots.swap(other.m_slots); }

    size_type size() const { return m_slots.size(); }
    bool empty() const { return m_slots.empty(); }
    void reserve(size_type count) { m_slots.reserve(count); }

    reference operator[](size_type index) { return *m_slots[index]; }
    const_reference operator[](size_type index) const { return *m_slots[index]; }
    reference at(size_type index) { return *m_slots.at(index); }
    const_reference at(size_type index) const { return *m_slots.at(index); }
    reference front() { return *m_slots.front(); }
    const_reference front() const { return *m_slots.front(); }
    reference back() { return *m_slots.back(); }
    const_reference back() const { return *m_slots.back(); }

    iterator begin() { return iterator(m_slots.begin()); }
    iterator end() { return iterator(m_slots.end()); }
    const_iterator begin() const { return const_iterator(m_slots.begin()); }
    const_iterator end() const { return const_iterator(m_slots.end()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    template <typename... Args>
    reference emplace_back(Args&&... args)
    {
        m_slots.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        return *m_slots.back();
    }
    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    void pop_back() { m_slots.pop_back(); }

    template <typename... Args>
    iterator emplace(const_iterator at, Args&&... args)
    {
        return iterator(m_slots.insert(at.base(), std::make_unique<T>(std::forward<Args>(args)...)));
    }
    iterator insert(const_iterator at, const T& value) { return emplace(at, value); }
    iterator insert(const_iterator at, T&& value) { return emplace(at, std::move(value)); }
    iterator erase(const_iterator at) { return iterator(m_slots.erase(at.base())); }
    iterator erase(const_iterator first, const_iterator last) { return iterator(m_slots.erase(first.base(), last.base())); }

    void resize(size_type count)
    {
        if (count < m_slots.size()) {
            m_slots.resize(count);
            return;
        }
        m_slots.reserve(count);
        while (m_slots.size() < count)
            m_slots.push_back(std::make_unique<T>());
    }
    void clear() { m_slots.clear(); }

    friend bool operator==(const DomList& a, const DomList& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_type i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }
    friend bool operator!=(const DomList& a, const DomList& b) { return !(a == b); }

private:
    Slots m_slots;
};

class Dom {
public:
    // Codes of type(); callers rely on 2 to 5.
    enum Type : int { NullType = 1, BoolType = 2, IntType = 3, DoubleType = 4, StringType = 5, ArrayType = 6, ObjectType = 7 };

    using Member = std::pair<std::string, Dom>;
    using Members = DomList<Member>;
    using Elements = DomList<Dom>;

    Dom();
    Dom(bool value);
    Dom(int value);
    Dom(unsigned int value);
    Dom(long value);
    Dom(unsigned long value);
    Dom(long long value);
    // Values above INT64_MAX have no integer form here and become the nearest
    // double, so they keep their magnitude instead of wrapping negative.
    Dom(unsigned long long value);
    Dom(double value);
    // UTF-8 text; a null pointer gives an empty string.
    Dom(const char* utf8);
    Dom(const std::string& utf8);
    Dom(std::string&& utf8);
    // Any other pointer would silently become a bool.
    template <typename T>
    Dom(const T*) = delete;
    Dom(const Dom& other);
    Dom(Dom&& other) noexcept;
    Dom& operator=(const Dom& other);
    Dom& operator=(Dom&& other) noexcept;
    ~Dom();

    static const Dom& Null();
    static const Dom& True();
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

    // Writable element access: a null value (or any other kind but an array)
    // first becomes an empty array, and the array grows with nulls up to the
    // index. A negative index throws std::out_of_range.
    Dom& operator[](size_t index);
    Dom& operator[](unsigned int index);
    Dom& operator[](int index);
    // Read-only element access: null past the end or on a value that is no array.
    const Dom& operator[](size_t index) const;
    const Dom& operator[](unsigned int index) const;
    const Dom& operator[](int index) const;

    bool has(const char* key) const;
    bool has(const std::string& key) const;
    bool remove(const char* key);
    bool remove(const std::string& key);
    bool removeAt(size_t index);

    // Members of an object in order (empty for other kinds). The writable
    // forms never change the kind: on another kind they give an empty
    // container that belongs to no value, and whatever is put there is lost.
    const Members& objects() const;
    Members& objects();
    // Elements of an array (empty for other kinds; writable form as above).
    const Elements& array() const;
    Elements& array();

    // Appends to an array (a null value or any other kind first becomes an
    // empty array) and returns the new element.
    Dom& append(const Dom& value);
    Dom& append(Dom&& value);
    Dom& append();

    // Make the value an empty array or object unless it already is one.
    Dom& toArray();
    Dom& toObject();

    // Elements of an array or members of an object; 0 for other kinds.
    size_t size() const;
    // Empties an array or object (keeping its kind); other values become null.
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
    // numeric getters convert between integers and doubles (asInt truncates
    // toward zero; a double that no int64_t can hold gives the default).
    bool asBool(bool defaultValue = false) const;
    int64_t asInt(int64_t defaultValue = 0) const;
    double asDouble(double defaultValue = 0.0) const;
    float asFloat(float defaultValue = 0.0f) const;
    std::string asString(const std::string& defaultValue = std::string()) const;

    // Deep equality. Numbers are equal only when of the same kind (the int 3
    // differs from the double 3.0), as they are written differently; objects
    // are equal when they hold the same members, in any order.
    bool operator==(const Dom& other) const;
    bool operator!=(const Dom& other) const { return !(*this == other); }

    // JSON text. An empty indent and line end give compact text; otherwise
    // each level is indented by `indent` and lines end with `lineEnd`. The
    // same tree always gives the same text. Doubles are written in their
    // shortest exact form and keep a '.' or an exponent; a double that is not
    // finite has no JSON form and is written as null.
    std::string ToJson(const std::string& indent = std::string(),
                       const std::string& lineEnd = std::string()) const;
    // Writes the text to `out`; false when the stream failed.
    bool ToJson(std::ostream& out, const std::string& indent = std::string(),
                const std::string& lineEnd = std::string()) const;
    // Parses JSON text (UTF-8); on failure returns null, sets *ok false and
    // *error. A NUL byte after the value ends the text.
    static Dom FromJson(const std::string& text, bool* ok = nullptr, std::string* error = nullptr);
    static Dom FromJson(const std::string& text, std::string* error);
    // Parses JSON read from `in` up to its end.
    static Dom FromJson(std::istream& in, std::string* error = nullptr);

private:
    struct Data;
    void detachTo(Type type);
    void swap(Dom& other) noexcept;
    void writeJson(std::string& out, const std::string& indent, const std::string& lineEnd,
                   const char* keySeparator, size_t depth) const;

    Type m_type = NullType;
    union {
        bool m_bool;
        int64_t m_int = 0;
        double m_double;
    };
    std::unique_ptr<Data> m_data; // string, array or object storage
};

class IJsonDeserializer;

class DomReaderJson {
public:
    // False when the file cannot be read or is not JSON; `value` is then null.
    static bool FromFilename(const std::wstring& path, Dom& value, std::string* error = nullptr);
    // A new deserializer, owned by the caller, that builds the events of
    // JsonParser::FromStream into `value` (which it empties first).
    static IJsonDeserializer* CreateDeserializer(Dom& value);
};

class DomWriterJson {
public:
    // Writes the file whole or not at all; a missing folder is not created.
    // Files are written with one tab per level and "\r\n" line ends by
    // convention.
    static bool ToFilename(const std::wstring& path, const Dom& value,
                           const std::string& indent = "\t", const std::string& lineEnd = "\r\n");
};

} // namespace kvon
