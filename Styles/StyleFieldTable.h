#pragma once

// The JSON fields of a style record, listed once: each entry reads its member
// from the body and writes it back, so a field cannot be read under one key
// and written under another. Entries write in the order they are listed,
// which is the order of the keys in the body. The reading rules are those of
// StyleFields: a number or flag of the wrong kind keeps the member, text that
// is no text empties it, vectors come only from arrays of their size.

#include <Styles/StyleFields.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kvon {
namespace StyleFields {

template <typename Record>
class FieldTable {
public:
    using Reader = std::function<void(const Dom& body, Record& record)>;
    using Writer = std::function<void(Dom& body, const Record& record)>;

    FieldTable& number(const char* key, double Record::*member)
    {
        return add([key, member](const Dom& body, Record& r) { r.*member = body[key].asDouble(r.*member); },
                   [key, member](Dom& body, const Record& r) { body[key] = r.*member; });
    }

    // A number that falls back to a fixed value, not to the member's own.
    FieldTable& numberOr(const char* key, double Record::*member, double fallback)
    {
        return add([key, member, fallback](const Dom& body, Record& r) { r.*member = body[key].asDouble(fallback); },
                   [key, member](Dom& body, const Record& r) { body[key] = r.*member; });
    }

    FieldTable& flag(const char* key, bool Record::*member)
    {
        return add([key, member](const Dom& body, Record& r) { r.*member = body[key].asBool(r.*member); },
                   [key, member](Dom& body, const Record& r) { body[key] = r.*member; });
    }

    // An integer member only: a number of another kind keeps the value.
    FieldTable& integer(const char* key, int32_t Record::*member)
    {
        return add(
            [key, member](const Dom& body, Record& r) {
                if (body[key].isInt())
                    r.*member = int32_t(body[key].asInt(r.*member));
            },
            [key, member](Dom& body, const Record& r) { body[key] = int(r.*member); });
    }

    // Any number, as an integer (a double's whole part).
    FieldTable& whole(const char* key, int32_t Record::*member)
    {
        return add([key, member](const Dom& body, Record& r) { r.*member = int32_t(body[key].asInt(r.*member)); },
                   [key, member](Dom& body, const Record& r) { body[key] = int(r.*member); });
    }

    // Defaults stay out of the body, and so does a NaN.
    FieldTable& numberUnless(const char* key, double Record::*member, double standard)
    {
        return add([key, member](const Dom& body, Record& r) { r.*member = body[key].asDouble(r.*member); },
                   [key, member, standard](Dom& body, const Record& r) {
                       if (!std::isnan(r.*member) && r.*member != standard)
                           body[key] = r.*member;
                   });
    }

    FieldTable& flagUnless(const char* key, bool Record::*member, bool standard)
    {
        return add([key, member](const Dom& body, Record& r) { r.*member = body[key].asBool(r.*member); },
                   [key, member, standard](Dom& body, const Record& r) {
                       if (r.*member != standard)
                           body[key] = r.*member;
                   });
    }

    FieldTable& text(const char* key, std::wstring Record::*member)
    {
        return add([key, member](const Dom& body, Record& r) { r.*member = StyleFields::text(body[key]); },
                   [key, member](Dom& body, const Record& r) { body[key] = utf8(r.*member); });
    }

    template <int N>
    FieldTable& vec(const char* key, Vec<N, double> Record::*member)
    {
        return add([key, member](const Dom& body, Record& r) { readVec(body[key], r.*member); },
                   [key, member](Dom& body, const Record& r) { body[key] = vecDom(r.*member); });
    }

    template <int N>
    FieldTable& mat(const char* key, Mat<N, double> Record::*member)
    {
        return add([key, member](const Dom& body, Record& r) { readMat(body[key], r.*member); },
                   [key, member](Dom& body, const Record& r) { body[key] = matDom(r.*member); });
    }

    // A member record in an object of its own, by the record's table.
    template <typename Part>
    FieldTable& object(const char* key, Part Record::*member, FieldTable<Part> part)
    {
        return add([key, member, part](const Dom& body, Record& r) { part.read(body[key], r.*member); },
                   [key, member, part](Dom& body, const Record& r) { part.write(body[key], r.*member); });
    }

    // A list in an array: one entry per element (none when it is no array),
    // each read in place by `read`; written as an array even when empty.
    template <typename Item, typename ReadItem, typename WriteItem>
    FieldTable& list(const char* key, std::vector<Item> Record::*member, ReadItem readItem, WriteItem writeItem)
    {
        return add([key, member, readItem](const Dom& body, Record& r) { readList(body[key], r.*member, readItem); },
                   [key, member, writeItem](Dom& body, const Record& r) {
                       Dom& items = body[key];
                       items.toArray();
                       for (const Item& item : r.*member)
                           writeItem(item, items.append());
                   });
    }

    template <typename Item>
    FieldTable& list(const char* key, std::vector<Item> Record::*member, FieldTable<Item> itemFields)
    {
        return list(
            key, member, [itemFields](Item& item, const Dom& value) { itemFields.read(value, item); },
            [itemFields](const Item& item, Dom& value) { itemFields.write(value, item); });
    }

    // A member that reads and writes itself (its own from and to).
    template <typename Part>
    FieldTable& part(const char* key, Part Record::*member)
    {
        return add([key, member](const Dom& body, Record& r) { (r.*member).from(body[key]); },
                   [key, member](Dom& body, const Record& r) { (r.*member).to(body[key]); });
    }

    // As list, but a value that is no array leaves the list as it was.
    template <typename Item>
    FieldTable& listIfArray(const char* key, std::vector<Item> Record::*member, FieldTable<Item> itemFields)
    {
        const auto readAll = [itemFields](Item& item, const Dom& value) { itemFields.read(value, item); };
        return add(
            [key, member, readAll](const Dom& body, Record& r) {
                if (body[key].isArray())
                    readList(body[key], r.*member, readAll);
            },
            [key, member, itemFields](Dom& body, const Record& r) {
                Dom& items = body[key];
                items.toArray();
                for (const Item& item : r.*member)
                    itemFields.write(items.append(), item);
            });
    }

    // As object, but read and written only while `when(record)` holds.
    template <typename Part, typename When>
    FieldTable& objectWhen(const char* key, Part Record::*member, FieldTable<Part> part, When when)
    {
        return add(
            [key, member, part, when](const Dom& body, Record& r) {
                if (when(r))
                    part.read(body[key], r.*member);
            },
            [key, member, part, when](Dom& body, const Record& r) {
                if (when(r))
                    part.write(body[key], r.*member);
            });
    }

    // Members of this record kept in an object of their own.
    FieldTable& group(const char* key, FieldTable part)
    {
        return add([key, part](const Dom& body, Record& r) { part.read(body[key], r); },
                   [key, part](Dom& body, const Record& r) { part.write(body[key], r); });
    }

    // Any other rule, given the whole body.
    FieldTable& add(Reader read, Writer write)
    {
        m_fields.emplace_back(std::move(read), std::move(write));
        return *this;
    }

    void read(const Dom& body, Record& record) const
    {
        for (const auto& field : m_fields)
            field.first(body, record);
    }

    void write(Dom& body, const Record& record) const
    {
        for (const auto& field : m_fields)
            field.second(body, record);
    }

private:
    std::vector<std::pair<Reader, Writer>> m_fields;
};

} // namespace StyleFields
} // namespace kvon
