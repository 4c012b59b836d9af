#include "RainfallManager.h"

#include "JsEquationParser.h"
#include <WaterAndUtility/WaterCore/ApplicationContextDrainage.h>
#include <WaterAndUtility/WaterCore/WaterCoreConstants.h>
#include <WaterAndUtility/WaterCore/Rules/PipeSizingRule.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <atomic>

namespace kvon {

namespace {

std::wstring rainfallUri(const std::wstring& id)
{
    return RainfallRuleFolder + id + RainfallItemExtension;
}

std::wstring rainfallCatalogUri(const std::wstring& catalog)
{
    return RainfallRuleFolder + catalog;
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

RainfallManager::~RainfallManager()
{
    m_closing.disconnect();
}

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

api::CoreModel* RainfallManager::model() const
{
    const std::shared_ptr<api::CoreModel*> link = m_model.lock();
    return link ? *link : nullptr;
}

void RainfallManager::release(const api::CoreModel* closing)
{
    if (model() != closing)
        return;
    m_model.reset();
    m_library.reset();
    ++m_generation;
}

bool RainfallManager::init(api::CoreModel* model)
{
    if (!model)
        return false;
    m_model = model->lifetime();
    ++m_generation;
    if (!m_closing.connected())
        m_closing = ApplicationContextDrainage::GetInstance()->documentClosing.connect(
            [this](api::CoreModel* closing) { release(closing); });
    ContentManagement::ContentManager& contents = ContentManagement::ContentManager::Instance();
    const std::wstring libraryId = model->getModelLibraryDataFolder();
    if (libraryId.empty()) {
        m_library = contents.top();
    } else {
        m_library = contents.getLibrary(libraryId, false);
        if (!isValid())
            m_library = std::make_shared<ContentManagement::ContentLibrary>(libraryId, RainfallRuleFolder, contents.top());
    }
    return isValid();
}

bool RainfallManager::isValid() const
{
    return m_library && model();
}

bool RainfallManager::isBoundTo(const api::CoreModel* bound) const
{
    return bound && isValid() && model() == bound;
}

std::wstring RainfallManager::fullFileName(const std::wstring& id) const
{
    if (!isValid())
        return std::wstring();
    const std::wstring root = m_library->getLocalPath(RainfallRuleFolder);
    const std::wstring path = m_library->getLocalPath(RainfallRuleFolder + id);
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
    ++m_generation;
    rainfallsChanged.emit(true);
}

std::string RainfallManager::getRainfallText(const std::wstring& id) const
{
    if (!isValid() || !IsValidRainfallID(id))
        return {};
    const uint64_t generation = m_generation.load();
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        const auto found = m_texts.find(id);
        if (found != m_texts.end() && found->second.generation == generation) {
            // An edit on disk shows in the file's size or time.
            const QFileInfo file(QString::fromStdWString(found->second.path));
            if (file.isFile() && file.size() == found->second.size
                && file.lastModified().toMSecsSinceEpoch() == found->second.modified)
                return found->second.text;
        }
    }
    TextEntry entry;
    entry.generation = generation;
    entry.path = m_library->getFilePath(rainfallUri(id));
    const QFileInfo file(QString::fromStdWString(entry.path));
    entry.size = file.size();
    entry.modified = file.lastModified().toMSecsSinceEpoch();
    const std::shared_ptr<solvane::Rainfall> rainfall = getRainfall(id);
    if (!rainfall || entry.path.empty())
        return {};
    entry.text = rainfall->toJson();
    std::lock_guard<std::mutex> lock(m_textMutex);
    m_texts[id] = entry;
    return entry.text;
}

bool RainfallManager::getRainfalls(std::set<std::wstring>& ids, const std::wstring& catalog,
                                   bool includeSubCatalogues) const
{
    if (!isValid() || (!catalog.empty() && !IsValidCatalogID(catalog)))
        return false;
    const std::wstring suffix = RainfallItemExtension;
    m_library->processUris(
        [&](const std::wstring& uri) {
            std::wstring name = uri;
            for (size_t at = name.find(suffix); at != std::wstring::npos; at = name.find(suffix))
                name.erase(at, suffix.size());
            ids.insert(catalog.empty() ? name : catalog + L"/" + name);
            return true;
        },
        catalog.empty() ? RainfallRuleFolder : rainfallCatalogUri(catalog), L"*" + RainfallItemExtension,
        includeSubCatalogues ? 10 : 2);
    return true;
}

std::shared_ptr<solvane::Rainfall> RainfallManager::getRainfall(const std::wstring& id) const
{
    if (!isValid() || !IsValidRainfallID(id))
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
    if (SideFile::ReadJson(path, SideFile::RecordCap, item, nullptr, std::wstring(), true) != SideFile::Status::Ok)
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
    ++m_generation; // also when it fails part way
    if (!isValid() || !rainfall || !IsValidRainfallID(id) || fullFileName(id).empty())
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
    ++m_generation; // also when it fails part way
    if (!isValid() || !IsValidRainfallID(source) || !IsValidRainfallID(target))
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
        rainfallCatalogUri(sourceCatalog), sourceName + RainfallItemExtension, 2);

