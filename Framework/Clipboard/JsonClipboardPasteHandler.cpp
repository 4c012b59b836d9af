#include "JsonClipboardPasteHandler.h"

#include "FeatureCallback.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Log.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace kvon {

JsonClipboardPasteHandler::JsonClipboardPasteHandler(api::CoreModel* target, bool overwrite, const Vec2d& position,
                                                     const BBox2d& sourceExtent, const std::wstring& srsCode)
    : m_target(target), m_overwrite(overwrite), m_position(position), m_sourceExtent(sourceExtent),
      m_srsCode(srsCode)
{
}

JsonClipboardPasteHandler::~JsonClipboardPasteHandler() = default;

std::unique_ptr<ExtractExtentReaderCallback> JsonClipboardPasteHandler::beginClass(const std::wstring& className,
                                                                                   const fdo::TableDef* table)
{
    Database* db = m_target ? m_target->Db() : nullptr;
    m_classId = db ? db->GetClassID(className) : ClassID(-1);
    return std::make_unique<FeatureCallback>(m_classId, m_position, m_sourceExtent, m_srsCode, table, &m_guidMap,
                                             &m_pasted, db);
}

void JsonClipboardPasteHandler::endClass(const std::wstring&, ExtractExtentReaderCallback& callback)
{
    if (m_classId >= 0 && callback.extent()->isValid())
        m_regions[m_classId].push_back(*callback.extent());
}

void JsonClipboardPasteHandler::readStyles(const Dom& styles)
{
    m_styles = styles;
}

bool JsonClipboardPasteHandler::readResource(const std::string& key, const std::string& base64)
{
    const QString dataFolder = m_target ? QString::fromStdWString(m_target->getModelDataFolder()) : QString();
    const QString relative = QString::fromStdString(key);
    const QStringList parts = relative.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    if (dataFolder.isEmpty() || QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1Char('\\')) ||
        parts.isEmpty() || parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral("."))) {
        KVON_LOG(Log::Warning, L"Clipboard resource skipped, its key leaves the model's folder: "
                                   << relative.toStdWString());
        return true;
    }
    if (!QDir().mkpath(dataFolder))
        return true;
    const QString root = QDir(dataFolder).canonicalPath();
    // No part of the way may be a link: it could point anywhere.
    QString path = root;
    for (int i = 0; i < parts.size(); ++i) {
        path += QLatin1Char('/') + parts[i];
        const QFileInfo info(path);
        if (info.isSymLink() || (i + 1 < parts.size() && info.exists() && !info.isDir())) {
            KVON_LOG(Log::Warning, L"Clipboard resource skipped, its path is a link or no folder: "
                                       << relative.toStdWString());
            return true;
        }
    }
    const QFileInfo target(path);
    if (target.exists() && (!target.isFile() || !m_overwrite))
        return true;
    const QByteArray::FromBase64Result bytes =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(base64), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes) {
        KVON_LOG(Log::Warning, L"Clipboard resource skipped, it is no Base64 text: " << relative.toStdWString());
        return true;
    }
    if (!QDir().mkpath(target.absolutePath()))
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.decoded) != bytes.decoded.size() || !file.commit())
        KVON_LOG(Log::Warning, L"Cannot write the clipboard resource " << path.toStdWString());
    return true;
}

} // namespace kvon
