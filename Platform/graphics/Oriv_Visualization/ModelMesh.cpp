#include "ModelMesh.h"

#include "SceneMesh.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>

namespace kvon {

namespace {

uint8_t modelMeshChannel(float value)
{
    return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

Color modelMeshMaterialColor(const aiScene& scene, unsigned materialIndex)
{
    if (materialIndex >= scene.mNumMaterials)
        return Color(200, 200, 200, 255);
    const aiMaterial* material = scene.mMaterials[materialIndex];
    aiColor4D diffuse(0.8f, 0.8f, 0.8f, 1.0f);
    material->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
    float opacity = 1.0f;
    if (material->Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS)
        diffuse.a = std::min(diffuse.a, opacity);
    return Color(modelMeshChannel(diffuse.r), modelMeshChannel(diffuse.g), modelMeshChannel(diffuse.b),
                 modelMeshChannel(diffuse.a));
}

} // namespace

std::shared_ptr<const ModelMesh> ModelMeshReader::Read(const std::wstring& path, const ModelMeshOptions& options,
                                                       std::wstring& error, const ModelMeshLimits& limits)
{
    const QFileInfo info(QString::fromStdWString(path));
    const std::wstring name = info.fileName().toStdWString();
    if (!info.isFile()) {
        error = L"The 3-D model '" + name + L"' cannot be found.";
        return nullptr;
    }
    if (info.size() > limits.maxFileBytes) {
        error = L"The 3-D model '" + name + L"' is too large: it has " + std::to_wstring(info.size() / (1024 * 1024))
                + L" MB, more than the " + std::to_wstring(limits.maxFileBytes / (1024 * 1024)) + L" MB a model may have.";
        return nullptr;
    }
    Assimp::Importer importer;
    // Points and lines are not drawn; they only slow the reading down.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    const aiScene* scene = importer.ReadFile(info.absoluteFilePath().toStdString(),
                                             aiProcess_Triangulate | aiProcess_PreTransformVertices
                                                 | aiProcess_SortByPType | aiProcess_ValidateDataStructure);
    if (!scene) {
        std::wstring why = QString::fromUtf8(importer.GetErrorString()).toStdWString();
        error = L"The 3-D model '" + name + L"' cannot be read: " + (why.empty() ? L"it is not a 3-D model" : why);
        return nullptr;
    }
    size_t triangles = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m)
        for (unsigned f = 0; f < scene->mMeshes[m]->mNumFaces; ++f)
            triangles += scene->mMeshes[m]->mFaces[f].mNumIndices == 3 ? 1 : 0;
    if (triangles > limits.maxTriangles) {
        error = L"The 3-D model '" + name + L"' has too many triangles: " + std::to_wstring(triangles)
                + L", more than the " + std::to_wstring(limits.maxTriangles) + L" a model may have.";
        return nullptr;
    }
    auto model = std::make_shared<ModelMesh>();
    model->positions.reserve(triangles * 3);
    model->colors.reserve(triangles * 3);
    model->indices.reserve(triangles * 3);
    // Both repairs turn the model about X (no mirroring): the winding stays.
    const bool reverse = options.invertOrientation;
    // The COLLADA reader turns every file to Y up, whatever its own up axis:
    // turned back, a file's up is the model's up.
    const bool yUp = info.suffix().compare(QLatin1String("dae"), Qt::CaseInsensitive) == 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        const Color color = options.overrideColorOn ? options.overrideColor
                                                    : modelMeshMaterialColor(*scene, mesh->mMaterialIndex);
        const uint32_t base = uint32_t(model->positions.size());
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            Vec3d p(mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z);
            if (yUp)
                p = Vec3d(p.x, -p.z, p.y);
            if (options.flipYZ)
                p = Vec3d(p.x, -p.z, p.y); // Y up becomes Z up
            if (options.invertUpAxis)
                p = Vec3d(p.x, -p.y, -p.z);
            model->positions.push_back(p);
            model->colors.push_back(color);
            model->bounds.extend(p);
        }
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices != 3)
                continue;
            const uint32_t a = base + face.mIndices[0], b = base + face.mIndices[1], c = base + face.mIndices[2];
            model->indices.insert(model->indices.end(), {a, reverse ? c : b, reverse ? b : c});
        }
    }
    if (model->indices.empty()) {
        error = L"The 3-D model '" + name + L"' holds no triangles.";
        return nullptr;
    }
    return model;
}

std::shared_ptr<const ModelMesh> ModelMeshReader::Cached(const std::wstring& path, const ModelMeshOptions& options,
                                                         std::wstring& error)
{
    struct Entry {
        std::wstring key;
        std::shared_ptr<const ModelMesh> model;
        std::wstring error;
    };
    static std::mutex mutex;
    static std::list<Entry> entries;
    constexpr size_t kKept = 8;
    const QFileInfo info(QString::fromStdWString(path));
    const Color& c = options.overrideColor;
    const std::wstring key = info.absoluteFilePath().toStdWString() + L"|"
                             + std::to_wstring(info.lastModified().toMSecsSinceEpoch()) + L"|"
                             + std::to_wstring(info.size()) + L"|" + std::to_wstring(options.flipYZ)
                             + std::to_wstring(options.invertUpAxis) + std::to_wstring(options.invertOrientation)
                             + std::to_wstring(options.overrideColorOn) + L"|"
                             + std::to_wstring((uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a);
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->key == key) {
            entries.splice(entries.begin(), entries, it);
            error = it->error;
            return it->model;
        }
    Entry entry{key, Read(path, options, error), {}};
    entry.error = error;
    entries.push_front(std::move(entry));
    if (entries.size() > kKept)
        entries.pop_back();
    return entries.front().model;
}

void ModelMeshReader::AddToSceneMesh(SceneMesh& mesh, const ObjectInfo& object, const ModelMesh& model,
                                     const Mat4d& placement)
{
    if (model.positions.empty())
        return;
    const uint32_t base = uint32_t(mesh.positions.size());
    if (mesh.positions.empty())
        mesh.origin = placement.transformPoint(model.positions.front());
    for (size_t i = 0; i < model.positions.size(); ++i) {
        mesh.positions.push_back(Vec3f(placement.transformPoint(model.positions[i]) - mesh.origin));
        mesh.colors.push_back(model.colors[i]);
    }
    if (mesh.objects.empty() || !(mesh.objects.back() == object))
        mesh.objects.push_back(object);
    const uint32_t objectIndex = uint32_t(mesh.objects.size() - 1);
    // A mirroring placement (a negative scale) turns the faces round.
    const Mat4d& t = placement;
    const double det = t(0, 0) * (t(1, 1) * t(2, 2) - t(1, 2) * t(2, 1)) - t(0, 1) * (t(1, 0) * t(2, 2) - t(1, 2) * t(2, 0))
                       + t(0, 2) * (t(1, 0) * t(2, 1) - t(1, 1) * t(2, 0));
    for (size_t i = 0; i + 2 < model.indices.size(); i += 3) {
        const uint32_t a = base + model.indices[i], b = base + model.indices[i + 1], c = base + model.indices[i + 2];
        mesh.indices.insert(mesh.indices.end(), {a, det < 0 ? c : b, det < 0 ? b : c});
        mesh.triangleObjects.push_back(objectIndex);
    }
}

} // namespace kvon
