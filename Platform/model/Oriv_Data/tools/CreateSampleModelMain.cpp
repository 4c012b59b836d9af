// Writes the sample model (with a component road of a shipped assembly):
//   OrivCreateSampleModel <folder> <name>
// or one of N features with real geometry in a projected coordinate system:
//   OrivCreateSampleModel <folder> <name> --features N [--cs CODE] [--size METRES] [--seed S]
// and the store's benchmark on such models (<name>-1 .. <name>-5):
//   OrivCreateSampleModel <folder> <name> --features N --benchmark

#include "SampleModelBenchmark.h"
#include "SampleModelParts.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QDir>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

bool addStandardClasses(const QString& folder, const QString& name, QString* error)
{
    const QString path = QDir(folder).absoluteFilePath(name + QStringLiteral(".sqlite"));
    std::unique_ptr<kvon::Database> db = kvon::Database::Open(path.toStdWString(), error);
    return db && kvon::StandardClasses::AddMissing(*db, error);
}

// A component road across the sample, drawn with a shipped assembly.
bool addComponentRoad(const QString& folder, const QString& name, QString* error)
{
    const QString path = QDir(folder).absoluteFilePath(name + QStringLiteral(".sqlite"));
    std::unique_ptr<kvon::Database> db = kvon::Database::Open(path.toStdWString(), error);
    if (!db)
        return false;
    const kvon::ClassID roads = db->AddClass(kvon::ConstrainedDefinition::DbTableName(),
                                             kvon::ClassType_ConstrainedDefinition,
                                             {{kvon::CityObject::_Name(), fdo::DataType_String},
                                              {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                                              {kvon::ConstrainedDefinition::_AssetType(), fdo::DataType_String}},
                                             error);
    if (roads < 0)
        return false;
    kvon::GeometryBuffer line(3, kvon::GeometryBuffer::Dim_XY, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.MoveTo(500020.0, 5500120.0, 0.0);
    line.LineTo(500150.0, 5500120.0, 0.0);
    line.LineTo(500280.0, 5500170.0, 0.0);
    kvon::CityObject road(db.get(), roads);
    road.setGeometryBuffer(line);
    road.set(kvon::CityObject::_Name(), L"Harbour Avenue");
    road.set(kvon::CityFeature::_ManualStyle(), L"Component/Two Lane Urban");
    road.set(kvon::ConstrainedDefinition::_AssetType(), L"Road");
    if (road.insert() < 0) {
        if (error)
            *error = QStringLiteral("Cannot add the component road");
        return false;
    }
    return db->FlushUndoStack();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Folder of the model"));
    parser.addPositionalArgument(QStringLiteral("name"), QStringLiteral("Name of the model"));
    const QCommandLineOption features(QStringLiteral("features"),
                                      QStringLiteral("Make a model of N features with real geometry."),
                                      QStringLiteral("N"));
    const QCommandLineOption cs(QStringLiteral("cs"), QStringLiteral("Projected coordinate system (EPSG:32633)."),
                                QStringLiteral("CODE"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Side of the square area (3000)."),
                                  QStringLiteral("METRES"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the random layout (1)."),
                                  QStringLiteral("S"));
    const QCommandLineOption benchmark(QStringLiteral("benchmark"),
                                       QStringLiteral("Time creating, opening and querying such models."));
    parser.addOptions({features, cs, size, seed, benchmark});
    parser.addHelpOption();
    const QString usage = QStringLiteral("usage: OrivCreateSampleModel <folder> <name> [--features N [--cs CODE] "
                                         "[--size METRES] [--seed S] [--benchmark]]\n");
    if (!parser.parse(app.arguments()) || parser.positionalArguments().size() != 2) {
        err << usage;
        return 2;
    }
    const QStringList args = parser.positionalArguments();
    QString error;
    bool ok = false;
    if (!parser.isSet(features)) {
        if (parser.isSet(cs) || parser.isSet(size) || parser.isSet(seed) || parser.isSet(benchmark)) {
            err << usage;
            return 2;
        }
        // The small sample of the tests stays as they know it; the one this
        // tool makes is a model like any new one, with the standard classes.
        ok = kvon::CreateSampleModel(args[0], args[1], &error) && kvon::AddSampleModelParts(args[0], args[1], &error)
             && addStandardClasses(args[0], args[1], &error) && addComponentRoad(args[0], args[1], &error);
    } else {
        kvon::SampleModelOptions options;
        bool numbers = true, valid = true;
        options.features = parser.value(features).toInt(&valid);
        numbers = numbers && valid;
        if (parser.isSet(cs))
            options.coordinateSystem = parser.value(cs).toStdWString();
        if (parser.isSet(size)) {
            options.size = parser.value(size).toDouble(&valid);
            numbers = numbers && valid;
        }
        if (parser.isSet(seed)) {
            options.seed = parser.value(seed).toUInt(&valid);
            numbers = numbers && valid;
        }
        if (!numbers) {
            err << usage;
            return 2;
        }
        if (parser.isSet(benchmark)) {
            QTextStream out(stdout);
            return kvon::RunSampleModelBenchmark(args[0], args[1], options, out);
        }
        ok = kvon::CreateSampleModel(args[0], args[1], options, &error);
    }
    if (!ok) {
        err << "Cannot create the sample model: " << error << "\n";
        return 1;
    }
    return 0;
}
