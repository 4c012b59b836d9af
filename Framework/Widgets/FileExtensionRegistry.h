#pragma once

// The application's file types and categories: the name filters of file
// dialogs ("Image Files (*.img *.jp2 *.jpg *.png *.tif)"), the extensions of
// a category and the type of a chosen file. Both tables are fixed and built
// on first use.

#include <QCoreApplication>
#include <QFlags>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kvon {

class FileExtensionRegistry {
    Q_DECLARE_TR_FUNCTIONS(FileExtensionRegistry)

public:
    // One bit a file type; "All" is bit 31 and so sorts first.
    enum FileExt : qint32 {
        FE_None = 0,
        FE_All = qint32(0x80000000u),
        FE_Adf = 0x1,
        FE_Asc = 0x4,
        FE_Bt = 0x8,
        FE_Dae = 0x10,
        FE_Db = 0x20,
        FE_Dem = 0x40,
        FE_Doq = 0x80,
        FE_Dt0 = 0x100,
        FE_Dt1 = 0x200,
        FE_Dt2 = 0x400,
        FE_Zorvik = 0x800,
        FE_E00 = 0x1000,
        FE_Ecw = 0x2000,
        FE_Movra = 0x4000,
        FE_Grd = 0x8000,
        FE_Hgt = 0x10000,
        FE_Img = 0x20000,
        FE_Jp2 = 0x40000,
        FE_Jpg = 0x80000,
        FE_Obj = 0x100000,
        FE_Png = 0x200000,
        FE_Sdf = 0x400000,
        FE_Sqlite = 0x800000,
        FE_Sff = 0x1000000,
        FE_Shp = 0x2000000,
        FE_Trelm = 0x4000000,
        FE_Tif = 0x8000000,
        FE_Sid = 0x10000000,
        FE_Xml = 0x20000000,
        FE_Csv = 0x40000000,
    };
    Q_DECLARE_FLAGS(FileExts, FileExt)

    enum FileCat : qint32 {
        FC_None = 0,
        FC_SQLite = 2,
        FC_TerrainSurface = 4,
        FC_TerrainTexture = 8,
        FC_3DModel = 16,
        FC_LandXML = 32,
        FC_Civil = 64,
        FC_Image = 128,
        FC_Texture = 256,
    };
    Q_DECLARE_FLAGS(FileCats, FileCat)

    using ExtTable = QMap<FileExt, QPair<QString, QString>>;
    using CatTable = QMap<FileCat, QPair<FileExts, QString>>;

    static QString DisplayName(FileCat cat);
    static QString DisplayName(FileExt ext);

    // The type of the path's last extension (case-sensitive); 0 when none.
    static FileExt Extension(const QString& path);
    // The types of those paths that name existing files.
    static FileExts Extensions(const QStringList& paths);
    static FileExts Extensions(FileCats cats);

    static QStringList ExtensionsAsText(FileExts exts, const QString& prefix);
    static QStringList ExtensionsAsText(FileCats cats, const QString& prefix);

    static QString QtNameFilter(FileExts exts, const QString& description);
    static QString QtNameFilter(FileCats cats, const QString& description);
    static QString QtNameFilter(FileExt ext);
    static QStringList QtNameFilter(FileCats cats);
    static QStringList QtNameFilter(FileExts exts);

    // The 3-D model files the model converters read.
    static const QString& ModelFilesFilter();

    static const ExtTable& ExtRegistry();
    static const CatTable& CatRegistry();
    static const QList<FileExt>& RegisteredFileExts();
    static const QList<FileCat>& RegisteredFileCats();

private:
    FileExtensionRegistry() = delete;
};

// QString forms of the platform's file-name functions that the dialogs share.
namespace File {
QString AbsoluteDir(const QString& path);
QString BaseName(const QString& path);
// With its leading dot; empty when the path has none.
QString GetExtensionName(const QString& path);
} // namespace File

} // namespace kvon

Q_DECLARE_OPERATORS_FOR_FLAGS(kvon::FileExtensionRegistry::FileExts)
Q_DECLARE_OPERATORS_FOR_FLAGS(kvon::FileExtensionRegistry::FileCats)
