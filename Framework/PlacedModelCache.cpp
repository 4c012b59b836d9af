#include "PlacedModelCache.h"

#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Hash/MD5Util.h>
#include <Oriv_Platform/Log.h>
#include <Styles/parametric/sff_read.h>
#include <Styles/parametric/sff_write.h>

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <cstring>
#include <map>

namespace kvon {

namespace {

constexpr uint64_t kPlacedModelKeyTag = 35;
constexpr uint64_t kPlacedModelPositionsTag = 16;
constexpr uint64_t kPlacedModelTrianglesTag = 19;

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
class PlacedModelCollector : public sff_read_callback {
public:
    explicit PlacedModelCollector(ModelMesh& model) : m_model(model) {}

    void begin_block(uint64_t tag, uint64_t value) override
    {
        if (tag != 66)
            return;
        m_nodeStart = m_model.positions.size();
        m_colour = Color(uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
    }
    void string_value(uint64_t tag, const std::string& text) override
    {
        if (tag == kPlacedModelKeyTag)
            key = text;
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
    size_t m_nodeStart = 0;
    Color m_colour;
};

} // namespace

std::string PlacedModelCache::Key(const std::string& fileBytes, const ModelMeshOptions& options)
{
    MD5Util md5;
    md5.update(fileBytes);
    const std::string flags = std::to_string(options.flipYZ) + std::to_string(options.invertUpAxis)
                              + std::to_string(options.invertOrientation) + std::to_string(options.overrideColorOn)
                              + ":" + std::to_string(placedModelColourValue(options.overrideColor));
    md5.update(flags);
    return QString::fromStdWString(md5.digest().toString()).toStdString();
}

std::string PlacedModelCache::Write(const ModelMesh& model, const std::string& key)
{
    // The model's triangles by colour, each group with its own positions.
    std::map<uint32_t, std::pair<std::vector<float>, std::vector<uint32_t>>> nodes;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> local; // (colour, vertex) -> index in its node
    for (uint32_t v : model.indices) {
        const uint32_t colour = placedModelColourValue(model.colors[v]);
        auto& node = nodes[colour];
        const auto found = local.emplace(std::make_pair(colour, v), uint32_t(node.first.size() / 3));
        if (found.second) {
            const Vec3d& p = model.positions[v];
            node.first.insert(node.first.end(), {float(p.x), float(p.y), float(p.z)});
        }
        node.second.push_back(found.first->second);
    }
    PlacedModelStream stream;
    sff_writer writer;
    writer.open(&stream, true);
    writer.begin_block64();
    writer.string_value(kPlacedModelKeyTag, key.c_str());
    for (const auto& [colour, node] : nodes) {
        writer.begin_block66(colour);
        writer.array12(kPlacedModelPositionsTag, node.first.data(), node.first.size() / 3);
        writer.integer_list(kPlacedModelTrianglesTag, node.second.data(), node.second.size());
        writer.end_block();
    }
    writer.end_block();
    if (!writer.close())
        return std::string();
    return stream.bytes;
}

bool PlacedModelCache::Read(const std::string& stream, const std::string& key, ModelMesh& model)
{
    model = ModelMesh();
    PlacedModelCollector collector(model);
    std::string error;
    if (!sff_reader::read(QByteArray::fromStdString(stream), collector, error) || collector.damaged
        || collector.key != key || model.indices.empty() || model.indices.size() % 3 != 0) {
        model = ModelMesh();
        return false;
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
        if (Read(cached, key, *model))
            return model;
    }
    std::shared_ptr<const ModelMesh> model = ModelMeshReader::Read(modelFile, options, error);
    if (!model || cachePath.empty())
        return model;
    const std::string stream = Write(*model, key);
    std::string writeError;
    if (stream.empty() || !SideFile::WriteUnsynced(cachePath, stream, &writeError, cacheRoot))
        KVON_LOG(Log::Warning, L"The mesh of the 3-D model '" << name << L"' is not kept beside the model: "
                                                                << QString::fromStdString(writeError));
    return model;
}

} // namespace kvon
