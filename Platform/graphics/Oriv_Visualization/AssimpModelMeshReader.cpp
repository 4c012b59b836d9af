// The Assimp side of ModelMeshReader::Read. Built into libOriv_AssimpFiles.so,
// not into this library, so that start-up does not map Assimp.

#include "AssimpModelMeshReader.h"

#include "MaterialTextures.h"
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

std::shared_ptr<ModelMesh> AssimpReadModelMesh(const std::wstring& path, const ModelMeshOptions& options,
                                               std::wstring& error, const ModelMeshLimits& limits)
{
    const QFileInfo info(QString::fromStdWString(path));
    const std::wstring name = info.fileName().toStdWString();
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
    return model;
}

} // namespace kvon
