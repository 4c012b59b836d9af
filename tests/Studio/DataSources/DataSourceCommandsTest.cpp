// The panel's commands as the user runs them: from their tool buttons or
// from the context menu, over stored sources and real Shapefiles.

#include "DataSourceExplorerFixture.h"

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_DataTranslation/TranslationUtils.h>
#include <Studio/DataSources/DataSourceConfigurationDlg.h>

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QToolButton>
#include <QTreeWidget>

#include <optional>

namespace {

using datasourcetest::DataSourceExplorerFixture;
using kvon::DataSourceExplorer;
using kvon::api::DataImportConfig;
using kvon::api::FdoDataImportConfig;
using kvon::Analytics::Waypoint;

// Answers every modal dialog while it lives: a message box with `button`
// (its title and text kept), any other dialog with Cancel.
struct AnswerAll {
    // Has to exist before the command runs: a modal dialog holds up the caller, and the timer goes
    // on firing in the dialog's own event loop.
    explicit AnswerAll(QMessageBox::StandardButton answer)
        : button(answer)
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // QMessageBox is itself a QDialog, so it must be tested first; otherwise every box
            // would be cancelled as a plain dialog and its text lost.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes.push_back(box->windowTitle() + QStringLiteral(": ") + box->text());
                // A box without the wanted button is rejected, so it closes instead of blocking
                // the test.
                box->button(button) ? box->button(button)->click() : box->reject();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialogs << QString::fromLatin1(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        timer.start();
    }
    QMessageBox::StandardButton button;
    QStringList boxes;
    QStringList dialogs;
    // Declared last and therefore destroyed first: the timer stops before the lists its handler
    // writes to are gone.
    QTimer timer;
};

// Two footprints next to the sample's data in longitude and latitude; the
// second's longitude counted past 360 degrees, as data in another system.
const char* const kPlainJson = R"({"type": "FeatureCollection", "features": [
 {"type": "Feature", "properties": {"name": "P1"}, "geometry": {"type": "Polygon", "coordinates":
  [[[15.0014, 49.65345], [15.0018, 49.65345], [15.0018, 49.65362], [15.0014, 49.65362], [15.0014, 49.65345]]]}}]})";
// 375.0020 less 360 is 15.0020, so this footprint lies just east of the plain one, which spans
// 15.0014 to 15.0018, at the same latitudes.
const char* const kWrappedJson = R"({"type": "FeatureCollection", "features": [
 {"type": "Feature", "properties": {"name": "W1"}, "geometry": {"type": "Polygon", "coordinates":
  [[[375.0020, 49.65345], [375.0024, 49.65345], [375.0024, 49.65362], [375.0020, 49.65362], [375.0020, 49.65345]]]}}]})";

class DataSourceCommandsTest : public DataSourceExplorerFixture {
protected:
    void SetUp() override
    {
        // The base class has to run first, since the explorer searched below comes from it.
        DataSourceExplorerFixture::SetUp();
        tree = explorer->findChild<QTreeWidget*>(QStringLiteral("treeDataSources"));
        ASSERT_NE(tree, nullptr);
    }

    // Searches all levels by the exact text of the first column and takes the first match, so the
    // sources of a test need distinct names. Null when nothing matches.
    QTreeWidgetItem* item(const QString& name) const
    {
        const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.isEmpty() ? nullptr : found.front();
    }

    // Null when the panel has no such action; the translation folder test relies on this.
    QAction* action(const char* id) const { return explorer->findChild<QAction*>(QString::fromLatin1(id)); }
    QToolButton* button(const char* name) const
    {
        return explorer->findChild<QToolButton*>(QString::fromLatin1(name));
    }

    // The panel's usage records since the last clear, as "state command count".
    static QStringList panelUsage()
    {
        QStringList seen;
        for (const Waypoint& waypoint : kvon::Analytics::RecordedWaypoints()) {
            // Other parts may record waypoints too; only those of the panel are compared.
            if (waypoint.name() != L"Pravo.DataSourcePanel")
                continue;
            // A missing command becomes an empty text and a missing count a "-", so either shows
            // up in the comparison instead of crashing. A Refresh of two sources from a button
            // reads "Pravo.Command.Toolbar Refresh 2".
            const auto* command = waypoint.attribute(L"Pravo.CommandName");
            const auto* count = waypoint.attribute(L"Pravo.SelectionCount");
            seen << QStringLiteral("%1 %2 %3")
                        .arg(QString::fromStdWString(waypoint.state()),
                             command ? QString::fromStdWString(std::get<std::wstring>(*command)) : QString(),
                             count ? QString::number(std::get<int64_t>(*count)) : QStringLiteral("-"));
        }
        return seen;
    }

