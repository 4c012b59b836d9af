/*
 * Turns parameter sets of part families into geometry, section, render info and SAT files by
 * sending JSON requests to worker processes, and keeps the results in a cache folder. The
 * parameters become a text, the text joins name, size and, for geometry, assembly and family
 * settings in a key, and the key's MD5 names the file unless the caller gives a target. A getter
 * looks for that file, locks its path, looks again and only then asks a worker through exchange.
 * New geometry and sections are also copied to a proxy folder under a coarser key, from which
 * createSnapshot fills another cache. The content domain must be set before geometry is requested.
 */
#include "ParametricInstanceManager.h"

#include "AssemblyGenerationInfo.h"
#include "CatalogManager.h"
#include "SFFLocker.h"
#include "workers/WorkerProcess.h"
#include "workers/WorkersPool.h"

#include <Oriv_ContentManager/PartsManager.h>
#include <Oriv_Platform/Hash/MD5Util.h>
#include <Oriv_Platform/Log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <locale>
#include <sstream>

namespace kvon {

namespace {

// The limit passed with each exchange, 30 seconds; a batch gets no more time than a single
// instance.
constexpr int64_t PimRequestTimeoutMs = 30000;
// A multi-instance request of this many entries is a large one for the pool.
constexpr size_t PimLargeBatch = 5;

// Keys and members are wide strings, Qt takes QString and the JSON text is UTF-8; these three
// convert between them.
QString pimQ(const std::wstring& text) { return QString::fromStdWString(text); }
std::string pimUtf8(const std::wstring& text) { return QString::fromStdWString(text).toStdString(); }
std::wstring pimWide(const std::string& text) { return QString::fromStdString(text).toStdWString(); }

// A generated geometry file counts only with its header: a file cut short
// by a crash is no cache entry.
bool pimIsSff(const std::wstring& path)
{
    // A missing file fails to open, and a file of fewer than four bytes gives a shorter array that
    // fails the comparison.
    QFile file(pimQ(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == "SFF0" || head == "SFZ0";
}

bool pimExists(const std::wstring& path) { return QFileInfo(pimQ(path)).isFile(); }
void pimRemove(const std::wstring& path) { QFile::remove(pimQ(path)); }

std::wstring pimWithExtension(const std::wstring& path, const wchar_t* extension)
{
    // A dot counts only after the last separator: "x.d/abc" becomes "x.d/abc.json" and not
    // "x.json", while "x.d/abc.sff" has its own extension replaced.
    const size_t dot = path.rfind(L'.');
    const size_t slash = path.find_last_of(L"/\\");
    const std::wstring stem = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash) ? path.substr(0, dot) : path;
    return stem + extension;
}

// Separators of keys and parameter strings inside a name or value are
// escaped, so two different requests never meet in one file name.
std::wstring pimEscape(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        // The backslash is escaped as well, else a value ending in one would merge with the
        // separator after it. "a,b=1" becomes "a\,b\=1".
        if (c == L'\\' || c == L',' || c == L'=' || c == L'#')
            out += L'\\';
        out += c;
    }
    return out;
}

std::string pimFixed(double value, int decimals)
{
    std::ostringstream out;
    // The classic locale keeps a decimal point and no digit grouping, so the same number gives the
    // same key whatever the regional settings.
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

std::string pimGeneral(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Fifteen significant digits keep binary noise out of the key: 0.1 is written as 0.1, where
    // seventeen would give 0.10000000000000001.
    out << std::setprecision(15) << value;
    return out.str();
}

// Logs an unreadable file under the calling function's name and leaves the decision to the caller;
// the batch getters treat such a file as not cached.
bool pimReadJson(const std::wstring& path, Dom& value, const char* function)
{
    std::string error;
    if (DomReaderJson::FromFilename(path, value, &error))
        return true;
    KVON_LOG(Log::Warning, "Malformed JSON file " << pimQ(path) << ": " << error << " (" << function << ")");
    return false;
}

std::string pimSend(const Dom& request, bool large)
{
    // The calling thread blocks here until the reply comes, with the file locks of its getter
    // still held.
    WorkersItem item = WorkersPool::Global().GetWorker(large);
    return item.SendAndWait(request.ToJson(), PimRequestTimeoutMs);
}

// Whether the reply says the request succeeded; `reply` holds what came.
bool pimSucceeded(const std::string& text, Dom& reply)
{
    // With no text there is nothing to parse, and reply keeps the value it had.
    if (text.empty())
        return false;
    reply = Dom::FromJson(text);
    // The default makes a reply without a result flag count as failed.
    return reply["Result"].asBool(false);
}

Dom pimPartInfos(const AssemblyGenerationInfo& assembly)
{
    Dom parts = Dom::Array();
    for (const PartGenerationInfo& part : assembly.partInfos) {
        Dom p = Dom::Object();
        // A single part is sent without its name, although the name still enters the key through
        // AppendAssemblyInfoHashParameters.
        if (assembly.partInfos.size() > 1 && !part.partName.empty())
            p["PartName"] = pimUtf8(part.partName);
        p["VolumeType"] = part.volumeType;
        // A part without textures sends no texture list at all rather than an empty one.
        if (!part.textureInfos.empty()) {
            Dom& textures = p["TextureInfos"].toArray();
            for (const TextureGenerationInfo& t : part.textureInfos) {
                Dom e = Dom::Object();
                e["PartMaterial"] = pimUtf8(t.partMaterial);
                e["PartTexture"] = pimUtf8(t.partTexture);
                e["OverrideTexture"] = pimUtf8(t.overriddenTexture);
                e["Width"] = t.width;
                e["Height"] = t.height;
                e["DiffuseColor"] = t.diffuseColor;
                e["AmbientColor"] = t.ambientColor;
                e["EmissiveColor"] = t.emissiveColor;
                e["SpecularColor"] = t.specularColor;
                textures.append(std::move(e));
            }
        }
        parts.append(std::move(p));
    }
    return parts;
}

// Locks taken in sorted path order, so two batches never wait on each other.
std::vector<std::shared_ptr<SFFLocker::Lock>> pimLockSorted(std::vector<std::wstring> paths)
{
    std::sort(paths.begin(), paths.end());
    // A batch may name a path twice; it must not ask again for a lock it already holds. unique
    // only drops neighbours, hence the sort before it.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    std::vector<std::shared_ptr<SFFLocker::Lock>> locks;
    for (const std::wstring& path : paths)
        locks.push_back(SFFLocker::Instance().lockSFF(path, true, false));
    return locks;
}

} // namespace

// The cache is usable only once m_cacheFolder is set. Without a resource cache folder, or when the
// folder cannot be made, it stays empty and the cached getters return empty results.
ParametricInstanceManager::ParametricInstanceManager(std::wstring modelDataFolder, std::wstring resourceDataPath,
                                                     std::wstring resourceCacheFolder)
    : m_modelDataFolder(std::move(modelDataFolder)),
      m_resourceDataPath(std::move(resourceDataPath)),
      m_resourceCacheFolder(std::move(resourceCacheFolder))
{
    if (m_resourceCacheFolder.empty())
        return;
    const QString folder = QDir(pimQ(m_resourceCacheFolder)).filePath(QStringLiteral("ParametricModelCache"));
    if (!QDir().mkpath(folder))
        return;
    // The trailing slash is part of the value, because paths are built by plain concatenation, as
    // in cachePath.
    m_cacheFolder = (folder + QLatin1Char('/')).toStdWString();
    // The workers write only below the cache folders they were given and
    // read only the folders they were given.
    WorkerProcess::RegisterFolders(m_cacheFolder, m_modelDataFolder, m_resourceDataPath);
}

ParametricInstanceManager::~ParametricInstanceManager() = default;

// The base leaves parameters as they are, while the local manager rounds them before they enter
// key and request. For values with more decimals the two therefore name different files.
void ParametricInstanceManager::RoundParametersStringValues(Dom&) const {}

LocalParametricInstanceManager::~LocalParametricInstanceManager() = default;

void LocalParametricInstanceManager::RoundParametersStringValues(Dom& params) const
{
    InternalRoundParametersStringValues(params);
}

// Rounds a floating value half up to three decimals, or to ten when its magnitude is at most
// 0.0005, so that small values are not flattened to zero. 1.23456 gives floor(1234.56 + 0.5) /
// 1000 = 1.235, while 0.0001234 takes the factor 1e10 and stays 0.0001234. Other types pass
// unchanged.
Dom ParametricInstanceManager::InternalRoundParametersStringValue(const Dom& value)
{
    if (!value.isDouble())
        return value;
    const double v = value.asDouble();
    const double s = v * v > 2.5e-7 ? 1000.0 : 1e10;
    return Dom(std::floor(v * s + 0.5) / s);
}

void ParametricInstanceManager::InternalRoundParametersStringValues(Dom& params)
{
    if (!params.isObject())
        return;
    // Only the top-level members are rounded; nested objects and arrays come back as they were.
    for (auto& member : params.objects())
        member.second = InternalRoundParametersStringValue(member.second);
}

// Adds one name=value pair, with a comma before it when the text already holds something. With
// `rounded` set, floating values are coarsened for the proxy key; otherwise they are written in
// full for the cache key and the request. A value without text is left out, so an empty string and
// a missing member give the same result.
void ParametricInstanceManager::appendParameterStringHelper(std::wstring& text, const Dom& value,
                                                            const std::wstring& name, bool rounded) const
{
    std::string valueText;
    if (value.isDouble()) {
        const double v = value.asDouble();
        if (rounded) {
            // Names containing Angle or Slope, in exactly this spelling, are rounded to one
            // decimal, others to two.
            const bool coarse = name.find(L"Angle") != std::wstring::npos || name.find(L"Slope") != std::wstring::npos;
            const double step = coarse ? 0.1 : 0.01;
            const double factor = coarse ? 10.0 : 100.0;
            // Values up to half a step from zero become zero, the rest round half up to a whole
            // step. A width of 2.4961 gives floor(249.61 + 0.5) = 250 and so 2.5; an angle of
            // 12.34 gives 123 and so 12.3.
            const double f = v * v > (step / 2) * (step / 2) ? std::floor(v * factor + 0.5) * step : 0.0;
            valueText = pimFixed(f, coarse ? 1 : 2);
            // Trailing zeros go first, then a bare point: "2.50" becomes "2.5" and "100.00"
            // becomes "100". The point stops the loop, so zeros before it are kept.
            while (!valueText.empty() && valueText.back() == '0')
                valueText.pop_back();
            if (!valueText.empty() && valueText.back() == '.')
                valueText.pop_back();
            // Negative zero would otherwise make a second key for the same value.
            if (valueText == "-0")
                valueText = "0";
        } else {
            valueText = pimGeneral(v);
        }
    } else if (value.isInt()) {
        // Our Dom gives no text for numbers: integers and flags are written
        // out, so they take part in the key.
        valueText = std::to_string(value.asInt());
    } else if (value.isBool()) {
        valueText = value.asBool() ? "true" : "false";
    } else {
        valueText = value.asString();
    }
    if (valueText.empty())
        return;
    if (!text.empty())
        text += L',';
    text += pimEscape(name) + L'=' + pimEscape(pimWide(valueText));
}

void ParametricInstanceManager::appendParameterStringHelper(std::wstring& text, const Dom& object, const char* key,
                                                            const std::wstring& name, bool rounded) const
{
    // Tested first, so that an absent member adds nothing to the text.
    if (object.has(key))
        appendParameterStringHelper(text, object[key], name, rounded);
}

// The result serves both as part of the key and as the parameter text sent to the worker. Pairs
// follow the order in which objects() yields the members, and anything but an object gives an
// empty text.
std::wstring ParametricInstanceManager::GetParametersString(const Dom& params, bool rounded) const
{
    std::wstring text;
    if (!params.isObject())
        return text;
    for (const auto& member : params.objects())
        appendParameterStringHelper(text, member.second, pimWide(member.first), rounded);
    return text;
}

// Each section opens with a # mark. "A=1" with volume type "solid" and a part "P" that has no type
// or textures gives "A=1#,VolumeType=solid#,PartName=P"; the comma after each mark appears because
// the text is no longer empty. A null assembly leaves the text alone, while one without parts
// still adds its mark, so the two have different keys.
std::wstring ParametricInstanceManager::AppendAssemblyInfoHashParameters(const std::wstring& text,
                                                                         const AssemblyGenerationInfo* assembly,
                                                                         bool rounded) const
{
    if (!assembly)
        return text;
    std::wstring s = text + L"#";
    appendParameterStringHelper(s, Dom(assembly->volumeType), L"VolumeType", rounded);
    for (const PartGenerationInfo& part : assembly->partInfos) {
        s += L"#";
        appendParameterStringHelper(s, Dom(pimUtf8(part.partName)), L"PartName", rounded);
        appendParameterStringHelper(s, Dom(part.volumeType), L"PartVolumeType", rounded);
        // Names and order of these fields are part of the file name: after a change to either,
        // files already cached for textured parts are no longer found.
        for (const TextureGenerationInfo& t : part.textureInfos) {
            appendParameterStringHelper(s, Dom(pimUtf8(t.partMaterial)), L"PartMaterial", rounded);
            appendParameterStringHelper(s, Dom(pimUtf8(t.partTexture)), L"PartTexture", rounded);
            appendParameterStringHelper(s, Dom(pimUtf8(t.overriddenPartStyle)), L"OverriddenPartStyle", rounded);
            appendParameterStringHelper(s, Dom(pimUtf8(t.relativeTexture)), L"RelativeTexture", rounded);
            appendParameterStringHelper(s, Dom(t.width), L"Width", rounded);
            appendParameterStringHelper(s, Dom(t.height), L"Height", rounded);
            appendParameterStringHelper(s, Dom(t.ambientColor), L"AmbientColor", rounded);
            appendParameterStringHelper(s, Dom(t.diffuseColor), L"DiffuseColor", rounded);
            appendParameterStringHelper(s, Dom(t.emissiveColor), L"EmissiveColor", rounded);
            appendParameterStringHelper(s, Dom(t.specularColor), L"SpecularColor", rounded);
        }
    }
    return s;
}

// Adds the family's flip flags, rotation and translation, so that changing them in the catalogue
// leads to a new file instead of the old one. Without a content domain, a parts manager or a
// matching definition the text is returned unchanged.
std::wstring ParametricInstanceManager::AppendPartFamilyHashParameters(const std::wstring& text,
                                                                       const std::wstring& familyName,
                                                                       bool rounded) const
{
    std::wstring s = text;
    if (m_contentDomain.empty())
        return s;
    const auto catalogs = getCatalogManager(m_contentDomain);
    const auto parts = catalogs ? catalogs->PartsManager() : nullptr;
    if (!parts)
        return s;
    // The family's own item, where the generator reads it too, spares
    // reading every catalogue of the domain for two flags.
    ContentManagement::PartDefinition definition = parts->getPartItem(pimUtf8(familyName));
    // The name is tried as a family id only when no item answers to it.
    if (!definition.isValid())
        definition = parts->getPartDefinitionById(pimUtf8(familyName));
    if (!definition.isValid())
        return s;
    for (const auto& property : definition.getProperties())
        if (property.first == "FlipYZ" || property.first == "InvertUp")
            appendParameterStringHelper(s, Dom(property.second), pimWide(property.first), rounded);
    const ContentManagement::PartTransform transform = definition.getTransform();
    const auto appendTriple = [&](const double* values, const wchar_t* prefix) {
        // A triple of zeros adds nothing, but one non-zero axis writes all three: a rotation of 0,
        // 90, 0 gives RotationX=0,RotationY=90,RotationZ=0.
        if (values[0] == 0.0 && values[1] == 0.0 && values[2] == 0.0)
            return;
        const wchar_t* axes[] = {L"X", L"Y", L"Z"};
        // Rounded here explicitly, because a base manager does not round values by itself.
        for (int i = 0; i < 3; ++i)
            appendParameterStringHelper(s, InternalRoundParametersStringValue(Dom(values[i])),
                                        std::wstring(prefix) + axes[i], rounded);
    };
    appendTriple(transform.rotation, L"Rotation");
    appendTriple(transform.translation, L"Translation");
    return s;
}

std::shared_ptr<ParametricPartCatalog::CatalogManager>
ParametricInstanceManager::getCatalogManager(const std::wstring& contentDomain) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each thread gets its own manager for each domain, made on first use and kept with this
    // object. The mutex covers only the lookup in the maps, not later work with the manager, so
    // the result belongs on the calling thread.
    auto& managers = m_catalogManagers[std::this_thread::get_id()];
    auto& manager = managers[contentDomain];
    if (!manager)
        manager = std::make_shared<ParametricPartCatalog::CatalogManager>(m_modelDataFolder, m_modelDataFolder,
                                                                          m_cacheFolder, contentDomain);
    return manager;
}

// Builds the text whose MD5 names a geometry file. "Beam" in size "S1" with "W=2", no assembly and
// no content domain gives "BeamS1#W=2#". Single and batch requests both build their keys here,
// which lets one find the files of the other.
std::wstring ParametricInstanceManager::sffKey(const std::wstring& name, const std::wstring& sizeId,
                                               const std::wstring& params, const AssemblyGenerationInfo* assembly,
                                               bool rounded) const
{
    return pimEscape(name) + pimEscape(sizeId) + L"#"
        + AppendPartFamilyHashParameters(AppendAssemblyInfoHashParameters(params, assembly, rounded), name, rounded)
        + L"#";
}

std::wstring ParametricInstanceManager::cachePath(const std::wstring& key, const wchar_t* extension, bool proxy) const
{
    // The digest gives a name of fixed length even when the parameters are long or hold characters
    // that a file name cannot. Proxy entries live in their own subfolder, so they do not mix with
    // full keys.
    return m_cacheFolder + (proxy ? L"proxy/" : L"") + MD5Util::Of(pimUtf8(key)).toString() + extension;
}

// Called after a new file has been written, with a key made of rounded values. Instances that
// differ by less than the rounding share one entry, and the first to arrive stays.
void ParametricInstanceManager::proxyCopy(const std::wstring& key, const std::wstring& file, const wchar_t* extension,
                                          const std::wstring& companion) const
{
    QDir().mkpath(pimQ(m_cacheFolder + L"proxy"));
    const std::wstring proxy = cachePath(key, extension, true);
    if (pimExists(proxy))
        return; // a proxy entry is never overwritten
    QFile::copy(pimQ(file), pimQ(proxy));
    // The companion takes the proxy's stem rather than its own, so that the pair can be found
    // together.
    if (!companion.empty())
        QFile::copy(pimQ(companion), pimQ(pimWithExtension(proxy, L".json")));
}

Dom ParametricInstanceManager::bodyHeader(const std::wstring& target) const
{
    Dom body = Dom::Object();
    body["Units"] = "m";
    // An empty target is left out of the body. getA2D uses this, as its section comes back in the
    // reply and not in a file.
    if (!target.empty())
        body["Target"] = pimUtf8(target);
    body["ResourcesFolder"] = pimUtf8(m_resourceDataPath);
    body["ModelFolder"] = pimUtf8(m_modelDataFolder);
    return body;
}

// `params` is a pointer so that null can leave the member out: batches carry parameters for each
// instance, and render info has none.
Dom ParametricInstanceManager::partBody(const std::wstring& target, const std::wstring* params, const std::wstring& name,
                                        const std::wstring& sizeId) const
{
    Dom body = bodyHeader(target);
    if (params)
        body["Params"] = pimUtf8(*params);
    body["Name"] = pimUtf8(name);
    body["sizeId"] = pimUtf8(sizeId);
    return body;
}

// The getters' common way to the workers. It returns true only when the reply reports success; on
// failure the details are logged here, and the caller is left to clean up its own files. The body
// is taken by value and moved on, which spares copying a large batch.
bool ParametricInstanceManager::exchange(const char* action, Dom body, Dom& reply, bool large) const
{
    Dom request = Dom::Object();
    request["Action"] = action;
    request["Body"] = std::move(body);
    const std::string text = pimSend(request, large);
    if (pimSucceeded(text, reply))
        return true;
    // Without text there is no reply to take details from.
    if (!text.empty())
        processException(reply);
    return false;
}

void ParametricInstanceManager::processException(const Dom& reply)
{
    if (!reply.has("Body"))
        return;
    const Dom& body = reply["Body"];
    const Dom& exception = body["Exception"];
    // The exception comes either as plain text or as an object with a type and a value; both forms
    // are logged.
    if (exception.isString())
        KVON_LOG(Log::Error, "Exception: " << exception.asString());
    else if (body.has("Exception"))
        KVON_LOG(Log::Error, exception["Type"].asString() << ":" << exception["Value"].asString());
    // These fields tell which request failed; they are logged only where the reply repeats them.
    for (const char* key : {"Name", "ContentDomain", "PartSizeId", "HALVORPath", "Target"})
        if (body.has(key))
            KVON_LOG(Log::Info, key << ": " << body[key].asString());
}

// Generates one geometry file and its companion JSON. The caller must hold the lock on `sff`,
// because a failure deletes that file. `params` is the finished text for the worker, while
// `rawParams` serves only to build the proxy key.
bool ParametricInstanceManager::createSFF(const std::wstring& sff, const std::wstring& json,
                                          const std::wstring& params, const std::wstring& name,
                                          const std::wstring& sizeId, const Dom& rawParams, Dom* info,
                                          bool retrieveParams, const AssemblyGenerationInfo* assembly,
                                          const std::wstring& partFilePath) const
{
    if (name.empty())
        return false;
    Dom body = partBody(sff, &params, name, sizeId);
    body["RetrieveParams"] = retrieveParams;
    if (!partFilePath.empty())
        body["HalvorPath"] = pimUtf8(partFilePath);
    if (!m_contentDomain.empty())
        body["ContentDomain"] = pimUtf8(m_contentDomain);
    // The volume type of the assembly is sent only together with parts.
    if (assembly && !assembly->partInfos.empty()) {
        if (!assembly->volumeType.empty())
            body["VolumeType"] = assembly->volumeType;
        body["PartInfos"] = pimPartInfos(*assembly);
    }
    Dom reply;
    // A reported success is not enough: the file must be there with its header. A given part file
    // path selects the other action.
    if (!exchange(partFilePath.empty() ? "SFF" : "SFFPV", std::move(body), reply, false) || !pimIsSff(sff)) {
        pimRemove(sff); // a failed request never leaves a cached file
        return false;
    }
    Dom result = reply["Body"];
    result["modelHandling"] = 1;
    // Both files or neither: geometry without its JSON is removed again, since a getter that wants
    // no info would accept it as complete.
    if (!DomWriterJson::ToFilename(json, result)) {
        pimRemove(sff);
        return false;
    }
    if (info)
        *info = result;
    // The rounded text has to be made anew from the values, as `params` is already text in full
    // precision.
    Dom x = rawParams;
    RoundParametersStringValues(x);
    proxyCopy(sffKey(name, sizeId, GetParametersString(x, true), assembly, true), sff, L".sff", json);
    return true;
}

// Returns the path of the cached or newly made geometry, or an empty string when there is no cache
// folder or the request fails. The lock is released before the return, so the caller holds only a
// name.
std::wstring ParametricInstanceManager::getSFF(const std::wstring& name, const std::wstring& sizeId, const Dom& params,
                                               Dom* info, bool retrieveParams, const AssemblyGenerationInfo* assembly,
                                               const Dom* keyParams) const
{
    if (m_cacheFolder.empty())
        return std::wstring();
    Dom x = keyParams ? *keyParams : params;
    RoundParametersStringValues(x);
    const std::wstring P = GetParametersString(x, false);
    const std::wstring sff = cachePath(sffKey(name, sizeId, P, assembly, false), L".sff", false);
    const std::wstring json = pimWithExtension(sff, L".json");
    // The JSON is required only when info is wanted; geometry found without it is then generated
    // again.
    auto hit = [&] { return pimIsSff(sff) && (!info || pimExists(json)); };
    bool fromReply = false;
    if (!hit()) {
        std::vector<std::wstring> paths{sff};
        if (info)
            paths.push_back(json);
        const auto locks = pimLockSorted(paths);
        // Another caller may have made the file while this one waited for the lock, so a second
        // look can save the costly request.
        if (!hit()) {
            if (!createSFF(sff, json, P, name, sizeId, params, info, retrieveParams, assembly))
                return std::wstring();
            // createSFF has already filled info from the reply, so the JSON just written need not
            // be read back.
            fromReply = true;
        }
    }
    if (!pimIsSff(sff))
        return std::wstring();
    if (info && !fromReply)
        pimReadJson(json, *info, "kvon::ParametricInstanceManager::getSFFImpl");
    return sff;
}

// The variant for a given part file, which createSFF sends under its own action. No info is
// returned, so only the geometry path is locked, and the header check at the end decides the
// answer whether or not createSFF reported success.
std::wstring ParametricInstanceManager::getSFF(const std::wstring& name, const std::wstring& sizeId,
                                               const std::wstring& partFilePath, const Dom& params) const
{
    if (m_cacheFolder.empty())
        return std::wstring();
    Dom x = params;
    RoundParametersStringValues(x);
    const std::wstring P = GetParametersString(x, false);
    const std::wstring sff = cachePath(sffKey(name, sizeId, P, nullptr, false), L".sff", false);
    if (pimIsSff(sff))
        return sff;
    const auto lock = SFFLocker::Instance().lockSFF(sff, true, false);
    if (!pimIsSff(sff))
        createSFF(sff, pimWithExtension(sff, L".json"), P, name, sizeId, params, nullptr, false, nullptr, partFilePath);
    return pimIsSff(sff) ? sff : std::wstring();
}

std::wstring ParametricInstanceManager::GetSFF(const std::wstring& name, const std::wstring& sizeId, const Dom& params,
                                               Dom& info, const std::wstring& modelFolder,
                                               const std::wstring& resourcesFolder, const std::wstring& cacheRoot,
                                               const std::wstring& contentDomain, bool retrieveParams,
                                               const AssemblyGenerationInfo* assembly)
{
    // A manager for this one request. The domain is set before getSFF runs, since it decides
    // whether the family settings enter the key; the catalogue managers made on the way go with
    // the temporary object.
    ParametricInstanceManager manager(modelFolder, resourcesFolder, cacheRoot);
    manager.setContentDomain(contentDomain);
    return manager.getSFF(name, sizeId, params, &info, retrieveParams, assembly, nullptr);
}

std::wstring ParametricInstanceManager::GetA2D(const std::wstring& name, const std::wstring& sizeId, const Dom& params,
                                               Dom& section, const std::wstring& modelFolder,
                                               const std::wstring& resourcesFolder, const std::wstring& cacheRoot,
                                               const std::wstring& contentDomain)
{
    ParametricInstanceManager manager(modelFolder, resourcesFolder, cacheRoot);
    manager.setContentDomain(contentDomain);
    return manager.getA2D(name, sizeId, params, section);
}

std::wstring ParametricInstanceManager::getA2D(const std::wstring& name, const std::wstring& sizeId, const Dom& params,
                                               Dom& section) const
{
    if (m_cacheFolder.empty())
        return std::wstring();
    Dom x = params;
    RoundParametersStringValues(x);
    const std::wstring P = GetParametersString(x, false);
    // The section key holds name, size and parameters alone. getMultipleA2D builds it in the same
    // form, so the two share files.
    const std::wstring path = cachePath(pimEscape(name) + pimEscape(sizeId) + L"#" + P + L"#", L".a2dsection", false);
    if (!pimExists(path)) {
        const auto lock = SFFLocker::Instance().lockSFF(path, true, false);
        if (!pimExists(path)) {
            if (name.empty())
                return std::wstring();
            Dom body = partBody(std::wstring(), &P, name, sizeId);
            if (!m_contentDomain.empty())
                body["ContentDomain"] = pimUtf8(m_contentDomain);
            Dom reply;
            // The section arrives in the reply, so the cache file is written here and not by the
            // worker. `section` is set only after the write, so a failure leaves the caller's
            // value untouched.
            if (!exchange("A2D", std::move(body), reply, false) || !DomWriterJson::ToFilename(path, reply["Body"]))
                return std::wstring();
            section = reply["Body"];
            proxyCopy(pimEscape(name) + pimEscape(sizeId) + L"#" + GetParametersString(x, true) + L"#", path,
                      L".a2dsection", std::wstring());
            return path;
        }
    }
    // Reached for a file that was cached at once, and for one that another caller made while this
    // one waited.
    pimReadJson(path, section, "kvon::ParametricInstanceManager::getA2DImpl");
    return path;
}

std::wstring ParametricInstanceManager::getPartRenderInfo(const std::wstring& name, const std::wstring& sizeId) const
{
    if (m_cacheFolder.empty())
        return std::wstring();
    // The leading # and the fixed word keep this key apart from those built of parameters; render
    // info depends on name and size only.
    const std::wstring path = cachePath(L"#" + pimEscape(name) + L"#" + pimEscape(sizeId) + L"#PartRenderInfo#",
                                        L".renderInfo", false);
    if (pimExists(path))
        return path;
    const auto lock = SFFLocker::Instance().lockSFF(path, true, false);
    if (!pimExists(path) && !name.empty()) {
        Dom body = partBody(path, nullptr, name, sizeId);
        if (!m_contentDomain.empty())
            body["ContentDomain"] = pimUtf8(m_contentDomain);
        Dom reply;
        // The reply's body is saved under the path that was also sent as target. Whether that
        // worked is judged by the file itself in the last line.
        if (exchange("GetRenderInfo", std::move(body), reply, false))
            DomWriterJson::ToFilename(path, reply["Body"]);
    }
    return pimExists(path) ? path : std::wstring();
}

// Exports one instance to a path the caller chooses, and returns the path of the file or an empty
// string. Unlike the other getters it takes a target that may be a bare file name, a full path or
// a folder.
std::wstring ParametricInstanceManager::getSAT(const std::wstring& name, const std::wstring& sizeId, const Dom& params,
                                               const std::wstring& target, const AssemblyGenerationInfo* assembly) const
{
    if (target.empty())
        return std::wstring();
    Dom x = params;
    RoundParametersStringValues(x);
    const std::wstring P = GetParametersString(x, false);
    // Qt gives "." as the path of a bare name such as "a.sat", which then goes into the cache
    // folder; a target with a folder is used as given.
    std::wstring output = QFileInfo(pimQ(target)).path() == QLatin1String(".") ? m_cacheFolder + target : target;
    // An existing folder receives a file named by the full geometry key, so different parameters
    // give different files there.
    if (QFileInfo(pimQ(output)).isDir())
        output = QDir(pimQ(output)).filePath(QString::fromStdWString(
                     MD5Util::Of(pimUtf8(sffKey(name, sizeId, P, assembly, false))).toString() + L".sat")).toStdWString();
    // An existing file is returned as it stands, whatever parameters it was made with. A caller
    // who names the file and wants a new export has to choose a new name.
    if (pimExists(output))
        return output;
    const auto lock = SFFLocker::Instance().lockSFF(target, true, false);
    // Without a name an existing export is still served; nothing is made.
    if (pimExists(output) || name.empty())
        return pimExists(output) ? output : std::wstring();
    Dom body = partBody(output, &P, name, sizeId);
    if (!m_contentDomain.empty())
        body["ContentDomain"] = pimUtf8(m_contentDomain);
    Dom reply;
    if (!exchange("SAT", std::move(body), reply, false))
        return std::wstring();
    // The worker writes the output itself, so its success is confirmed by looking for the file.
    return pimExists(output) ? output : std::wstring();
}

// Gives the text that leads from instance `a` to instance `b`. Members with equal values are
// dropped and differing ones take the value of `b`: from {W: 1.0, H: 2.0} to {W: 1.0, H: 3.0} the
// result is "H=3". Members found only in `a` stay with their old value.
std::wstring ParametricInstanceManager::recombineDimensions(const Dom& a, const Dom& b) const
{
    // The map sorts by name, so the pairs come out in name order.
    std::map<std::string, Dom> m;
    if (a.isObject())
        for (const auto& member : a.objects())
            m[member.first] = member.second;
    if (b.isObject()) {
        for (const auto& member : b.objects()) {
            const Dom& v = member.second;
            auto it = m.find(member.first);
            // Stays false for types not compared below, so such values are sent again even when
            // they have not changed.
            bool equal = false;
            if (it != m.end()) {
                const Dom& w = it->second;
                if (v.isDouble()) {
                    // Numbers up to 0.001 apart count as equal, since the squared difference is
                    // compared with 1e-6.
                    const double d = v.asDouble() - w.asDouble(0.0);
                    equal = d * d <= 1e-6;
                } else if (v.isBool()) {
                    equal = v.asBool() == w.asBool(false);
                } else if (v.isString()) {
                    equal = v.asString() == w.asString();
                }
            }
            if (equal)
                m.erase(it);
            else
                m[member.first] = v;
        }
    }
    std::wstring text;
    if (!m.empty()) {
        for (const auto& member : m)
            appendParameterStringHelper(text, member.second, pimWide(member.first), false);
        return text;
    }
    // When nothing differs, the first pair of `b` is sent so that the text is not empty. A first
    // value without text gives just its name and an equals sign.
    if (b.isObject() && b.size() > 0) {
        const auto& first = *b.objects().begin();
        std::wstring value;
        appendParameterStringHelper(value, first.second, pimWide(first.first), false);
        return value.empty() ? pimEscape(pimWide(first.first)) + L"=" : value;
    }
    return text;
}

namespace {

// One instance of a batch while it is served.
struct PimBatchEntry {
    // Index of the first entry with the same digest, or -1. That entry is never a repeat itself,
    // so one step leads to the one that is served.
    int duplicateOf = -1;
    // To be made by a worker; set in pimClassify and cleared again if the file turns up once the
    // lock is held.
    bool generate = false;
    // The file at `path` can be handed out, because it was found there or has been generated and
    // saved.
    bool cached = false;
    // Parameter text in full precision, used for the cache key.
    std::wstring full;
    // The coarser parameter text, used only for the proxy key.
    std::wstring rounded;
    // Text sent for this instance in a section batch; getMultipleSFF leaves it empty and sends
    // `full`.
    std::wstring request;
    std::wstring path;
    std::string digest;
};

// Sorts a batch into instances already cached, repeats of an earlier one and
// instances to generate, whose files are then locked (in path order) and
// looked at again. The locks are held until the batch is done.
std::vector<std::shared_ptr<SFFLocker::Lock>> pimClassify(std::vector<PimBatchEntry>& entries,
                                                          const std::function<bool(size_t)>& cached)
{
    std::map<std::string, size_t> firstOf;
    std::vector<std::wstring> toLock;
    for (size_t i = 0; i < entries.size(); ++i) {
        PimBatchEntry& e = entries[i];
        // Only the first entry with a digest is looked up, locked and generated; later ones just
        // point to it.
        const auto first = firstOf.find(e.digest);
        if (first != firstOf.end()) {
            e.duplicateOf = int(first->second);
            continue;
        }
        firstOf[e.digest] = i;
        // `cached` runs once here without a lock and once more below for entries to generate. In
        // getMultipleA2D it also loads the section, so it must bear being repeated.
        e.cached = cached(i);
        e.generate = !e.cached;
        if (e.generate)
            toLock.push_back(e.path);
    }
    // Locking waits until the whole batch has been sorted out, because the common order needs all
    // the paths at once.
    auto locks = pimLockSorted(toLock);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].generate && cached(i)) { // made by another caller meanwhile
            entries[i].generate = false;
            entries[i].cached = true;
        }
    return locks;
}

} // namespace

