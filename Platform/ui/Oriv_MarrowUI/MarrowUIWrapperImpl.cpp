#include "MarrowUIWrapperImpl.h"

#include "StyleModel.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/ModelPaths.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace kvon {

namespace {
const QString kStyleItemSuffix = QStringLiteral(".PraxItem");

// The ids of the items below `folder`, through the side-file layer: a linked
// folder is not entered (the styles folder itself, when linked, is set
// aside), a linked item is listed so that reading it names it.
void marrowListStyles(const std::wstring& folder, const std::wstring& prefix, std::set<std::wstring>& ids)
{
    const std::wstring suffix = kStyleItemSuffix.toStdWString();
    if (!folder.empty() && folder.back() == L'/')
        return marrowListStyles(folder.substr(0, folder.size() - 1), prefix, ids);
    for (const std::wstring& name : SideFile::ListFiles(folder, L"*" + suffix))
        ids.insert(prefix + name.substr(0, name.size() - suffix.size()));
    for (const std::wstring& name : SideFile::ListFolders(folder))
        marrowListStyles(folder + L"/" + name, prefix + name + L"/", ids);
}
}

void MarrowUIWrapper::setStyleManager(std::shared_ptr<StyleManager> manager, UncacheStyles uncache)
{
    m_styleManager = std::move(manager);
    m_uncache = std::move(uncache);
}

void MarrowUIWrapper::uncacheStyles(const std::set<std::wstring>* styleIds) const
{
    if (m_uncache)
        m_uncache(styleIds);
}

MarrowUIWrapperImpl::MarrowUIWrapperImpl(api::CoreModel* model) : m_model(model) {}

MarrowUIWrapperImpl::~MarrowUIWrapperImpl() = default;

std::wstring MarrowUIWrapperImpl::stylesFolder() const
{
    const std::wstring files = m_model ? m_model->getModelDataFolder() : std::wstring();
    return files.empty() ? std::wstring() : files + CONTENT_STYLES_PATH;
}

std::wstring MarrowUIWrapperImpl::rulesFolder() const
{
    const std::wstring files = m_model ? m_model->getModelDataFolder() : std::wstring();
    return files.empty() ? std::wstring() : files + L"styles/Rules/";
}

void MarrowUIWrapperImpl::refreshStyles()
{
    uncacheStyles(nullptr);
    m_styleIds.clear();
    const std::wstring folder = stylesFolder();
    if (!folder.empty())
        marrowListStyles(folder, std::wstring(), m_styleIds);
    Q_EMIT getStyleModel()->collectionRefreshed();
}

void MarrowUIWrapperImpl::updateRuleExplorer()
{
    m_ruleNames.clear();
    const std::wstring folder = rulesFolder();
    if (!folder.empty()) {
        const QDir dir(QString::fromStdWString(folder));
        for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
            m_ruleNames.push_back(name.toStdWString());
    }
    Q_EMIT getStyleModel()->rulesRefreshed();
}

std::wstring MarrowUIWrapperImpl::styleRulesFile() const
{
    const std::wstring folder = rulesFolder();
    return folder.empty() ? std::wstring() : folder + L"Rules.json";
}

void MarrowUIWrapperImpl::regenFeaturesForChangedStyles(const std::set<std::wstring>& styleIds)
{
    uncacheStyles(&styleIds);
    const std::wstring folder = stylesFolder();
    if (folder.empty())
        return;
    for (const std::wstring& id : styleIds) {
        if (SideFile::IsFile(folder + id + kStyleItemSuffix.toStdWString()))
            m_styleIds.insert(id);
        else
            m_styleIds.erase(id);
    }
}

std::vector<std::wstring> MarrowUIWrapperImpl::styleIds() const
{
    return std::vector<std::wstring>(m_styleIds.begin(), m_styleIds.end());
}

std::vector<std::wstring> MarrowUIWrapperImpl::ruleNames() const
{
    return m_ruleNames;
}

QPixmap MarrowUIWrapperImpl::getPreview(const QString& styleId, bool, bool)
{
    const std::wstring folder = stylesFolder();
    if (folder.empty() || styleId.isEmpty())
        return QPixmap();
    // Ids come from movies and files: the picture must lie inside the styles folder.
    if (!File::IsPathInsideFolder(styleId.toStdWString()))
        return QPixmap();
    const QString path = QDir(QString::fromStdWString(folder)).absoluteFilePath(styleId + QStringLiteral(".png"));
    // The model's own file, never a link out of it nor a FIFO.
    std::string bytes;
    QPixmap preview;
    if (SideFile::Read(path.toStdWString(), SideFile::RecordCap, bytes) == SideFile::Status::Ok)
        preview.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), uint(bytes.size()));
    return preview;
}

} // namespace kvon
