#include "AModelExportConfig.h"

#include "M3DFileExportConfig.h"
#include "VexoExportConfig.h"

#include <Oriv_Data/Layer.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Math/BBox.h>

#include <QByteArray>
#include <QString>

namespace kvon {

namespace {

// The boundary is kept as its store blob (Base64): it comes back exactly.
Dom exportBoundaryToDom(const GeometryBuffer& boundary)
{
    const std::vector<uint8_t> blob = boundary.SaveToDaz();
    const QByteArray bytes(reinterpret_cast<const char*>(blob.data()), int(blob.size()));
    return Dom(bytes.toBase64().toStdString());
}

bool exportBoundaryFromDom(const Dom& value, GeometryBuffer& boundary)
{
    if (!value.isString())
        return false;
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromStdString(value.asString()), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    GeometryBuffer read(8, 1, false);
    if (!decoded.decoded.isEmpty() && !read.LoadFromDaz(decoded.decoded.constData(), size_t(decoded.decoded.size())))
        return false;
    boundary = read;
    return true;
}

std::string exportLayerName(const std::vector<Layer>& layers, int64_t id)
{
    for (const Layer& layer : layers)
        if (layer.getID() == id)
            return QString::fromStdWString(layer.getName()).toStdString();
    return std::string();
}

} // namespace

std::shared_ptr<AModelExportConfig> AModelExportConfig::Create(Type type)
{
    switch (type) {
    case VexoFile:
        return std::make_shared<VexoExportConfig>();
    case MovraFile:
    case ObjFile:
    case DaeFile:
        return std::make_shared<M3DFileExportConfig>();
    }
    return nullptr;
}

void AModelExportConfig::copyFrom(const std::shared_ptr<AModelExportConfig>& other)
{
    if (!other || other.get() == this)
        return;
    m_files.clear();
    m_files = other->m_files;
    m_srs = other->m_srs;
    m_offset = other->m_offset;
    m_boundary = other->m_boundary;
    m_ignoreTextures = other->m_ignoreTextures;
    m_optimizeMesh = other->m_optimizeMesh;
    m_latestFormat = other->m_latestFormat;
    m_anchor = other->m_anchor;
    m_exportEntireModel = other->m_exportEntireModel;
    m_oneFile = other->m_oneFile;
}

bool AModelExportConfig::isValid() const
{
    return m_srs != nullptr;
}

void AModelExportConfig::to(Dom& value, Database* db) const
{
    value.toObject();
    value["srs"] = m_srs ? QString::fromStdWString(m_srs->GetCode(true)).toStdString() : std::string();
    value["ignoreTextures"] = m_ignoreTextures;
    value["optimizeMesh"] = m_optimizeMesh;
    value["latestFormat"] = m_latestFormat;
    value["exportEntireModel"] = m_exportEntireModel;
    value["boundary"] = exportBoundaryToDom(m_boundary);
    value["anchor"] = int64_t(m_anchor);
    Dom& offset = value["offset"];
    offset.toArray();
    offset.append(m_offset.x);
    offset.append(m_offset.y);
    offset.append(m_offset.z);
    Dom& files = value["files"];
    files.toArray();
    const std::vector<Layer> layers = Layer::GetLayers(db);
    for (const auto& [fileName, ids] : m_files) {
        Dom& file = files.append();
        file.toObject();
        file["fileName"] = QString::fromStdWString(fileName).toStdString();
        Dom& names = file["layers"];
        names.toArray();
        for (int64_t id : ids)
            names.append(exportLayerName(layers, id));
    }
    value["oneFile"] = m_oneFile;
}

void AModelExportConfig::from(const Dom& value, Database* db)
{
    m_srs = SRSCoordSys::Create(QString::fromStdString(value["srs"].asString()).toStdWString());
    m_ignoreTextures = value["ignoreTextures"].asBool(true);
    m_optimizeMesh = value["optimizeMesh"].asBool(true);
    m_latestFormat = value["latestFormat"].asBool(false);
    m_exportEntireModel = value["exportEntireModel"].asBool(false);

    if (value.has("extent")) {
        const Dom& extent = value["extent"];
        BBox<2, double> box; // empty
        if (extent.isArray() && extent.size() == 4 && extent[0].isNumber() && extent[1].isNumber()
            && extent[2].isNumber() && extent[3].isNumber()) {
            box.min = Vec2d(extent[0].asDouble(), extent[1].asDouble());
            box.max = Vec2d(extent[2].asDouble(), extent[3].asDouble());
        }
        m_boundary = GeometryBuffer(box);
    } else {
        exportBoundaryFromDom(value["boundary"], m_boundary);
    }

    m_anchor = int32_t(value["anchor"].asInt(2));
    const Dom& offset = value["offset"];
    if (offset.isArray() && offset.size() == 3)
        m_offset = Vec3d(offset[0].asDouble(m_offset.x), offset[1].asDouble(m_offset.y), offset[2].asDouble(m_offset.z));

    m_oneFile = true;
    const Dom& files = value["files"];
    if (!files.isArray())
        return;
    const std::vector<Layer> layers = Layer::GetLayers(db);
    for (const Dom& file : files.array()) {
        std::vector<int64_t> ids;
        for (const Dom& name : file["layers"].array()) {
            const std::wstring wanted = QString::fromStdString(name.asString()).toStdWString();
            for (const Layer& layer : layers)
                if (layer.getName() == wanted) {
                    ids.push_back(layer.getID());
                    break;
                }
        }
        m_files[QString::fromStdString(file["fileName"].asString()).toStdWString()] = ids;
    }
    m_oneFile = value["oneFile"].asBool(m_files.size() == 1);
}

} // namespace kvon
