#include "ThreeDimensionalModelDataImportConfig.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/PointCloud.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/ModelMesh.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <algorithm>

namespace kvon::api {

namespace {

const char kModelKey[] = "model";
// Where copied model files go, inside the files folder: each in a folder of
// its own, so that it keeps its name and the material file it names.
const char kModelImportFolder[] = "Models";

// `name` as a file that `from` names, when it is a regular file inside the
// model's folder (links are not followed out of it); empty otherwise.
QString modelImportSideFile(const QDir& folder, QString name)
{
    name = name.trimmed();
    if (name.startsWith(QLatin1String("file://")))
        name = QUrl(name).toLocalFile();
    else if (name.contains(QLatin1Char('%')))
        name = QUrl::fromPercentEncoding(name.toUtf8());
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty())
        return QString();
    const QString root = QDir::cleanPath(folder.absolutePath()) + QLatin1Char('/');
    const QFileInfo file(QDir::cleanPath(QDir::isAbsolutePath(name) ? name : folder.absoluteFilePath(name)));
    const QString real = file.canonicalFilePath(), realRoot = QFileInfo(folder.absolutePath()).canonicalFilePath();
    if (!file.absoluteFilePath().startsWith(root) || !file.isFile() || file.isSymLink() || real.isEmpty()
        || !real.startsWith(realRoot + QLatin1Char('/')))
        return QString();
    return file.absoluteFilePath();
}

// The image an OBJ material statement names: its last words after the
// options (-o u v w, -clamp on, ...).
QString modelImportMapName(const QStringList& words)
{
    static const QHash<QString, int> arguments{
        {QStringLiteral("-blendu"), 1}, {QStringLiteral("-blendv"), 1}, {QStringLiteral("-cc"), 1},
        {QStringLiteral("-clamp"), 1},  {QStringLiteral("-texres"), 1}, {QStringLiteral("-bm"), 1},
        {QStringLiteral("-boost"), 1},  {QStringLiteral("-imfchan"), 1}, {QStringLiteral("-type"), 1},
        {QStringLiteral("-mm"), 2},     {QStringLiteral("-o"), 3},      {QStringLiteral("-s"), 3},
        {QStringLiteral("-t"), 3}};
    int i = 1;
    while (i < words.size() && arguments.contains(words[i])) {
        const int most = arguments.value(words[i]);
        ++i;
        // -o, -s and -t take one to three numbers.
        for (int n = 0; n < most && i < words.size(); ++n, ++i) {
            bool number = false;
            words[i].toDouble(&number);
            if (!number && most == 3 && n > 0)
                break;
        }
    }
    return words.mid(i).join(QLatin1Char(' '));
}

// The model and the files beside it that it names, each once: a Wavefront
// file's material files (its mtllib lines) and their images, a COLLADA
// file's images; only regular files inside the model's folder.
QStringList modelImportFiles(const QString& path)
{
    const QFileInfo model(path);
    QStringList files{model.absoluteFilePath()};
    const QDir folder = model.dir();
    const auto add = [&files](const QString& file) {
        if (!file.isEmpty() && !files.contains(file))
            files.append(file);
    };
    const auto lines = [](const QString& file) {
        QFile text(file);
        if (!text.open(QIODevice::ReadOnly) || text.size() > 64ll * 1024 * 1024)
            return QStringList();
        return QString::fromUtf8(text.readAll()).split(QLatin1Char('\n'));
    };
    const QString suffix = model.suffix().toLower();
    if (suffix == QLatin1String("obj")) {
        QStringList materials;
        for (const QString& line : lines(path)) {
            const QString trimmed = line.trimmed();
            if (!trimmed.startsWith(QLatin1String("mtllib ")) && !trimmed.startsWith(QLatin1String("mtllib\t")))
                continue;
            // One name with spaces, or several names.
            const QString rest = trimmed.mid(7).trimmed();
            const QString whole = modelImportSideFile(folder, rest);
            if (!whole.isEmpty())
                materials.append(whole);
            else
                for (const QString& name : rest.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    materials.append(modelImportSideFile(folder, name));
        }
        // Files made before mtllib was read: the material file of the model's name.
        materials.append(modelImportSideFile(folder, model.completeBaseName() + QStringLiteral(".mtl")));
        for (const QString& material : materials) {
            if (material.isEmpty() || files.contains(material))
                continue;
            add(material);
            for (const QString& line : lines(material)) {
                const QStringList words = line.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
                if (words.size() < 2)
                    continue;
                const QString key = words.front().toLower();
                if (key.startsWith(QLatin1String("map_")) || key == QLatin1String("bump") || key == QLatin1String("disp")
                    || key == QLatin1String("decal") || key == QLatin1String("refl"))
                    add(modelImportSideFile(folder, modelImportMapName(words)));
            }
        }
    } else if (suffix == QLatin1String("dae")) {
        static const QRegularExpression image(QStringLiteral("<init_from>\\s*([^<]+?)\\s*</init_from>"));
        auto found = image.globalMatch(lines(path).join(QLatin1Char('\n')));
        while (found.hasNext())
            add(modelImportSideFile(folder, found.next().captured(1)));
    }
    return files;
}

// Images named by absolute paths inside the source's folder are named
// from the copy's folder in its material and COLLADA files: the copy's
// images must lie inside its own folder to be drawn.
void modelImportRelativeImages(const QString& sourceFolder, const QString& copyFolder)
{
    const QString prefix = QDir::cleanPath(sourceFolder) + QLatin1Char('/');
    QDirIterator walk(copyFolder, {QStringLiteral("*.mtl"), QStringLiteral("*.dae"), QStringLiteral("*.MTL"),
                                   QStringLiteral("*.DAE")},
                      QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString file = walk.next();
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly) || in.size() > 64ll * 1024 * 1024)
            continue;
        const QByteArray text = in.readAll();
        in.close();
        // Named from the file's own folder (a material file in a subfolder
        // names its images from the model's folder all the same).
        QByteArray relative = text;
        relative.replace(("file://" + prefix).toUtf8(), QByteArray()).replace(prefix.toUtf8(), QByteArray());
        if (relative == text)
            continue;
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(relative) != relative.size() || !out.commit())
            KVON_LOG(Log::Warning, L"The images of the 3-D model file \"" << file.toStdWString()
                                                                          << L"\" keep their absolute paths");
    }
}

