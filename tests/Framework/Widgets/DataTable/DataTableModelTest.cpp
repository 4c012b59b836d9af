// The attribute table over the real sample model: rows and columns of a
// class, filters, sorting, the value cache, re-queries, reset, and the row
// operations select and delete.

#include "DataTableTestSupport.h"

#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>

#include <Oriv_ModelCore/CacheManager.h>

#include <common/TestSupport.h>

#include <QDate>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>

#include <functional>

using namespace datatabletest;

namespace {

// Reads the table over a real database: show() lists a class under a filter, and column(), cell()
// and columnOf() turn cells into texts and positions to compare. Tests change features through
// CityObject, behind the table's back, so values already read stay as they were until
// updateModel() queries again. ids() gives the feature IDs of a class and serves as the check on
// what the database really holds. Selecting and deleting go the other way, from table cells to the
// document, and there the ID column alone tells which feature is meant.
const QStringList kBuildingColumns = {"ID",   "Guid",         "MinX",       "MinY",    "MaxX",  "MaxY",
                                      "Name", "DataSourceID", "ParentGuid", "ToolTip", "Height", "Storeys",
                                      "Link"}; // a standard class's, added when the model opens

} // namespace

class DataTableModelTest : public DataTableTest {
protected:
    // The ID cells of the given rows.
    QModelIndexList idCells(const std::vector<int>& rows) const
    {
        QModelIndexList out;
        for (int r : rows)
            out << table->index(r, columnOf("ID"));
        return out;
    }
    // Every cell of the given rows, as a view with row selection hands them.
    QModelIndexList rowCells(const std::vector<int>& rows) const
    {
        // Thirteen columns make 26 indexes for two buildings, so selectItems() and deleteData()
        // have to pick each row's feature out of many cells.
        QModelIndexList out;
        for (int r : rows)
            for (int c = 0; c < table->columnCount(); ++c)
                out << table->index(r, c);
        return out;
    }
};

TEST_F(DataTableModelTest, ListsTheFeaturesOfAClassWithTheirScalarColumns)
{
    kvon::DataTableModel& m = show("Building");
    m.setDisplayName("Buildings");

    EXPECT_EQ(m.featureClassName(), "Building");
    EXPECT_EQ(m.displayName(), "Buildings");
    ASSERT_EQ(m.rowCount(), 3);
    QStringList columns;
    // The schema name is read by role, because the header shows the display name and that may
    // differ.
    for (int c = 0; c < m.columnCount(); ++c)
        columns << m.data(m.index(0, c), Qt::UserRole + 1).toString();
    EXPECT_EQ(columns, kBuildingColumns); // the geometry is not shown
    EXPECT_EQ(column("Name"), QStringList({"Town hall", "Library", "Kiosk"}));

    const QVariant storeys = m.data(m.index(1, columnOf("Storeys")));
    EXPECT_EQ(storeys.type(), QVariant::LongLong);
    EXPECT_EQ(storeys.toLongLong(), 3);
    EXPECT_DOUBLE_EQ(m.data(m.index(0, columnOf("Height"))).toDouble(), 7.0);
    EXPECT_FALSE(m.data(m.index(2, columnOf("DataSourceID"))).isValid()) << "NULL shows as nothing";
    EXPECT_EQ(std::vector<int64_t>({m.data(m.index(0, 0)).toLongLong(), m.data(m.index(1, 0)).toLongLong(),
                                    m.data(m.index(2, 0)).toLongLong()}),
              ids(L"Building"));

    // No value for the edit role, none past the last row, and no rows or columns below a cell,
    // which keeps views from treating the table as a tree.
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::EditRole).isValid());
    EXPECT_FALSE(m.data(m.index(3, 0)).isValid());
    EXPECT_EQ(m.rowCount(m.index(0, 0)), 0);
    EXPECT_EQ(m.columnCount(m.index(0, 0)), 0);
}

