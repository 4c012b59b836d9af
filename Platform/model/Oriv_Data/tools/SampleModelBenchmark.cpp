/*
 * Times a sample model being created, opened and queried, then proves the query answers right. The
 * stages build on each other: the last model created is the one opened again and again, copied for
 * the first-open figure, and queried. Pooled connections are closed after each create and open, so
 * that the next open does not find one left over. Each timing goes into a vector of seconds and is
 * printed as a median with its runs, while the correctness checks are kept outside the timed spans
 * and decide the return value.
 */
#include "SampleModelBenchmark.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/SpatialObject.h>

#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <map>

namespace kvon {

namespace {

// Takes its own copy, so the caller's vector keeps run order for benchRuns. The vector must not be
// empty; with five values the sorted third is returned, with an even number the upper of the
// middle two.
double benchMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The values are seconds; a scale of 1000 prints them as milliseconds.
QString benchRuns(const std::vector<double>& v, double scale, int decimals)
{
    QStringList parts;
    for (double x : v)
        parts << QString::number(x * scale, 'f', decimals);
    return parts.join(QStringLiteral(", "));
}

} // namespace

// Returns 1 as soon as a model cannot be made, copied or opened. The models "<name>-1" to
// "<name>-5" and the copy stay in the folder.
int RunSampleModelBenchmark(const QString& folder, const QString& name, const SampleModelOptions& options,
                            QTextStream& out)
{
    const int runs = 5;
    const QStringList classes = {QStringLiteral("Terrain"), QStringLiteral("Building"), QStringLiteral("Road"),
                                 QStringLiteral("DrainagePipe"), QStringLiteral("DrainageStructure")};
    out << "features: " << options.features << ", area: " << options.size << " m x " << options.size << " m, "
        << runs << " runs\n";
    // Flushed after each stage, so a long run shows its progress.
    out.flush();

    std::vector<double> create, open, firstOpen, query;
    QString path;
    for (int i = 0; i < runs; ++i) {
        const QString runName = QStringLiteral("%1-%2").arg(name).arg(i + 1);
        QString error;
        QElapsedTimer timer;
        timer.start();
        if (!CreateSampleModel(folder, runName, options, &error)) {
            out << "cannot create the model: " << error << "\n";
            return 1;
        }
        // Read before the connections are closed, so closing is not counted.
        create.push_back(timer.nsecsElapsed() / 1e9);
        Database::CloseAllFreeConnections(nullptr);
        path = QDir(folder).absoluteFilePath(runName + QStringLiteral(".sqlite"));
    }
    out << "create: median " << QString::number(benchMedian(create), 'f', 2) << " s (" << benchRuns(create, 1, 2)
        << ")\n";
    out.flush();

    // Seconds to open and close the model at `file`, appended to `times`.
    const auto timeOpen = [&out](const QString& file, std::vector<double>& times) {
        QString error;
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<Database> db = Database::Open(file.toStdWString(), &error);
        if (!db) {
            out << "cannot open " << file << ": " << error << "\n";
            return false;
        }
        // The clock stops here, before the database is released and the pool emptied.
        times.push_back(timer.nsecsElapsed() / 1e9);
        db.reset();
        Database::CloseAllFreeConnections(nullptr);
        return true;
    };
    for (int i = 0; i < runs; ++i)
        if (!timeOpen(path, open))
            return 1;
    out << "open: median " << QString::number(benchMedian(open) * 1000, 'f', 1) << " ms ("
        << benchRuns(open, 1000, 1) << ")\n";
    out.flush();

    // A model this program has not seen close (received, copied): its first
    // open checks it, as the user's first open of such a file does.
    const QString copy = QDir(folder).absoluteFilePath(QStringLiteral("%1-copy.sqlite").arg(name));
    for (int i = 0; i < runs; ++i) {
        // QFile::copy does not overwrite, so the former copy has to go first; a new file each time
        // makes each open a first one.
        QFile::remove(copy);
        if (!QFile::copy(path, copy)) {
            out << "cannot copy the model to " << copy << "\n";
            return 1;
        }
        if (!timeOpen(copy, firstOpen))
            return 1;
    }
    out << "first open of a copy: median " << QString::number(benchMedian(firstOpen) * 1000, 'f', 1) << " ms ("
        << benchRuns(firstOpen, 1000, 1) << ")\n";

    QString error;
    std::unique_ptr<Database> db = Database::Open(path.toStdWString(), &error);
    if (!db) {
        out << "cannot open the model: " << error << "\n";
        return 1;
    }
    // Every geometry's box, by a full scan, to check the answers against.
    std::map<QString, std::vector<std::pair<int64_t, BBox2d>>> boxes;
    for (const QString& cls : classes) {
        SpatialObject t(db.get(), cls.toStdWString());
        t.querySequential();
        // Rows whose geometry cannot be read get no box and so are not expected in an answer.
        GeometryBuffer g;
        while (t.readNext())
            if (t.getGeometryBuffer(g))
                boxes[cls].emplace_back(t.getID(), g.GetBBox2d());
    }
    const double side = options.size / 10.0; // 1 % of the area
    bool same = true, indexed = true;
    int64_t rows = 0;
    for (int i = 0; i < runs; ++i) {
        // The boxes walk from the upper left to the lower right and stay inside the area, since
        // the shares apply to size less side. With a size of 1000 the side is 100: the first box
        // starts at 90, 720 from the origin, the last at 702, 180.
        const double x = options.originX + (0.1 + 0.17 * i) * (options.size - side);
        const double y = options.originY + (0.8 - 0.15 * i) * (options.size - side);
        const BBox2d box(Vec2d(x, y), Vec2d(x + side, y + side));
        const fdo::Expression filter = fdo::Expression::CreateExtentFilter(SpatialObject::_Geometry(), box, 4);
        std::map<QString, std::vector<int64_t>> found;
        QElapsedTimer timer;
        timer.start();
        for (const QString& cls : classes)
            found[cls] = SpatialObject(db.get(), cls.toStdWString()).queryIDs(filter);
        // One timing covers the query of all the classes for a box; the comparison below comes
        // after it.
        query.push_back(timer.nsecsElapsed() / 1e9);
        for (const QString& cls : classes) {
            std::vector<int64_t> expected;
            for (const auto& [id, b] : boxes[cls])
                if (b.intersects(box))
                    expected.push_back(id);
            // Vectors compare element by element, so the IDs must also come in the order of the
            // sequential scan.
            same = same && expected == found[cls];
            rows += static_cast<int64_t>(found[cls].size());
        }
    }
    for (const QString& cls : classes) {
        SpatialObject t(db.get(), cls.toStdWString());
        std::string where;
        std::vector<fdo::Value> binds;
        // Only the plan is asked for and no rows are fetched, so any box will do.
        fdo::Expression::CreateExtentFilter(SpatialObject::_Geometry(), BBox2d(Vec2d(0, 0), Vec2d(1, 1)), 4)
            .ToSql(t.getTableDef(), where, binds);
        fdo::DbHandle h = db->GetPooledConnection();
        fdo::Statement st = h->Prepare("EXPLAIN QUERY PLAN SELECT \"ID\" FROM "
                                       + fdo::Expression::QuoteIdentifier(cls.toStdWString()) + " WHERE " + where);
        st.bindAll(binds);
        bool uses = false;
        // Column 3 of SQLite's query plan is its description; one step through a virtual table's
        // index is enough for a class, but every class needs one.
        while (st.step())
            uses = uses || QString::fromStdWString(st.text(3)).contains(QLatin1String("VIRTUAL TABLE INDEX"));
        indexed = indexed && uses;
    }
    // The average is a whole number: 1234 rows over 5 queries print as 246.
    out << "query (a box of 1 % of the area, all " << classes.size() << " classes): median "
        << QString::number(benchMedian(query) * 1000, 'f', 2) << " ms (" << benchRuns(query, 1000, 2) << "), "
        << rows / runs << " rows a query on average, same as a full scan: " << (same ? "yes" : "NO")
        << ", through the spatial index: " << (indexed ? "yes" : "NO") << "\n";
    return same && indexed ? 0 : 1;
}

} // namespace kvon