double modelImportUnitFactor(const SRSCoordSys* cs)
{
    if (!cs || cs->GetUnit() == UOM_Degree || cs->GetUnit() == UOM_Radian || cs->GetUnitFactor() <= 0.0)
        return 1.0;
    return cs->GetUnitFactor();
}

} // namespace

const wchar_t* const ThreeDimensionalModelDataImportConfig::PROVIDER_GUID = L"{3d-model-provider}";
const wchar_t* const MovraDataImportConfig::PROVIDER_GUID = L"{movra-model-provider}";

ThreeDimensionalModelDataImportConfig::ThreeDimensionalModelDataImportConfig(CoreModel* model)
    : DataImportConfig(model)
{
    providerId = PROVIDER_GUID;
}

ModelRenderFlags ThreeDimensionalModelDataImportConfig::renderFlags() const
{
    ModelRenderFlags flags;
    if (isCustomLod())
        flags.modelHandling = ModelRenderFlags::UseLod;
    else if (modelHandling >= ModelRenderFlags::AutoAdjust && modelHandling <= ModelRenderFlags::UseDynamicLod)
        flags.modelHandling = ModelRenderFlags::ModelHandling(modelHandling);
    flags.lodDistance = lodDistance;
    flags.lodLevelCount = isCustomLod() ? int32_t(customLodFiles.size()) + 1 : 1;
    return flags;
}

