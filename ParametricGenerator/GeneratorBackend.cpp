#include "GeneratorBackend.h"

#include "ShapeRecipe.h"

#include <Oriv_Platform/Files/SideFile.h>
#include <Styles/parametric/PraxItem.h>
#include <Styles/parametric/sff_write.h>
#include <Styles/parametric/workers/WorkerFrame.h>

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <set>

namespace kvon::ParametricGenerator {

namespace {

constexpr qint64 GeneratorMaxSideFile = 4 * 1024 * 1024;

class StringStream : public sff_output_stream {
public:
    explicit StringStream(std::string& bytes) : m_bytes(bytes) {}
    bool write(const void* data, uint32_t count) override
    {
        m_bytes.append(static_cast<const char*>(data), count);
        return true;
    }

private:
    std::string& m_bytes;
};

// A name from a request becomes a folder name: nothing that climbs out.
bool safeName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// A file of a family: a regular file (a link or a FIFO is refused, never
// followed or waited on) of at most 4 MiB. `what` names it in `error`.
bool readSmallFile(const QString& path, const std::string& what, QByteArray& bytes, std::string& error)
{
    std::string text;
    const QFileInfo info(path);
    const SideFile::Status status = SideFile::Read(path.toStdWString(), GeneratorMaxSideFile, text, nullptr,
                                                   info.absolutePath().toStdWString());
    if (status == SideFile::Status::Ok) {
        bytes = QByteArray::fromStdString(text);
        return true;
    }
    if (status == SideFile::Status::Missing)
        error = "no " + what;
    else if (info.size() > GeneratorMaxSideFile && !info.isSymLink())
        error = "the " + what + " is larger than 4 MiB (" + std::to_string(info.size()) + " bytes)";
    else
        error = "the " + what + " is no regular file";
    return false;
}

// Parameter names of kind LENGTH in the family's "param.xml" (none when it
// is missing); false when it is there but cannot be read.
bool lengthParameters(const QString& paramXml, const std::string& what, std::set<std::string>& names,
                      std::string& error)
{
    QByteArray bytes;
    if (!QFileInfo::exists(paramXml) && !QFileInfo(paramXml).isSymLink())
        return true;
    if (!readSmallFile(paramXml, what, bytes, error))
        return false;
    QXmlStreamReader xml(bytes);
    QString name, type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Param")) {
            name.clear();
            type.clear();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("Name")) {
            name = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("Type")) {
            type = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("Param") && type == QLatin1String("LENGTH")) {
            names.insert(name.toStdString());
        }
    }
    return true;
}

Dom failure(const std::string& message, const Dom& body)
{
    Dom reply = Dom::Object();
    reply["Result"] = false;
    Dom& details = reply["Body"];
    details["Exception"] = message;
    for (const char* key : {"Name", "ContentDomain", "Target"})
        if (body.has(key))
            details[key] = body[key].asString();
    if (body.has("sizeId"))
        details["PartSizeId"] = body["sizeId"].asString();
    return reply;
}

Dom success(Dom body)
{
    Dom reply = Dom::Object();
    reply["Result"] = true;
    reply["Body"] = std::move(body);
    return reply;
}

Dom point(const double* xyz)
{
    Dom p = Dom::Array();
    for (int i = 0; i < 3; ++i)
        p.append(Dom(xyz[i]));
    return p;
}

Dom shapeInfo(const Dom& body, const GeneratedShape& shape)
{
    Dom info = Dom::Object();
    info["Name"] = body["Name"].asString();
    info["PartSizeId"] = body["sizeId"].asString();
    info["ContentDomain"] = body["ContentDomain"].asString();
    info["Parameters"] = shape.parameters;
    Dom& box = info["BoundingBox"];
    box["Min"] = point(shape.min);
    box["Max"] = point(shape.max);
    info["RefPoints"] = shape.refPoints;
    Dom& materials = info["Materials"].toArray();
    for (const MeshPart& part : shape.parts)
        materials.append(Dom(part.material));
    return info;
}

// A folder as the worker compares it: absolute and clean; empty for a
// relative one.
QString cleanFolder(const QString& path)
{
    const QString text = QDir::fromNativeSeparators(path);
    return QDir::isAbsolutePath(text) ? QDir::cleanPath(text) : QString();
}

