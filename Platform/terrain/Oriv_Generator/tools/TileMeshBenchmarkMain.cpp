// Times the tile meshes of a sample model: every tile of every tile set,
// made on the task pool and swapped into a graphics context's render list,
// as a view gets them when a model opens.
//   OrivTileMeshBenchmark [features] [folder]   (default 100000, a temporary folder)

#include "BenchmarkTiles.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/tools/BenchmarkHome.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <limits>
#include <memory>

using namespace kvon;

int main(int argc, char** argv)
{
    BenchmarkHome home;
    if (!home.isValid())
        return 2;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int features = args.size() > 1 ? args[1].toInt() : 100000;
    QTemporaryDir temporary;
    const QString folder = args.size() > 2 ? args[2] : temporary.path();
    if (features < 1 || folder.isEmpty()) {
        std::fprintf(stderr, "usage: OrivTileMeshBenchmark [features] [folder]\n");
        return 2;
    }
    const QString name = QStringLiteral("TileMesh%1").arg(features);
    const QString path = QDir(folder).absoluteFilePath(name + QStringLiteral(".sqlite"));
    QString error;
    SampleModelOptions options;
    options.features = features;
    if (!QFile::exists(path) && !CreateSampleModel(folder, name, options, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::unique_ptr<Database> db = Database::Open(path.toStdWString(), &error, Database::OpenMode::ReadOnly);
    if (!db) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    BrivoGraphicsContext gc;
    gc.setTileMeshSource(std::make_shared<TileMeshGenerator>(db.get()));
    const BenchmarkTiles made = MakeEveryTile(gc, db.get());
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("tile meshes of %d features: %.2f s (aim < 5 s); %zu tiles, %zu triangles, %d threads\n",
                features, seconds, made.tiles, made.triangles, QThread::idealThreadCount());
    gc.setTileMeshSource(nullptr);
    return 0;
}
