#include "GeneratorBackend.h"

#include "ShapeRecipe.h"

#include <Styles/parametric/PraxItem.h>
#include <Styles/parametric/sff_write.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <set>

namespace kvon::ParametricGenerator {

namespace {

constexpr qint64 GeneratorMaxSideFile = 4 * 1024 * 1024;

class SaveFileStream : public sff_output_stream {
public:
    explicit SaveFileStream(QSaveFile& file) : m_file(file) {}
    bool write(const void* data, uint32_t count) override
    {
        return m_file.write(static_cast<const char*>(data), count) == qint64(count);
    }

private:
    QSaveFile& m_file;
};

// A name from a request becomes a folder name: nothing that climbs out.
bool safeName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool readSmallFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly) || file.size() > GeneratorMaxSideFile)
        return false;
    bytes = file.readAll();
    return true;
}

// Parameter names of kind LENGTH in the family's "param.xml".
std::set<std::string> lengthParameters(const QString& paramXml)
{
    std::set<std::string> names;
    QByteArray bytes;
    if (!readSmallFile(paramXml, bytes))
        return names;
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
    return names;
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

// Written beside the target and renamed over it, so a failure leaves no file.
bool writeSff(const std::string& target, const GeneratedShape& shape, std::string& error)
{
    const QString path = QString::fromStdString(target);
    const QFileInfo info(path);
    if (!info.isAbsolute() || info.suffix() != QLatin1String("sff") || !info.dir().exists()) {
        error = "the target is no .sff file in an existing folder";
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = "cannot write " + target;
        return false;
    }
    SaveFileStream stream(file);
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
    if (!writer.ok() || !file.commit()) {
        file.cancelWriting();
        error = "cannot write " + target;
        return false;
    }
    return true;
}

} // namespace

struct GeneratorBackend::Family {
    ShapeRecipe recipe;
    std::map<std::string, double> defaults; // the size's values, metres
};

GeneratorBackend::GeneratorBackend(QStringList libraryRoots) : m_roots(std::move(libraryRoots)) {}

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
    for (const char* key : {"ModelFolder", "ResourcesFolder"})
        if (!body[key].asString().empty())
            roots << QString::fromStdString(body[key].asString());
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
    if (!readSmallFile(folder + QLatin1Char('/') + qName + QStringLiteral(".PraxItem"), bytes)) {
        error = "cannot read the item of " + name;
        return false;
    }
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
    if (!readSmallFile(folder + QLatin1Char('/') + QString::fromStdString(recipeName), bytes)) {
        error = "no recipe " + recipeName + " for " + name;
        return false;
    }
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
    const std::set<std::string> lengths = lengthParameters(folder + QStringLiteral("/param.xml"));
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
        if (!family.recipe.evaluate(values, shape, error) || !writeSff(body["Target"].asString(), shape, error))
            return failure(error, body);
        return success(shapeInfo(body, shape));
    }
    Dom infos = Dom::Array();
    std::vector<QString> written;
    for (const Dom& entry : body["MultiRequestBody"].array()) {
        std::map<std::string, double> values = family.defaults;
        applyParams(values, entry["Params"].asString());
        GeneratedShape shape;
        if (!family.recipe.evaluate(values, shape, error) || !writeSff(entry["Target"].asString(), shape, error)) {
            // A failed batch leaves none of its files behind.
            for (const QString& path : written)
                QFile::remove(path);
            Dom details = body;
            details["Target"] = entry["Target"].asString();
            return failure(error, details);
        }
        written.push_back(QString::fromStdString(entry["Target"].asString()));
        infos.append(shapeInfo(body, shape));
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
        if (!family.recipe.evaluate(values, shape, error))
            return false;
        out = Dom::Object();
        out["Sections"] = shape.sections;
        out["RefPoints"] = shape.refPoints;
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
    for (const Dom& params : body["MultiParams"].array()) {
        applyParams(values, params.asString());
        Dom out;
        if (!one(values, out))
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
    const std::string action = request["Action"].asString();
    if (action == "PING")
        return success(Dom::Object());
    if (action == "STOP") {
        m_stop = true;
        return success(Dom::Object());
    }
    if (action == "SFF" || action == "SFFPV")
        return generate(request, false);
    if (action == "MSFF")
        return generate(request, true);
    if (action == "A2D")
        return section(request, false);
    if (action == "MA2D")
        return section(request, true);
    if (action == "GetRenderInfo")
        return renderInfo(request);
    if (action == "SAT" || action == "SAT_FROM_HALVOR")
        return failure("not supported", request["Body"]);
    return failure("unknown action \"" + action + "\"", request["Body"]);
}

} // namespace kvon::ParametricGenerator