TEST_F(DataTableModelTest, HeadersAreTheSchemaDisplayNames)
{
    ASSERT_TRUE(db()->SetDisplayName(L"Building", L"Storeys", L"Floors \"above\" ground"));
    kvon::DataTableModel& m = show("Building");

    EXPECT_EQ(m.headerData(columnOf("Storeys"), Qt::Horizontal).toString(), "Floors \"above\" ground");
    EXPECT_EQ(m.headerData(columnOf("Name"), Qt::Horizontal).toString(), "Name");
    EXPECT_FALSE(m.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(m.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(m.headerData(m.columnCount(), Qt::Horizontal).isValid());
}

TEST_F(DataTableModelTest, ClassWithoutTableIsAnEmptyTable)
{
    // The second name would close a quoted identifier and start a DROP if it were pasted into SQL;
    // the count after the loop shows the buildings are still there.
    for (const QString& name : {QString("NoSuchClass"), QString("Building\"; DROP TABLE \"Building")}) {
        SCOPED_TRACE(name.toStdString());
        kvon::DataTableModel& m = show(name);
        EXPECT_EQ(m.rowCount(), 0);
        EXPECT_EQ(m.columnCount(), 0);
        EXPECT_FALSE(m.data(m.index(0, 0)).isValid());
        EXPECT_FALSE(m.headerData(0, Qt::Horizontal).isValid());
        m.updateModel();
        m.sort(0, Qt::DescendingOrder);
        EXPECT_EQ(m.rowCount(), 0);
    }
    EXPECT_EQ(ids(L"Building").size(), 3u);
}

TEST_F(DataTableModelTest, FilterRestrictsTheRowsAndNeverBecomesSql)
{
    struct Case {
        const char* filter;
        QStringList names;
    };
    const Case cases[] = {
        {"Storeys >= 3", {"Library", "Kiosk"}},
        {"Name = 'Town hall' OR Name LIKE 'K%'", {"Town hall", "Kiosk"}},
        {"DataSourceID IS NULL", {"Kiosk"}},
        // Filters that do not parse list nothing (never everything).
        {"Storeys >=", {}},
        {"NoSuchColumn = 1", {}},
        {"Name = 'x'; DROP TABLE Building", {}},
        {"1 = 1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        show("Building", c.filter);
        EXPECT_EQ(column("Name"), c.names);
        // The columns do not depend on the filter, so one that lists nothing still leaves the
        // headers in place.
        EXPECT_EQ(table->columnCount(), kBuildingColumns.size());
    }
    EXPECT_EQ(ids(L"Building").size(), 3u);
}

// "<term(0)> OR <term(1)> OR ..." for `count` terms.
static QString dataTableOrChain(int count, const std::function<QString(int)>& term)
{
    // For a count of 3 and terms Storeys = i + 3 this gives Storeys = 3 OR Storeys = 4 OR Storeys
    // = 5; a count of 0 gives an empty string.
    QStringList terms;
    for (int i = 0; i < count; ++i)
        terms << term(i);
    return terms.join(" OR ");
}

TEST_F(DataTableModelTest, LongFiltersListTheirRows)
{
    // The 150 tests ask for heights below 0, -1 and so on to -149, so the two appended tests are
    // what finds Kiosk and Library. The 20000 equal tests cover 3 to 20002, which takes in the
    // storeys of both and leaves out the town hall.
    const struct {
        const char* what;
        QString filter;
        QStringList names;
    } cases[] = {
        // Tests SQLite once refused as nested too deeply, which listed nothing.
        {"mixed tests", dataTableOrChain(150, [](int i) { return QStringLiteral("Height < -%1").arg(i); })
                            + " OR Name = 'Kiosk' OR Storeys = 3",
         {"Library", "Kiosk"}},
        {"equal tests", dataTableOrChain(20000, [](int i) { return QStringLiteral("Storeys = %1").arg(i + 3); }),
         {"Library", "Kiosk"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        show("Building", c.filter);
        EXPECT_EQ(column("Name"), c.names);
        EXPECT_TRUE(table->errorString().isEmpty()) << table->errorString().toStdString();
    }
}

TEST_F(DataTableModelTest, AFilterThatCannotBeUsedIsReportedNotShownAsNoMatch)
{
    // The third filter has 6000 different bounds for one column and is refused, while the 20000
    // equal tests of the test above do pass. The last has a pattern of 60000 characters, above
    // SQLite's default limit of 50000 bytes for LIKE.
    const struct {
        QString filter;
        const char* reason;
    } cases[] = {
        {"Storeys >=", "Expected a value"},
        {"NoSuchColumn = 1", "Unknown column NoSuchColumn"},
        {dataTableOrChain(6000, [](int i) { return QStringLiteral("Height < %1").arg(i); }), "too many values"},
        // Parsed and prepared, refused by SQLite when it runs.
        {"Name LIKE '" + QString(60000, 'x') + "'", "pattern too complex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        show("Building", c.filter);
        EXPECT_EQ(table->rowCount(), 0);
        EXPECT_EQ(table->columnCount(), kBuildingColumns.size());
        EXPECT_TRUE(table->errorString().contains(c.reason)) << table->errorString().toStdString();
    }

    // No match is no error; the next query forgets the last error, as does a reset.
    show("Building", "Storeys > 100");
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_TRUE(table->errorString().isEmpty());
    // Called directly on the table, so that one and the same model goes through bad filter, reset,
    // bad filter and good filter.
    table->initializeModel(doc.get(), "Building", "Storeys >=");
    EXPECT_FALSE(table->errorString().isEmpty());
    table->resetModel();
    EXPECT_TRUE(table->errorString().isEmpty());
    table->initializeModel(doc.get(), "Building", "Storeys >=");
    table->initializeModel(doc.get(), "Building", "Storeys = 3");
    EXPECT_EQ(column("Name"), QStringList({"Library"}));
    EXPECT_TRUE(table->errorString().isEmpty());
    EXPECT_EQ(ids(L"Building").size(), 3u);
}

TEST_F(DataTableModelTest, SortIsDoneByTheQueryAndSurvivesUpdate)
{
    kvon::DataTableModel& m = show("Building");
    int layouts = 0;
    // Connected after show(), so the first listing is not counted: three sorts, one update and the
    // return to database order make the five at the end.
    QObject::connect(&m, &QAbstractItemModel::layoutChanged, &m, [&] { ++layouts; });

    m.sort(columnOf("Name"), Qt::DescendingOrder);
    EXPECT_EQ(column("Name"), QStringList({"Town hall", "Library", "Kiosk"}));
    m.sort(columnOf("Name"), Qt::AscendingOrder);
    EXPECT_EQ(column("Name"), QStringList({"Kiosk", "Library", "Town hall"}));
    m.sort(columnOf("Storeys"), Qt::DescendingOrder);
    EXPECT_EQ(column("Name"), QStringList({"Kiosk", "Library", "Town hall"}));

    kvon::CityObject added(db(), L"Building");
    added.set(L"Name", L"Annex");
    // Three storeys like the Library, so the sort needs a tie-break; Annex has the larger ID and
    // comes first of the two when descending.
    added.set(L"Storeys", 3);
    ASSERT_GE(added.insert(), 0);
    m.updateModel();
    // Descending by storeys, equal storeys by ID descending.
    EXPECT_EQ(column("Name"), QStringList({"Kiosk", "Annex", "Library", "Town hall"}));

    m.sort(-1, Qt::AscendingOrder); // unsorted: database order
    EXPECT_EQ(column("Name"), QStringList({"Town hall", "Library", "Kiosk", "Annex"}));
    EXPECT_EQ(layouts, 5);
}

TEST_F(DataTableModelTest, UpdateModelReadsChangedFeaturesAgain)
{
    kvon::DataTableModel& m = show("Building");
    // Puts row 0 in the cache; row 2 is left unread, so the two rows react differently to the
    // changes below.
    EXPECT_EQ(cell(0, "Name"), "Town hall");

    kvon::CityObject row(db(), L"Building");
    ASSERT_TRUE(row.queryID(ids(L"Building")[0]));
    row.set(L"Name", L"City hall");
    ASSERT_TRUE(row.update());
    ASSERT_TRUE(row.removeID(ids(L"Building")[2]));
    EXPECT_EQ(cell(0, "Name"), "Town hall") << "values stay cached until the table is re-queried";
    // Row 2 was not cached, so this goes to the database and finds the feature gone.
    EXPECT_FALSE(m.data(m.index(2, columnOf("Name"))).isValid()) << "a row deleted since listing shows nothing";

    m.updateModel();
    EXPECT_EQ(column("Name"), QStringList({"City hall", "Library"}));
}

TEST_F(DataTableModelTest, CacheKeepsTheLastThousandRowsReadFirstInFirstOut)
{
    const kvon::ClassID many = addClass(L"Tree", {{L"Name", fdo::DataType_String}});
    {
        // One transaction for all inserts, because a commit for each row would be slow; the store
        // lock is held around it to keep other users of the lock from writing in between.
        std::lock_guard<std::recursive_mutex> lock(db()->StoreLock());
        ASSERT_TRUE(db()->WriterConnection().Exec("BEGIN"));
        // Counts to the limit inclusive: 1001 trees, one more than the cache of 1000 holds.
        for (int i = 0; i <= kvon::DataTableModel::sm_maxCacheSize; ++i) {
            kvon::CityObject tree(db(), many);
            tree.set(L"Name", QStringLiteral("tree %1").arg(i).toStdWString());
            ASSERT_GE(tree.insert(), 0);
        }
        ASSERT_TRUE(db()->WriterConnection().Exec("COMMIT"));
    }
    kvon::DataTableModel& m = show("Tree");
    ASSERT_EQ(m.rowCount(), kvon::DataTableModel::sm_maxCacheSize + 1);
    // Writes the new name to the database without telling the table, so an old name afterwards
    // proves that the cell came from the cache.
    const auto rename = [&](int row, const wchar_t* name) {
        kvon::CityObject tree(db(), many);
        ASSERT_TRUE(tree.queryID(m.data(m.index(row, 0)).toLongLong()));
        tree.set(L"Name", name);
        ASSERT_TRUE(tree.update());
    };

    EXPECT_EQ(cell(0, "Name"), "tree 0");
    rename(0, L"renamed");
    // Rows 1 to 999 join row 0 and fill the cache to exactly 1000, so nothing is dropped yet.
    for (int row = 1; row < kvon::DataTableModel::sm_maxCacheSize; ++row)
        cell(row, "Name");
    EXPECT_EQ(cell(0, "Name"), "tree 0") << "a hit does not refresh a row's place, a thousand rows fit";

    // Row 1000 is the 1001st and pushes out row 0, the oldest, although row 0 was read just
    // before; a cache ordered by last use would have dropped row 1 instead.
    EXPECT_EQ(cell(kvon::DataTableModel::sm_maxCacheSize, "Name"), "tree 1000");
    EXPECT_EQ(cell(0, "Name"), "renamed") << "the first row read left the cache and is read again";
}

TEST_F(DataTableModelTest, DateTimeColumnsShowTheDate)
{
    const kvon::ClassID permits = addClass(L"Permit", {{L"Issued", fdo::DataType_DateTime}});
    for (const wchar_t* issued : {L"2024-03-05T10:30:00", L"2023-12-24", L"next spring", static_cast<const wchar_t*>(nullptr)}) {
        kvon::CityObject permit(db(), permits);
        permit.set(L"Issued", fdo::Value(issued));
        ASSERT_GE(permit.insert(), 0);
    }
    show("Permit");
    // Month names depend on the locale, so the expected dates go through QLocale too. The time of
    // day is dropped, text that is no date is shown unchanged, and a null shows as empty.
    const QString format = QStringLiteral("dd-MMM-yyyy");
    EXPECT_EQ(column("Issued"), QStringList({QLocale().toString(QDate(2024, 3, 5), format),
                                             QLocale().toString(QDate(2023, 12, 24), format), "next spring", ""}));
}

TEST_F(DataTableModelTest, ResetEmptiesTheTableUntilAClassIsSetAgain)
{
    kvon::DataTableModel& m = show("Building", "Storeys >= 3");
    m.setDisplayName("Tall");
    m.sort(columnOf("Name"), Qt::AscendingOrder);
    int resets = 0;
    QObject::connect(&m, &QAbstractItemModel::modelReset, &m, [&] { ++resets; });

    m.resetModel();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.columnCount(), 0);
    EXPECT_TRUE(m.displayName().isEmpty());
    // The class name outlives the reset, yet updateModel() must not list the class again from it:
    // that takes initializeModel().
    EXPECT_EQ(m.featureClassName(), "Building");

    // The main window re-queries the listed class when its features change.
    m.updateModel();
    EXPECT_EQ(m.rowCount(), 0);

    m.initializeModel(doc.get(), "Building", "Storeys >= 3");
    EXPECT_EQ(column("Name"), QStringList({"Library", "Kiosk"})) << "the sort went with the reset";
}

TEST_F(DataTableModelTest, ForgetsTheDatabaseWhenTheDocumentGoes)
{
    kvon::DataTableModel& m = show("Building");
    ASSERT_EQ(m.rowCount(), 3);
    // Unregistered while the document still exists to give its session handler; then document and
    // model go, and the table has to cope without them.
    kvon::ModelCore::CacheManager::Instance()->unregisterSession(doc->sessionHandler());
    doc.reset();
    model.reset();

    EXPECT_EQ(m.rowCount(), 0);
    m.updateModel();
    m.selectItems({});
    // With no rows index(0, 0) is invalid, and no answer to a message box is prepared, so a
    // question here would leave the test waiting.
    EXPECT_FALSE(m.deleteData({m.index(0, 0)}));
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.featureClassName(), "Building");
}

TEST_F(DataTableModelTest, SelectItemsReplacesTheSelectionByTheIdCells)
{
    kvon::DataTableModel& m = show("Building");
    const kvon::ClassID buildings = db()->GetClassID(L"Building");
    const kvon::ClassID roads = db()->GetClassID(L"Road");
    const std::vector<int64_t> rows = ids(L"Building");
    kvon::SelectionSet& selection = *doc->GetSelectionSet();
    // A road is selected first to show that selectItems() replaces what was there instead of
    // adding to it.
    selection.combineFeature(kvon::api::SelectionSet::Add, roads, ids(L"Road")[0]);

    m.selectItems(rowCells({0, 2}));
    std::vector<kvon::ClassFeatureID> selected;
    selection.queryClassFeatureIDs(-1, selected);
    EXPECT_EQ(selected, (std::vector<kvon::ClassFeatureID>{{buildings, rows[0]}, {buildings, rows[2]}}));

    // Cells outside the ID column name no feature.
    m.selectItems({m.index(1, columnOf("Name"))});
    EXPECT_TRUE(selection.queryIsEmpty());

    selection.combineFeature(kvon::api::SelectionSet::Add, buildings, rows[1]);
    // Row 1 is selected while its class can still be selected; after this, selectItems() for row 0
    // must leave that selection as it is.
    selection.setSelectableClassID(buildings, false);
    m.selectItems(idCells({0}));
    EXPECT_TRUE(selection.queryContainsOnly(buildings, rows[1])) << "an unselectable class is left alone";
}

TEST_F(DataTableModelTest, DeleteDeclinedChangesNothing)
{
    kvon::DataTableModel& m = show("Building");
    doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Add, db()->GetClassID(L"Building"),
                                           ids(L"Building")[0]);
    for (QMessageBox::StandardButton button : {QMessageBox::No, QMessageBox::Escape}) {
        // Armed before deleteData(), which does not return until its message box is answered.
        auto shown = answerNextMessageBox(button);
        EXPECT_FALSE(m.deleteData(idCells({0})));
        EXPECT_TRUE(shown->seen);
        EXPECT_EQ(shown->title, "Delete Features");
        EXPECT_EQ(shown->text, "Delete all selected features?");
    }
    EXPECT_EQ(ids(L"Building").size(), 3u);
    EXPECT_EQ(doc->GetSelectionSet()->queryCount(), 1u);
    EXPECT_EQ(doc->UndoMessage(), nullptr);
}

TEST_F(DataTableModelTest, DeleteWithoutIdCellsAsksNothingAndKeepsEveryFeature)
{
    kvon::DataTableModel& m = show("Building");
    // The prepared answer is Yes, so a question asked by mistake would really delete and be
    // noticed.
    auto shown = answerNextMessageBox(QMessageBox::Yes);
    EXPECT_FALSE(m.deleteData({}));
    EXPECT_FALSE(m.deleteData({m.index(0, columnOf("Name"))}));
    // The wait is expected to run out; its 100 milliseconds give a late message box the chance to
    // show up.
    oriv::test::waitFor([&] { return shown->seen; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(shown->seen);
    EXPECT_EQ(ids(L"Building").size(), 3u);
}

TEST_F(DataTableModelTest, DeleteConfirmedIsOneUndoStepAndTellsTheClass)
{
    kvon::DataTableModel& m = show("Building");
    const kvon::ClassID buildings = db()->GetClassID(L"Building");
    const std::vector<int64_t> before = ids(L"Building");
    kvon::SelectionSet& selection = *doc->GetSelectionSet();
    selection.combineFeature(kvon::api::SelectionSet::Add, buildings, before[0]);
    selection.combineFeature(kvon::api::SelectionSet::Add, buildings, before[1]);
    doctest::SignalLog log(doc.get());
    // Plays the main window's part of re-querying the table when the signal names the class it
    // lists.
    QObject::connect(doc.get(), &kvon::KvonDocument::FeaturesChanged, &m, [&](int classID) {
        if (classID == buildings)
            m.updateModel();
    });

    answerNextMessageBox(QMessageBox::Yes);
    EXPECT_TRUE(m.deleteData(rowCells({0, 2})));
    EXPECT_EQ(ids(L"Building"), std::vector<int64_t>{before[1]});
    EXPECT_TRUE(selection.queryContainsOnly(buildings, before[1])) << "the deleted features left the selection";

    const QString changed = QStringLiteral("FeaturesChanged(%1)").arg(buildings);
    ASSERT_TRUE(oriv::test::waitFor([&] { return log.names.contains(changed); }));
    EXPECT_EQ(column("Name"), QStringList({"Library"}));
    EXPECT_STREQ(doc->UndoMessage(), "Delete feature(s)");

    // A single undo brings back both features with their old IDs, so the two deletions were one
    // step.
    doc->UndoSomething();
    EXPECT_EQ(ids(L"Building"), before);
}

TEST_F(DataTableModelTest, ATableViewFollowsTheLayoutChanges)
{
    // Declared before the view, so the view is destroyed first and does not outlive its model.
    kvon::DataTableModel m(doc.get());
    QTableView view;
    view.setModel(&m);
    // Turning sorting on makes Qt sort at once, here on a model that has no class yet.
    view.setSortingEnabled(true);

    m.initializeModel(doc.get(), "Building", "");
    // The headers keep their own section counts and learn of new rows and columns from the model's
    // signals, so a missing signal would leave 0 here.
    EXPECT_EQ(view.verticalHeader()->count(), 3);
    EXPECT_EQ(view.horizontalHeader()->count(), kBuildingColumns.size());

    kvon::CityObject added(db(), L"Building");
    added.set(L"Name", L"Annex");
    ASSERT_GE(added.insert(), 0);
    m.updateModel();
    EXPECT_EQ(view.verticalHeader()->count(), 4);

    m.resetModel();
    EXPECT_EQ(view.verticalHeader()->count(), 0);
    EXPECT_EQ(view.horizontalHeader()->count(), 0);
}
