/*
 * Runs the theming models against a test document and checks each change where it should show: the
 * model's rows, the theme files on disk, the view's themings and the document's recorded
 * checkpoints. Most tests bind a model to the view with setModel, add themes built by the factory,
 * and then follow them through file signals, undo, import, upgrade or the panel. The fixture
 * supplies the document, its view and the database model. Point-cloud display parameters belong to
 * the whole process, so the tests that change them put them back.
 */
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/ProgressDialogEx.h>
#include <Framework/Widgets/Theming/PointCloudShadingModel.h>
#include <Framework/Widgets/Theming/TerrainShadingModel.h>
#include <Framework/Widgets/Theming/ThemingFilterProxy.h>
#include <Framework/Widgets/Theming/ThemingModel.h>
#include <Framework/Widgets/Theming/ThemingWidget.h>
#include <Framework/Widgets/Theming/ThemingsDeserializer.h>
#include <Framework/Widgets/Theming/ThemingsSerializer.h>

#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_CoreAPI/PointCloudShading.h>
#include <Oriv_CoreAPI/TerrainShading.h>
#include <Oriv_CoreAPI/ThemingFactory.h>
#include <Oriv_CoreAPI/ThemingItem.h>
#include <Oriv_CoreAPI/Themings.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <Framework/KvonApplication.h>

#include <QDateTime>
#include <QDir>
#include <QItemSelectionModel>
#include <QToolButton>
#include <QTreeView>
#include <QFile>
#include <QSet>

using viewtest::DocumentViewFixture;

namespace themingtest {

// The folder is made first because QFile does not create missing directories. The content is on
// disk when the function returns, since the QFile closes as it goes out of scope. A failed ASSERT
// leaves only this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A file that cannot be opened gives a default Dom, so the failure shows in the caller's checks on
// the content.
kvon::Dom readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kvon::Dom();
    return kvon::Dom::FromJson(file.readAll().toStdString());
}

// Counts steps whose text matches exactly, so "Import themes" and "Remove themes" are never mixed
// up with "Add theme".
int countCheckpoints(const viewtest::TestDoc& doc, const QString& text)
{
    int n = 0;
    for (const auto& c : doc.checkpoints)
        n += c.text == text ? 1 : 0;
    return n;
}

// Two buckets with one colour each. Tests that expect two child rows under a theme depend on the
// bucket count set here.
kvon::api::ThemingConfig heightTheme(const wchar_t* name, const wchar_t* id)
{
    kvon::api::ThemingConfig c;
    c.name = name;
    c.id = id;
    c.className = L"Building";
    c.propertyName = L"Height";
    c.numBuckets = 2;
    c.distribution = kvon::api::ThemingConfig::Distribution_EqualInterval;
    c.colors = {kvon::Color(0, 0, 255), kvon::Color(255, 0, 0)};
    return c;
}

} // namespace themingtest

// The files are written before setModel, because binding the view is what reads the folder. Of the
// three files only t1.json may become a row.
TEST_F(DocumentViewFixture, ThemeModelsShowTheThemeFilesOfTheirKind)
{
    kvon::ThemingModel* themes = doc->GetThemingModel();
    const QString folder = QString::fromStdWString(themes->themingFolder(doc));
    ASSERT_TRUE(folder.endsWith("/Theming/Feature/"));
    // The id inside the file differs from the file name on purpose: the lookup by "t1" below
    // succeeds only if the name on disk wins over "other".
    themingtest::writeFile(folder + "t1.json",
                           R"({"Thematics": {"Version": "1.0", "Theme": {"name": "Heights", "id": "other",
                               "className": "Building", "propertyName": "Height", "numBuckets": 3}}})");
    // Valid JSON but without a "Theme" entry, so this tests the missing theme and not a parse
    // error.
    themingtest::writeFile(folder + "bad.json", R"({"Thematics": {}})");
    // This one holds a theme, but its extension is in upper case; the row count of 1 below expects
    // it to be left out.
    themingtest::writeFile(folder + "T2.JSON", R"({"Thematics": {"Theme": {"name": "Upper"}}})");

    themes->setModel(view);
    ASSERT_EQ(themes->rowCount(), 1);
    EXPECT_EQ(themes->index(0, 0).data(Qt::EditRole).toString(), "Heights");
    EXPECT_TRUE(themes->indexFromTheme(std::wstring(L"t1")).isValid()) << "the identifier is the file's name";
    // The three child rows come from numBuckets in t1.json. The file does not say whether the
    // theme is enabled, so this also fixes that such a theme counts as enabled.
    EXPECT_EQ(themes->rowCount(themes->index(0, 0)), 3) << "an enabled theme is computed when read";
    EXPECT_TRUE(QFile::exists(folder + "bad.json.unreadable")) << "a file without a theme is set aside";
    EXPECT_EQ(doc->GetTerrainShadingModel()->rowCount(), 0) << "each kind has its own folder";
    EXPECT_TRUE(doc->checkpoints.empty()) << "reading records nothing";

    // The file goes away without a FileChanged signal, so the model still holds the row and save
    // has to write the file again from memory.
    QFile::remove(folder + "t1.json");
    themes->save(); // writes what it shows
    EXPECT_TRUE(QFile::exists(folder + "t1.json"));

    // Unbinding has to empty the view's themings as well as the rows, otherwise the view would go
    // on colouring by themes that no model shows.
    themes->setModel(nullptr);
    EXPECT_EQ(themes->rowCount(), 0);
    EXPECT_EQ(themes->view(), nullptr);
    EXPECT_TRUE(view->getThemings()->getThemes().empty());
}