void ThreeDimensionalModelDataImportConfig::writeMapping(QJsonObject& mapping) const
{
    DataImportConfig::writeMapping(mapping);
    QJsonObject model;
    model.insert(QStringLiteral("flipYZ"), flipYZ);
    model.insert(QStringLiteral("invertUpAxis"), invertUpAxis);
    model.insert(QStringLiteral("invertOrientation"), invertOrientation);
    model.insert(QStringLiteral("invertTransparency"), invertTransparency);
    model.insert(QStringLiteral("simplification"), simplification);
    model.insert(QStringLiteral("overrideColorOn"), overrideColorOn);
    model.insert(QStringLiteral("overrideColor"),
                 QJsonArray{overrideColor.r, overrideColor.g, overrideColor.b, overrideColor.a});
    model.insert(QStringLiteral("modelHandling"), modelHandling);
    model.insert(QStringLiteral("lodDistance"), lodDistance);
    QJsonArray lods;
    for (const std::wstring& file : customLodFiles)
        lods.append(QString::fromStdWString(file));
    model.insert(QStringLiteral("customLods"), lods);
    mapping.insert(QLatin1String(kModelKey), model);
}

void ThreeDimensionalModelDataImportConfig::readMapping(const QJsonObject& mapping)
{
    DataImportConfig::readMapping(mapping);
    const QJsonObject model = mapping.value(QLatin1String(kModelKey)).toObject();
    flipYZ = model.value(QStringLiteral("flipYZ")).toBool(false);
    invertUpAxis = model.value(QStringLiteral("invertUpAxis")).toBool(false);
    invertOrientation = model.value(QStringLiteral("invertOrientation")).toBool(false);
    invertTransparency = model.value(QStringLiteral("invertTransparency")).toBool(false);
    simplification = std::clamp(model.value(QStringLiteral("simplification")).toInt(100), 0, 100);
    overrideColorOn = model.value(QStringLiteral("overrideColorOn")).toBool(false);
    const QJsonArray color = model.value(QStringLiteral("overrideColor")).toArray();
    if (color.size() == 4)
        overrideColor = Color(uint8_t(std::clamp(color.at(0).toInt(), 0, 255)), uint8_t(std::clamp(color.at(1).toInt(), 0, 255)),
                              uint8_t(std::clamp(color.at(2).toInt(), 0, 255)), uint8_t(std::clamp(color.at(3).toInt(), 0, 255)));
    modelHandling = model.value(QStringLiteral("modelHandling")).toInt(ModelRenderFlags::AutoAdjust);
    lodDistance = model.value(QStringLiteral("lodDistance")).toDouble(100.0);
    customLodFiles.clear();
    for (const QJsonValue& file : model.value(QStringLiteral("customLods")).toArray())
        customLodFiles.push_back(file.toString().toStdWString());
}

void ThreeDimensionalModelDataImportConfig::potentialTargetClasses(const std::function<bool(const wchar_t*)>& sink) const
{
    fileRowTargetClasses(ClassType_PlatformModel3D, sink);
}

void ThreeDimensionalModelDataImportConfig::placeAmidModel()
{
    const CoreModel* core = coreModel();
    Database* db = database();
    if (!core || !db)
        return;
    BBox2d holds = core->getExtent();
    if (holds.isEmpty())
        if (const std::shared_ptr<GeometryBuffer> boundary = core->getBoundary())
            for (size_t i = 0; i < boundary->point_count(); ++i)
                holds.extend(Vec2d(boundary->GetPoint(i).x, boundary->GetPoint(i).y));
    position = holds.isEmpty() ? Vec3d() : Vec3d((holds.min.x + holds.max.x) / 2, (holds.min.y + holds.max.y) / 2, 0.0);
    double ground = 0.0;
    if (!holds.isEmpty() && TileMeshGenerator(db, 0).terrainElevation(position.x, position.y, ground))
        position.z = ground;
    if (const std::shared_ptr<SRSCoordSys> cs = db->GetCoordinateSystem())
        coordinateSystem = cs->GetCode(true);
}

