#include "PlacedModelCache.h"

#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Hash/MD5Util.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/SceneMesh.h>
#include <Styles/parametric/sff_read.h>
#include <Styles/parametric/sff_write.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace kvon {

namespace {

constexpr uint64_t kPlacedModelKeyTag = 35;
constexpr uint64_t kPlacedModelPositionsTag = 16;
constexpr uint64_t kPlacedModelTrianglesTag = 19;
constexpr uint64_t kPlacedModelUvTag = 18;    // array8: u, v per position
constexpr uint64_t kPlacedModelImageTag = 36; // string: the node's image, relative to the model's folder

class PlacedModelStream : public sff_output_stream {
public:
    bool write(const void* data, uint32_t count) override
    {
        bytes.append(static_cast<const char*>(data), count);
        return true;
    }
    std::string bytes;
};

uint32_t placedModelColourValue(const Color& c)
{
    return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}

// Reads the nodes back; a node's triangles count from its own positions.
// A node's image, never trusted: it must name a file inside the model's
// folder, else the stream counts as damaged and is made again.
class PlacedModelCollector : public sff_read_callback {
public:
    PlacedModelCollector(ModelMesh& model, const QString& folder) : m_model(model), m_folder(folder) {}

    void begin_block(uint64_t tag, uint64_t value) override
    {
        if (tag != 66)
            return;
        m_nodeStart = m_model.positions.size();
        m_nodeTriangles = m_model.triangleCount();
        m_slot = 0;
        m_colour = Color(uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
    }
    void end_block() override
    {
        if (m_slot == 0)
            return;
        if (m_uvs != m_model.positions.size() - m_nodeStart)
            damaged = true;
        m_model.texCoords.resize(m_model.positions.size());
        m_model.triangleTextures.resize(m_nodeTriangles, 0);
        m_model.triangleTextures.resize(m_model.triangleCount(), m_slot);
        m_slot = 0;
    }
    void string_value(uint64_t tag, const std::string& text) override
    {
        if (tag == kPlacedModelKeyTag)
            key = text;
        if (tag != kPlacedModelImageTag)
            return;
        const QString name = QString::fromStdString(text);
        const QString path = QDir::cleanPath(QDir(m_folder).filePath(name));
        if (m_folder.isEmpty() || QDir::isAbsolutePath(name) || !path.startsWith(QDir::cleanPath(m_folder) + QLatin1Char('/'))
            || m_model.textures.size() >= SceneMesh::MaxTextures) {
            damaged = true;
            return;
        }
        const std::wstring image = path.toStdWString();
        auto at = std::find(m_model.textures.begin(), m_model.textures.end(), image);
        if (at == m_model.textures.end())
            at = m_model.textures.insert(m_model.textures.end(), image);
        m_slot = uint16_t(at - m_model.textures.begin() + 1);
        m_uvs = 0;
    }
    void array8(uint64_t tag, const unsigned char* elements, size_t count, uint32_t) override
    {
        if (tag != kPlacedModelUvTag || m_slot == 0)
            return;
        m_model.texCoords.resize(m_nodeStart); // written before the node's positions
        for (size_t i = 0; i < count; ++i) {
            float uv[2];
            std::memcpy(uv, elements + 8 * i, sizeof uv);
            m_model.texCoords.push_back(Vec2f(uv[0], uv[1]));
        }
        m_uvs += count;
    }
    void array12(uint64_t tag, const unsigned char* elements, size_t count) override
    {
        if (tag != kPlacedModelPositionsTag)
            return;
        for (size_t i = 0; i < count; ++i) {
            float xyz[3];
            std::memcpy(xyz, elements + 12 * i, sizeof xyz);
            const Vec3d p(xyz[0], xyz[1], xyz[2]);
            m_model.positions.push_back(p);
            m_model.colors.push_back(m_colour);
            m_model.bounds.extend(p);
        }
    }
    void integer_list(uint64_t tag, const uint32_t* values, size_t count) override
    {
        if (tag != kPlacedModelTrianglesTag)
            return;
        for (size_t i = 0; i + 2 < count; i += 3)
            for (size_t k = 0; k < 3; ++k) {
                uint32_t v;
                std::memcpy(&v, values + i + k, sizeof v);
                const uint64_t index = m_nodeStart + v;
                if (index >= m_model.positions.size())
                    damaged = true;
                m_model.indices.push_back(uint32_t(index));
            }
    }

    std::string key;
    bool damaged = false;

private:
    ModelMesh& m_model;
    QString m_folder;
    size_t m_nodeStart = 0, m_nodeTriangles = 0, m_uvs = 0;
    uint16_t m_slot = 0;
    Color m_colour;
};

std::wstring folderOf(const std::wstring& modelFile)
{
    return QFileInfo(QString::fromStdWString(modelFile)).absolutePath().toStdWString();
}

} // namespace

std::string PlacedModelCache::Key(const std::string& fileBytes, const ModelMeshOptions& options)
{
    MD5Util md5;
    md5.update(fileBytes);
    // The stream's form is part of the key: one written before textures
    // were kept is made again.
    md5.update("textured:" + QString::fromStdWString(options.key()).toStdString());
    return QString::fromStdWString(md5.digest().toString()).toStdString();
}

std::string PlacedModelCache::Write(const ModelMesh& model, const std::string& key, const std::wstring& modelFolder)
{
    // The model's triangles by colour and image, each group with its own
    // positions (and their texture coordinates).
    const bool textured = model.textured() && model.texCoords.size() == model.positions.size()
                          && model.triangleTextures.size() == model.triangleCount() && !modelFolder.empty();
    struct Node {
        std::vector<float> positions, uvs;
        std::vector<uint32_t> triangles;
    };
    std::map<std::pair<uint32_t, uint16_t>, Node> nodes;
    std::map<std::tuple<uint32_t, uint16_t, uint32_t>, uint32_t> local; // (colour, image, vertex) -> index in its node
    for (size_t i = 0; i < model.indices.size(); ++i) {
        const uint32_t v = model.indices[i];
        const uint32_t colour = placedModelColourValue(model.colors[v]);
        const uint16_t slot = textured ? model.triangleTextures[i / 3] : 0;
        Node& node = nodes[{colour, slot}];
        const auto found = local.emplace(std::make_tuple(colour, slot, v), uint32_t(node.positions.size() / 3));
        if (found.second) {
            const Vec3d& p = model.positions[v];
            node.positions.insert(node.positions.end(), {float(p.x), float(p.y), float(p.z)});
            if (slot != 0)
                node.uvs.insert(node.uvs.end(), {model.texCoords[v].x, model.texCoords[v].y});
        }
        node.triangles.push_back(found.first->second);
    }
    const QDir folder(QString::fromStdWString(modelFolder));
    PlacedModelStream stream;
    sff_writer writer;
    writer.open(&stream, true);
    writer.begin_block64();
    writer.string_value(kPlacedModelKeyTag, key.c_str());
    for (const auto& [group, node] : nodes) {
        writer.begin_block66(group.first);
        if (group.second != 0 && group.second <= model.textures.size()) {
            const QString relative = folder.relativeFilePath(QString::fromStdWString(model.textures[group.second - 1]));
            writer.string_value(kPlacedModelImageTag, relative.toUtf8().constData());
            writer.array8(kPlacedModelUvTag, node.uvs.data(), node.uvs.size() / 2, 0);
        }
        writer.array12(kPlacedModelPositionsTag, node.positions.data(), node.positions.size() / 3);
        writer.integer_list(kPlacedModelTrianglesTag, node.triangles.data(), node.triangles.size());
        writer.end_block();
    }
    writer.end_block();
    if (!writer.close())
        return std::string();
    return stream.bytes;
}

bool PlacedModelCache::Read(const std::string& stream, const std::string& key, ModelMesh& model,
                            const std::wstring& modelFolder)
{
    model = ModelMesh();
    PlacedModelCollector collector(model, QString::fromStdWString(modelFolder));
    std::string error;
    if (!sff_reader::read(QByteArray::fromStdString(stream), collector, error) || collector.damaged
        || collector.key != key || model.indices.empty() || model.indices.size() % 3 != 0) {
        model = ModelMesh();
        return false;
    }
    if (model.textured()) {
        model.texCoords.resize(model.positions.size());
        model.triangleTextures.resize(model.triangleCount(), 0);
    }
    return true;
}

std::shared_ptr<const ModelMesh> PlacedModelCache::Load(const std::wstring& modelFile, const ModelMeshOptions& options,
                                                        const std::wstring& cachePath, const std::wstring& cacheRoot,
                                                        std::wstring& error)
{
    const std::wstring name = QFileInfo(QString::fromStdWString(modelFile)).fileName().toStdWString();
    std::string bytes, why;
    if (SideFile::Read(modelFile, SideFile::AssetCap, bytes, &why) != SideFile::Status::Ok) {
        error = L"The 3-D model '" + name + L"' cannot be read: " + QString::fromStdString(why).toStdWString();
        return nullptr;
    }
    const std::string key = Key(bytes, options);
    std::string cached;
    if (!cachePath.empty() && SideFile::Read(cachePath, SideFile::AssetCap, cached, nullptr, cacheRoot) == SideFile::Status::Ok) {
        auto model = std::make_shared<ModelMesh>();
        if (Read(cached, key, *model, folderOf(modelFile)))
            return model;
    }
    std::shared_ptr<const ModelMesh> model = ModelMeshReader::Read(modelFile, options, error);
    if (!model || cachePath.empty())
        return model;
    const std::string stream = Write(*model, key, folderOf(modelFile));
    std::string writeError;
    if (stream.empty() || !SideFile::WriteUnsynced(cachePath, stream, &writeError, cacheRoot))
        KVON_LOG(Log::Warning, L"The mesh of the 3-D model '" << name << L"' is not kept beside the model: "
                                                                << QString::fromStdString(writeError));
    return model;
}

} // namespace kvon