QStringList cleanFolders(const QStringList& folders)
{
    QStringList out;
    for (const QString& folder : folders) {
        const QString clean = cleanFolder(folder);
        if (!clean.isEmpty() && !out.contains(clean))
            out << clean;
    }
    return out;
}

std::string sffBytes(const GeneratedShape& shape, bool& ok)
{
    std::string bytes;
    StringStream stream(bytes);
    sff_writer writer;
    writer.open(&stream);
    writer.begin_block64();
    uint64_t node = 0;
    for (const MeshPart& part : shape.parts) {
        writer.begin_block66(node++);
        writer.array12_tag16(part.positions.data(), part.positions.size() / 3);
        writer.array12_tag17(part.normals.data(), part.normals.size() / 3);
        writer.integer_list_tag19(part.triangles.data(), part.triangles.size());
        writer.string_tag34(part.material.c_str());
        writer.end_block();
    }
    writer.end_block();
    ok = writer.ok();
    return bytes;
}

} // namespace

// Where an SFF may be written: a ".sff" name below one of the cache folders,
// reached without a link and without "..". The root it lies in, or empty
// with `error` set.
QString GeneratorBackend::targetRoot(const std::string& target, std::string& error) const
{
    const QString path = QString::fromStdString(target);
    const QString name = QFileInfo(path).fileName();
    const QStringList parts = QDir::fromNativeSeparators(path).split(QLatin1Char('/'));
    const bool climbs = parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral("."));
    if (!QDir::isAbsolutePath(path) || climbs || !name.endsWith(QLatin1String(".sff")) || name.size() <= 4) {
        error = "the target \"" + target + "\" is no .sff file of the worker's cache folder";
        return QString();
    }
    const QString clean = QDir::cleanPath(path);
    for (const QString& root : m_caches)
        if (clean.startsWith(root + QLatin1Char('/')))
            return root;
    error = "the target \"" + target + "\" is no .sff file of the worker's cache folder";
    return QString();
}

// Written beside the target and renamed over it, so a failure leaves no
// file, and a link at the target is refused, never written through.
bool GeneratorBackend::writeSff(const std::string& target, const GeneratedShape& shape, bool& created,
                                std::string& error) const
{
    created = false;
    const QString root = targetRoot(target, error);
    if (root.isEmpty())
        return false;
    bool ok = false;
    const std::string bytes = sffBytes(shape, ok);
    const std::wstring path = QString::fromStdString(target).toStdWString();
    const bool existed = SideFile::Probe(path, INT64_MAX, root.toStdWString(), true) != SideFile::Status::Missing;
    std::string reason;
    if (!ok || !SideFile::Write(path, bytes, &reason, root.toStdWString())) {
        error = "cannot write " + target + (reason.empty() ? std::string() : ": " + reason);
        return false;
    }
    created = !existed;
    return true;
}

// A folder a request names must be one the application gave the worker.
bool GeneratorBackend::knownFolder(const std::string& folder, const QStringList& known) const
{
    return folder.empty() || known.contains(cleanFolder(QString::fromStdString(folder)));
}

struct GeneratorBackend::Family {
    ShapeRecipe recipe;
    std::map<std::string, double> defaults; // the size's values, metres
};

GeneratorBackend::GeneratorBackend(QStringList libraryRoots, const Folders& folders)
    : m_roots(std::move(libraryRoots)),
      m_caches(cleanFolders(folders.caches)),
      m_models(cleanFolders(folders.models)),
      m_resources(cleanFolders(folders.resources))
{
}

std::map<std::string, std::string> GeneratorBackend::ParseParams(const std::string& text)
{
    std::map<std::string, std::string> out;
    std::string key, value, *current = &key;
    bool sawSeparator = false;
    auto flush = [&]() {
        if (!key.empty())
            out[key] = value;
        key.clear();
        value.clear();
        current = &key;
        sawSeparator = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            *current += text[++i];
        } else if (c == ',') {
            flush();
        } else if (c == '=' && !sawSeparator) {
            current = &value;
            sawSeparator = true;
        } else {
            *current += c;
        }
    }
    flush();
    return out;
}