// Follows one theme through adding, a change of units, a simulated undo and redo, and removal. The
// checkpoint count is compared at each stage, because only a user's own change may add an undo
// step.
TEST_F(DocumentViewFixture, AddingARemovingAndFollowingFilesOfFeatureThemes)
{
    kvon::ThemingModel* themes = doc->GetThemingModel();
    themes->setModel(view);
    const QString folder = QString::fromStdWString(themes->themingFolder(doc));
    auto theme = kvon::api::ThemingFactory::Instance().Create(model->Db(), themingtest::heightTheme(L"Heights", L"h1"));
    // An enabled theme is computed under its own progress window.
    struct ShownProgress : QObject {
        QStringList titles;
        // Installed on the application, the filter sees the events of every object, hence the
        // cast. It returns false so that each event still reaches its receiver.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The title is copied while the dialog is being shown, so the check does not need the
            // dialog to outlive addTheme.
            if (event->type() == QEvent::Show)
                if (auto* dialog = qobject_cast<kvon::ProgressDialogEx*>(watched))
                    titles.append(dialog->progressTitle());
            return false;
        }
    } shown;
    // Installed only around addTheme, so that no other window's title can end up in the list.
    qApp->installEventFilter(&shown);
    const QModelIndex row = themes->addTheme(theme, true, true);
    qApp->removeEventFilter(&shown);
    ASSERT_TRUE(row.isValid());
    EXPECT_TRUE(shown.titles.contains(QStringLiteral("Updating theme"))) << shown.titles.join(", ").toStdString();
    EXPECT_TRUE(QFile::exists(folder + "h1.json"));
    EXPECT_EQ(themingtest::countCheckpoints(*doc, "Add theme"), 1);
    EXPECT_EQ(doc->checkpoints.back().type, kvon::UndoType_NoTileCache);
    EXPECT_EQ(themes->rowCount(row), 2);
    EXPECT_EQ(view->getThemings()->getThemes().size(), 1u);
    kvon::Color color;
    // One building is enough: the check is that the view finds a colour for it, not which colour.
    // The ASSERT on the list keeps front() from being called on an empty one.
    const auto ids = kvon::DatabaseTable(model->Db(), model->Db()->GetClassID(L"Building")).queryIDs();
    ASSERT_FALSE(ids.empty());
    EXPECT_TRUE(view->getThemings()->featureColor(model->Db()->GetClassID(L"Building"), ids.front(), color));

    // New display units show the ranges again: nothing is written or recorded.
    const QDateTime written = QFileInfo(folder + "h1.json").lastModified();
    const size_t before = doc->checkpoints.size();
    Q_EMIT kvon::KvonApplication::Instance()->UnitsChanged();
    EXPECT_EQ(doc->checkpoints.size(), before);
    EXPECT_EQ(themes->rowCount(row), 2);
    EXPECT_EQ(QFileInfo(folder + "h1.json").lastModified(), written);

    // Undo restores the folder and names the file: the model follows without a new step.
    const size_t steps = doc->checkpoints.size();
    // Undo is imitated by hand: the file is deleted first and then named in the signal, with its
    // path relative to the document's folder. The model looks at the disk when the signal arrives,
    // so the order matters.
    QFile::remove(folder + "h1.json");
    Q_EMIT doc->FileChanged(L"Theming/Feature/h1.json");
    EXPECT_EQ(themes->rowCount(), 0);
    EXPECT_TRUE(view->getThemings()->getThemes().empty());
    EXPECT_EQ(doc->checkpoints.size(), steps);

    // A restored file comes back; files of other kinds or case are not looked at.
    ASSERT_TRUE(kvon::ThemingsSerializer::Write(theme.get(), doc, L"Feature"));
    // The file h1.json is on disk by now, yet a signal with the wrong case or the wrong folder
    // must not load it. Only the exact path further down brings the row back.
    Q_EMIT doc->FileChanged(L"Theming/Feature/h1.JSON");
    Q_EMIT doc->FileChanged(L"Theming/Terrain/h1.json");
    EXPECT_EQ(themes->rowCount(), 0);
    Q_EMIT doc->FileChanged(L"Theming/Feature/h1.json");
    ASSERT_EQ(themes->rowCount(), 1);
    EXPECT_EQ(doc->checkpoints.size(), steps);

    // Nothing is recorded while locked.
    {
        // The lock lasts until the closing brace. It holds back only the checkpoint: the row and
        // the file are still removed.
        kvon::AThemingModel::UndoLock lock(themes);
        themes->removeTheme(std::wstring(L"h1"), true);
    }
    EXPECT_EQ(themes->rowCount(), 0);
    EXPECT_FALSE(QFile::exists(folder + "h1.json"));
    EXPECT_EQ(doc->checkpoints.size(), steps);
    // The lock is gone here, so a step recorded for a theme that does not exist would show in the
    // count.
    themes->removeTheme(std::wstring(L"none"), true);
    EXPECT_EQ(doc->checkpoints.size(), steps) << "an unknown theme changes nothing";
}