ModelMeshOptions ThreeDimensionalModelDataImportConfig::meshOptions() const
{
    ModelMeshOptions options;
    options.flipYZ = flipYZ;
    options.invertUpAxis = invertUpAxis;
    options.invertOrientation = invertOrientation;
    options.overrideColorOn = overrideColorOn;
    options.overrideColor = overrideColor;
    options.invertTransparency = invertTransparency;
    // Hand-made levels are drawn as they were made.
    options.simplification = isCustomLod() ? 100 : std::clamp(simplification, 1, 100);
    return options;
}

Mat4d ThreeDimensionalModelDataImportConfig::placementTransform(const Vec3d& at) const
{
    // The file's origin goes to the place; the placement tool's turn is
    // kept clockwise in degrees.
    const double unit = modelImportUnitFactor(srcCS.get());
    return Mat4d::translation(at + Vec3d(0.0, 0.0, verticalOffset))
           * Mat4d::rotation(Vec3d(0.0, 0.0, 1.0), -rotationZ * 3.14159265358979323846 / 180.0)
           * Mat4d::scaling(Vec3d(scaleX * unit, scaleY * unit, scaleZ * unit));
}

bool ThreeDimensionalModelDataImportConfig::import(BBox2d& extent, uint64_t& added, uint64_t&, uint64_t& removed,
                                                   bool keepExisting, bool)
{
    Database* db = databaseToImportInto();
    if (!db)
        return false;
    const std::wstring path = modelFile().empty() ? sourcePath : modelFile();
    if (path.empty())
        return importFailed(L"The data source names no file.");
    std::wstring error;
    const std::shared_ptr<const ModelMesh> model = ModelMeshReader::Cached(path, meshOptions(), error);
    if (!model)
        return importFailed(error);
    // Models made before 3-D models were drawn lack the class: it is added.
    if (targetClassName.empty() && db->GetClassIDs(ClassType_PlatformModel3D).empty())
        StandardClasses::EnsureClassOfType(*db, ClassType_PlatformModel3D);
    if (!chooseFileRowTarget(*db, ClassType_PlatformModel3D))
        return importFailed(L"The model has no 3-D model class that can hold a 3-D model.");
    if (!placed && coordinateSystem.empty())
        placeAmidModel();
    Vec3d at = position;
    // The position as the Geo Location page names it, in the model's system.
    const std::shared_ptr<SRSCoordSys> given = SRSCoordSys::Create(coordinateSystem);
    const std::shared_ptr<SRSCoordSys> stored = db->GetCoordinateSystem();
    if (given && stored && !given->IsEquivalent(*stored)) {
        const std::shared_ptr<SRSTransform> transform = SRSTransform::Create(given.get(), stored.get());
        if (!transform || !transform->Transform(at))
            return importFailed(L"The position of the 3-D model '" + name + L"' cannot be placed in the model's coordinate system.");
    }
    const Mat4d placement = placementTransform(at);
    BBox3d placedBounds;
    for (int corner = 0; corner < 8; ++corner)
        placedBounds.extend(placement.transformPoint(Vec3d(corner & 1 ? model->bounds.max.x : model->bounds.min.x,
                                                            corner & 2 ? model->bounds.max.y : model->bounds.min.y,
                                                            corner & 4 ? model->bounds.max.z : model->bounds.min.z)));
    setExtent(model->bounds);
    const BBox2d box(Vec2d(placedBounds.min.x, placedBounds.min.y), Vec2d(placedBounds.max.x, placedBounds.max.y));
    const QString folder = QLatin1String(kModelImportFolder) + QLatin1Char('/')
                           + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!importFileRow(*db, modelImportFiles(QString::fromStdWString(path)), folder, box, extent, added, removed,
                       keepExisting, modelImportFiles,
                       [&placement](CityObject& row) { static_cast<PointCloud&>(row).setBaseXForm(placement); }))
        return false;
    modelImportRelativeImages(QFileInfo(QString::fromStdWString(path)).absolutePath(),
                              QString::fromStdWString(db->FilesPath()) + folder);
    return true;
}

MovraDataImportConfig::MovraDataImportConfig(CoreModel* model) : ThreeDimensionalModelDataImportConfig(model)
{
    providerId = PROVIDER_GUID;
}

} // namespace kvon::api
