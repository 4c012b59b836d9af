#include "RainfallManager.h"

#include "JsEquationParser.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <atomic>

namespace kvon {

const wchar_t* const RainfallManager::RainfallRoot = L"/Rules/DrainageDesign/Rainfall/";

namespace {

const wchar_t* const kRainfallItemSuffix = L".PraxItem";
const wchar_t* const kRainfallCompanionSuffix = L".rainfall";

std::wstring rainfallUri(const std::wstring& id)
{
    return RainfallManager::RainfallRoot + id + kRainfallItemSuffix;
}

std::wstring rainfallCatalogUri(const std::wstring& catalog)
{
    return RainfallManager::RainfallRoot + catalog;
}

bool rainfallWriteItem(const std::shared_ptr<ContentManagement::ContentLibrary>& library, const std::wstring& uri,
                     const std::string& text)
{
    std::unique_ptr<ContentManagement::ContentOutputStream> stream = library->getOutputStream(uri);
    if (!stream)
        return false;
    *stream << text;
    return stream->commit();
}

// The script form of an item's equation; empty when there is none.
std::string rainfallScriptForm(const Dom& item)
{
    const Dom& form = item["EmbeddedData"]["Data"]["EquationJSForm"];
    return form.isString() ? form.asString() : std::string();
}

} // namespace

RainfallManager::RainfallManager() = default;

RainfallManager::~RainfallManager() = default;

RainfallManager& RainfallManager::Instance()
{
    // A function-local static is made once, also when two threads ask at once.
    static RainfallManager instance;
    return instance;
}

std::vector<std::pair<solvane::RainfallType, std::wstring>> RainfallManager::Types()
{
    return {{solvane::RainfallType_IDF, L"IDF"}, {solvane::RainfallType_None, std::wstring()}};
}

bool RainfallManager::IsValidCatalogID(const std::wstring& catalog)
{
    if (catalog.empty() || catalog.back() == L'/' || catalog.front() == L'/' ||
        catalog.find(L"//") != std::wstring::npos ||
        catalog.find_first_of(L":<>?*|\\") != std::wstring::npos)
        return false;
    for (wchar_t c : catalog)
        if (c < 0x20)
            return false;
    // No segment may step out of its folder.
    size_t start = 0;
    while (start <= catalog.size()) {
        size_t end = catalog.find(L'/', start);
        if (end == std::wstring::npos)
            end = catalog.size();
        const std::wstring segment = catalog.substr(start, end - start);
        if (segment == L"." || segment == L"..")
            return false;
        start = end + 1;
    }
    const std::wstring first = catalog.substr(0, catalog.find(L'/'));
    for (const auto& type : Types())
        if (!type.second.empty() && type.second == first)
            return true;
    return false;
}

bool RainfallManager::IsValidRainfallID(const std::wstring& id)
{
    return id.find(L'/') != std::wstring::npos && IsValidCatalogID(id);
}

std::wstring RainfallManager::RainfallID(const std::wstring& catalog, const std::wstring& name)
{
    return File::ConcatPaths(catalog, name);
}

std::wstring RainfallManager::RainfallName(const std::wstring& id)
{
    return File::FileName(id);
}

std::wstring RainfallManager::ParentCatalog(const std::wstring& id)
{
    std::wstring parent = File::PathName(id);
    if (!parent.empty() && parent.back() == L'/')
        parent.pop_back();
    return parent;
}

bool RainfallManager::init(api::CoreModel* model)
{
    if (!model)
        return false;
    m_model = model;
    ContentManagement::ContentManager& contents = ContentManagement::ContentManager::Instance();
    const std::wstring libraryId = model->getModelLibraryDataFolder();
    if (libraryId.empty()) {
        m_library = contents.top();
    } else {
        m_library = contents.getLibrary(libraryId, false);
        if (!m_library)
            m_library = std::make_shared<ContentManagement::ContentLibrary>(libraryId, RainfallRoot, contents.top());
    }
    return isValid();
}

bool RainfallManager::isValid() const
{
    return m_library != nullptr;
}

std::wstring RainfallManager::fullFileName(const std::wstring& id) const
{
    if (!m_library)
        return std::wstring();
    const std::wstring root = m_library->getLocalPath(RainfallRoot);
    const std::wstring path = m_library->getLocalPath(RainfallRoot + id);
    if (root.empty() || path.empty())
        return std::wstring();
    // The library already refuses ".." and drives; this also keeps a
    // resolved path below the rainfall root.
    const QString cleanRoot = QDir::cleanPath(QString::fromStdWString(root)) + QLatin1Char('/');
    const QString cleanPath = QDir::cleanPath(QString::fromStdWString(path));
    if (!cleanPath.startsWith(cleanRoot))
        return std::wstring();
    return path;
}

void RainfallManager::notify()
{
    rainfallsChanged.emit(true);
}

bool RainfallManager::getRainfalls(std::set<std::wstring>& ids, const std::wstring& catalog,
                                   bool includeSubCatalogues) const
{
    if (!m_library || (!catalog.empty() && !IsValidCatalogID(catalog)))
        return false;
    const std::wstring suffix = kRainfallItemSuffix;
    m_library->processUris(
        [&](const std::wstring& uri) {
            std::wstring name = uri;
            for (size_t at = name.find(suffix); at != std::wstring::npos; at = name.find(suffix))
                name.erase(at, suffix.size());
            ids.insert(catalog.empty() ? name : catalog + L"/" + name);
            return true;
        },
        catalog.empty() ? std::wstring(RainfallRoot) : rainfallCatalogUri(catalog), L"*.PraxItem",
        includeSubCatalogues ? 10 : 2);
    return true;
}

std::shared_ptr<solvane::Rainfall> RainfallManager::getRainfall(const std::wstring& id) const
{
    if (!m_library || !IsValidRainfallID(id))
        return nullptr;
    const std::wstring path = m_library->getFilePath(rainfallUri(id));
    if (path.empty())
        return nullptr;
    std::shared_ptr<solvane::Rainfall> rainfall =
        solvane::RainfallGenerator::buildCustomRainfall(path, solvane::RainfallGenerator::SourceType_PraxItem, nullptr);
    if (!rainfall)
        return nullptr;
    rainfall->setId(id);
    Dom item;
    if (!DomReaderJson::FromFilename(path, item))
        return nullptr;
    const std::string script = rainfallScriptForm(item);
    if (!script.empty()) {
        const auto equation = std::dynamic_pointer_cast<solvane::EquationRainfall>(rainfall);
        if (!equation)
            return nullptr;
        equation->setEquationParser(std::make_shared<JsEquationParser>(), false);
        equation->setExpression(script, true);
    }
    return rainfall;
}

bool RainfallManager::addRainfall(const std::wstring& id, const std::shared_ptr<solvane::Rainfall>& rainfall)
{
    if (!m_library || !rainfall || !IsValidRainfallID(id) || fullFileName(id).empty())
        return false;
    if (!rainfallWriteItem(m_library, rainfallUri(id), rainfall->toPraxItem()))
        return false;
    notify();
    return true;
}

bool RainfallManager::updateRainfall(const std::wstring& id, const std::shared_ptr<solvane::Rainfall>& rainfall)
{
    return addRainfall(id, rainfall);
}

bool RainfallManager::copyRainfall(const std::wstring& source, const std::wstring& target)
{
    if (!m_library || !IsValidRainfallID(source) || !IsValidRainfallID(target))
        return false;
    const std::wstring sourceCatalog = ParentCatalog(source);
    const std::wstring targetCatalog = ParentCatalog(target);
    const std::wstring targetFolder = fullFileName(targetCatalog);
    if (targetFolder.empty() || !File::CheckCreateDirectory(targetFolder))
        return false;

    const std::wstring sourceName = RainfallName(source);
    const std::wstring targetName = RainfallName(target);
    std::set<std::wstring> listed;
    m_library->processUris(
        [&](const std::wstring& uri) {
            listed.insert(uri);
            return true;
        },
        rainfallCatalogUri(sourceCatalog), sourceName + kRainfallItemSuffix, 2);

    bool ok = true;
    for (const std::wstring& name : listed) {
        const std::wstring from = m_library->getFilePath(rainfallCatalogUri(sourceCatalog) + L"/" + name);
        const std::wstring to = fullFileName(targetCatalog + L"/" + targetName + name.substr(sourceName.size()));
        if (from.empty() || to.empty() || !File::Copy(from, to, false)) {
            ok = false;
            continue;
        }
        QFile copy(QString::fromStdWString(to));
        copy.setPermissions(copy.permissions() | QFileDevice::WriteOwner);
    }

    const std::wstring sourceItem = fullFileName(source);
    const QString sourceCompanion = QString::fromStdWString(sourceItem + kRainfallCompanionSuffix);
    const std::wstring targetItem = fullFileName(target);
    if (!sourceItem.empty() && QFileInfo(sourceCompanion).isDir() &&
        (targetItem.empty() ||
         !File::CopyContent(sourceCompanion.toStdWString(), targetItem + kRainfallCompanionSuffix, true, 62)))
        ok = false;

    // The copy carries its own identifier.
    const std::wstring copied = m_library->getFilePath(rainfallUri(target));
    if (!copied.empty()) {
        if (auto rainfall = solvane::RainfallGenerator::buildRainfall(copied, solvane::RainfallGenerator::SourceType_PraxItem)) {
            rainfall->setId(target);
            rainfallWriteItem(m_library, rainfallUri(target), rainfall->toPraxItem());
        }
    }
    if (ok)
        notify();
    return ok;
}

bool RainfallManager::deleteRainfall(const std::wstring& id)
{
    if (!m_library || !IsValidRainfallID(id))
        return false;
    const std::wstring path = fullFileName(id + kRainfallItemSuffix);
    bool ok = !path.empty() && QFileInfo(QString::fromStdWString(path)).isFile() &&
              QFile::remove(QString::fromStdWString(path));
    const std::wstring companion = fullFileName(id);
    if (!companion.empty()) {
        const QString folder = QString::fromStdWString(companion + kRainfallCompanionSuffix);
        const QFileInfo info(folder);
        // A link is removed itself, never what it points to.
        if (info.isSymLink())
            ok = QFile::remove(folder) && ok;
        else if (info.isDir())
            ok = QDir(folder).removeRecursively() && ok;
    }
    if (ok)
        notify();
    return ok;
}

bool RainfallManager::renameRainfall(const std::wstring& oldId, const std::wstring& newId)
{
    if (!m_library || !IsValidRainfallID(oldId) || !IsValidRainfallID(newId))
        return false;
    if (!copyRainfall(oldId, newId))
        return false;
    if (!deleteRainfall(oldId)) {
        deleteRainfall(newId);
        return false;
    }
    notify();
    return true;
}

bool RainfallManager::hasLocal(const std::wstring& id) const
{
    if (!m_library || !IsValidRainfallID(id))
        return false;
    const std::wstring path = fullFileName(id + kRainfallItemSuffix);
    return !path.empty() && QFileInfo(QString::fromStdWString(path)).isFile();
}

std::wstring RainfallManager::getModelDefaultRainfall()
{
    if (!m_model)
        return std::wstring();
    std::wstring id = m_model->getDefaultRainfallID();
    if (id.empty()) {
        id = ModelSettings::DefaultRainfallID;
        m_model->setDefaultRainfallID(id);
    }
    return id;
}

bool RainfallManager::setModelDefaultRainfall(const std::wstring& id)
{
    if (!m_model || !IsValidRainfallID(id) || getModelDefaultRainfall() == id)
        return false;
    m_model->setDefaultRainfallID(id);
    return true;
}

bool RainfallManager::isModelDefaultRainfall(const std::wstring& id)
{
    return getModelDefaultRainfall() == id;
}

void RainfallManager::resetModelDefaultRainfall()
{
    if (!m_model)
        return;
    // Until the pipe-sizing rule can be read here, the application's
    // default is the built-in curve that the shipped rule names.
    const std::wstring id = ModelSettings::DefaultRainfallID;
    if (!IsValidRainfallID(id)) {
        KVON_LOG(Log::Error, "default rainfall is invalid in the Rule file.");
        return;
    }
    if (getModelDefaultRainfall() != id)
        m_model->setDefaultRainfallID(id);
}

bool RainfallManager::UpdateRainfallConfigForPraxItem(solvane::RainfallConfig& config)
{
    Dom item;
    if (!DomReaderJson::FromFilename(config.getRainfallFilePath(), item) || !item.isObject())
        return false;
    const std::string script = rainfallScriptForm(item);
    if (!script.empty())
        item["EmbeddedData"]["Data"]["EquationForm"] = script;

    // A folder of this process only (not the shared temporary folder, where
    // another user could place a file or link under the same name); one
    // sub-folder per call so that two rainfalls of the same name stay apart.
    // Made once (thread-safe), removed with its content when the process ends.
    static QTemporaryDir folder;
    static std::atomic<int> counter{0};
    if (!folder.isValid())
        return false;
    const QString sub = folder.filePath(QString::number(++counter));
    if (!QDir().mkpath(sub))
        return false;
    const std::wstring copy = (sub + QLatin1Char('/')).toStdWString() + File::FileName(config.getRainfallFilePath());
    if (!DomWriterJson::ToFilename(copy, item, "\t", "\r\n"))
        return false;
    config.setRainfallFilePath(copy);
    config.setEquationParser(std::make_shared<JsEquationParser>());
    return true;
}

} // namespace kvon
