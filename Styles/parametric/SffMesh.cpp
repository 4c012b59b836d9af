#include "SffMesh.h"

#include "sff_read.h"

#include <Oriv_Platform/Files/SideFile.h>

#include <QByteArray>

#include <cstring>

namespace kvon {

namespace {

// Collects each node's positions and triangles; a node's indices count from
// its own first position.
class SffMeshCollector : public sff_read_callback {
public:
    explicit SffMeshCollector(SffMesh& mesh) : m_mesh(mesh) {}

    void begin_block(uint64_t tag, uint64_t) override
    {
        if (tag == 66)
            m_nodeStart = m_mesh.positions.size();
    }
    void array12(uint64_t tag, const unsigned char* elements, size_t count) override
    {
        if (tag != 16)
            return;
        for (size_t i = 0; i < count; ++i) {
            float xyz[3];
            std::memcpy(xyz, elements + 12 * i, sizeof xyz);
            m_mesh.positions.emplace_back(xyz[0], xyz[1], xyz[2]);
        }
    }
    void integer_list(uint64_t tag, const uint32_t* values, size_t count) override
    {
        if (tag != 19)
            return;
        for (size_t i = 0; i + 2 < count; i += 3)
            for (size_t k = 0; k < 3; ++k) {
                uint32_t v;
                std::memcpy(&v, values + i + k, sizeof v);
                m_mesh.indices.push_back(uint32_t(m_nodeStart + v));
            }
    }

private:
    SffMesh& m_mesh;
    size_t m_nodeStart = 0;
};

} // namespace

bool loadSff(const QByteArray& stream, SffMesh& mesh, std::string& error)
{
    mesh = SffMesh();
    SffMeshCollector collector(mesh);
    if (!sff_reader::read(stream, collector, error))
        return false;
    for (uint32_t index : mesh.indices)
        if (index >= mesh.positions.size()) {
            error = "a triangle names a position the stream does not hold";
            mesh = SffMesh();
            return false;
        }
    if (mesh.indices.empty()) {
        error = "the stream holds no triangles";
        return false;
    }
    return true;
}

bool loadSff(const std::wstring& path, SffMesh& mesh, std::string& error)
{
    std::string bytes;
    if (SideFile::Read(path, SideFile::DataCap, bytes, &error) != SideFile::Status::Ok) {
        mesh = SffMesh();
        return false;
    }
    return loadSff(QByteArray::fromStdString(bytes), mesh, error);
}

} // namespace kvon
