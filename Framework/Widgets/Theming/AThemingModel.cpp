#include "AThemingModel.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace kvon {

namespace {

const char* const kThemingVersion = "1.0";

// The configurations of the older single-file storage.
std::vector<Dom> themingOldConfigs(const Dom& root)
{
    std::vector<Dom> configs;
    const Dom& thematics = root["Thematics"];
    const Dom& list = thematics.isArray() ? thematics : thematics["Theme"];
    if (list.isArray()) {
        for (const Dom& config : list.array())
            if (config.isObject())
                configs.push_back(config);
    } else if (list.isObject()) {
        configs.push_back(list);
    }
    return configs;
}

// Theme ids name files: letters, digits, '-' and '_' only.
bool themingIsSafeId(const std::wstring& id)
{
    if (id.empty() || !File::IsPathInsideFolder(id))
        return false;
    for (wchar_t c : id)
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
              c == L'_'))
            return false;
    return true;
}

} // namespace

AThemingModel::AThemingModel(QObject* parent) : QStandardItemModel(parent)
{
    setColumnCount(2);
}

AThemingModel::~AThemingModel() = default;

void AThemingModel::setModel(KvonView* view)
{
    if (m_fileChangedConnection)
        disconnect(m_fileChangedConnection);
    m_view = view;
    m_document = view ? view->Document() : nullptr;
    if (m_document && m_document->Model()) {
        m_fileChangedConnection =
            connect(m_document, &KvonDocument::FileChanged, this, &AThemingModel::OnFileChanged);
        reloadThemingFiles();
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0));
        return;
    }
    m_view = nullptr;
    m_document = nullptr;
    m_themes.clear();
    clear();
}

KvonView* AThemingModel::view() const
{
    return m_view;
}

KvonDocument* AThemingModel::document() const
{
    return m_document;
}

const std::vector<AThemingModel::Theme>& AThemingModel::themes() const
{
    return m_themes;
}

std::wstring AThemingModel::themingFolder(const KvonDocument* document) const
{
    const KvonModel* model = document ? document->Model() : nullptr;
    if (!model)
        return std::wstring();
    const std::wstring unver = model->getUnverDataFolder();
    if (unver.empty())
        return std::wstring();
    return unver + L"Theming/" + getThemingSubDirName() + L"/";
}

void AThemingModel::save() const
{
    const std::wstring folder = themingFolder(m_document);
    if (folder.empty())
        return;
    for (const Theme& theme : m_themes)
        writeTheme(folder, theme);
}

bool AThemingModel::writeTheme(const std::wstring& folder, const Theme& theme) const
{
    if (!SideFile::MakeFolder(folder)) {
        KVON_LOG(Log::Error, "The following directory could not be created: " << QString::fromStdWString(folder).toStdString());
        return false;
    }
    Dom file;
    file["Thematics"]["Version"] = kThemingVersion;
    file["Thematics"]["Theme"] = theme.config;
    return SideFile::WriteJson(folder + theme.id + L".json", file);
}

bool AThemingModel::upgrade(KvonDocument* document)
{
    const KvonModel* model = document ? document->Model() : nullptr;
    const Database* db = model ? model->Db() : nullptr;
    if (!db)
        return false;
    const QString oldFile = QString::fromStdWString(db->UnverPath() + getThemingFile());
    // An unreadable file is set aside: the model opens without its themes.
    Dom root;
    const SideFile::Status status = SideFile::ReadJson(oldFile.toStdWString(), SideFile::SettingsCap, root);
    if (status == SideFile::Status::Missing)
        return true;
    if (status != SideFile::Status::Ok) {
        KVON_LOG(Log::Warning, "The following theming file could not be read: " << oldFile.toStdString());
        return true;
    }
    if (root["Thematics"].isNull()) {
        KVON_LOG(Log::Warning, "Invalid theme document");
        SideFile::SetAside(oldFile.toStdWString(), "it holds no themes");
        return true;
    }
    const std::wstring folder = themingFolder(document);
    if (folder.empty())
        return false;
    bool written = true;
    for (const Dom& config : themingOldConfigs(root)) {
        Theme theme;
        theme.id = QString::fromStdString(config["id"].asString()).toStdWString();
        if (!themingIsSafeId(theme.id))
            theme.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString();
        theme.config = config;
        written = writeTheme(folder, theme) && written;
    }
    if (!written)
        return false;
    return SideFile::Remove(oldFile.toStdWString());
}

void AThemingModel::reloadThemingFiles()
{
    removeRows(0, rowCount());
    m_themes.clear();
    const std::wstring folder = themingFolder(m_document);
    if (folder.empty())
        return;
    for (const std::wstring& entry : SideFile::ListFiles(folder, L"*.json")) {
        const QString name = QString::fromStdWString(entry);
        const std::wstring path = File::ConcatPaths(folder, entry);
        Dom file;
        if (SideFile::ReadJson(path, SideFile::SettingsCap, file) != SideFile::Status::Ok) {
            KVON_LOG(Log::Warning, "The following theming file could not be read: " << QString::fromStdWString(path).toStdString());
            continue;
        }
        if (file["Thematics"].isNull() || !file["Thematics"]["Theme"].isObject()) {
            // Set aside and named, as an unreadable file: the model opens without it.
            SideFile::SetAside(path, "it holds no theme");
            continue;
        }
        Theme theme;
        theme.id = QFileInfo(name).completeBaseName().toStdWString();
        theme.config = file["Thematics"]["Theme"];
        m_themes.push_back(std::move(theme));
    }
    rebuildRows();
}

void AThemingModel::rebuildRows()
{
    for (const Theme& theme : m_themes) {
        auto* item = new QStandardItem(QString::fromStdString(theme.config["name"].asString()));
        item->setData(QString::fromStdWString(theme.id), Qt::UserRole);
        item->setCheckable(true);
        item->setCheckState(theme.config["enabled"].asBool(true) ? Qt::Checked : Qt::Unchecked);
        appendRow(item);
    }
}

void AThemingModel::OnFileChanged(const wchar_t* path)
{
    if (!m_view || !path)
        return;
    const QString relative = QString::fromWCharArray(path);
    const QString folder = QStringLiteral("Theming/") + QString::fromStdWString(getThemingSubDirName()) + '/';
    // Theme files only: in this kind's folder, with exactly ".json".
    if (!relative.contains(folder) || !relative.endsWith(QStringLiteral(".json"), Qt::CaseSensitive))
        return;
    reloadThemingFiles();
}

} // namespace kvon
