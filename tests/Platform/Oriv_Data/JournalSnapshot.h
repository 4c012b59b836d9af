#pragma once

// The journaled state of a model as plain text, for comparing states across
// undo, redo, reopening and other processes: every row of every class and of
// kvon_datasource exactly as stored (type and value), and the files of the
// files folder outside the unversioned folder.

#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/DbHandle.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Platform/ModelPaths.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <map>
#include <string>

namespace journaltest {

using Snapshot = std::map<std::string, std::string>;

inline std::string storedText(const fdo::Statement& st, int i)
{
    const fdo::Value v = st.value(i);
    switch (v.GetKind()) {
    case fdo::Value::Kind_Int64:
        return "i" + std::to_string(v.AsInt64());
    case fdo::Value::Kind_Double:
        return "r" + QString::number(v.AsReal(), 'g', 17).toStdString();
    case fdo::Value::Kind_Blob:
        return "b" + v.AsBlob().toHex().toStdString();
    case fdo::Value::Kind_String:
    case fdo::Value::Kind_Utf8:
        return "t" + v.AsUtf8();
    default:
        return "n";
    }
}

inline void addRows(const fdo::Database& conn, const std::wstring& table, Snapshot& out)
{
    fdo::Statement st = conn.Prepare("SELECT * FROM " + fdo::Expression::QuoteIdentifier(table));
    const std::string name = QString::fromStdWString(table).toStdString();
    while (st.step()) {
        std::string row;
        for (int i = 0; i < st.columnCount(); ++i)
            row += (i ? "\x1f" : "") + storedText(st, i);
        out["row:" + name + "/" + std::to_string(st.int64(0))] = row;
    }
}

// `files`: the files to take (relative paths); empty: all of them.
inline Snapshot snapshot(const kvon::Database& db, const QStringList& files = {})
{
    Snapshot out;
    fdo::DbHandle conn = db.GetPooledConnection();
    for (kvon::ClassID id : db.GetAllClassIDs())
        addRows(*conn, db.GetDBClassName(id), out);
    if (conn->HasTable(L"kvon_datasource"))
        addRows(*conn, L"kvon_datasource", out);

    const QString root = QString::fromStdWString(db.FilesPath());
    QStringList names = files;
    if (names.isEmpty()) {
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString rel = QDir(root).relativeFilePath(it.next());
            if (!rel.startsWith(QString::fromWCharArray(UNVER_PATH)))
                names << rel;
        }
    }
    for (const QString& rel : names) {
        QFile f(root + rel);
        if (f.open(QIODevice::ReadOnly))
            out["file:" + rel.toStdString()] = f.readAll().toStdString();
    }
    return out;
}

// One line of text (no line breaks) and back.
inline QByteArray encode(const Snapshot& s)
{
    QByteArray out;
    for (const auto& e : s)
        out += QByteArray::fromStdString(e.first).toPercentEncoding() + ' '
               + QByteArray::fromStdString(e.second).toPercentEncoding() + ' ';
    return out;
}

inline Snapshot decode(const QByteArray& line)
{
    Snapshot out;
    const QList<QByteArray> parts = line.split(' ');
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out[QByteArray::fromPercentEncoding(parts[i]).toStdString()] =
            QByteArray::fromPercentEncoding(parts[i + 1]).toStdString();
    return out;
}

// The keys whose values differ, for failure messages.
inline std::string differences(const Snapshot& a, const Snapshot& b)
{
    std::string out;
    auto note = [&out](const std::string& key, const std::string& x, const std::string& y) {
        out += "\n  " + key + ": " + x.substr(0, 80) + "  <->  " + y.substr(0, 80);
    };
    for (const auto& e : a) {
        const auto o = b.find(e.first);
        if (o == b.end())
            note(e.first, e.second, "(none)");
        else if (o->second != e.second)
            note(e.first, e.second, o->second);
    }
    for (const auto& e : b)
        if (!a.count(e.first))
            note(e.first, "(none)", e.second);
    return out.empty() ? " (none)" : out;
}

} // namespace journaltest
