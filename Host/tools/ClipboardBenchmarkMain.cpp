// OrivClipboardBenchmark: times copying N buildings of one sample model to
// the clipboard and pasting them in place into a second sample model in
// another coordinate system, through the clipboard's own copy and paste,
// with the paste committed as the one step a user gets. Prints the load
// average beside the figures. scripts/clipboard-benchmark runs it.
//   OrivClipboardBenchmark FOLDER [features] [runs]

#include <Framework/Clipboard/KvonClipboard.h>
#include <Framework/KvonModel.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_CoreAPI/InternalSelectionSet.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Platform/tools/BenchmarkHome.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

// Gives null when the open fails, so callers need a single test. The journal comes in by
// reference; both callers declare it before the model pointer, so the pointer is released first.
std::shared_ptr<kvon::KvonModel> clipBenchOpen(const QString& path, kvon::DatabaseUpgradeJournal& journal)
{
    auto model = std::make_shared<kvon::KvonModel>();
    if (!model->open(path.toStdWString(), L"", L"", journal, L""))
        return nullptr;
    return model;
}

// An empty load average becomes "unknown", so the printed line always has a value. The callers use
// constData() on the temporary inside the printf call, for whose whole length it lives.
QByteArray clipBenchLoad()
{
    const std::string load = kvon::TimingTool::LoadAverage();
    return load.empty() ? QByteArray("unknown") : QByteArray::fromStdString(load);
}

} // namespace

// Returns 2 for an unusable home or missing arguments, 1 when a model, the copy or the count of
// pasted buildings fails, and 0 when each run pasted as many as were selected.
int main(int argc, char** argv)
{
    // The clipboard's documents go to the home's runtime folder.
    BenchmarkHome home;
    if (!home.isValid())
        return 2;
    QApplication app(argc, argv);
    // Read back from the application, which has by then taken out the Qt options it knows, so that
    // the positions below hold.
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: OrivClipboardBenchmark FOLDER [buildings] [runs]\n");
        return 2;
    }
    const QString folder = args[1];
    const int wanted = args.size() > 2 ? args[2].toInt() : 10000;
    const int runs = args.size() > 3 ? args[3].toInt() : 3;
    QDir().mkpath(folder);

    // Half of a sample's features are buildings.
    kvon::SampleModelOptions source;
    // The 200 leave spare buildings: 10000 wanted gives 20200 features, about 10100 of them
    // buildings.
    source.features = 2 * wanted + 200;
    source.size = 6000.0;
    // The count is part of the name, so a source made for another count is not taken for this one.
    // A file of the same name is reused, which saves making it again.
    const QString sourceName = QStringLiteral("ClipSource%1").arg(wanted);
    const QString sourcePath = QDir(folder).filePath(sourceName + QStringLiteral(".sqlite"));
    QString error;
    if (!QFile::exists(sourcePath) && !kvon::CreateSampleModel(folder, sourceName, source, &error)) {
        std::fprintf(stderr, "cannot make the source model: %s\n", qPrintable(error));
        return 1;
    }
    kvon::DatabaseUpgradeJournal sourceJournal;
    const std::shared_ptr<kvon::KvonModel> from = clipBenchOpen(sourcePath, sourceJournal);
    if (!from) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(sourcePath));
        return 1;
    }
    const kvon::ClassID buildings = from->Db()->GetClassID(L"Building");
    std::vector<kvon::ClassFeatureID> ids;
    {
        kvon::DatabaseTable table(from->Db(), L"Building");
        table.querySequential();
        // Stops at the wanted count or at the end of the table, whichever comes first. Later
        // output and checks therefore go by ids.size(), not by wanted.
        while (table.readNext() && static_cast<int>(ids.size()) < wanted)
            ids.emplace_back(buildings, table.getID());
        table.endQuery();
    }
    std::printf("load average: %s\n", clipBenchLoad().constData());
    std::printf("copy and paste in place of %zu buildings, EPSG:32633 -> EPSG:32634\n", ids.size());

    kvon::KvonClipboard clipboard(nullptr);
    for (int run = 1; run <= runs; ++run) {
        // A fresh target each run: a sample of the same classes elsewhere.
        kvon::SampleModelOptions target;
        target.features = 100;
        target.coordinateSystem = L"EPSG:32634";
        target.originX = 300000.0;
        const QString targetName = QStringLiteral("ClipTarget%1").arg(run);
        // A target left by an earlier run of the program has the same name, so both its database
        // and its folder of files go first.
        QFile::remove(QDir(folder).filePath(targetName + QStringLiteral(".sqlite")));
        QDir(QDir(folder).filePath(targetName + QStringLiteral(".files"))).removeRecursively();
        if (!kvon::CreateSampleModel(folder, targetName, target, &error)) {
            std::fprintf(stderr, "cannot make the target model: %s\n", qPrintable(error));
            return 1;
        }
        kvon::DatabaseUpgradeJournal targetJournal;
        const std::shared_ptr<kvon::KvonModel> to =
            clipBenchOpen(QDir(folder).filePath(targetName + QStringLiteral(".sqlite")), targetJournal);
        if (!to)
            return 1;

        // Making and opening the target stay outside the times; filling the selection counts as
        // part of the copy.
        QElapsedTimer clock;
        clock.start();
        kvon::api::InternalSelectionSet selection(from->Db());
        selection.combineFeatures(kvon::api::SelectionSet::Replace, ids);
        kvon::api::InternalSelectionSet copySet(from->Db());
        clipboard.copySelection(from->Db(), &selection, &copySet, nullptr, from.get());
        // restart() returns the milliseconds so far and sets the clock to zero, so everything from
        // here to the commit falls into the paste time.
        const qint64 copied = clock.restart();
        if (!clipboard.containsUsableData()) {
            std::fprintf(stderr, "the copy reached no clipboard document\n");
            return 1;
        }

        // The clipboard's own position and coordinate system code are handed back to the paste,
        // which is what makes it a paste in place.
        kvon::Vec2d centre;
        clipboard.getClipboardFeaturesPosition(centre);
        std::map<short, std::vector<kvon::BBox2d>> regions;
        std::vector<kvon::ClassFeatureID> inserted;
        clipboard.pasteOnPosition(to.get(), centre, QString::fromStdWString(clipboard.getClipboardCSCode()), nullptr,
                                  regions, inserted);
        // With nothing inserted the commit is skipped and the line says "committed no".
        const bool committed = !inserted.empty() && to->Db()->CommitChanges("Paste features", 0);
        const qint64 pasted = clock.elapsed();
        std::printf("run %d: copy %.2f s, paste %.2f s (committed %s), total %.2f s, %zu pasted\n", run,
                    copied / 1000.0, pasted / 1000.0, committed ? "yes" : "no", (copied + pasted) / 1000.0,
                    inserted.size());
        // Tested after the print, so the figures of a partial paste are still seen.
        if (inserted.size() != ids.size())
            return 1;
    }
    std::printf("load average: %s\n", clipBenchLoad().constData());
    clipboard.clear();
    return 0;
}
