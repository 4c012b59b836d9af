// OrivExportBenchmark: times exporting every layer of a sample model of N
// features to one OBJ file (with its materials) in the model's own system,
// through the model's export, as Export 3D Model does with "Use Entire
// Model". Prints the load average beside the figures.
// scripts/export-benchmark runs it.
//   OrivExportBenchmark FOLDER [features] [runs]

#include <Framework/KvonModel.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_Platform/tools/BenchmarkHome.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// An empty load string becomes "unknown", so both load lines print some text. Callers use
// constData() on the returned temporary inside the printf call, which is valid because the
// temporary lives until that statement ends.
QByteArray exportBenchLoad()
{
    const std::string load = kvon::TimingTool::LoadAverage();
    return load.empty() ? QByteArray("unknown") : QByteArray::fromStdString(load);
}

} // namespace

int main(int argc, char** argv)
{
    BenchmarkHome home;
    if (!home.isValid())
        return 2;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: OrivExportBenchmark FOLDER [features] [runs]\n");
        return 2;
    }
    const QString folder = args[1];
    // toInt() gives 0 for text that isn't a number. With 0 runs the loop is skipped, and only the
    // heading and the two load lines are printed.
    const int features = args.size() > 2 ? args[2].toInt() : 100000;
    const int runs = args.size() > 3 ? args[3].toInt() : 3;
    QDir().mkpath(folder);

    // The feature count is part of the name, so each size keeps its own database: 5000 features
    // use Export5000.sqlite.
    const QString name = QStringLiteral("Export%1").arg(features);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".sqlite"));
    kvon::SampleModelOptions options;
    options.features = features;
    QString error;
    // The sample is made only when its file is absent. An existing file is reused as it stands, so
    // changed sample options take effect only after it is deleted.
    if (!QFile::exists(path) && !kvon::CreateSampleModel(folder, name, options, &error)) {
        std::fprintf(stderr, "cannot make the sample model: %s\n", qPrintable(error));
        return 1;
    }
    kvon::DatabaseUpgradeJournal journal;
    kvon::KvonModel model;
    if (!model.open(path.toStdWString(), L"", L"", journal, L"")) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    // The layer ids are gathered once, ahead of the runs, which keeps this query out of the timed
    // part.
    std::vector<int64_t> layers;
    for (const kvon::Layer& layer : kvon::Layer::GetLayers(model.Db()))
        layers.push_back(layer.getID());

    std::printf("load average: %s\n", exportBenchLoad().constData());
    std::printf("export of %d features, %zu layers, to OBJ\n", features, layers.size());
    const QString target = QDir(folder).filePath(QStringLiteral("out/%1.obj").arg(name));
    for (int run = 1; run <= runs; ++run) {
        // The last run's file is deleted before the clock starts, so the deletion isn't timed and
        // the size printed below can't come from an earlier run.
        QFile::remove(target);
        QElapsedTimer clock;
        clock.start();
        std::wstring why;
        // No region: the whole model.
        const bool written = model.exportModel(target.toStdWString(), layers, kvon::GeometryBuffer(),
                                               model.Db()->GetCoordinateSystem(), kvon::Vec3d(0.0, 0.0, 0.0), true,
                                               false, false, &why);
        // The clock is read straight after the export, before the result check and the file size
        // lookup.
        const qint64 ms = clock.elapsed();
        // One failed run ends the program with 1, without the remaining runs or the closing load
        // average.
        if (!written) {
            std::fprintf(stderr, "run %d: nothing written: %s\n", run, qPrintable(QString::fromStdWString(why)));
            return 1;
        }
        // Megabytes are decimal here: 25,000,000 bytes print as 25.0 MB, and 1534 ms as 1.53 s.
        std::printf("run %d: %.2f s, %.1f MB\n", run, ms / 1000.0, QFileInfo(target).size() / 1e6);
    }
    std::printf("load average: %s\n", exportBenchLoad().constData());
    return 0;
}