std::vector<std::wstring> ParametricInstanceManager::getMultipleSFF(
    const std::wstring& name, const std::wstring& sizeId, const std::vector<Dom>& requestParams,
    const std::vector<Dom>& keyParams, const Dom&, const std::vector<const AssemblyGenerationInfo*>& assemblies,
    bool retrieveParams)
{
    // One result for each request, in the same order; an empty string marks an instance that could
    // not be had. Vectors of different sizes, an empty name or a missing cache folder leave them
    // all empty.
    std::vector<std::wstring> results(requestParams.size());
    if (requestParams.empty() || keyParams.size() != requestParams.size() || name.empty()
        || assemblies.size() != requestParams.size() || m_cacheFolder.empty())
        return results;
    const size_t n = requestParams.size();
    std::vector<PimBatchEntry> entries(n);
    for (size_t i = 0; i < n; ++i) {
        PimBatchEntry& e = entries[i];
        Dom x = keyParams[i];
        RoundParametersStringValues(x);
        e.full = GetParametersString(x, false);
        e.rounded = GetParametersString(x, true);
        e.digest = pimUtf8(MD5Util::Of(pimUtf8(sffKey(name, sizeId, e.full, assemblies[i], false))).toString());
        e.path = m_cacheFolder + pimWide(e.digest) + L".sff";
    }
    // Stricter than getSFF: the JSON must also parse, or the instance is generated again. Its
    // existence is tested first, as reading a missing file would be logged as malformed JSON.
    const auto locks = pimClassify(entries, [&](size_t i) {
        const std::wstring json = pimWithExtension(entries[i].path, L".json");
        Dom scratch;
        return pimIsSff(entries[i].path) && pimExists(json)
            && pimReadJson(json, scratch, "kvon::ParametricInstanceManager::getMultipleSFFImpl");
    });
    Dom body = partBody(L"*", nullptr, name, sizeId);
    body["ContentDomain"] = pimUtf8(m_contentDomain);
    body["RetrieveParams"] = retrieveParams;
    // A reference into `body`, so it may be used only until the body is moved into exchange.
    Dom& multi = body["MultiRequestBody"].toArray();
    std::vector<size_t> generated;
    for (size_t i = 0; i < n; ++i) {
        PimBatchEntry& e = entries[i];
        if (!e.generate)
            continue;
        Dom m = Dom::Object();
        m["Target"] = pimUtf8(e.path);
        m["Params"] = pimUtf8(e.full);
        if (assemblies[i] && !assemblies[i]->partInfos.empty())
            m["PartInfos"] = pimPartInfos(*assemblies[i]);
        multi.append(std::move(m));
        // Position j in this list matches position j in the request and in the reply; this is the
        // only link between a reply and its entry.
        generated.push_back(i);
    }
    if (!generated.empty()) {
        Dom reply;
        const bool ok = exchange("MSFF", std::move(body), reply, generated.size() >= PimLargeBatch);
        // A reply that does not match the request is no answer at all.
        const bool matches = ok && reply["Body"].isArray() && reply["Body"].size() == generated.size();
        for (size_t j = 0; j < generated.size(); ++j) {
            PimBatchEntry& e = entries[generated[j]];
            // After a matching reply each instance stands for itself, and one bad file leaves the
            // others valid. After a failed or mismatched reply every requested file is removed.
            if (!matches || !pimIsSff(e.path)) {
                pimRemove(e.path);
                continue;
            }
            Dom info = reply["Body"][j];
            info["modelHandling"] = 1;
            const std::wstring json = pimWithExtension(e.path, L".json");
            if (!DomWriterJson::ToFilename(json, info)) {
                pimRemove(e.path);
                continue;
            }
            e.cached = true;
            // The same proxy name as a single request's for this instance:
            // rounded appendices, so that a snapshot holds one entry per part.
            proxyCopy(sffKey(name, sizeId, e.rounded, assemblies[generated[j]], true), e.path, L".sff", json);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const PimBatchEntry& e = entries[i];
        // A repeat takes the path of its first instance, including one that has only just been
        // generated.
        const PimBatchEntry& source = e.duplicateOf >= 0 ? entries[size_t(e.duplicateOf)] : e;
        if (source.cached)
            results[i] = source.path;
    }
    return results;
}

// Fills one section for each entry of `keyParams`, and the file names if wanted. It returns false
// when nothing was asked for, there is no cache folder, the request or a write fails, or something
// had to be generated without a name; sections may then be filled only in part.
bool ParametricInstanceManager::getMultipleA2D(const std::wstring& name, const std::wstring& sizeId,
                                               const std::vector<Dom>& requestParams, const std::vector<Dom>& keyParams,
                                               const Dom& base, std::vector<Dom>& sections,
                                               std::vector<std::wstring>* names) const
{
    sections.clear();
    if (keyParams.empty())
        return false;
    const size_t n = keyParams.size();
    sections.resize(n);
    if (names)
        names->assign(n, std::wstring());
    if (m_cacheFolder.empty())
        return false;
    std::vector<PimBatchEntry> entries(n);
    for (size_t i = 0; i < n; ++i) {
        PimBatchEntry& e = entries[i];
        Dom x = keyParams[i];
        RoundParametersStringValues(x);
        e.full = GetParametersString(x, false);
        e.rounded = GetParametersString(x, true);
        // `requestParams` may be shorter than `keyParams`; the remaining instances use their key
        // values.
        Dom r = i < requestParams.size() ? requestParams[i] : keyParams[i];
        RoundParametersStringValues(r);
        e.request = GetParametersString(r, false);
        e.digest = pimUtf8(MD5Util::Of(pimUtf8(pimEscape(name) + pimEscape(sizeId) + L"#" + e.full + L"#")).toString());
        e.path = m_cacheFolder + pimWide(e.digest) + L".a2dsection";
    }
    // The test reads the section into its final place, so a cached instance needs no second read.
    const auto locks = pimClassify(entries, [&](size_t i) {
        return pimExists(entries[i].path)
            && pimReadJson(entries[i].path, sections[i], "kvon::ParametricInstanceManager::getMultipleA2DImpl");
    });
    // Each request string holds the differences from the one sent before
    // it: after a gap (a cached or repeated instance) it is rebuilt from the
    // last instance sent, or the size's base values.
    const Dom* last = &base;
    std::vector<size_t> generated;
    Dom multi = Dom::Array();
    for (size_t i = 0; i < n; ++i) {
        PimBatchEntry& e = entries[i];
        if (!e.generate)
            continue;
        // If instance 0 is sent and instance 1 is cached, the text of instance 2 is rebuilt
        // against instance 0, because the worker has not seen instance 1. If instance 0 is cached,
        // instance 1 is rebuilt against the base values.
        if (i > 0 && !entries[i - 1].generate)
            e.request = recombineDimensions(*last, keyParams[i]);
        last = &keyParams[i];
        multi.append(Dom(pimUtf8(e.request)));
        generated.push_back(i);
    }
    // Without a name nothing can be made; what is cached is still served.
    const bool complete = generated.empty() || !name.empty();
    if (!generated.empty() && complete) {
        Dom body = partBody(L"*", nullptr, name, sizeId);
        body["ContentDomain"] = pimUtf8(m_contentDomain);
        body["RetrieveParams"] = true;
        body["MultiParams"] = std::move(multi);
        Dom reply;
        if (!exchange("MA2D", std::move(body), reply, false))
            return false;
        // Sections are matched to instances by position alone, so a reply of another length cannot
        // be assigned.
        if (!reply["Body"].isArray() || reply["Body"].size() != generated.size())
            return false;
        for (size_t j = 0; j < generated.size(); ++j) {
            PimBatchEntry& e = entries[generated[j]];
            sections[generated[j]] = reply["Body"][j];
            // Sections written before a failed one stay in the cache, where the next call finds
            // them.
            if (!DomWriterJson::ToFilename(e.path, sections[generated[j]]))
                return false;
            e.cached = true;
            proxyCopy(pimEscape(name) + pimEscape(sizeId) + L"#" + e.rounded + L"#", e.path, L".a2dsection",
                      std::wstring());
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const PimBatchEntry& e = entries[i];
        // Copied only at this point, because the first instance may have received its section from
        // the reply above.
        if (e.duplicateOf >= 0)
            sections[i] = sections[size_t(e.duplicateOf)];
        const PimBatchEntry& source = e.duplicateOf >= 0 ? entries[size_t(e.duplicateOf)] : e;
        if (names && source.cached)
            (*names)[i] = source.path;
    }
    return complete;
}

bool ParametricInstanceManager::createSnapshot(const std::wstring& fromRoot, const std::wstring& toRoot)
{
    const QDir source(QDir(pimQ(fromRoot)).filePath(QStringLiteral("ParametricModelCache/proxy")));
    // Without a proxy folder there is nothing to copy; this counts as success and leaves the
    // target as it was.
    if (!source.exists())
        return true;
    const QString target = QDir(pimQ(toRoot)).filePath(QStringLiteral("ParametricModelCache"));
    // Cleared first, since QFile::copy does not overwrite an existing file. The proxy folder lies
    // inside the cache folder, so the two roots must be different.
    QDir(target).removeRecursively();
    if (!QDir().mkpath(target))
        return false;
    bool ok = true;
    // The copy stands before the && so that one failure does not stop the remaining files. They
    // land in the cache folder itself and not in a proxy subfolder.
    for (const QFileInfo& file : source.entryInfoList(QDir::Files | QDir::NoSymLinks))
        ok = QFile::copy(file.filePath(), QDir(target).filePath(file.fileName())) && ok;
    return ok;
}

bool ParametricInstanceManager::clearSnapshot(const std::wstring& root)
{
    QDir cache(QDir(pimQ(root)).filePath(QStringLiteral("ParametricModelCache")));
    // The whole cache folder goes, proxy entries included; a folder that does not exist counts as
    // cleared.
    return !cache.exists() || cache.removeRecursively();
}

void ParametricInstanceManager::clearWorkerPool()
{
    // The pool is the global one, so this concerns every manager in the process.
    WorkersPool::Global().Clear();
}

} // namespace kvon
