#include "ModelMesh.h"

#include "MaterialTextures.h"
#include "MeshSimplifier.h"
#include "SceneMesh.h"

#include <Oriv_Platform/Log.h>

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <QDateTime>
#include <QDir>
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

// Whether `path` (clean, absolute) lies inside `folder`, symbolic links
// followed where the file is there.
bool modelMeshInsideFolder(const QString& path, const QString& folder)
{
    const QString cleanFolder = QDir::cleanPath(folder) + QLatin1Char('/');
    if (!QDir::cleanPath(path).startsWith(cleanFolder))
        return false;
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() || realFolder.isEmpty() || real.startsWith(realFolder + QLatin1Char('/'));
}

// The diffuse image a material names, as an absolute path inside the
// model's folder; empty when it names none or one that cannot be drawn
// (logged once). False, with `outside` the name, for an image outside.
bool modelMeshTexture(const aiMaterial& material, const QString& folder, std::wstring& image, QString& outside)
{
    image.clear();
    aiString file;
    if (material.GetTextureCount(aiTextureType_DIFFUSE) == 0
        || material.GetTexture(aiTextureType_DIFFUSE, 0, &file) != AI_SUCCESS)
        return true;
    QString name = QString::fromUtf8(file.C_Str()).trimmed();
    if (name.isEmpty())
        return true;
    if (name.startsWith(QLatin1Char('*'))) {
        // Images inside the file itself are not read: the material's colour.
        if (MaterialTextures::FirstWarning((folder + QLatin1Char('/') + name).toStdWString()))
            KVON_LOG(Log::Warning, L"Texture \"" << name.toStdWString()
                                                   << L"\" is embedded in its model and is drawn in its material's colour");
        return true;
    }
    if (name.startsWith(QLatin1String("file://")))
        name = name.mid(7);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = QDir::cleanPath(QDir::isAbsolutePath(name) ? name : folder + QLatin1Char('/') + name);
    if (!modelMeshInsideFolder(path, folder)) {
        outside = name;
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        if (MaterialTextures::FirstWarning(path.toStdWString()))
            KVON_LOG(Log::Warning, L"Texture \"" << path.toStdWString()
                                                   << L"\" cannot be found: drawn in its material's colour");
        return true;
    }
    image = path.toStdWString();
    return true;
}

} // namespace

std::wstring ModelMeshOptions::key() const
{
    const Color& c = overrideColor;
    return std::to_wstring(flipYZ) + std::to_wstring(invertUpAxis) + std::to_wstring(invertOrientation)
           + std::to_wstring(overrideColorOn) + std::to_wstring(invertTransparency) + L"|"
           + std::to_wstring((uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a) + L"|"
           + std::to_wstring(std::clamp(simplification, 1, 100));
}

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
    const QString folder = info.absolutePath();
    std::vector<std::wstring> images(scene->mNumMaterials);
    for (unsigned k = 0; k < scene->mNumMaterials; ++k) {
        QString outside;
        if (!modelMeshTexture(*scene->mMaterials[k], folder, images[k], outside)) {
            error = L"The 3-D model '" + name + L"' is refused: its texture '" + outside.toStdWString()
                    + L"' lies outside its folder.";
            return nullptr;
        }
    }
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        Color material = modelMeshMaterialColor(*scene, mesh->mMaterialIndex);
        if (options.invertTransparency)
            material.a = uint8_t(255 - material.a);
        // Fully clear: nothing to draw or to pick.
        if (material.a == 0)
            continue;
        const Color color = options.overrideColorOn ? options.overrideColor : material;
        // The material's image where the mesh has coordinates for it.
        uint16_t slot = 0;
        if (!options.overrideColorOn && mesh->mMaterialIndex < images.size() && !images[mesh->mMaterialIndex].empty()
            && mesh->HasTextureCoords(0)) {
            const std::wstring& image = images[mesh->mMaterialIndex];
            size_t found = std::find(model->textures.begin(), model->textures.end(), image) - model->textures.begin();
            if (found == model->textures.size() && found < SceneMesh::MaxTextures)
                model->textures.push_back(image);
            if (found < model->textures.size())
                slot = uint16_t(found + 1);
        }
        const uint32_t base = uint32_t(model->positions.size());
        if (slot != 0)
            model->texCoords.resize(base);
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            if (slot != 0)
                // The file's v runs up the image, the renderer's down.
                model->texCoords.push_back(Vec2f(mesh->mTextureCoords[0][v].x, 1.0f - mesh->mTextureCoords[0][v].y));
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
            if (slot != 0) {
                model->triangleTextures.resize(model->triangleCount() - 1, 0);
                model->triangleTextures.push_back(slot);
            }
        }
    }
    if (model->indices.empty()) {
        error = L"The 3-D model '" + name + L"' holds no triangles.";
        return nullptr;
    }
    if (model->textured()) {
        model->texCoords.resize(model->positions.size());
        model->triangleTextures.resize(model->triangleCount(), 0);
    }
    if (options.simplification < 100)
        return Simplified(model, options.simplification);
    return model;
}

