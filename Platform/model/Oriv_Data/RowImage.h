#pragma once

// The stored image of one table row, as the journal keeps it in kvon_pending
// until the next step: the values exactly as SQLite holds them (type and
// bytes), so putting a row back never changes it. Internal to Oriv_Data.
//
// Layout: the version byte 1, the column count (4 bytes little-endian), then
// per value its SQLite type code (1 integer, 2 real, 3 text, 4 blob, 5 null)
// and, for integer and real, 8 bytes little-endian, for text and blob a
// 4-byte length and the bytes.

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_value;
struct sqlite3_stmt;

namespace kvon {

struct RowImageValue {
    int type = 5; // SQLite's type code
    int64_t integer = 0;
    double real = 0;
    QByteArray bytes; // text (UTF-8 as stored) or blob

    bool operator==(const RowImageValue& o) const;
    bool operator!=(const RowImageValue& o) const { return !(*this == o); }
};

// Encodes the arguments of an SQL function call into `out`.
void EncodeRowImage(int argc, sqlite3_value** argv, std::string& out);
// The same for values already taken apart.
void EncodeRowImage(const std::vector<RowImageValue>& values, std::string& out);
// False (and `values` empty) when the image is damaged in any way.
bool DecodeRowImage(const QByteArray& image, std::vector<RowImageValue>& values);

// Column `i` of the current row of a statement.
RowImageValue RowImageColumn(sqlite3_stmt* stmt, int i);
// Binds a value to parameter `index` (1-based); false on failure.
bool BindRowImageValue(sqlite3_stmt* stmt, int index, const RowImageValue& value);

} // namespace kvon
