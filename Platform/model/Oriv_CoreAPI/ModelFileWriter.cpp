#include "ModelFileWriter.h"

#include "AssimpModelFileWriter.h"

#include <Oriv_Platform/Files/DynamicLib.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace kvon {
namespace api {

namespace {

const char* writerFormatId(const QString& suffix, bool materials)
{
    if (suffix.compare(QLatin1String("dae"), Qt::CaseInsensitive) == 0)
        return "collada";
    if (suffix.compare(QLatin1String("obj"), Qt::CaseInsensitive) == 0)
        return materials ? "obj" : "objnomtl";
    return nullptr;
}

} // namespace

bool ModelFileWriter::IsSupported(const std::wstring& extension)
{
    return writerFormatId(QString::fromStdWString(extension), true) != nullptr;
}

bool ModelFileWriter::Write(Database& db, const std::wstring& fileName, const Options& options, std::wstring* error)
{
    const auto fail = [error](const std::wstring& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo target(QString::fromStdWString(fileName));
    const char* format = writerFormatId(target.suffix(), options.materials);
    if (!format)
        return fail(target.suffix().isEmpty()
                        ? std::wstring(L"Export to files without an extension is not available.")
                        : L"Export to ." + target.suffix().toStdWString() + L" files is not available.");
    if (!QDir().mkpath(target.absolutePath()))
        return fail(L"The folder " + target.absolutePath().toStdWString() + L" cannot be made.");

    // Assimp is loaded with the first export (libOriv_AssimpFiles.so).
    using Entry = decltype(&AssimpWriteModelFile);
    static const Entry write = reinterpret_cast<Entry>(
        DynamicLib::LoadEntryBeside(reinterpret_cast<const void*>(&ModelFileWriter::IsSupported),
                                    L"libOriv_AssimpFiles.so", "oriv_assimp_write_model_file", L"3-D model export"));
    if (!write)
        return fail(L"Export to 3-D model files is not available: its library cannot be loaded.");
    return write(db, fileName, options, format, error);
}

} // namespace api
} // namespace kvon
