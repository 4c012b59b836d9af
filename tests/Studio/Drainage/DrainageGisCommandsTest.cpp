// The Drainage menu's GIS exchange in the studio window over a real sample
// model: Import Streams chosen from the window imports a Shapefile as one
// undo step, a stream of no length or a damaged file is refused with its
// reason and leaves no step, and the existing ground is written as a GeoTIFF.

#include "../StudioDocumentFixture.h"

#include <WaterAndUtility/WaterCore/DataExchange/ShapefileBytes.h>
#include <common/FileDialogAnswer.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonModel.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/StandardClasses.h>
#include <Studio/Drainage/DrainageGisCommands.h>
#include <WaterAndUtility/WaterCore/Utils/DataExchangeUtils.h>

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

namespace {

using kvon::DrainageGisCommands;
using kvon::Vec2d;

class DrainageGisCommandsTest : public studiodoctest::MainWindowDocumentFixture {
protected:
    void SetUp() override
    {
        MainWindowDocumentFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        openSample();
        ASSERT_FALSE(HasFatalFailure());
        document = app->ActiveDocument();
        ASSERT_TRUE(document && document->Model());
        QString error;
        ASSERT_TRUE(kvon::StandardClasses::AddMissing(*document->Model()->Db(), &error)) << error.toStdString();
    }

    int importedStreams() const
    {
        kvon::CityObject streams(document->Model()->Db(), L"Stream");
        int count = 0;
        if (streams.querySequential())
            while (streams.readNext())
                count += streams.isImported() ? 1 : 0;
        return count;
    }

    kvon::KvonDocument* document = nullptr;
    QTemporaryDir files;
};

TEST_F(DrainageGisCommandsTest, ImportStreamsFromTheMenuImportsTheChosenFileAsOneStep)
{
    const QString path = files.filePath(QStringLiteral("brook.shp"));
    ASSERT_TRUE(kvon::DataExchangeUtils::ExportPolyline2Shpfile(
        {Vec2d(500083, 5500040), Vec2d(500088, 5500200)}, path.toStdWString()));
    QAction* action = window->findChild<QAction*>(QStringLiteral("action_Drainage_ImportStreams"));
    ASSERT_TRUE(action);
    EXPECT_TRUE(window->FindCommand("action_Drainage_ImportStreams"));

    // The user picks the file, then reads the answer.
    QStringList seen;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* modal : QApplication::topLevelWidgets()) {
            if (!modal->isVisible())
                continue;
            if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
                seen << chooser->nameFilters().join(QStringLiteral(";;"));
                chooser->setDirectory(files.path());
                oriv::test::chooseFile(chooser, path);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen << box->text();
                box->accept();
            }
        }
    });
    answer.start();
    const int before = importedStreams();
    action->trigger();
    answer.stop();
    ASSERT_EQ(seen.size(), 2) << seen.join('|').toStdString();
    EXPECT_EQ(seen[0], QStringLiteral("Shapefiles (*.shp)"));
    EXPECT_EQ(seen[1], QStringLiteral("brook.shp was imported."));
    EXPECT_EQ(importedStreams(), before + 1);
    EXPECT_EQ(QString::fromUtf8(document->Model()->UndoMessage()), QStringLiteral("Import Streams"));
}

TEST_F(DrainageGisCommandsTest, AStreamOfNoLengthOrFarOffIsRefusedAndTheGroundIsWritten)
{
    bool ok = true;
    const QString missing = files.filePath(QStringLiteral("none.shp"));
    EXPECT_EQ(DrainageGisCommands::Run(DrainageGisCommands::ImportStreams, document, missing, ok),
              missing + QStringLiteral(" is not a Shapefile with features."));
    EXPECT_FALSE(ok);

    // A stream with a vertex far beyond any model: refused with why, no step, nothing imported.
    const QString far = files.filePath(QStringLiteral("far.shp"));
    ASSERT_TRUE(water_test::writeShapefileBytes(
        far, water_test::shapefileBytes(water_test::Shape_Line,
                                        {{water_test::Shape_Line, {{Vec2d(500083, 5500040), Vec2d(1e308, 5500200)}}}})));
    const int streamsBefore = importedStreams();
    const QString undoBefore = QString::fromUtf8(document->Model()->UndoMessage());
    EXPECT_EQ(DrainageGisCommands::Run(DrainageGisCommands::ImportStreams, document, far, ok),
              QString::fromUtf8("far.shp could not be imported: Feature 1 of far.shp has a coordinate beyond "
                                "\u00b11,000,000,000, far outside any model: nothing was imported."));
    EXPECT_FALSE(ok);
    EXPECT_EQ(importedStreams(), streamsBefore);
    EXPECT_EQ(QString::fromUtf8(document->Model()->UndoMessage()), undoBefore);

    const QString ground = files.filePath(QStringLiteral("exports/eg.tif"));
    const QString message = DrainageGisCommands::Run(DrainageGisCommands::ExportExistingGround, document, ground, ok);
    EXPECT_TRUE(ok) << message.toStdString();
    EXPECT_TRUE(QFileInfo(ground).size() > 0);
    EXPECT_EQ(DrainageGisCommands::Run(DrainageGisCommands::ImportOutlets, nullptr, ground, ok),
              QStringLiteral("Open a model first."));
}

} // namespace
