#pragma once

// A feature row handed to scripts. Each column of the row is a property of
// the object under the column's name, so a script reads row.Name or
// row["Street Name"]: booleans, numbers and texts as such, NULL as null and
// a blob as an array of its byte values. The values are a copy taken when
// the object is made; changing them changes nothing in the database.
//
// Main thread only, like the script engine.

#include <Oriv_FeatureStore/Row.h>

#include <QObject>

class QScriptEngine;

namespace zell::js {

class FdoRow : public QObject {
    Q_OBJECT

public:
    // The properties are values of `engine`: hand the object to scripts of
    // that engine only.
    FdoRow(QScriptEngine* engine, const fdo::Row& row, QObject* parent = nullptr);
    ~FdoRow() override;

    const fdo::Row& row() const { return m_row; }

private:
    fdo::Row m_row;
};

} // namespace zell::js
