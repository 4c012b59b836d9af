// A model extent read from a real GeoTIFF and real Shapefiles: the box of the
// raster or of all features, the first polygon when the user picks it, the
// coordinate-system question for a file that names none, and files that give
// nothing leave the region alone.

#include "../Export/ImportShapefile.h"

#include <Framework/Widgets/CityExtentWidget.h>

#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <common/TestSupport.h>

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ExtentFileWidget : public kvon::CityExtentWidget {
public:
    using kvon::CityExtentWidget::updateExtentFromFile;
};

// Answers message boxes with the button named `answer` (counting them) and
// cancels any other dialog, such as the coordinate-system picker.
class ExtentFileAnswerer {
public:
    explicit ExtentFileAnswerer(QString answer)
        : m_answer(std::move(answer))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                questions.push_back(box->text());
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == m_answer)
                        b->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                ++dialogsCancelled;
                dialog->reject();
            }
        });
        m_timer.start();
    }

    QStringList questions;
    int dialogsCancelled = 0;

private:
    QString m_answer;
    QTimer m_timer;
};

QString extentShapefile(const QTemporaryDir& dir, const QString& name, OGRwkbGeometryType type,
                        const std::vector<oriv::test::ShapeFeature>& features, bool withSystem)
{
    const QString path = oriv::test::writeShapefile(dir, name, type, features);
    if (withSystem) {
        OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
        EXPECT_EQ(OSRImportFromEPSG(srs, 32633), OGRERR_NONE);
        char* wkt = nullptr;
        OSRExportToWkt(srs, &wkt);
        QFile prj(path.left(path.size() - 4) + QStringLiteral(".prj"));
        EXPECT_TRUE(prj.open(QIODevice::WriteOnly));
        prj.write(wkt);
        CPLFree(wkt);
        OSRDestroySpatialReference(srs);
    }
    return path;
}

// A 4 x 3 elevation grid of 100 m cells from (500000, 5200000) in the model's system.
QString extentRaster(const QTemporaryDir& dir, bool withSystem = true)
{
    GDALAllRegister();
    const QString path = dir.filePath(withSystem ? QStringLiteral("ground.tif") : QStringLiteral("nosystem.tif"));
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), QFile::encodeName(path).constData(), 4, 3, 1,
                                 GDT_Float32, nullptr);
    double transform[6] = {500000, 100, 0, 5200300, 0, -100};
    GDALSetGeoTransform(ds, transform);
    if (withSystem) {
        OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
        OSRImportFromEPSG(srs, 32633);
        GDALSetSpatialRef(ds, srs);
        OSRDestroySpatialReference(srs);
    }
    float heights[12] = {};
    EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, 4, 3, heights, 4, 3, GDT_Float32, 0, 0), CE_None);
    GDALClose(ds);
    return path;
}

} // namespace

TEST(CityExtentFile, RastersAndFeatureFilesGiveTheirBoxOrTheFirstPolygon)
{
    oriv::test::app();
    QTemporaryDir dir;
    const QString points = extentShapefile(dir, QStringLiteral("points.shp"), wkbPoint,
                                           {{"POINT (500000 5200000)"}, {"POINT (500300 5200100)"}, {""}}, true);
    const QString polygons =
        extentShapefile(dir, QStringLiteral("polygons.shp"), wkbPolygon,
                        {{"POLYGON ((500000 5200000, 500100 5200000, 500050 5200080, 500000 5200000))"},
                         {"POLYGON ((500200 5200200, 500400 5200200, 500400 5200300, 500200 5200200))"}},
                        true);
    const struct {
        QString file;
        const char* answer;
        int questions;
        double maxX, maxY;
        bool extent;
    } cases[] = {
        {points, "", 0, 500300, 5200100, true},
        {extentRaster(dir), "", 0, 500400, 5200300, true},
        {polygons, "Use Data Extents", 1, 500400, 5200300, true},
        {polygons, "Use First Polygon", 1, 500100, 5200080, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ExtentFileWidget widget;
        widget.initialize(kvon::SRSCoordSys::Create(L"EPSG:32633"), nullptr);
        ExtentFileAnswerer answerer{QString::fromLatin1(c.answer)};
        ASSERT_TRUE(widget.updateExtentFromFile(c.file));
        EXPECT_EQ(answerer.questions.size(), c.questions);
        ASSERT_NE(widget.region(), nullptr);
        const kvon::BBox2d box = widget.region()->GetBBox2d();
        EXPECT_NEAR(box.min.x, 500000, 1e-6);
        EXPECT_NEAR(box.min.y, 5200000, 1e-6);
        EXPECT_NEAR(box.max.x, c.maxX, 1e-6);
        EXPECT_NEAR(box.max.y, c.maxY, 1e-6);
        EXPECT_EQ(kvon::CityExtentWidget::isExtent(widget.region()), c.extent);
    }
}

TEST(CityExtentFile, FilesWithoutAnExtentOrASystemLeaveTheRegionAlone)
{
    oriv::test::app();
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not features\n");
    text.close();
    const struct {
        QString file;
        int pickersCancelled;
    } cases[] = {
        {extentShapefile(dir, QStringLiteral("nosystem.shp"), wkbPoint, {{"POINT (1 2)"}, {"POINT (3 4)"}}, false),
         1},
        {extentRaster(dir, false), 1},
        {extentShapefile(dir, QStringLiteral("empty.shp"), wkbPoint, {}, true), 0},
        {text.fileName(), 0},
        {dir.filePath(QStringLiteral("missing.shp")), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ExtentFileWidget widget;
        widget.initialize(kvon::SRSCoordSys::Create(L"EPSG:32633"), nullptr);
        const kvon::GeometryBuffer before(kvon::BBox2d(kvon::Vec2d(1, 1), kvon::Vec2d(2, 2)));
        widget.setRegion(&before);
        ExtentFileAnswerer answerer{QString()};
        EXPECT_FALSE(widget.updateExtentFromFile(c.file));
        EXPECT_EQ(answerer.dialogsCancelled, c.pickersCancelled);
        ASSERT_NE(widget.region(), nullptr);
        EXPECT_EQ(*widget.region(), before);
    }
}

// The file is one of the ways a new widget offers: its button opens the file
// dialog and the chosen file's extent becomes the region.
TEST(CityExtentFile, TheLoadButtonIsOfferedAndReadsTheChosenFile)
{
    oriv::test::app();
    QTemporaryDir dir;
    const QString points = extentShapefile(dir, QStringLiteral("points.shp"), wkbPoint,
                                           {{"POINT (500000 5200000)"}, {"POINT (500300 5200100)"}}, true);
    kvon::CityExtentWidget widget;
    widget.initialize(kvon::SRSCoordSys::Create(L"EPSG:32633"), nullptr);
    widget.show();
    auto* button = widget.findChild<QPushButton*>(QStringLiteral("m_pbFileName"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(widget.allowLoadingFromFile());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Load Extent From File..."));

    QSignalSpy changed(&widget, &kvon::CityExtentWidget::regionChanged);
    int fileDialogs = 0;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ++fileDialogs;
            files->selectFile(points);
            QMetaObject::invokeMethod(files, "accept");
        }
    });
    answer.start();
    button->click();
    answer.stop();
    EXPECT_EQ(fileDialogs, 1);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_NE(widget.region(), nullptr);
    const kvon::BBox2d box = widget.region()->GetBBox2d();
    EXPECT_NEAR(box.max.x, 500300, 1e-6);
    EXPECT_NEAR(box.max.y, 5200100, 1e-6);

    widget.setAllowLoadingFromFile(false);
    EXPECT_FALSE(button->isVisible());
}