    bool ok = true;
    for (const std::wstring& name : listed) {
        const std::wstring from = m_library->getFilePath(rainfallCatalogUri(sourceCatalog) + L"/" + name);
        const std::wstring to = fullFileName(targetCatalog + L"/" + targetName + name.substr(sourceName.size()));
        // Written afresh, so a copy of a read-only built-in item can be edited.
        if (from.empty() || to.empty() || !SideFile::Copy(from, to, false))
            ok = false;
    }

    const std::wstring sourceItem = fullFileName(source);
    const QString sourceCompanion = QString::fromStdWString(sourceItem + RainfallDataFolderSuffix);
    const std::wstring targetItem = fullFileName(target);
    if (!sourceItem.empty() && QFileInfo(sourceCompanion).isDir() &&
        (targetItem.empty() ||
         !SideFile::CopyFolder(sourceCompanion.toStdWString(), targetItem + RainfallDataFolderSuffix, true)))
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
    ++m_generation; // also when it fails part way
    if (!isValid() || !IsValidRainfallID(id))
        return false;
    const std::wstring path = fullFileName(id + RainfallItemExtension);
    bool ok = !path.empty() && QFileInfo(QString::fromStdWString(path)).isFile() &&
              QFile::remove(QString::fromStdWString(path));
    const std::wstring companion = fullFileName(id);
    if (!companion.empty()) {
        const QString folder = QString::fromStdWString(companion + RainfallDataFolderSuffix);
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
    ++m_generation; // also when it fails part way
    if (!isValid() || !IsValidRainfallID(oldId) || !IsValidRainfallID(newId))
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
    if (!isValid() || !IsValidRainfallID(id))
        return false;
    const std::wstring path = fullFileName(id + RainfallItemExtension);
    return !path.empty() && QFileInfo(QString::fromStdWString(path)).isFile();
}

std::wstring RainfallManager::getModelDefaultRainfall()
{
    api::CoreModel* const bound = model();
    if (!bound)
        return std::wstring();
    std::wstring id = bound->getDefaultRainfallID();
    if (id.empty()) {
        id = ModelSettings::DefaultRainfallID;
        bound->setDefaultRainfallID(id);
    }
    return id;
}

void RainfallManager::resetModelDefaultRainfall()
{
    if (!model())
        return;
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const std::wstring id = getDefaultRainfallFromRule(services ? services->resourceDataPath() : std::wstring());
    if (IsValidRainfallID(id))
        setModelDefaultRainfall(id);
    else
        KVON_LOG(Log::Error, "default rainfall is invalid in the Rule file.");
}

std::wstring RainfallManager::getDefaultRainfallFromRule(const std::wstring& resourceFolder)
{
    PipeSizingRule rule;
    if (!rule.initialize(resourceFolder))
        return {};
    return Utf8ToW(rule.defaultRainfall());
}

bool RainfallManager::setModelDefaultRainfall(const std::wstring& id)
{
    api::CoreModel* const bound = model();
    if (!bound || !IsValidRainfallID(id) || getModelDefaultRainfall() == id)
        return false;
    bound->setDefaultRainfallID(id);
    // The analyses shown take the default: they are asked again.
    notify();
    return true;
}

bool RainfallManager::isModelDefaultRainfall(const std::wstring& id)
{
    return getModelDefaultRainfall() == id;
}

bool RainfallManager::UpdateRainfallConfigForPraxItem(solvane::RainfallConfig& config)
{
    Dom item;
    if (SideFile::ReadJson(config.getRainfallFilePath(), SideFile::RecordCap, item, nullptr, std::wstring(), true) !=
            SideFile::Status::Ok ||
        !item.isObject())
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
    if (!SideFile::WriteJson(copy, item, "\t", "\r\n", nullptr, sub.toStdWString()))
        return false;
    config.setRainfallFilePath(copy);
    config.setEquationParser(std::make_shared<JsEquationParser>());
    return true;
}

} // namespace kvon
