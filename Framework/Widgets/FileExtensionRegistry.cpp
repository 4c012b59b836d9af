#include "FileExtensionRegistry.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_VisAPI/ModelConverterCache.h>

#include <QRegularExpression>

namespace kvon {

namespace {

using Registry = FileExtensionRegistry;

Registry::ExtTable fileExtTable()
{
    Registry::ExtTable t;
    auto add = [&t](Registry::FileExt ext, const char* extension, const QString& name) {
        t.insert(ext, qMakePair(QString::fromLatin1(extension), name));
    };
    add(Registry::FE_All, "*", Registry::tr("All"));
    add(Registry::FE_Adf, "adf", Registry::tr("Arc/Info Binary Grid"));
    add(Registry::FE_Asc, "asc", Registry::tr("Arc/Info ASCII Grid"));
    add(Registry::FE_Bt, "bt", Registry::tr("VTP Binary Terrain"));
    add(Registry::FE_Dae, "dae", Registry::tr("Collada"));
    add(Registry::FE_Db, "db", Registry::tr("Database"));
    add(Registry::FE_Dem, "dem", Registry::tr("USGS ASCII Dem"));
    add(Registry::FE_Doq, "doq", Registry::tr("USGS DOQ"));
    add(Registry::FE_Dt0, "dt0", Registry::tr("Military elevation data"));
    add(Registry::FE_Dt1, "dt1", Registry::tr("Military elevation data"));
    add(Registry::FE_Dt2, "dt2", Registry::tr("Military elevation data"));
    add(Registry::FE_Zorvik, "zorvik", Registry::tr("Corvane Zorvik"));
    add(Registry::FE_E00, "e00", Registry::tr("Arc/Info Grid Export"));
    add(Registry::FE_Ecw, "ecw", Registry::tr("Enhanced Compressed Wavelet"));
    add(Registry::FE_Movra, "movra", Registry::tr("Corvane Movra"));
    add(Registry::FE_Grd, "grd", Registry::tr("Golden Surfer Grid"));
    add(Registry::FE_Hgt, "hgt", Registry::tr("Nasa SRTM"));
    add(Registry::FE_Img, "img", Registry::tr("Erdas Imagine"));
    add(Registry::FE_Jp2, "jp2", Registry::tr("JPEG 2000"));
    add(Registry::FE_Jpg, "jpg", Registry::tr("JPEG"));
    add(Registry::FE_Obj, "obj", Registry::tr("OBJ"));
    add(Registry::FE_Png, "png", Registry::tr("PNG"));
    add(Registry::FE_Sdf, "sdf", Registry::tr("SDF"));
    add(Registry::FE_Sqlite, "sqlite", Registry::tr("SQLite"));
    add(Registry::FE_Sff, "sff", Registry::tr("Quillon SFF"));
    add(Registry::FE_Shp, "shp", Registry::tr("SHP"));
    add(Registry::FE_Trelm, "trelm", Registry::tr("Corvane Trelm"));
    add(Registry::FE_Tif, "tif", Registry::tr("GeoTIFF"));
    add(Registry::FE_Sid, "sid", Registry::tr("MrSID"));
    add(Registry::FE_Xml, "xml", Registry::tr("XML"));
    add(Registry::FE_Csv, "csv", Registry::tr("Comma Separated Value"));
    return t;
}

// In this order: the texture categories read the image extensions, the
// surface category those of the terrain textures.
Registry::CatTable fileCatTable()
{
    Registry::CatTable t;
    auto add = [&t](Registry::FileCat cat, Registry::FileExts exts, const QString& name) {
        t.insert(cat, qMakePair(exts, name));
    };
    add(Registry::FC_3DModel,
        Registry::FileExts(Registry::FE_Dae | Registry::FE_Movra | Registry::FE_Obj | Registry::FE_Sff | Registry::FE_Trelm),
        Registry::tr("3D Model"));
    add(Registry::FC_Civil, Registry::FileExts(Registry::FE_Zorvik | Registry::FE_Xml), Registry::tr("Civil"));
    add(Registry::FC_Image,
        Registry::FileExts(Registry::FE_Img | Registry::FE_Jp2 | Registry::FE_Jpg | Registry::FE_Png | Registry::FE_Tif),
        Registry::tr("Image"));
    add(Registry::FC_LandXML, Registry::FileExts(Registry::FE_Xml), Registry::tr("LandXML"));
    add(Registry::FC_TerrainTexture,
        t.value(Registry::FC_Image).first | Registry::FE_Doq | Registry::FE_Ecw | Registry::FE_Sid,
        Registry::tr("Terrain Texture"));
    add(Registry::FC_TerrainSurface,
        t.value(Registry::FC_TerrainTexture).first | Registry::FE_Adf | Registry::FE_Asc | Registry::FE_Bt |
            Registry::FE_Dem | Registry::FE_Dt0 | Registry::FE_Dt1 | Registry::FE_Dt2 | Registry::FE_E00 |
            Registry::FE_Grd | Registry::FE_Hgt,
        Registry::tr("Terrain Surface"));
    add(Registry::FC_Texture, t.value(Registry::FC_Image).first, Registry::tr("Texture"));
    add(Registry::FC_SQLite, Registry::FileExts(Registry::FE_Db | Registry::FE_Sqlite), Registry::tr("SQLite"));
    return t;
}

} // namespace

const FileExtensionRegistry::ExtTable& FileExtensionRegistry::ExtRegistry()
{
    static const ExtTable table = fileExtTable();
    return table;
}

const FileExtensionRegistry::CatTable& FileExtensionRegistry::CatRegistry()
{
    static const CatTable table = fileCatTable();
    return table;
}

const QList<FileExtensionRegistry::FileExt>& FileExtensionRegistry::RegisteredFileExts()
{
    // QMap orders its keys as the signed values: "All" first.
    static const QList<FileExt> keys = ExtRegistry().keys();
    return keys;
}

const QList<FileExtensionRegistry::FileCat>& FileExtensionRegistry::RegisteredFileCats()
{
    static const QList<FileCat> keys = CatRegistry().keys();
    return keys;
}

QString FileExtensionRegistry::DisplayName(FileCat cat)
{
    const auto found = CatRegistry().constFind(cat);
    return found == CatRegistry().constEnd() ? tr("Unknown File Category") : found.value().second;
}

QString FileExtensionRegistry::DisplayName(FileExt ext)
{
    const auto found = ExtRegistry().constFind(ext);
    return found == ExtRegistry().constEnd() ? tr("Unknown File Extension") : found.value().second;
}

FileExtensionRegistry::FileExt FileExtensionRegistry::Extension(const QString& path)
{
    if (path.isEmpty())
        return FE_None;
    const QString dotted = File::GetExtensionName(path);
    if (dotted.isEmpty())
        return FE_None;
    const QString extension = dotted.mid(1);
    for (FileExt ext : RegisteredFileExts()) {
        if (ExtRegistry().value(ext).first == extension)
            return ext;
    }
    return FE_None;
}

FileExtensionRegistry::FileExts FileExtensionRegistry::Extensions(const QStringList& paths)
{
    FileExts exts;
    for (const QString& path : paths) {
        if (kvon::File::IsFile(path.toStdWString()))
            exts |= Extension(path);
    }
    return exts;
}

FileExtensionRegistry::FileExts FileExtensionRegistry::Extensions(FileCats cats)
{
    FileExts exts;
    for (FileCat cat : RegisteredFileCats()) {
        if (cats & cat)
            exts |= CatRegistry().value(cat).first;
    }
    return exts;
}

QStringList FileExtensionRegistry::ExtensionsAsText(FileExts exts, const QString& prefix)
{
    QStringList texts;
    for (FileExt ext : RegisteredFileExts()) {
        if (exts & ext)
            texts << QStringLiteral("%1%2").arg(prefix, ExtRegistry().value(ext).first);
    }
    return texts;
}

QStringList FileExtensionRegistry::ExtensionsAsText(FileCats cats, const QString& prefix)
{
    const FileExts exts = Extensions(cats);
    return exts ? ExtensionsAsText(exts, prefix) : QStringList();
}

QString FileExtensionRegistry::QtNameFilter(FileExts exts, const QString& description)
{
    const QStringList texts = ExtensionsAsText(exts, QString());
    if (texts.isEmpty())
        return QString();
    const QString joined = texts.join(QStringLiteral(" *."));
    if (description.isEmpty())
        return QStringLiteral("(*.%1)").arg(joined);
    return QStringLiteral("%1 (*.%2)").arg(description, joined);
}

QString FileExtensionRegistry::QtNameFilter(FileCats cats, const QString& description)
{
    const FileExts exts = Extensions(cats);
    return exts ? QtNameFilter(exts, description) : QString();
}

QString FileExtensionRegistry::QtNameFilter(FileExt ext)
{
    if (!ExtRegistry().contains(ext))
        return QString();
    return QtNameFilter(FileExts(ext), DisplayName(ext) + tr(" Files"));
}

QStringList FileExtensionRegistry::QtNameFilter(FileCats cats)
{
    QStringList filters;
    for (FileCat cat : RegisteredFileCats()) {
        if (!(cats & cat))
            continue;
        const QString filter = QtNameFilter(FileCats(cat), DisplayName(cat) + tr(" Files"));
        if (!filter.isEmpty())
            filters << filter;
    }
    return filters;
}

QStringList FileExtensionRegistry::QtNameFilter(FileExts exts)
{
    QStringList filters;
    for (FileExt ext : RegisteredFileExts()) {
        if (!(exts & ext))
            continue;
        const QString filter = QtNameFilter(ext);
        if (!filter.isEmpty())
            filters << filter;
    }
    return filters;
}

const QString& FileExtensionRegistry::ModelFilesFilter()
{
    static QString filter;
    if (filter.isEmpty()) {
        QStringList extensions;
        ModelConverterCache::Instance().GetExtensions([&extensions](const std::wstring& name) {
            extensions << QString::fromStdWString(name);
            return true;
        });
        extensions.replaceInStrings(QRegularExpression(QStringLiteral("^(.*)$")), QStringLiteral("*\\1"));
        filter = tr("3D Model Files (%1)").arg(extensions.join(QLatin1Char(' ')));
    }
    return filter;
}

namespace File {

QString AbsoluteDir(const QString& path)
{
    return QString::fromStdWString(kvon::File::AbsoluteDir(path.toStdWString()));
}

QString BaseName(const QString& path)
{
    return QString::fromStdWString(kvon::File::BaseName(path.toStdWString()));
}

QString GetExtensionName(const QString& path)
{
    return QString::fromStdWString(kvon::File::GetExtensionName(path.toStdWString(), true));
}

} // namespace File

} // namespace kvon
