#include "FdoRow.h"

#include <Oriv_FeatureStore/TableDef.h>

#include <QScriptEngine>
#include <QScriptValue>
#include <QString>
#include <QVariant>

// Qt Script reads a property holding a script value as that value (which is
// how NULL stays null and a blob an array); it registers the type under this
// name itself but does not declare it.
Q_DECLARE_METATYPE(QScriptValue)

namespace zell::js {

namespace {

QScriptValue fdoRowScriptValueOf(QScriptEngine* engine, const fdo::Value& value)
{
    switch (value.GetKind()) {
    case fdo::Value::Kind_Bool:
        return QScriptValue(value.AsBool());
    case fdo::Value::Kind_Int64:
        return QScriptValue(static_cast<double>(value.AsInt64()));
    case fdo::Value::Kind_Double:
        return QScriptValue(value.AsReal());
    case fdo::Value::Kind_String:
    case fdo::Value::Kind_Utf8:
        return QScriptValue(QString::fromStdWString(value.AsString()));
    case fdo::Value::Kind_Blob: {
        const QByteArray bytes = value.AsBlob();
        QScriptValue array = engine->newArray(static_cast<uint>(bytes.size()));
        for (int i = 0; i < bytes.size(); ++i)
            array.setProperty(static_cast<quint32>(i), static_cast<uchar>(bytes.at(i)));
        return array;
    }
    case fdo::Value::Kind_Empty:
    case fdo::Value::Kind_Null:
        break;
    }
    return QScriptValue(QScriptValue::NullValue);
}

} // namespace

FdoRow::FdoRow(QScriptEngine* engine, const fdo::Row& row, QObject* parent) : QObject(parent), m_row(row)
{
    const fdo::TableDef& def = m_row.Def();
    for (int i = 0; i < def.ColumnCount(); ++i) {
        const QByteArray name = QString::fromStdWString(def[i].Name).toUtf8();
        setProperty(name.constData(), QVariant::fromValue(fdoRowScriptValueOf(engine, m_row.Get(i))));
    }
}

FdoRow::~FdoRow() = default;

} // namespace zell::js
