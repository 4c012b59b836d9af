// Mutated OBJ, MTL and COLLADA files against the scan of a 3-D model import
// for the files a model names (material files, images): in a folder laid
// with traps (a link to a file outside, a linked folder, a FIFO, a file
// beside the folder), every file listed is a regular file inside the model's
// folder reached without links; never a crash, a hang or a sanitizer report.

#include "common/ModelTestFiles.h"

#include <Oriv_CoreAPI/ThreeDimensionalModelImportFiles.h>

#include <common/FuzzLoop.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// A model's folder "m" with its files and the traps, beside "outside".
class ModelImportFilesFolder {
public:
    ModelImportFilesFolder()
    {
        folder = dir.filePath(QStringLiteral("m"));
        const QString outside = dir.filePath(QStringLiteral("outside"));
        ok = dir.isValid() && QDir().mkpath(outside) && oriv::test::writeTwoToneImage(outside + "/s.png", Qt::red, Qt::blue)
             && oriv::test::writeTexturedObjModel(folder, QStringLiteral("model"), "textures/look.png")
             && oriv::test::writeTwoToneImage(folder + "/textures/look.png", Qt::red, Qt::yellow)
             && oriv::test::writeTwoToneImage(folder + "/other.png", Qt::green, Qt::yellow)
             && QFile::copy(folder + "/look.mtl", outside + "/s.mtl")
             && QFile::link(outside + "/s.png", folder + "/outside.png")
             && QFile::link(outside + "/s.mtl", folder + "/outside.mtl") && QFile::link(outside, folder + "/linked")
             && ::mkfifo((folder + "/pipe.mtl").toLocal8Bit().constData(), 0600) == 0;
    }

    // Why `file` should not have been listed; empty when it is fine.
    std::string fault(const QString& file) const
    {
        const QString root = QDir::cleanPath(folder) + QLatin1Char('/');
        if (!file.startsWith(root))
            return "a file outside the model's folder";
        QString at = QDir::cleanPath(folder);
        for (const QString& part : file.mid(root.size()).split(QLatin1Char('/'))) {
            at += QLatin1Char('/') + part;
            struct stat st {};
            if (::lstat(at.toLocal8Bit().constData(), &st) != 0)
                return "a file that is not there";
            if (S_ISLNK(st.st_mode))
                return "a file reached through a link";
            if (at.size() == file.size() && !S_ISREG(st.st_mode))
                return "no regular file";
        }
        return {};
    }

    QTemporaryDir dir;
    QString folder;
    bool ok = false;
};

// Names worth splicing in: the traps, climbs out, URLs, escapes.
std::vector<QByteArray> modelImportFilesNames()
{
    return {"look.mtl",        "other.png",   "textures/look.png", "outside.png",   "outside.mtl", "linked/s.png",
            "linked/s.mtl",    "pipe.mtl",    "../outside/s.png",  "/etc/passwd",   "file:///etc/passwd",
            "%2e%2e/outside/s.png", "textures\\look.png", "./textures/../other.png", " ", "\t", "\n", "\r\n",
            QByteArray(1, '\0')};
}

void fuzzModelImportFiles(const char* name, const QString& fileName, const QString& modelName,
                          std::vector<QByteArray> seeds, std::vector<QByteArray> dictionary)
{
    ModelImportFilesFolder folder;
    ASSERT_TRUE(folder.ok);
    const QString path = folder.folder + QLatin1Char('/') + fileName;
    const QString model = folder.folder + QLatin1Char('/') + modelName;
    for (QByteArray& word : modelImportFilesNames())
        dictionary.push_back(std::move(word));
    oriv::test::FuzzOptions options;
    options.dictionary = std::move(dictionary);
    options.maxSize = 16 * 1024;
    oriv::test::FuzzFirstFailure failure;
    size_t named = 0;
    const oriv::test::FuzzResult result = oriv::test::fuzzLoop(name, std::move(seeds), [&](const QByteArray& input) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(input);
        file.close();
        QString error;
        const QStringList files = kvon::api::ThreeDimensionalModelImportFiles(model, &error);
        if (files.isEmpty() || files.front() != model) {
            failure.record(input, "a list that does not start with the model");
            return;
        }
        if (files.size() > kvon::api::ThreeDimensionalModelImportMaxNames + 1)
            failure.record(input, "more files than names are allowed");
        for (int i = 1; i < files.size(); ++i) {
            const std::string fault = folder.fault(files[i]);
            if (!fault.empty())
                failure.record(input, fault + ": " + files[i].toStdString());
            if (files.indexOf(files[i]) != i)
                failure.record(input, "a file listed twice");
        }
        named += files.size() > 1;
    });
    EXPECT_TRUE(failure.empty()) << failure.report();
    // A replayed input alone may well name nothing.
    if (result.runs > 1) {
        EXPECT_GT(named, 0u) << name << ": no input named a file";
    }
}

QByteArray modelImportManyNames()
{
    QByteArray obj;
    for (int i = 0; i < kvon::api::ThreeDimensionalModelImportMaxNames + 10; ++i)
        obj += "mtllib m" + QByteArray::number(i) + ".mtl\n";
    return obj;
}

TEST(ThreeDimensionalModelImportFilesFuzz, ObjMutations)
{
    fuzzModelImportFiles("model-import-obj", QStringLiteral("model.obj"), QStringLiteral("model.obj"),
                         {"mtllib look.mtl\nv 0 0 0\nf 1 1 1\n", "mtllib look.mtl other.mtl\n",
                          "mtllib outside.mtl\nmtllib linked/s.mtl\nmtllib pipe.mtl\nmtllib ../outside/s.mtl\n",
                          "mtllib file:///etc/passwd\nmtllib %2e%2e/outside/s.mtl\n", modelImportManyNames()},
                         {"mtllib ", "mtllib\t", "usemtl look\n", "v 0 0 0\n"});
}

TEST(ThreeDimensionalModelImportFilesFuzz, MtlMutations)
{
    // The model names look.mtl; the material file is what is mutated.
    fuzzModelImportFiles("model-import-mtl", QStringLiteral("look.mtl"), QStringLiteral("model.obj"),
                         {"newmtl look\nmap_Kd textures/look.png\n", "newmtl a\nmap_Kd -s 1 1 1 -o 0 0 other.png\n",
                          "map_Kd outside.png\nbump linked/s.png\ndisp ../outside/s.png\nrefl -type sphere /etc/passwd\n",
                          "decal -clamp on -mm 0 1 textures/look.png\nmap_Bump -bm 0.5 other.png\n"},
                         {"newmtl ", "map_Kd ", "map_Ka ", "bump ", "disp ", "decal ", "refl ", "-s 1 1 1 ", "-o ",
                          "-clamp on ", "-mm 0 1 ", "-bm 1 ", "-type sphere "});
}

TEST(ThreeDimensionalModelImportFilesFuzz, ColladaMutations)
{
    fuzzModelImportFiles("model-import-collada", QStringLiteral("model.dae"), QStringLiteral("model.dae"),
                         {oriv::test::colladaModel("textures/look.png"), oriv::test::colladaModel("outside.png"),
                          oriv::test::colladaModel("file:///etc/passwd"),
                          "<init_from>other.png</init_from><init_from>linked/s.png</init_from>"
                          "<init_from><init_from>textures/look.png</init_from>"},
                         {"<init_from>", "</init_from>", "<image id=\"i\">", "</image>", "<", ">"});
}

} // namespace