std::shared_ptr<const ModelMesh> ModelMeshReader::Simplified(const std::shared_ptr<const ModelMesh>& model,
                                                             int percent)
{
    if (!model || percent >= 100 || model->triangleCount() < 4)
        return model;
    const size_t target = std::max<size_t>(1, model->triangleCount() * size_t(std::max(percent, 1)) / 100);
    // In single precision about the model's middle (the simplifier's form).
    const Vec3d middle = (model->bounds.min + model->bounds.max) * 0.5;
    auto full = std::make_shared<SceneMesh>();
    full->origin = middle;
    for (const Vec3d& p : model->positions)
        full->positions.push_back(Vec3f(p - middle));
    full->colors = model->colors;
    full->indices = model->indices;
    full->objects.push_back(ObjectInfo());
    full->triangleObjects.assign(model->triangleCount(), 0);
    full->texCoords = model->texCoords;
    full->triangleTextures = model->triangleTextures;
    full->textures = model->textures;
    // The collapse's allowed error grows until about the share is left:
    // halved and doubled over the model's size.
    const double side = (model->bounds.max - model->bounds.min).length();
    if (!(side > 0.0))
        return model;
    double low = side * 1e-6, high = side;
    std::shared_ptr<const SceneMesh> best;
    for (int step = 0; step < 14; ++step) {
        const double limit = std::sqrt(low * high);
        const MeshDetailLevel level = MeshSimplifier::Simplify({full}, limit);
        const size_t left = level.meshes.empty() ? 0 : level.triangles;
        if (left >= target && left > 0) {
            best = level.meshes.front();
            low = limit;
        } else {
            high = limit;
        }
        if (left > 0 && left <= target + target / 20 && left >= target)
            break;
    }
    if (!best || best->triangleCount() >= model->triangleCount())
        return model;
    auto out = std::make_shared<ModelMesh>();
    for (const Vec3f& p : best->positions) {
        const Vec3d at = Vec3d(p) + middle;
        out->positions.push_back(at);
        out->bounds.extend(at);
    }
    out->colors = best->colors;
    out->indices = best->indices;
    out->texCoords = best->texCoords;
    out->triangleTextures = best->triangleTextures;
    out->textures = best->textures;
    return out;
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
    const std::wstring key = info.absoluteFilePath().toStdWString() + L"|"
                             + std::to_wstring(info.lastModified().toMSecsSinceEpoch()) + L"|"
                             + std::to_wstring(info.size()) + L"|" + options.key();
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
    // The model's images in the mesh's own list: slots renumbered, those
    // past its room drawn in their colours.
    std::vector<uint16_t> slotOf(model.textures.size() + 1, 0);
    for (size_t k = 0; k < model.textures.size(); ++k) {
        const auto at = std::find(mesh.textures.begin(), mesh.textures.end(), model.textures[k]);
        if (at != mesh.textures.end())
            slotOf[k + 1] = uint16_t(at - mesh.textures.begin() + 1);
        else if (mesh.textures.size() < SceneMesh::MaxTextures) {
            mesh.textures.push_back(model.textures[k]);
            slotOf[k + 1] = uint16_t(mesh.textures.size());
        }
    }
    const bool textured = model.textured() && model.texCoords.size() == model.positions.size();
    if (textured || !mesh.texCoords.empty()) {
        mesh.texCoords.resize(base);
        if (textured)
            mesh.texCoords.insert(mesh.texCoords.end(), model.texCoords.begin(), model.texCoords.end());
        mesh.texCoords.resize(mesh.positions.size());
    }
    const size_t firstTriangle = mesh.triangleCount();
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
    if (textured || !mesh.triangleTextures.empty()) {
        mesh.triangleTextures.resize(firstTriangle, 0);
        for (size_t t = 0; t < model.triangleCount(); ++t) {
            const uint16_t slot = textured && t < model.triangleTextures.size() ? model.triangleTextures[t] : 0;
            mesh.triangleTextures.push_back(slot < slotOf.size() ? slotOf[slot] : 0);
        }
    }
}

} // namespace kvon
