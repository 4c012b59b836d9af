#include "FeatureHyperlink.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Widgets/ModelExplorerTree/AModelExplorerItem.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/ToolTipProcessor.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>
#include <QUrl>

namespace kvon {

namespace {

bool featureHyperlinkHasColumn(const DatabaseTable& table, const std::wstring& column)
{
    const fdo::TableDef* def = table.getTableDef();
    return def && def->IndexOf(column) >= 0;
}

std::wstring featureHyperlinkText(const DatabaseTable& table, const std::wstring& column)
{
    if (!featureHyperlinkHasColumn(table, column) || table.isNull(column))
        return {};
    return table.get(column).AsString();
}

// "%NAME%" becomes the row's value of NAME (nothing when the table lacks it
// or it is null); an unclosed "%" drops the rest.
std::wstring featureHyperlinkFill(const std::wstring& link, const DatabaseTable& row)
{
    std::wstring out;
    size_t i = 0;
    while (i < link.size()) {
        const size_t open = link.find(L'%', i);
        if (open == std::wstring::npos) {
            out += link.substr(i);
            break;
        }
        out += link.substr(i, open - i);
        const size_t close = link.find(L'%', open + 1);
        if (close == std::wstring::npos)
            break;
        out += featureHyperlinkText(row, link.substr(open + 1, close - open - 1));
        i = close + 1;
    }
    return out;
}

KvonModel* featureHyperlinkActiveModel()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    return doc ? doc->Model() : nullptr;
}

// Types a link may hand to the desktop: documents a viewer shows. Exact
// names, not inheritance: a shell script is a kind of text/plain.
bool featureHyperlinkIsDocumentType(const QMimeType& type)
{
    static const QStringList exact = {
        QStringLiteral("application/pdf"), QStringLiteral("text/plain"), QStringLiteral("text/html"),
        QStringLiteral("text/csv"), QStringLiteral("application/rtf"), QStringLiteral("text/rtf"),
        QStringLiteral("application/msword"), QStringLiteral("application/vnd.ms-excel"),
        QStringLiteral("application/vnd.ms-powerpoint"), QStringLiteral("application/xml"),
        QStringLiteral("text/xml")};
    static const QStringList prefixes = {QStringLiteral("image/"),
                                         QStringLiteral("application/vnd.openxmlformats-officedocument."),
                                         QStringLiteral("application/vnd.oasis.opendocument.")};
    const QString name = type.name();
    if (exact.contains(name))
        return true;
    for (const QString& prefix : prefixes)
        if (name.startsWith(prefix))
            return true;
    return false;
}

// The link the model explorer keeps for the feature's class, or for the
// asset type that a constrained definition makes.
std::wstring featureHyperlinkExplorerLink(const Database* db, const ClassFeatureID& id)
{
    ModelExplorer* explorer = ModelExplorer::Get();
    ModelExplorerModel* explorerModel = explorer ? explorer->model() : nullptr;
    if (!explorerModel)
        return {};
    std::wstring name = db->GetDBClassName(id.classID);
    if (db->GetClassType(id.classID) == ConstrainedDefinition::ClassTypeNumber) {
        ConstrainedDefinition definition(db);
        if (definition.isValid() && definition.queryID(id.featureID)
            && !definition.isNull(ConstrainedDefinition::_AssetType()))
            name = definition.getAssetType();
    }
    const QModelIndex index = explorerModel->getModelExplorerItemIndex(QString::fromStdWString(name), QString());
    return index.isValid() ? index.data(AModelExplorerItem::LinkRole).toString().toStdWString() : std::wstring();
}

} // namespace

QString fileInsideFolder(const QString& path, const QString& folder)
{
    return QString::fromStdWString(File::ResolvedFileInside(folder.toStdWString(), path.toStdWString()));
}

QString documentRefusal(const QString& path)
{
    const QFileInfo info(path);
    if (info.isExecutable())
        return QCoreApplication::translate("FeatureHyperlink", "\"%1\" is an executable file.").arg(info.fileName());
    // The content decides; a name that promises a program is refused too,
    // since the desktop's opener goes by the name.
    const QMimeDatabase types;
    const QMimeType byContent = types.mimeTypeForFile(path, QMimeDatabase::MatchContent);
    const QMimeType byName = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!featureHyperlinkIsDocumentType(byContent))
        return QCoreApplication::translate("FeatureHyperlink", "\"%1\" is no document (its content is %2).")
            .arg(info.fileName(), byContent.name());
    if (!byName.isDefault() && !featureHyperlinkIsDocumentType(byName))
        return QCoreApplication::translate("FeatureHyperlink", "\"%1\" is named as %2, which is no document.")
            .arg(info.fileName(), byName.name());
    return {};
}

QString getFeatureLink(const ClassFeatureID& id)
{
    KvonModel* model = featureHyperlinkActiveModel();
    return getFeatureLink(model ? model->Db() : nullptr, id);
}

QString getFeatureLink(const Database* db, const ClassFeatureID& id)
{
    if (!db || db->GetDBClassName(id.classID).empty())
        return {};
    CityObject row(db, id.classID);
    if (!featureHyperlinkHasColumn(row, CityObject::_Link()) || !row.queryID(id.featureID))
        return {};
    std::wstring link = featureHyperlinkText(row, CityObject::_Link());
    // The data sources' table is the model's record of its imports.
    if (link.empty())
        link = ToolTipProcessor(db).sourceLink(id);
    if (link.empty())
        link = featureHyperlinkExplorerLink(db, id);
    if (link.empty())
        return {};
    return QString::fromStdWString(featureHyperlinkFill(link, row));
}

QUrl featureLinkUrl(const QString& link)
{
    const QString text = link.trimmed();
    const QUrl url(text, QUrl::TolerantMode);
    // One letter before the colon is a drive, not a scheme.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl::fromUserInput(text);
    return QUrl::fromLocalFile(text);
}

bool openFeatureLink(const QUrl& url, const QString& filesFolder, QString* why)
{
    const auto refuse = [why](const QString& reason) {
        KVON_LOG(Log::Warning, "Feature link not opened: " << reason);
        if (why)
            *why = reason;
        return false;
    };
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return QDesktopServices::openUrl(url);
    if (scheme != QLatin1String("file"))
        return refuse(QCoreApplication::translate("FeatureHyperlink",
                                                  "the scheme \"%1\" is not one of http, https, mailto or a model file.")
                          .arg(scheme));
    const QString local = url.toLocalFile();
    QString target = QFileInfo(local).isAbsolute() ? fileInsideFolder(local, filesFolder) : QString();
    if (target.isEmpty() && !filesFolder.isEmpty())
        target = fileInsideFolder(QDir(filesFolder).filePath(QDir::cleanPath(local)), filesFolder);
    if (target.isEmpty())
        return refuse(QCoreApplication::translate("FeatureHyperlink", "\"%1\" is not a file inside the model's files folder.")
                          .arg(local));
    const QString refusal = documentRefusal(target);
    if (!refusal.isEmpty())
        return refuse(refusal);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

bool openFeatureLink(const QUrl& url, QString* why)
{
    KvonModel* model = featureHyperlinkActiveModel();
    return openFeatureLink(url, model ? model->GetCityDataFolder() : QString(), why);
}

} // namespace kvon