// Covers the way out to a user's file and back in, where names, identifiers and files must not
// collide with those already in the document.
TEST_F(DocumentViewFixture, ExportedThemesImportAsNewDisabledThemesUnderFreeNames)
{
    kvon::ThemingModel* themes = doc->GetThemingModel();
    themes->setModel(view);
    std::vector<kvon::AThemingModel::Theme> made;
    // The priorities 7, 3 and 9 are neither in order nor consecutive, so the 1, 2, 3 read back
    // from the export can only come from renumbering by position.
    for (const auto& [name, id, priority] : {std::make_tuple(L"A", L"a", 7u), std::make_tuple(L"B", L"b", 3u),
                                             std::make_tuple(L"C", L"c", 9u)}) {
        auto config = themingtest::heightTheme(name, id);
        config.priority = priority;
        made.push_back(kvon::api::ThemingFactory::Instance().Create(model->Db(), config));
        ASSERT_TRUE(themes->addTheme(made.back(), false, true).isValid());
    }
    QTemporaryDir out;
    const QString file = out.filePath("export.json");
    ASSERT_TRUE(themes->exportThemes({themes->index(0, 0), themes->index(1, 0), themes->index(2, 0)}, file));
    const kvon::Dom exported = themingtest::readJson(file);
    // An export holds its themes as an array directly under "Thematics", unlike a theme file in
    // the folder, which has an object with one "Theme".
    ASSERT_TRUE(exported["Thematics"].isArray());
    ASSERT_EQ(exported["Thematics"].size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(exported["Thematics"][i]["priority"].asInt(), i + 1);
    EXPECT_FALSE(exported.has("Version"));

    const size_t before = doc->checkpoints.size();
    // Importing twice makes the second run avoid the names of the first: A is taken, then "A (1)",
    // which leaves "A (2)". Three own themes and two imports of three give nine rows, but only two
    // new steps, one for each import.
    ASSERT_TRUE(themes->importThemes(file));
    ASSERT_TRUE(themes->importThemes(file));
    EXPECT_EQ(doc->checkpoints.size(), before + 2);
    EXPECT_EQ(themingtest::countCheckpoints(*doc, "Import themes"), 2);
    ASSERT_EQ(themes->rowCount(), 9);
    QSet<QString> names;
    for (int i = 0; i < 9; ++i) {
        names.insert(themes->index(i, 0).data(Qt::EditRole).toString());
        // Rows 0 to 2 are the document's own themes; the imported ones follow from row 3 and must
        // arrive unchecked.
        if (i >= 3) {
            EXPECT_EQ(themes->index(i, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
        }
    }
    EXPECT_EQ(names.size(), 9) << "free names";
    EXPECT_TRUE(names.contains("A (1)") && names.contains("A (2)"));
    // An import that kept the identifier "a" would write over a.json, and fewer than nine files
    // would remain.
    const QStringList files = QDir(QString::fromStdWString(themes->themingFolder(doc))).entryList({"*.json"});
    EXPECT_EQ(files.size(), 9) << "new identifiers: no file was written over";

    // A file without themes imports nothing and changes nothing.
    themingtest::writeFile(out.filePath("none.json"), R"({"Other": []})");
    EXPECT_FALSE(themes->importThemes(out.filePath("none.json")));
    // An empty list still counts as a theme file, so the import succeeds with nothing to add,
    // whereas the missing "Thematics" key above makes it fail.
    themingtest::writeFile(out.filePath("empty.json"), R"({"Thematics": []})");
    EXPECT_TRUE(themes->importThemes(out.filePath("empty.json")));
    EXPECT_EQ(themes->rowCount(), 9);
    // Unreadable files in the model's own folder are renamed, but a file picked by the user must
    // not be.
    EXPECT_TRUE(QFile::exists(out.filePath("none.json"))) << "the user's file stays where it is";
}

// Checking one terrain shading unchecks the other, and the graphics context follows the one that
// is shown. The same config object is changed and reused for each theme, so the order of the
// assignments matters.
TEST_F(DocumentViewFixture, OneTerrainShadingShowsAtATime)
{
    kvon::TerrainShadingModel* shading = doc->GetTerrainShadingModel();
    shading->setModel(view);
    kvon::api::ThemingConfig c;
    c.themingType = kvon::ThemingType_Terrain;
    c.analysisType = 2; // slope
    c.minValue = 0;
    c.maxValue = 45;
    // Three buckets over 0 to 45 are 15 wide each, which gives the first range text "0.00 - 15.00"
    // below.
    c.numBuckets = 3;
    c.name = L"Slope";
    c.id = L"s1";
    const QModelIndex first = shading->addTheme(kvon::api::ThemingFactory::Instance().Create(model->Db(), c), true, true);
    c.name = L"Steep";
    c.id = L"s2";
    const QModelIndex second = shading->addTheme(kvon::api::ThemingFactory::Instance().Create(model->Db(), c), true, true);
    ASSERT_TRUE(first.isValid() && second.isValid());
    EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(second.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(shading->shownTheme()->id(), L"s2");
    EXPECT_EQ(first.data(kvon::ThemingRole_TypeText).toString(), "Slope");
    EXPECT_GT(second.data(kvon::ThemingRole_Priority).toUInt(), first.data(kvon::ThemingRole_Priority).toUInt());
    // Child rows are the buckets: column 0 is the colour cell and column 1 the range. The buckets
    // of the first theme stay readable although it is unchecked at this point.
    EXPECT_EQ(shading->index(0, 1, first).data().toString(), "0.00 - 15.00");
    EXPECT_TRUE(shading->setData(first, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(second.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(shading->shownTheme()->id(), L"s1");

    // The view shades its ground by the shown theme, and by none once it is unchecked.
    kvon::BrivoGraphicsContext* gc = view->graphicsContext();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->terrainShading().analysis, kvon::TerrainShadingDrawing::Slope);
    EXPECT_EQ(gc->terrainShading().maxValue, 45.0);
    ASSERT_FALSE(gc->terrainShading().table.empty());
    // No colours were configured, so this blue is the start of the default progression.
    EXPECT_TRUE(gc->terrainShading().table.front() == kvon::Color(0, 0, 255)) << "the first class's colour";
    EXPECT_TRUE(shading->setData(first, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(gc->terrainShading().shades());
    // A point-cloud shading leaves the ground as it is.
    kvon::PointCloudShadingModel* clouds = doc->GetPointCloudShadingModel();
    clouds->setModel(view);
    // The copy still carries the terrain values of "s2", so the type, the analysis and the
    // identifier are replaced before it is used.
    kvon::api::ThemingConfig cloud = c;
    cloud.themingType = kvon::ThemingType_PointCloud;
    cloud.analysisType = 0;
    cloud.id = L"p1";
    ASSERT_TRUE(clouds->addTheme(kvon::api::ThemingFactory::Instance().Create(model->Db(), cloud), true, true).isValid());
    EXPECT_FALSE(gc->terrainShading().shades());
    // The ground is shaded again here; while it was unshaded, the check above could show that the
    // cloud theme did not turn terrain shading on.
    EXPECT_TRUE(shading->setData(first, Qt::Checked, Qt::CheckStateRole));
    // The preferences' point size and density (0 to -10) reach the view's generator.
    const auto generator = std::dynamic_pointer_cast<kvon::TileMeshGenerator>(gc->tileMeshSource());
    ASSERT_NE(generator, nullptr);
    clouds->setPointSize(3);
    clouds->setLODReduction(-4);
    // The reduction is set as a negative number and reaches the generator with its sign turned: -4
    // arrives as 4.
    EXPECT_EQ(generator->pointDisplay(), (kvon::TileMeshGenerator::PointDisplay{3, 4}));
    // Puts the shared parameters back, since they outlive this document and other tests read them.
    clouds->setPointSize(1);
    clouds->setLODReduction(0);
    EXPECT_EQ(generator->pointDisplay(), (kvon::TileMeshGenerator::PointDisplay{1, 0}));

    // Range texts: precision follows the width of the bucket.
    c.minValue = 0.5;
    c.maxValue = 0.75;
    c.numBuckets = 1;
    c.id = L"s3";
    c.name = L"Flat";
    const QModelIndex narrow = shading->addTheme(kvon::api::ThemingFactory::Instance().Create(model->Db(), c), false, false);
    EXPECT_EQ(shading->index(0, 1, narrow).data().toString(), "0.500 - 0.750");
    EXPECT_EQ(shading->index(0, 0, narrow).data().toString(), "<empty>") << "the colour cell holds no bounds";
    EXPECT_EQ(shading->headerData(1, Qt::Horizontal).toString(), "Range");
}

// The upgrade works on the document alone and runs before any view is bound. It splits the old
// single file into one file per theme and deletes the old one.
TEST_F(DocumentViewFixture, ThemeUpgradeMovesTheOldSingleFileIntoThemeFiles)
{
    kvon::TerrainShadingModel* shading = doc->GetTerrainShadingModel();
    EXPECT_TRUE(shading->upgrade(doc)) << "nothing to upgrade";
    const QString unver = QString::fromStdWString(model->Db()->UnverPath());
    const QString old = unver + "TerrainShading.json";
    // The second identifier tries to climb out of the folder. Used as a file name unchanged, it
    // would land in the parent folder as up.json.
    themingtest::writeFile(old, R"({"Thematics": {"Theme": [{"id": "slope", "name": "Slope", "themingType": 1},
                                   {"id": "../up", "name": "Aspect", "themingType": 1}]}})");

    ASSERT_TRUE(shading->upgrade(doc));
    EXPECT_FALSE(QFile::exists(old));
    const QDir folder(QString::fromStdWString(shading->themingFolder(doc)));
    QStringList files = folder.entryList({"*.json"}, QDir::Files);
    EXPECT_EQ(files.size(), 2);
    EXPECT_TRUE(files.contains("slope.json"));
    // Both themes must survive: two files in the folder and none one level up means that the
    // second got another file name instead of being dropped.
    EXPECT_TRUE(QDir(folder.absoluteFilePath("..")).entryList({"*.json"}, QDir::Files).isEmpty())
        << "an id never leads out of the folder";

    // The XML form of the feature themes, one or several themes.
    kvon::ThemingModel* themes = doc->GetThemingModel();
    // These themes carry no identifiers, so the upgrade has to find two different file names by
    // itself. Binding the view afterwards proves that the written files can be read back.
    themingtest::writeFile(unver + "Thematics.xml",
                           R"(<Thematics><Theme name="Roads" className="Road" propertyName="Lanes"/>)"
                           R"(<Theme name="Heights" className="Building" propertyName="Height"/></Thematics>)");
    ASSERT_TRUE(themes->upgrade(doc));
    EXPECT_FALSE(QFile::exists(unver + "Thematics.xml"));
    files = QDir(QString::fromStdWString(themes->themingFolder(doc))).entryList({"*.json"}, QDir::Files);
    ASSERT_EQ(files.size(), 2);
    themes->setModel(view);
    QStringList names;
    for (int i = 0; i < themes->rowCount(); ++i)
        names << themes->index(i, 0).data(Qt::EditRole).toString();
    // Sorted because the order of the rows is not what is tested here.
    names.sort();
    EXPECT_EQ(names, QStringList({"Heights", "Roads"}));

    // A damaged file never keeps the model from opening: it is set aside.
    themingtest::writeFile(old, "{ broken");
    EXPECT_TRUE(shading->upgrade(doc));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(old + ".unreadable"));
}

// Each value is set through a different instance and read through the static getter, which works
// only if both instances share one set of parameters.
TEST(PointCloudShadingModel, DisplayParametersAreProcessWide)
{
    kvon::PointCloudShadingModel first, second;
    first.setLODReduction(3);
    second.setPointSize(4);
    EXPECT_EQ(kvon::PointCloudShadingModel::GetParameters().lodReduction, 3);
    EXPECT_EQ(kvon::PointCloudShadingModel::GetParameters().pointSize, 4);
    EXPECT_EQ(first.getThemingSubDirName(), L"PointCloud");
    EXPECT_EQ(first.themingType(), kvon::ThemingType_PointCloud);
    // The values last for the whole process, so they go back to 0 and 1 for the tests that follow.
    first.setLODReduction(0);
    first.setPointSize(1);
    const auto colors = kvon::PointCloudShadingModel::GetUserDefinedClassificationColors();
    // The table is indexed by classification code; a code is one byte, so 256 entries cover every
    // possible one.
    ASSERT_EQ(colors.size(), 256u);
    EXPECT_TRUE(colors[2] == kvon::Color(139, 101, 0));
    EXPECT_TRUE(colors[15] == kvon::Color(255, 110, 5));
    EXPECT_TRUE(colors[16] == kvon::Color(60, 60, 60));
}

// Each analysis draws the points as it says: classification codes in their
// own bucket's colour, intensity as a fraction of the full LAS range, one
// colour for all, elevation darkened by intensity, true colour leaves the
// points their own colours, and normal shading lights them on their normals.
TEST(PointCloudShadingModel, EachAnalysisColoursThePoints)
{
    using PCS = kvon::api::PointCloudShading;
    // The themes are built without a database. The user-defined progression keeps the given
    // colours as they are, and refresh has to follow configure so that the buckets match the new
    // values.
    const auto themeOf = [](uint32_t analysis, double lo, double hi, uint32_t buckets,
                            std::vector<kvon::Color> colors) {
        auto theme = std::make_shared<PCS>(nullptr);
        kvon::api::ThemingConfig config;
        config.analysisType = analysis;
        config.minValue = lo;
        config.maxValue = hi;
        config.numBuckets = buckets;
        config.progressionType = kvon::api::ThemingConfig::Progression_UserDefined;
        config.colors = std::move(colors);
        theme->configure(config);
        theme->refresh();
        return theme;
    };
    const auto colourOf = [](const kvon::api::TerrainShading& theme, double lo, double hi, double z,
                             uint16_t intensity, uint8_t code) {
        // True colour yields an empty provider, so it is tested before the call: the EXPECT
        // records the failure and the fallback colour avoids calling an empty function.
        const auto provider = kvon::PointCloudShadingModel::PointColors(
            theme.getAnalysisType(), kvon::PointCloudShadingModel::ShadingTable(theme), lo, hi);
        EXPECT_TRUE(provider);
        kvon::PointCloudMesher::Point p;
        p.z = z;
        p.intensity = intensity;
        p.classification = code;
        return provider ? provider(p, false) : kvon::Color();
    };
    const kvon::Color red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), grey(100, 100, 100, 255);

    // Both ends of the range count, so codes 2 to 4 need three buckets: 2 takes red, 3 green and 4
    // blue. Elevation and intensity are 0 throughout, so only the code can choose.
    const auto classes = themeOf(PCS::Point_Classification, 2, 4, 3, {red, green, blue});
    ASSERT_TRUE(classes->isValid());
    EXPECT_EQ(colourOf(*classes, 2, 4, 0, 0, 2), red) << "ground in its own colour";
    EXPECT_EQ(colourOf(*classes, 2, 4, 0, 0, 3), green);
    EXPECT_EQ(colourOf(*classes, 2, 4, 0, 0, 4), blue);

    const auto intensity = themeOf(PCS::Point_Intensity, 0.0, 1.0, 2, {red, blue});
    // 10000 of 65535 is about 0.15 and falls in the lower half, while 60000 is about 0.92 and
    // falls in the upper. Without that scaling both raw values would lie far above 1 and take the
    // last colour.
    EXPECT_EQ(colourOf(*intensity, 0.0, 1.0, 0, 10000, 0), red) << "a low intensity is not the last colour";
    EXPECT_EQ(colourOf(*intensity, 0.0, 1.0, 0, 60000, 0), blue);

    const auto single = themeOf(PCS::Point_SingleColor, 0, 0, 1, {grey});
    ASSERT_TRUE(single->isValid()) << single->validateCurrentConfig();
    // The range is empty, 0 to 0, and the point's values lie outside it: none of them may
    // influence the single colour.
    EXPECT_EQ(colourOf(*single, 0, 0, 55.0, 7, 9), grey);

    const auto both = themeOf(PCS::Point_ElevationIntensity, 0.0, 10.0, 2, {red, blue});
    // Elevation 9 of 10 falls in the second bucket, blue. Intensity 32768 of 65535 is just over a
    // half, so 255 becomes about 127.5 and rounds to 128.
    const kvon::Color dark = colourOf(*both, 0.0, 10.0, 9.0, 32768, 0);
    EXPECT_EQ(dark.b, 128) << "the elevation colour, at half intensity";
    EXPECT_EQ(dark.r, 0);

    // No buckets and no colours are still a valid configuration, because the colour comes from the
    // points.
    const auto trueColour = themeOf(PCS::Point_TrueColor, 0, 0, 0, {});
    EXPECT_TRUE(trueColour->isValid()) << trueColour->validateCurrentConfig();
    EXPECT_FALSE(kvon::PointCloudShadingModel::PointColors(
        PCS::Point_TrueColor, kvon::PointCloudShadingModel::ShadingTable(*trueColour), 0, 0))
        << "the points keep their own colours";

    const auto normal = themeOf(PCS::Point_Normal, 0, 0, 0, {});
    EXPECT_TRUE(normal->isValid()) << normal->validateCurrentConfig();
    const auto lit = kvon::PointCloudShadingModel::PointColors(
        PCS::Point_Normal, kvon::PointCloudShadingModel::ShadingTable(*normal), 0, 0);
    ASSERT_TRUE(lit);
    kvon::PointCloudMesher::Point p;
    p.red = 200, p.green = 100, p.blue = 50;
    // Facing the light (from the south-west, 60 degrees up), either way;
    // edge-on to it; without a normal.
    const struct {
        const char* label;
        float n[3];
        kvon::Color want;
    } normals[] = {
        {"towards the light", {-0.35355f, -0.35355f, 0.86603f}, kvon::Color(200, 100, 50, 255)},
        {"away from it, as scans often give", {0.35355f, 0.35355f, -0.86603f}, kvon::Color(200, 100, 50, 255)},
        {"edge-on", {0.70711f, -0.70711f, 0.0f}, kvon::Color(60, 30, 15, 255)},
        {"none", {0, 0, 0}, kvon::Color(200, 100, 50, 255)},
    };
    // The first two normals lie along the light's direction, and the sign must not matter, so the
    // full colour comes back. The edge-on one has a dot product of -0.25 + 0.25 = 0 and keeps 30
    // percent: 200, 100, 50 become 60, 30, 15. A zero normal has no direction and leaves the
    // colour alone.
    for (const auto& c : normals) {
        SCOPED_TRACE(c.label);
        std::copy(std::begin(c.n), std::end(c.n), p.normal);
        EXPECT_EQ(lit(p, true), c.want);
    }
}

TEST_F(DocumentViewFixture, ClassificationThemesTakeTheCodesColours)
{
    kvon::PointCloudShadingModel* clouds = doc->GetPointCloudShadingModel();
    clouds->setModel(view);
    const auto table = kvon::PointCloudShadingModel::GetUserDefinedClassificationColors();
    const kvon::Color rest(0, 0, 127);
    // Asks for the shown theme on each call, so it follows every change below. With no theme shown
    // the loop does not start and the list is empty.
    const auto shownColours = [clouds] {
        std::vector<kvon::Color> colours;
        const auto shown = clouds->shownTheme();
        for (uint32_t i = 0; shown && i < shown->getNumValidBuckets(); ++i)
            colours.push_back(shown->getColorAtIndex(i));
        return colours;
    };
    auto transparent = [](kvon::Color c) {
        c.a = 0;
        return c;
    };

    // The range includes both ends: codes 2 to 5 give four buckets, each in the colour that the
    // table holds for its code.
    const QModelIndex range = clouds->addClassificationTheming(2, 5, false);
    ASSERT_TRUE(range.isValid());
    EXPECT_EQ(range.data(Qt::CheckStateRole).toInt(), Qt::Checked) << "shown at once";
    EXPECT_EQ(shownColours(), (std::vector<kvon::Color>{table[2], table[3], table[4], table[5]}));

    const QModelIndex hidden = clouds->addClassificationTheming(2, 5, true);
    ASSERT_TRUE(hidden.isValid());
    EXPECT_EQ(range.data(Qt::CheckStateRole).toInt(), Qt::Unchecked) << "one shows at a time";
    EXPECT_NE(hidden.data(Qt::DisplayRole), range.data(Qt::DisplayRole)) << "a name of its own";
    // With the last argument true, code 2 keeps its colour, 3 and 4 keep theirs with an alpha of
    // 0, and 5 takes the rest colour.
    EXPECT_EQ(shownColours(), (std::vector<kvon::Color>{table[2], transparent(table[3]), transparent(table[4]), rest}));

    ASSERT_TRUE(clouds->addSingleClassificationTheming(6).isValid());
    EXPECT_EQ(shownColours(), std::vector<kvon::Color>{rest}) << "the rest colour, not the building colour";

    // Negative codes and a reversed range must be refused before a row is added, so the count is
    // taken first and compared after.
    const int rows = clouds->rowCount();
    EXPECT_FALSE(clouds->addClassificationTheming(-1, 4, false).isValid());
    EXPECT_FALSE(clouds->addClassificationTheming(5, 2, false).isValid());
    EXPECT_FALSE(clouds->addSingleClassificationTheming(-2).isValid());
    EXPECT_EQ(clouds->rowCount(), rows);

    // The enabled theme takes new codes.
    clouds->updateClassificationTheming(9, 10, false);
    EXPECT_EQ(shownColours(), (std::vector<kvon::Color>{table[9], table[10]}));
    clouds->updateClassificationTheming(9);
    EXPECT_EQ(shownColours(), std::vector<kvon::Color>{rest});
}

// Selects two themes that are not neighbours, deletes them with one click, and then closes the
// document under the panel.
TEST_F(DocumentViewFixture, ThemesPanelDeletesInOneStepAndLetsGoOfAClosingDocument)
{
    kvon::ThemingModel* themes = doc->GetThemingModel();
    themes->setModel(view);
    for (const auto& [name, id] : {std::make_pair(L"A", L"a"), std::make_pair(L"B", L"b"), std::make_pair(L"C", L"c")})
        ASSERT_TRUE(themes->addTheme(kvon::api::ThemingFactory::Instance().Create(
                                         model->Db(), themingtest::heightTheme(name, id)),
                                     false, true)
                        .isValid());
    kvon::ThemingWidget panel(kvon::ThemingType_Feature);
    panel.setModel(doc);
    // Connections made twice would run each click twice; the check for exactly one new step below
    // guards against that.
    panel.setModel(doc); // no second set of connections
    ASSERT_EQ(panel.model(), themes);
    // The buttons are looked up by object name, so renaming them in the panel makes these lookups
    // return null.
    auto* remove = panel.findChild<QToolButton*>("bttDelete");
    auto* up = panel.findChild<QToolButton*>("bttUp");
    ASSERT_TRUE(remove && up);
    EXPECT_FALSE(remove->isEnabled()) << "nothing selected";

    QItemSelectionModel* selection = panel.treeView()->selectionModel();
    kvon::ThemingFilterProxy* proxy = panel.proxy();
    ASSERT_NE(proxy, nullptr);
    // The tree shows the proxy, so source indexes must be mapped before they are selected. Without
    // the Clear flag the later select adds C to A instead of replacing it.
    selection->select(proxy->mapFromSource(themes->index(0, 0)), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_FALSE(up->isEnabled()) << "the first theme cannot move up";
    selection->select(proxy->mapFromSource(themes->index(2, 0)), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const size_t steps = doc->checkpoints.size();
    // Removing A shifts C from row 2 to row 1, so a deletion that relied on the old row numbers
    // would hit the wrong row. That B alone remains shows it did not.
    remove->click();
    ASSERT_EQ(themes->rowCount(), 1);
    EXPECT_EQ(themes->index(0, 0).data(Qt::EditRole).toString(), "B");
    EXPECT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(doc->checkpoints.back().text, "Remove themes");
    const QStringList files = QDir(QString::fromStdWString(themes->themingFolder(doc))).entryList({"*.json"});
    EXPECT_EQ(files, QStringList({"b.json"}));

    // After this signal neither the panel nor its tree may hold on to a model that belongs to the
    // closing document.
    Q_EMIT kvon::KvonApplication::Instance()->DocumentClosing(doc);
    EXPECT_EQ(panel.model(), nullptr);
    EXPECT_EQ(panel.treeView()->model(), nullptr);
}

// "Add theme" is its own undo step: undo removes the file and the row, redo
// brings both back, and the model follows without a new step.
TEST_F(DocumentViewFixture, AnAddedThemeUndoesAndRedoesWithItsFile)
{
    kvon::ThemingModel* themes = doc->GetThemingModel();
    themes->setModel(view);
    const QString folder = QString::fromStdWString(themes->themingFolder(doc));
    auto theme = kvon::api::ThemingFactory::Instance().Create(model->Db(), themingtest::heightTheme(L"Heights", L"h1"));
    ASSERT_TRUE(themes->addTheme(theme, true, true).isValid());
    // Makes sure that the step undone next is the adding of the theme and not something recorded
    // after it.
    ASSERT_STREQ(doc->UndoMessage(), "Add theme");
    const size_t steps = doc->checkpoints.size();

    // Uses the document's real undo, so the file and the signal come from it and not from the
    // test.
    doc->UndoSomething();
    EXPECT_FALSE(QFile::exists(folder + "h1.json"));
    EXPECT_EQ(themes->rowCount(), 0);
    EXPECT_TRUE(view->getThemings()->getThemes().empty());

    doc->RedoSomething();
    EXPECT_TRUE(QFile::exists(folder + "h1.json"));
    ASSERT_EQ(themes->rowCount(), 1);
    EXPECT_EQ(themes->index(0, 0).data(Qt::EditRole).toString(), "Heights");
    // Undo and redo both changed the model, yet the count is the same as after adding: following a
    // file must not record a step.
    EXPECT_EQ(doc->checkpoints.size(), steps);
}