    // A stored source of the Shapefile's footprints into the buildings.
    std::shared_ptr<FdoDataImportConfig> footprints(const QString& name, const char* json)
    {
        // EPSG:4326 declares the coordinates as degrees, which is what makes a longitude of 375
        // fall outside the system. The name is used for both the Shapefile and the stored source.
        const QString shp = writeShapefile(name, json, QStringLiteral("EPSG:4326"));
        auto config = std::make_shared<FdoDataImportConfig>(model);
        config->name = name.toStdWString();
        config->connectionString = FdoDataImportConfig::MakeConnectionString(shp.toStdWString(), L"");
        config->targetClassName = L"Building";
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(config->save(true));
        // Lets queued updates run, so the new source is in the tree when a test looks it up by
        // name right afterwards.
        QCoreApplication::processEvents();
        return config;
    }

    // Filters by the source's guid, so buildings that belong to the sample or to another source
    // are not counted.
    int64_t buildings(const DataImportConfig& config) const
    {
        kvon::CityObject table(model->Db(), L"Building");
        return table.queryCount(kvon::CityObject::CreateFilterByDataSourceID(config.guid()));
    }

    QTreeWidget* tree = nullptr;
};

TEST_F(DataSourceCommandsTest, EachCommandRecordsItsUsageWithWhereItWasStartedAndTheSelectionCount)
{
    const auto north = streets(QStringLiteral("north"), 2);
    const auto south = streets(QStringLiteral("south"), 1);
    // Imports both sources up front; otherwise the check for zero roads at the end would hold
    // without anything having been deleted.
    ASSERT_TRUE(explorer->operateOnConfigs(DataSourceExplorer::Refresh, {north, south}, false).isEmpty());
    QCoreApplication::processEvents();
    const auto both = [&] {
        tree->clearSelection();
        tree->selectAll();
    };
    const auto one = [&] {
        tree->clearSelection();
        item(QStringLiteral("south"))->setSelected(true);
    };
    // One command with the selection it starts from, the answer for message boxes it may raise,
    // and the usage records it should leave; an empty list means that the panel records nothing.
    struct Case {
        const char* what;
        std::function<void()> select;
        std::function<void()> run;
        QMessageBox::StandardButton answer;
        QStringList expected;
    };
    const QString toolBar = QStringLiteral("Pravo.Command.Toolbar");
    const QString menu = QStringLiteral("Pravo.Command.ContextMenu");
    // The cases share the two sources, so their order matters. Remove is answered No, which keeps
    // "south" for the later cases that expect a count of 2, and the deletion answered Yes has to
    // come last.
    const std::vector<Case> cases = {
        {"Refresh button", both, [&] { button("btnRefreshDs")->click(); }, QMessageBox::Ok, {toolBar + " Refresh 2"}},
        {"Refresh from the menu", one, [&] { action("REFRESH")->trigger(); }, QMessageBox::Ok, {menu + " Refresh 1"}},
        {"Select Features button", both, [&] { button("btnSelectDsFeatures")->click(); }, QMessageBox::Ok,
         {toolBar + " SelectFeatures 2"}},
        // Configure counts as a menu command even from its button.
        {"Configure button", both, [&] { button("btnConfigureDs")->click(); }, QMessageBox::Ok, {menu + " Config 2"}},
        {"Configure run by a drop", both, [&] { explorer->onConfigureDataSourcesAction(); }, QMessageBox::Ok, {}},
        {"Rename", one, [&] { action("RENAME")->trigger(); }, QMessageBox::Ok, {menu + " Rename 1"}},
        {"Reconnect button", both, [&] { button("btnReconnect")->click(); }, QMessageBox::Ok,
         {toolBar + " Reconnect 2"}},
        {"Set Default Tooltip", both, [&] { action("TOOLTIP")->trigger(); }, QMessageBox::Ok, {}},
        // Remove counts before its question, Delete Features only after a Yes.
        {"Remove answered No", one, [&] { button("btnRemoveDs")->click(); }, QMessageBox::No, {toolBar + " Remove 1"}},
        {"Delete Features answered No", both, [&] { button("btnDeleteDsFeatures")->click(); }, QMessageBox::No, {}},
        {"Delete Features answered Yes", both, [&] { action("DELETE_FEATURES")->trigger(); }, QMessageBox::Yes,
         {menu + " DeleteFeatures 2"}},
    };
    for (const Case& c : cases) {
        c.select();
        // Cleared after the selection is made, so the records compared are those of the command
        // alone.
        kvon::Analytics::ClearRecorded();
        {
            // Stays alive while queued events run, so a dialog opened only then is answered too,
            // and ends before the next case brings its own answer.
            AnswerAll answer(c.answer);
            c.run();
            QCoreApplication::processEvents();
        }
        // Joined into one string, so a missing, extra or reordered record fails the comparison and
        // the message shows both sides in full.
        EXPECT_EQ(panelUsage().join('|').toStdString(), c.expected.join('|').toStdString()) << c.what;
    }
    EXPECT_EQ(roads(*north), 0) << "the last case deleted the features";
}

