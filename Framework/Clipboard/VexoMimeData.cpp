#include "VexoMimeData.h"

#include "ClipboardJsonCodec.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Log.h>

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

#include <unistd.h>

namespace kvon {

namespace {

const char kClipboardDocumentSuffix[] = ".cb.json";

QString& lastDocumentPath()
{
    static QString path;
    return path;
}

std::string quoted(const std::string& utf8)
{
    return nlohmann::ordered_json(utf8).dump();
}

std::string quoted(const std::wstring& text)
{
    return quoted(QString::fromStdWString(text).toStdString());
}

} // namespace

VexoMimeData::VexoMimeData(const api::SelectionSet* selection, const api::CoreModel* model)
{
    const QString folder = documentFolder();
    if (folder.isEmpty()) {
        KVON_LOG(Log::Error, L"No private folder for clipboard documents");
        return;
    }
    const QString path =
        folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + kClipboardDocumentSuffix;
    if (!exportData(path, model, selection))
        return;
    removeLastDocument();
    lastDocumentPath() = path;
    setUrls({QUrl::fromLocalFile(path)});
}

VexoMimeData::~VexoMimeData() = default;

QStringList VexoMimeData::formats() const
{
    return {QStringLiteral("text/uri-list")};
}

bool VexoMimeData::exportData(const QString& path, const api::CoreModel* model, const api::SelectionSet* selection)
{
    const Database* db = selection ? selection->getDatabase() : nullptr;
    if (!model || !db || selection->queryIsEmpty(-1))
        return false;

    std::string text = "{\n";
    text += "  \"city_name\": " + quoted(model->getName()) + ",\n";
    text += "  \"session_id\": " + quoted(sessionId().toStdString());
    text += ",\n  \"srs_code\": " + quoted(db->GetCoordinateSystemCode()) + ",\n";

    nlohmann::ordered_json schema = nlohmann::ordered_json::object();
    std::string features = "[\n";
    bool first = true;
    for (ClassID classID : selection->queryNonEmptyClassIDs()) {
        DatabaseTable table(db, classID);
        if (!table.isValid() || !table.querySequential(selection->getFilter(classID)))
            continue;
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        while (table.readNext())
            rows.push_back(ClipboardJsonCodec::rowToJson(table.getRow()));
        table.endQuery();
        const std::string name = table.getTableDef()->NameUTF8();
        schema[name] = ClipboardJsonCodec::tableToJson(*table.getTableDef());
        if (!first)
            features += ",\n";
        first = false;
        features += "    {\n      \"class_name\": " + quoted(name) + ",\n      \"data\": " + rows.dump() + "\n    }";
    }
    features += "\n  ]";
    text += "  \"schema\": " + schema.dump() + ",\n";
    text += "  \"features\": " + features;
    text += "\n}\n";

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        KVON_LOG(Log::Error, L"Cannot write the clipboard document " << path.toStdWString());
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(text.data(), static_cast<qint64>(text.size()));
    if (!file.commit()) {
        KVON_LOG(Log::Error, L"Cannot write the clipboard document " << path.toStdWString());
        return false;
    }
    return true;
}

QString VexoMimeData::documentFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        return QString();
    const QString folder = base + QStringLiteral("/oriv-clipboard");
    QFileInfo info(folder);
    if (!info.exists() && !QDir().mkpath(folder))
        return QString();
    info = QFileInfo(folder);
    // Another user's folder or a link planted in our place is never used.
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        return QString();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return info.canonicalFilePath();
}

bool VexoMimeData::isOwnDocument(const QString& path)
{
    const QFileInfo info(path);
    if (!path.endsWith(QLatin1String(kClipboardDocumentSuffix), Qt::CaseInsensitive) || info.isSymLink() ||
        !info.isFile() || info.ownerId() != ::getuid())
        return false;
    const QString folder = documentFolder();
    return !folder.isEmpty() && info.canonicalPath() == folder;
}

QString VexoMimeData::sessionId()
{
    static const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return id;
}

void VexoMimeData::removeLastDocument()
{
    QString& last = lastDocumentPath();
    if (!last.isEmpty() && isOwnDocument(last))
        QFile::remove(last);
    last.clear();
}

} // namespace kvon
