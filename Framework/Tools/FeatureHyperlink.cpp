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
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Log.h>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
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

// The canonical path of `path` when it names an existing file inside the
// folder; empty otherwise.
QString featureHyperlinkInside(const QString& path, const QString& folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (root.isEmpty() || canonical.isEmpty() || !info.isFile())
        return {};
    return canonical.startsWith(root + QLatin1Char('/')) ? canonical : QString();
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
    if (link.empty()) {
        const std::wstring source = featureHyperlinkText(row, CityObject::_DataSourceID());
        if (!source.empty()) {
            CityObject sources(db, std::wstring(L"DataSource"));
            if (sources.isValid() && sources.querySequential(DatabaseTable::CreateFilterByGuid(source))
                && sources.readNext())
                link = featureHyperlinkText(sources, CityObject::_Link());
        }
    }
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

bool openFeatureLink(const QUrl& url, const QString& filesFolder)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return QDesktopServices::openUrl(url);
    if (scheme != QLatin1String("file")) {
        KVON_LOG(Log::Warning, "Feature link not opened: the scheme \"" << scheme
                                   << "\" is not one of http, https, mailto or a model file.");
        return false;
    }
    const QString local = url.toLocalFile();
    QString target = QFileInfo(local).isAbsolute() ? featureHyperlinkInside(local, filesFolder) : QString();
    if (target.isEmpty() && !filesFolder.isEmpty())
        target = featureHyperlinkInside(QDir(filesFolder).filePath(QDir::cleanPath(local)), filesFolder);
    if (target.isEmpty()) {
        KVON_LOG(Log::Warning, "Feature link not opened: \"" << local
                                   << "\" is not a file inside the model's files folder.");
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

bool openFeatureLink(const QUrl& url)
{
    KvonModel* model = featureHyperlinkActiveModel();
    return openFeatureLink(url, model ? model->GetCityDataFolder() : QString());
}

} // namespace kvon