TEST_F(DataSourceCommandsTest, RefreshWarnsOnceWhenASourceHoldsCoordinatesOutsideItsSystemAndImportsThem)
{
    const auto plain = footprints(QStringLiteral("plain"), kPlainJson);
    const auto wrapped = footprints(QStringLiteral("wrapped"), kWrappedJson);
    ASSERT_NE(item(QStringLiteral("wrapped")), nullptr);
    {
        // Valid data: nothing to say.
        tree->clearSelection();
        item(QStringLiteral("plain"))->setSelected(true);
        // Confined to this block, because two watchers alive at once would compete for the same
        // box and split the texts between their lists.
        AnswerAll answer(QMessageBox::Ok);
        button("btnRefreshDs")->click();
        EXPECT_EQ(answer.boxes.join('|').toStdString(), "");
        EXPECT_EQ(buildings(*plain), 1);
    }
    tree->clearSelection();
    tree->selectAll();
    AnswerAll answer(QMessageBox::Ok);
    button("btnRefreshDs")->click();
    // The list is joined with "|", so a second warning, for instance one per source, would make
    // the text differ.
    EXPECT_EQ(answer.boxes.join('|').toStdString(),
              std::string(
                  "Data Import Warning: The data contains points that are not valid in the spatial reference system "
                  "of the source data.\n\nThis usually indicates that the data is either invalid or in another "
                  "coordinate system than the one specified. Using data with invalid coordinates is not recommended "
                  "and may cause unexpected application behavior."));
    // The plain source has now been refreshed twice and still has one building: a refresh replaces
    // the earlier import instead of adding to it.
    EXPECT_EQ(buildings(*plain), 1);
    EXPECT_EQ(buildings(*wrapped), 1) << "the data is imported as it is";
    // Its longitude wraps round onto the sample's ground, east of the plain one.
    const kvon::BBox2d plainBox = plain->queryExtent();
    const kvon::BBox2d wrappedBox = model->getDataImportConfig(wrapped->id())->queryExtent();
    // Both footprints have the same latitudes, so their lower edges must agree.
    EXPECT_NEAR(wrappedBox.min.y, plainBox.min.y, 0.5);
    // The west edges are 15.0020 and 15.0014 degrees, 0.0006 apart. At latitude 49.65 a degree of
    // longitude is about 72 km, which gives roughly 43 m; the tolerance leaves room for the
    // projection.
    EXPECT_NEAR(wrappedBox.min.x - plainBox.min.x, 43.0, 3.0);
    EXPECT_EQ(undoText(), QStringLiteral("Refresh data source(s)"));
}

TEST_F(DataSourceCommandsTest, ShowTranslationFolderIsOfferedOnlyWhenTheSettingAsksAndSaysWhyThereIsNone)
{
    // The fixture's own panel was built without the setting, so it has no such action.
    EXPECT_EQ(action("TRANSLATION_FOLDER"), nullptr) << "not asked for";
    QSettings* settings = app->UserSettings();
    ASSERT_NE(settings, nullptr);
    const QString key = QString::fromLatin1(kvon::TranslationUtils::GetTranslationFolderRegistryKey());
    // Set just while the second panel is built. The action is still there after the key is
    // removed, so the panel reads the setting at construction, and the stored settings stay as
    // they were for other tests.
    settings->setValue(key, true);
    auto* withFolder = new DataSourceExplorer(window);
    settings->remove(key);
    auto* folder = withFolder->findChild<QAction*>(QStringLiteral("TRANSLATION_FOLDER"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->text(), QStringLiteral("Show Translation Folder"));
    QMenu* contextMenu = nullptr;
    // An action can sit in several widgets, so the menu has to be picked out by type; without one
    // the pointer stays null and the assertion below ends the test.
    for (QWidget* widget : folder->associatedWidgets())
        contextMenu = qobject_cast<QMenu*>(widget) ? qobject_cast<QMenu*>(widget) : contextMenu;
    ASSERT_NE(contextMenu, nullptr);
    const QList<QAction*> entries = contextMenu->actions();
    // At least two entries are needed, because the check for the separator reads the one before
    // the last.
    ASSERT_GE(entries.size(), 2);
    EXPECT_EQ(entries.back(), folder) << "last, after a separator";
    EXPECT_TRUE(entries[entries.size() - 2]->isSeparator());

    const auto north = streets(QStringLiteral("north"), 1);
    // Announces the new source and lets queued updates run, so the second panel knows it before it
    // is selected by id.
    Q_EMIT model->DataSourceChanged();
    QCoreApplication::processEvents();
    withFolder->selectDataSources({north->id()});
    EXPECT_TRUE(folder->isEnabled());
    AnswerAll answer(QMessageBox::Ok);
    folder->trigger();
    EXPECT_EQ(answer.boxes.join('|').toStdString(),
              "Show Translation Folder: The selected data sources were not translated by the cloud translation "
              "service, which is not available: they have no translation folder.");
    // Takes the extra panel away before the fixture is torn down. If an assertion ends the test
    // earlier, its parent window still owns it.
    delete withFolder;
}

} // namespace