bool GeneratorBackend::loadFamily(const Dom& body, Family& family, std::string& error) const
{
    const std::string name = body["Name"].asString();
    const std::string domain = body["ContentDomain"].asString();
    const std::string sizeId = body["sizeId"].asString();
    if (!safeName(name) || (!domain.empty() && !safeName(domain))) {
        error = "the family name or content domain is not a plain name";
        return false;
    }
    QStringList roots = m_roots;
    const std::pair<const char*, const QStringList*> folders[] = {{"ModelFolder", &m_models},
                                                                  {"ResourcesFolder", &m_resources}};
    for (const auto& [key, known] : folders) {
        const Dom& value = body[key];
        if (!value.isNull() && !value.isString()) {
            error = std::string("the ") + key + " is no text";
            return false;
        }
        if (!knownFolder(value.asString(), *known)) {
            error = std::string("the ") + key + " \"" + value.asString() + "\" is not one the worker was given";
            return false;
        }
        if (!value.asString().empty())
            roots << QString::fromStdString(value.asString());
    }
    const QString qName = QString::fromStdString(name);
    QString folder;
    for (const QString& root : roots) {
        QStringList domains;
        if (domain.empty())
            domains = QDir(root + QStringLiteral("/Parts")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        else
            domains << QString::fromStdString(domain);
        for (const QString& d : domains) {
            const QString candidate = root + QStringLiteral("/Parts/") + d + QLatin1Char('/') + qName;
            if (QFileInfo::exists(candidate + QLatin1Char('/') + qName + QStringLiteral(".PraxItem"))) {
                folder = candidate;
                break;
            }
        }
        if (!folder.isEmpty())
            break;
    }
    if (folder.isEmpty()) {
        error = "no family " + name + " in the content libraries";
        return false;
    }
    QByteArray bytes;
    if (!readSmallFile(folder + QLatin1Char('/') + qName + QStringLiteral(".PraxItem"), "item of " + name, bytes,
                       error))
        return false;
    bool ok = false;
    std::string parseError;
    const Dom item = Dom::FromJson(bytes.toStdString(), &ok, &parseError);
    const Dom& data = item["EmbeddedData"];
    if (!ok || !data.isObject()) {
        error = "the item of " + name + " is not readable: " + parseError;
        return false;
    }
    std::string recipeName = data["GeometryParamTemplate"].asString("geom.halvor");
    if (!safeName(recipeName)) {
        error = "the recipe name of " + name + " is not a plain name";
        return false;
    }
    if (!readSmallFile(folder + QLatin1Char('/') + QString::fromStdString(recipeName),
                       "recipe " + recipeName + " for " + name, bytes, error))
        return false;
    if (!family.recipe.parse(bytes.toStdString(), parseError)) {
        error = "the recipe of " + name + ": " + parseError;
        return false;
    }
    const Dom* record = nullptr;
    for (const Dom& r : data["PartRecords"].array())
        if (r["PartSizeId"].asString() == sizeId)
            record = &r;
    if (!record) {
        error = "no size " + sizeId + " in family " + name;
        return false;
    }
    std::set<std::string> lengths;
    if (!lengthParameters(folder + QStringLiteral("/param.xml"), "parameter list param.xml of " + name, lengths, error))
        return false;
    const std::string unit = (*record)["LengthUnit"].asString(data["LengthUnit"].asString("m"));
    const double factor = ParametricContent::PraxItem::convToMetresFactor(unit);
    for (const auto& value : (*record)["GeometryParamValues"].objects())
        if (value.second.isNumber())
            family.defaults[value.first] = value.second.asDouble() * (lengths.count(value.first) ? factor : 1.0);
    return true;
}

namespace {

// Values of the request over the size's defaults; texts that are no number
// take no part in the expressions.
void applyParams(std::map<std::string, double>& values, const std::string& text)
{
    for (const auto& pair : GeneratorBackend::ParseParams(text)) {
        bool ok = false;
        const double v = QString::fromStdString(pair.second).toDouble(&ok);
        if (ok)
            values[pair.first] = v;
    }
}

} // namespace

namespace {

// The answer must fit one frame: a batch that would not is refused as soon
// as it grows past it, before more work is spent on it.
bool withinReply(size_t& bytes, const Dom& part, std::string& error)
{
    bytes += part.ToJson().size() + 1;
    if (bytes <= WorkerFrame::MaxFrameBytes)
        return true;
    error = "the answer would be larger than 4 MiB";
    return false;
}

} // namespace

Dom GeneratorBackend::generate(const Dom& request, bool many)
{
    const Dom& body = request["Body"];
    Family family;
    std::string error;
    if (!loadFamily(body, family, error))
        return failure(error, body);
    if (!many) {
        std::map<std::string, double> values = family.defaults;
        applyParams(values, body["Params"].asString());
        GeneratedShape shape;
        bool created = false;
        if (!family.recipe.evaluate(values, shape, error)
            || !writeSff(body["Target"].asString(), shape, created, error))
            return failure(error, body);
        return success(shapeInfo(body, shape));
    }
    Dom infos = Dom::Array();
    std::vector<std::pair<std::wstring, std::wstring>> created; // path, its cache folder
    size_t replyBytes = 0;
    for (const Dom& entry : body["MultiRequestBody"].array()) {
        std::map<std::string, double> values = family.defaults;
        applyParams(values, entry["Params"].asString());
        GeneratedShape shape;
        bool made = false;
        bool ok = family.recipe.evaluate(values, shape, error);
        Dom info;
        if (ok) {
            info = shapeInfo(body, shape);
            ok = withinReply(replyBytes, info, error) && writeSff(entry["Target"].asString(), shape, made, error);
        }
        if (!ok) {
            // A failed batch takes back the files it made; a file that was
            // there before the request stays.
            for (const auto& [path, root] : created)
                SideFile::Remove(path, root);
            Dom details = body;
            details["Target"] = entry["Target"].asString();
            return failure(error, details);
        }
        if (made) {
            const std::string target = entry["Target"].asString();
            created.emplace_back(QString::fromStdString(target).toStdWString(),
                                 targetRoot(target, error).toStdWString());
        }
        infos.append(std::move(info));
    }
    return success(std::move(infos));
}

Dom GeneratorBackend::section(const Dom& request, bool many)
{
    const Dom& body = request["Body"];
    Family family;
    std::string error;
    if (!loadFamily(body, family, error))
        return failure(error, body);
    auto one = [&](const std::map<std::string, double>& values, Dom& out) {
        GeneratedShape shape;
        if (!family.recipe.evaluate(values, shape, error, false))
            return false;
        out = Dom::Object();
        out["Sections"] = std::move(shape.sections);
        out["RefPoints"] = std::move(shape.refPoints);
        return true;
    };
    std::map<std::string, double> values = family.defaults;
    if (!many) {
        applyParams(values, body["Params"].asString());
        Dom out;
        if (!one(values, out))
            return failure(error, body);
        return success(std::move(out));
    }
    // Each entry holds the differences from the one before it; the first
    // from the size's defaults.
    Dom outs = Dom::Array();
    size_t replyBytes = 0;
    for (const Dom& params : body["MultiParams"].array()) {
        applyParams(values, params.asString());
        Dom out;
        if (!one(values, out) || !withinReply(replyBytes, out, error))
            return failure(error, body);
        outs.append(std::move(out));
    }
    return success(std::move(outs));
}

Dom GeneratorBackend::renderInfo(const Dom& request)
{
    const Dom& body = request["Body"];
    Family family;
    std::string error;
    GeneratedShape shape;
    if (!loadFamily(body, family, error) || !family.recipe.evaluate(family.defaults, shape, error))
        return failure(error, body);
    return success(shapeInfo(body, shape));
}

Dom GeneratorBackend::handle(const Dom& request)
{
    const Dom& action = request["Action"];
    if (!request.isObject() || !action.isString() || action.asString().empty())
        return failure("the request names no action", request["Body"]);
    const std::string name = action.asString();
    if (name == "PING")
        return success(Dom::Object());
    if (name == "STOP") {
        m_stop = true;
        return success(Dom::Object());
    }
    if (name == "SFF" || name == "SFFPV")
        return generate(request, false);
    if (name == "MSFF")
        return generate(request, true);
    if (name == "A2D")
        return section(request, false);
    if (name == "MA2D")
        return section(request, true);
    if (name == "GetRenderInfo")
        return renderInfo(request);
    if (name == "SAT" || name == "SAT_FROM_HALVOR")
        return failure("not supported", request["Body"]);
    return failure("unknown action \"" + name + "\"", request["Body"]);
}

} // namespace kvon::ParametricGenerator
