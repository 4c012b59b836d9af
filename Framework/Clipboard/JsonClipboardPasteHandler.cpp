/*
 * Supplies the steps that turn a clipboard read into a paste. The base reader goes through the
 * document twice and calls these overrides only in the second pass, so a document that fails the
 * check changes nothing in the model. For each entry, beginClass sets the class id that endClass
 * later files the changed area under, so the two must stay paired. Features come first, then
 * styles, then resources.
 */
#include "JsonClipboardPasteHandler.h"

#include "FeatureCallback.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QByteArray>
#include <QDir>
#include <QRegularExpression>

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
    // Without a target or database the id is -1, and endClass then records no region.
    m_classId = db ? db->GetClassID(className) : ClassID(-1);
    return std::make_unique<FeatureCallback>(m_classId, m_position, m_sourceExtent, m_srsCode, table, &m_guidMap,
                                             &m_pasted, db);
}

void JsonClipboardPasteHandler::endClass(const std::wstring&, ExtractExtentReaderCallback& callback)
{
    // An entry that yielded no valid extent adds nothing; a class listed in several entries gets
    // one box for each.
    if (m_classId >= 0 && callback.extent()->isValid())
        m_regions[m_classId].push_back(*callback.extent());
}

void JsonClipboardPasteHandler::readStyles(const Dom& styles)
{
    // Arrives at most once, as the reader rejects a repeated top-level key.
    m_styles = styles;
}

// Every path returns true, because false would make the reader fail the whole read after the rows
// were already pasted.
bool JsonClipboardPasteHandler::readResource(const std::string& key, const std::string& base64)
{
    const QString dataFolder = m_target ? QString::fromStdWString(m_target->getModelDataFolder()) : QString();
    const QString relative = QString::fromStdString(key);
    // Both separators split and empty parts drop out, so "a\b//c.png" becomes a, b, c.png and is
    // written as a/b/c.png on any platform.
    const QStringList parts = relative.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    // Dots are compared as whole parts: "a/../b" is skipped, "a..b" passes.
    if (dataFolder.isEmpty() || QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1Char('\\')) ||
        parts.isEmpty() || parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral("."))) {
        KVON_LOG(Log::Warning, L"Clipboard resource skipped, its key leaves the model's folder: "
                                   << relative.toStdWString());
        return true;
    }
    // Without the abort flag Qt would skip invalid characters and return altered bytes.
    const QByteArray::FromBase64Result bytes =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(base64), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes) {
        KVON_LOG(Log::Warning, L"Clipboard resource skipped, it is no Base64 text: " << relative.toStdWString());
        return true;
    }
    // The model's own folder, made here when it is still missing.
    if (!QDir().mkpath(dataFolder))
        return true;
    const std::wstring root = QDir::cleanPath(dataFolder).toStdWString();
    const std::wstring path = (QDir::cleanPath(dataFolder) + QLatin1Char('/') + parts.join(QLatin1Char('/'))).toStdWString();
    // When not overwriting, any status but Missing leaves the path untouched.
    if (!m_overwrite && SideFile::Probe(path, SideFile::AssetCap, root, true) != SideFile::Status::Missing)
        return true;
    // Never through a link, never outside the folder.
    std::string error;
    if (!SideFile::Write(path, bytes.decoded.toStdString(), &error, root))
        KVON_LOG(Log::Warning, L"Clipboard resource skipped: " << QString::fromStdString(error).toStdWString());
    return true;
}

} // namespace kvon
