// The Assimp side of ModelFileWriter::Write. Built into libOriv_AssimpFiles.so,
// not into this library, so that start-up does not map Assimp.

#include "AssimpModelFileWriter.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Tasks.h>
#include <Oriv_TileCache/TileSetInfo.h>

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <future>
#include <map>
#include <thread>
#include <tuple>
#include <unordered_map>

namespace kvon {
namespace api {

namespace {

bool writerInsideBoundary(const GeometryBuffer* boundary, double x, double y)
{
    if (!boundary || boundary->point_count() == 0)
        return true;
    for (int c = 0; c < boundary->cntr_count(); ++c)
        if (boundary->cntr_size(c) >= 3 && boundary->PointInPolygon(x, y, c))
            return true;
    return false;
}

// One output mesh being gathered: positions deduplicated per source vertex,
// with the area-weighted sum of the normals of the triangles that share each.
struct WriterMesh {
    std::wstring name;
    unsigned material = 0;
    std::vector<aiVector3D> vertices;
    std::vector<Vec3d> exact; // the vertices before rounding
    std::vector<Vec3d> normals;
    std::vector<unsigned> indices;
};

using WriterColorKey = std::tuple<uint8_t, uint8_t, uint8_t, uint8_t>;

} // namespace

bool AssimpWriteModelFile(Database& db, const std::wstring& fileName, const ModelFileWriter::Options& options,
                          const char* format, std::wstring* error)
{
    const auto fail = [error](const std::wstring& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo target(QString::fromStdWString(fileName));

    std::shared_ptr<SRSTransform> transform;
    const std::shared_ptr<SRSCoordSys> dbCS = db.GetCoordinateSystem();
    if (options.target && dbCS && !options.target->IsEquivalent(*dbCS)) {
        transform = SRSTransform::Create(dbCS.get(), options.target.get());
        if (!transform)
            return fail(L"The model cannot be transformed to the target coordinate system.");
    }

    const TileMeshGenerator generator(&db);
    std::vector<WriterMesh> meshes;
    std::map<WriterColorKey, unsigned> materialOf;
    std::vector<Color> materialColors;
    for (const Layer& layer : Layer::GetLayers(&db)) {
        if (std::find(options.layerIds.begin(), options.layerIds.end(), layer.getID()) == options.layerIds.end())
            continue;
        const TileSetInfo set(layer.getID(), layer.getName(), layer.getClassIDs(), layer.isGround(), nullptr);
        // Per colour within a layer, so every mesh has one material.
        std::map<unsigned, size_t> meshOfMaterial;
        // False when a vertex cannot be transformed.
        const auto gather = [&](const SceneMesh& mesh) {
            // (output mesh, source vertex) to the output vertex.
            std::unordered_map<uint64_t, unsigned> remap;
            for (size_t t = 0; t < mesh.triangleCount(); ++t) {
                const uint32_t* tri = &mesh.indices[t * 3];
                const Vec3d a = mesh.position(tri[0]), b = mesh.position(tri[1]), c = mesh.position(tri[2]);
                if (!writerInsideBoundary(options.boundary, (a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3))
                    continue;
                unsigned material = 0;
                if (options.materials) {
                    const Color& col = mesh.colors[tri[0]];
                    const WriterColorKey key{col.r, col.g, col.b, col.a};
                    auto found = materialOf.find(key);
                    if (found == materialOf.end()) {
                        found = materialOf.emplace(key, unsigned(materialColors.size())).first;
                        materialColors.push_back(col);
                    }
                    material = found->second;
                }
                auto slot = meshOfMaterial.find(material);
                if (slot == meshOfMaterial.end()) {
                    slot = meshOfMaterial.emplace(material, meshes.size()).first;
                    meshes.push_back({layer.getName(), material, {}, {}, {}, {}});
                }
                WriterMesh& out = meshes[slot->second];
                for (int k = 0; k < 3; ++k) {
                    const uint64_t key = (uint64_t(slot->second) << 32) | tri[k];
                    auto known = remap.find(key);
                    if (known == remap.end()) {
                        Vec3d p = mesh.position(tri[k]);
                        if (transform && !transform->TransformPoints(&p.x, &p.y, &p.z, 1))
                            return false;
                        p = p - options.offset;
                        out.vertices.emplace_back(ai_real(p.x), ai_real(p.y), ai_real(p.z));
                        out.exact.push_back(p);
                        out.normals.emplace_back(0.0, 0.0, 0.0);
                        known = remap.emplace(key, unsigned(out.vertices.size() - 1)).first;
                    }
                    out.indices.push_back(known->second);
                }
                const unsigned* face = &out.indices[out.indices.size() - 3];
                const Vec3d& p0 = out.exact[face[0]];
                const Vec3d normal = (out.exact[face[1]] - p0).cross(out.exact[face[2]] - p0);
                for (int k = 0; k < 3; ++k)
                    out.normals[face[k]] = out.normals[face[k]] + normal;
            }
            return true;
        };
        // Tiles are made a few at once on the task pool and gathered in
        // their order, so the file is the same whatever the threads did.
        const std::vector<TileCoords> tiles = generator.tiles(set);
        const size_t batch = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
        for (size_t first = 0; first < tiles.size(); first += batch) {
            std::vector<std::future<std::vector<std::shared_ptr<const SceneMesh>>>> running;
            for (size_t i = first; i < std::min(tiles.size(), first + batch); ++i)
                running.push_back(Tasks::Run(L"Export tile", [&generator, &set, tile = tiles[i]] {
                    return generator.generateTile(set, tile);
                }));
            // Every task of the batch ends before anything here may return.
            std::vector<std::vector<std::shared_ptr<const SceneMesh>>> made;
            bool failed = false;
            for (auto& task : running) {
                try {
                    made.push_back(task.get());
                } catch (...) {
                    failed = true;
                }
            }
            if (failed)
                return fail(L"The meshes of the layer " + layer.getName() + L" could not be made.");
            for (const auto& tileMeshes : made)
                for (const std::shared_ptr<const SceneMesh>& mesh : tileMeshes)
                    if (!gather(*mesh))
                        return fail(L"The model cannot be transformed to the target coordinate system.");
        }
    }
    if (meshes.empty())
        return fail(L"There is nothing to export inside the extent.");
    if (materialColors.empty())
        materialColors.push_back(Color(200, 200, 200));

    // The model is Z up. COLLADA says so in its header: the exporter writes
    // Z_UP only for a root that turns Z up into Y up and holds no meshes
    // itself. OBJ has no such field and its readers take Y as up, so its
    // points are turned to Y up: (x, y, z) becomes (x, z, -y).
    const bool obj = qstrcmp(format, "obj") == 0 || qstrcmp(format, "objnomtl") == 0;
    const auto inFile = [obj](const aiVector3D& p) { return obj ? aiVector3D(p.x, p.z, -p.y) : p; };
    aiScene scene;
    scene.mRootNode = new aiNode("Model");
    aiNode* holder = scene.mRootNode;
    if (!obj) {
        scene.mRootNode->mTransformation = aiMatrix4x4(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
        holder = new aiNode("Meshes");
        holder->mParent = scene.mRootNode;
        scene.mRootNode->addChildren(1, &holder);
    }
    scene.mNumMaterials = unsigned(materialColors.size());
    scene.mMaterials = new aiMaterial*[scene.mNumMaterials];
    for (unsigned m = 0; m < scene.mNumMaterials; ++m) {
        auto* material = new aiMaterial;
        const Color& col = materialColors[m];
        const aiColor3D diffuse(col.r / 255.0f, col.g / 255.0f, col.b / 255.0f);
        material->AddProperty(&diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
        const aiString name(QStringLiteral("Material_%1").arg(m).toStdString());
        material->AddProperty(&name, AI_MATKEY_NAME);
        scene.mMaterials[m] = material;
    }
    scene.mNumMeshes = unsigned(meshes.size());
    scene.mMeshes = new aiMesh*[scene.mNumMeshes];
    holder->mNumMeshes = scene.mNumMeshes;
    holder->mMeshes = new unsigned[scene.mNumMeshes];
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const WriterMesh& in = meshes[m];
        auto* mesh = new aiMesh;
        mesh->mName = aiString(QString::fromStdWString(in.name).toStdString());
        mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        mesh->mMaterialIndex = options.materials ? in.material : 0;
        mesh->mNumVertices = unsigned(in.vertices.size());
        mesh->mVertices = new aiVector3D[mesh->mNumVertices];
        std::transform(in.vertices.begin(), in.vertices.end(), mesh->mVertices, inFile);
        // OBJ files carry normals: without them the exporter makes smooth
        // ones by searching every mesh for vertices at the same place, most
        // of an export's time. Ours come from the triangles that share each
        // vertex.
        if (obj) {
            mesh->mNormals = new aiVector3D[mesh->mNumVertices];
            for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
                const Vec3d& n = in.normals[v];
                const double length = n.length();
                mesh->mNormals[v] = inFile(length > 0.0 ? aiVector3D(ai_real(n.x / length), ai_real(n.y / length),
                                                                      ai_real(n.z / length))
                                                         : aiVector3D(0, 0, 1));
            }
        }
        mesh->mNumFaces = unsigned(in.indices.size() / 3);
        mesh->mFaces = new aiFace[mesh->mNumFaces];
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            aiFace& face = mesh->mFaces[f];
            face.mNumIndices = 3;
            face.mIndices = new unsigned[3]{in.indices[f * 3], in.indices[f * 3 + 1], in.indices[f * 3 + 2]};
        }
        scene.mMeshes[m] = mesh;
        holder->mMeshes[m] = m;
    }

    // Written beside the target, then moved: a failed export leaves no part.
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.export-XXXXXX"));
    if (!staging.isValid())
        return fail(L"The folder " + target.absolutePath().toStdWString() + L" is not writable.");
    const QString staged = staging.filePath(target.fileName());
    Assimp::Exporter exporter;
    if (exporter.Export(&scene, format, QFile::encodeName(staged).toStdString()) != aiReturn_SUCCESS)
        return fail(L"The file could not be written: " + QString::fromUtf8(exporter.GetErrorString()).toStdWString());
    const QStringList written = QDir(staging.path()).entryList(QDir::Files);
    for (const QString& name : written) {
        const QString destination = target.absoluteDir().filePath(name);
        if (QFileInfo::exists(destination) && !QFile::remove(destination))
            return fail(L"The file " + destination.toStdWString() + L" cannot be replaced.");
        if (!QFile::rename(staging.filePath(name), destination))
            return fail(L"The file " + destination.toStdWString() + L" cannot be written.");
    }
    return true;
}

} // namespace api
} // namespace kvon
