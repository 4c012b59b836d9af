// The rows of the extension tables themselves, on a real file: JSON
// properties that hold plain values, copies and moves of a row, filters by
// an operand expression, updates by filter and the extended definition.

#include "ExtensionDatabaseFixture.h"

#include <BridgeStructure/extension_database/ExtensionTables.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/DateTime.h>

#include <cstdint>

namespace bridge_extension_test {
namespace {

using kvon::ComponentVolumes;
using kvon::ExtensionAbutment;
using kvon::ExtensionPier;
using kvon::ExtensionSliceDefinition;

// Checks how rows of the extension tables behave on a real file, from property values through to
// the stored column text. Two connections are involved: the manager's, opened on the model, and
// the test's own, which the rows and raw SQL use. A typical test fills a row, inserts or updates
// it, then looks at the result twice, as column text through the raw statement and as properties
// through a row that has queried it again. The small helpers add a pier with fixed keys and
// collect the components that a filter selects, so that the tests can compare plain values.
class ExtensionRowsTest : public ExtensionDatabaseTest {
protected:
    kvon::ExtensionDatabaseManager manager;
    // Rows take this as a bare pointer. They are locals of the test bodies and so end before the
    // fixture closes the connection.
    std::unique_ptr<fdo::Database> db;

    // The base set-up has to run first, since the model and the path come from it. A fatal failure
    // here keeps the test body from running, so the tests use db without checking it.
    void SetUp() override
    {
        ExtensionDatabaseTest::SetUp();
        ASSERT_TRUE(manager.open(model.get(), false, false));
        db = fdo::Database::Open(dbPath().toStdWString(), fdo::Database::Open_ReadWrite, nullptr);
        ASSERT_TRUE(db);
    }

    // The stored text of a column of the row of that identifier ("<null>" for NULL).
    std::string stored(const std::string& table, const std::string& column, int64_t id)
    {
        // A bound parameter can stand for a value but not for a table or column name, so the names
        // are joined into the SQL and the identifier alone is bound.
        fdo::Statement st = db->Prepare("SELECT " + column + " FROM " + table + " WHERE ID = ?");
        EXPECT_TRUE(st.bindAll({fdo::Value(static_cast<long long>(id))}));
        // A missing row gets a text of its own, so a failed comparison shows whether the row or
        // just the value was absent.
        if (!st.step())
            return "<no row>";
        return st.isNull(0) ? std::string("<null>") : QString::fromStdWString(st.text(0)).toStdString();
    }

    // A pier row with these keys and one precast volume; its identifier.
    int64_t addPier(const std::wstring& component, const std::wstring& parent, double volume)
    {
        ExtensionPier row(db.get());
        row.setComponentGuid(component);
        row.setParentGuid(parent);
        row.setProposalName(L"Master");
        row.setGuid(L"rec");
        // The entry is appended to the object the row handed out. No setter follows, so the insert
        // has to pick the change up from the object itself.
        row.createVolumes()->append(ComponentVolumes::Precast, volume);
        int64_t id = -1;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns the identifier.
        EXPECT_TRUE(row.insert(&id));
        return id;
    }

    // Collects the component GUIDs in the order the query yields them. A filter that the row won't
    // run gives the single entry "<refused>", which keeps it apart from a filter that runs and
    // matches nothing.
    template <class Row>
    std::vector<std::wstring> componentsMatching(const fdo::Expression& filter)
    {
        Row row(db.get());
        std::vector<std::wstring> out;
        if (!row.querySequential(filter))
            return {L"<refused>"};
        while (row.readNext())
            out.push_back(row.getComponentGuid());
        return out;
    }
};

TEST_F(ExtensionRowsTest, AJsonPropertyHoldsANumberATextOrAFlagByItsName)
{
    const struct {
        const char* what;
        fdo::Value value;
        const char* json; // the column's text
        // What each typed getter makes of the same stored value: 3.5 is cut to 3 as an integer, a
        // text that is no number reads as 0, and true reads as 1. The text getter gives the value
        // without JSON quotes.
        double asDouble;
        int64_t asInt64;
        int32_t asInt32;
        const wchar_t* asText;
    } cases[] = {
        {"a double", fdo::Value(3.5), "{\r\n\t\"Volumes\": 3.5\r\n}", 3.5, 3, 3, L"3.5"},
        {"a text", fdo::Value(L"wide"), "{\r\n\t\"Volumes\": \"wide\"\r\n}", 0.0, 0, 0, L"wide"},
        // The 32-bit getter cuts the 64-bit value; a negative 32-bit value is sign-extended.
        {"a 64-bit integer", fdo::Value(0x100000005LL), "{\r\n\t\"Volumes\": 4294967301\r\n}", 4294967301.0,
         0x100000005LL, 5, L"4294967301"},
        {"a negative 32-bit integer", fdo::Value(-7), "{\r\n\t\"Volumes\": -7\r\n}", -7.0, -7, -7, L"-7"},
        {"a flag", fdo::Value(true), "{\r\n\t\"Volumes\": true\r\n}", 1.0, 1, 1, L"true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh row for each case keeps values from carrying over. All five rows share the
        // component "a1", so they are told apart by identifier alone.
        ExtensionAbutment row(db.get());
        row.setComponentGuid(L"a1");
        row.setValue(ExtensionAbutment::_Volumes(), c.value);
        EXPECT_FALSE(row.isVolumesNull());
        int64_t id = -1;
        ASSERT_TRUE(row.insert(&id));
        EXPECT_EQ(stored("EXTENSIONABUTMENTS", "VOLUMES_DEFINITION", id), c.json);
        // A property that was never set leaves its column NULL, not an empty JSON object.
        EXPECT_EQ(stored("EXTENSIONABUTMENTS", "DIMENSIONS_DEFINITION", id), "<null>");

        // Read through a second row object, so the values must come from the file and not from
        // what the writing row still holds.
        ExtensionAbutment read(db.get());
        ASSERT_TRUE(read.queryID(id));
        EXPECT_FALSE(read.isNull(L"Volumes"));
        EXPECT_EQ(read.getDoubleValue(L"Volumes"), c.asDouble);
        EXPECT_EQ(read.getInt64Value(L"Volumes"), c.asInt64);
        EXPECT_EQ(read.getInt32Value(L"Volumes"), c.asInt32);
        EXPECT_EQ(read.getStringValue(L"Volumes"), c.asText);
        EXPECT_EQ(read.getVolumes(), nullptr); // a plain value is no object
        EXPECT_EQ(read.getStringValue(L"COMP_GUID"), L"a1");
        // The getters take column names as well as property names, but an ordinary text column has
        // no object to give.
        EXPECT_EQ(read.getObjectValue(L"COMP_GUID"), nullptr);
        EXPECT_TRUE(read.isDimensionsNull());
    }

    // A date is kept as its ISO 8601 text.
    ExtensionAbutment row(db.get());
    row.setValue(ExtensionAbutment::_Dimensions(), kvon::DateTime(L"2026-03-14T09:26:53"));
    int64_t id = -1;
    ASSERT_TRUE(row.insert(&id));
    ASSERT_TRUE(row.queryID(id));
    EXPECT_EQ(row.getDateTimeValue(L"Dimensions"), L"2026-03-14T09:26:53");
    EXPECT_EQ(stored("EXTENSIONABUTMENTS", "VOLUMES_DEFINITION", id), "<null>");

    // An object's property reads its own value, which no text is: not the column's text.
    ASSERT_TRUE(row.createVolumes());
    // Changes the object made just above. That it is reached through the getter shows that the row
    // keeps what createVolumes() returned.
    row.getVolumes()->append(ComponentVolumes::Reinforcement, 2.0);
    ASSERT_TRUE(row.update(id));
    ASSERT_TRUE(row.queryID(id));
    // The two names differ here: the column's getter gives the JSON text, while the property's
    // text getter gives an empty string for an object.
    EXPECT_NE(row.getVolumesDefinition(), L"");
    EXPECT_EQ(row.getStringValue(L"Volumes"), L"");
    ASSERT_TRUE(row.getVolumes());

    // A plain value replaces the object, and emptying the property stores NULL.
    row.setValue(L"Volumes", 12.0);
    // The object is gone as soon as the plain value is set, before any update.
    EXPECT_EQ(row.getVolumes(), nullptr);
    ASSERT_TRUE(row.update(id));
    // A double keeps its decimal point in the JSON, so 12.0 isn't stored as 12.
    EXPECT_EQ(stored("EXTENSIONABUTMENTS", "VOLUMES_DEFINITION", id), "{\r\n\t\"Volumes\": 12.0\r\n}");
    ASSERT_TRUE(row.queryID(id));
    row.setNull(L"Volumes");
    EXPECT_TRUE(row.isVolumesNull());
    ASSERT_TRUE(row.update(id));
    EXPECT_EQ(stored("EXTENSIONABUTMENTS", "VOLUMES_DEFINITION", id), "<null>");
    // Dimensions was written once, before three updates that changed Volumes alone. Finding the
    // date still there shows that none of them overwrote the column.
    EXPECT_NE(stored("EXTENSIONABUTMENTS", "DIMENSIONS_DEFINITION", id).find("\"2026-03-14T09:26:53\""),
              std::string::npos); // the other property kept
}

TEST_F(ExtensionRowsTest, APlainValueWhereTheManagerKeepsVolumesReadsAsNoVolumes)
{
    // As another version may have left it.
    ASSERT_TRUE(db->Exec("INSERT INTO EXTENSIONPIERS(Guid, PARENT_GUID, PROPOSAL_NAME, COMP_GUID, VOLUMES_DEFINITION)"
                         " VALUES('rec', 'b', 'Master', 'p', '{\"Volumes\": 4.5}')"));
    kvon::ModelCore::StructureVolumes volumes;
    // Preset to a value that the row doesn't contain, so a failed read that still wrote to its
    // output would show below.
    volumes.setPrecastConcrete(9.0);
    EXPECT_FALSE(manager.getVolumes(L"p", kvon::ModelCore::FeatureType::FeatureType_Pier, L"b", L"Master", L"rec",
                                    &volumes));
    EXPECT_EQ(volumes.precastConcrete(), 9.0);
    ExtensionPier row(db.get());
    // The INSERT names no ID, so this relies on its row being the first in the table.
    ASSERT_TRUE(row.queryID(1));
    EXPECT_EQ(row.getDoubleValue(L"Volumes"), 4.5);
}

TEST_F(ExtensionRowsTest, ACopyIsACursorOfItsOwnAndAMoveTakesTheQuery)
{
    const int64_t p1 = addPier(L"p1", L"b", 1.0);
    const int64_t p2 = addPier(L"p2", L"b", 2.0);
    addPier(L"p3", L"b", 3.0);
    // Kept as raw text, so that the later comparison catches any rewriting of the column, not just
    // a change in its entries.
    const std::string p2Before = stored("EXTENSIONPIERS", "VOLUMES_DEFINITION", p2);

    ExtensionPier row(db.get());
    ASSERT_TRUE(row.querySequential());
    ASSERT_TRUE(row.readNext());
    ASSERT_TRUE(row.getVolumes());

    ExtensionPier copy(row);
    EXPECT_EQ(copy.getID(), p1);
    ASSERT_TRUE(copy.getVolumes());
    // Two separate objects with equal content: the copy is deep, and an append to one can't reach
    // the other.
    EXPECT_NE(copy.getVolumes(), row.getVolumes());
    EXPECT_EQ(copy.getVolumes()->entries()[0].value, 1.0);
    ASSERT_TRUE(row.readNext()); // the source's query goes on
    EXPECT_EQ(row.getComponentGuid(), L"p2");

    // The copy's objects report their changes to the copy, which writes them to its row.
    copy.getVolumes()->append(ComponentVolumes::StructuralSteel, 5.0);
    ASSERT_TRUE(copy.update(p1));
    EXPECT_FALSE(copy.readNext()); // no query of its own
    // The source now stands on p2, so had the copy's steel entry leaked into it, this update would
    // write that entry to p2.
    ASSERT_TRUE(row.update(row.getID())); // nothing of the copy's change
    EXPECT_EQ(stored("EXTENSIONPIERS", "VOLUMES_DEFINITION", p2), p2Before);
    ExtensionPier check(db.get());
    ASSERT_TRUE(check.queryID(p1));
    ASSERT_TRUE(check.getVolumes());
    // The precast entry from addPier and the appended steel entry.
    EXPECT_EQ(check.getVolumes()->entries().size(), 2u);

    // A pending change goes along with a copy, and is written by it alone.
    row.getVolumes()->append(ComponentVolumes::Precast, 7.0);
    // Copied after the append but before any update, so the change exists only in memory. The
    // source's query is then ended without writing it.
    ExtensionPier pending(row);
    row.endQuery();
    ASSERT_TRUE(pending.update(p2));
    ASSERT_TRUE(check.queryID(p2));
    // Both entries are Precast, 2.0 from addPier and 7.0 from the pending change. Appending a
    // component that is already there adds an entry and doesn't merge the values.
    EXPECT_EQ(check.getVolumes()->entries().size(), 2u);

    // A move takes the query along; the source is left without properties.
    ASSERT_TRUE(row.querySequential(ExtensionPier::CreateFilterByParentGuid(L"b")));
    ASSERT_TRUE(row.readNext());
    ExtensionPier moved(std::move(row));
    // The current row moves along with the query: the target stands on p1 without another read,
    // and its next read gives p2.
    EXPECT_EQ(moved.getComponentGuid(), L"p1");
    ASSERT_TRUE(moved.readNext());
    EXPECT_EQ(moved.getComponentGuid(), L"p2");
    moved.createVolumes()->append(ComponentVolumes::Precast, 8.0);
    ASSERT_TRUE(moved.update(p2));
    ASSERT_TRUE(check.queryID(p2));
    // The first entry is 8.0 and not 2.0, because createVolumes() starts an empty object in place
    // of the one read from the row.
    EXPECT_EQ(check.getVolumes()->entries()[0].value, 8.0);
    // The moved-from row can still be called, but it answers as if empty: no next row, no object
    // created and the property null.
    EXPECT_FALSE(row.readNext());
    EXPECT_EQ(row.createVolumes(), nullptr);
    EXPECT_TRUE(row.isVolumesNull());

    // Objects inside a copied object report to the copy too.
    kvon::ExtensionBridge bridge(db.get());
    // The append is made on a subset inside the volumes, so it has to pass through two levels of
    // objects before the row learns that there is something to write.
    bridge.createParentVolumes()->createSubset(0)->append(ComponentVolumes::Precast, 1.0);
    int64_t bridgeId = -1;
    ASSERT_TRUE(bridge.insert(&bridgeId));
    ASSERT_TRUE(bridge.queryID(bridgeId));
    ASSERT_TRUE(bridge.getParentVolumes() && bridge.getParentVolumes()->getSubset(0));
    kvon::ExtensionBridge bridgeCopy(bridge);
    bridgeCopy.getParentVolumes()->getSubset(0)->append(ComponentVolumes::Reinforcement, 2.0);
    ASSERT_TRUE(bridgeCopy.update(bridgeId));
    ASSERT_TRUE(bridge.queryID(bridgeId));
    // One entry from the insert and one from the copy, read back through the source row after it
    // has queried again.
    EXPECT_EQ(bridge.getParentVolumes()->getSubset(0)->entries().size(), 2u);
}

TEST_F(ExtensionRowsTest, FiltersTakeAValueAColumnOrAnExpressionAndUpdatesAFilter)
{
    addPier(L"p1", L"b", 1.0);
    // The one row whose component and parent are equal, which is what the filters comparing the
    // two columns turn on.
    addPier(L"same", L"same", 2.0);
    addPier(L"p3", L"c", 3.0);
    using E = fdo::Expression;
    const struct {
        const char* what;
        fdo::Expression filter;
        // Expected in insertion order. For the ordering case, "p1" > "b" and "p3" > "c" hold,
        // while "same" > "same" doesn't, which leaves p1 and p3.
        std::vector<std::wstring> components;
    } cases[] = {
        {"a value", ExtensionPier::CreateFilterByComponentGuid(L"p3"), {L"p3"}},
        {"a literal", ExtensionPier::CreateFilterByComponentGuid(E::Literal(fdo::Value(L"p1"))), {L"p1"}},
        {"another column", ExtensionPier::CreateFilterByComponentGuid(E::Identifier(L"PARENT_GUID")), {L"same"}},
        {"another column, negated",
         E::Not(ExtensionPier::CreateFilterByParentGuid(E::Identifier(L"COMP_GUID"))),
         {L"p1", L"p3"}},
        {"an ordering", ExtensionPier::CreateFilterByComponentGuid(E::Identifier(L"PARENT_GUID"), E::Op_Greater),
         {L"p1", L"p3"}},
        {"joined as the manager joins them",
         E::And(ExtensionPier::CreateFilterByComponentGuid(L"p1"),
                E::And(ExtensionPier::CreateFilterByProposalName(E::Literal(fdo::Value(L"Master"))),
                       ExtensionPier::CreateFilterByGuid(L"rec"))),
         {L"p1"}},
        {"null", ExtensionPier::CreateNullFilterByDimensionsDefinition(), {L"p1", L"same", L"p3"}},
        {"a filter as operand", ExtensionPier::CreateFilterByComponentGuid(E::CreateNullFilter(L"COMP_GUID")),
         {L"<refused>"}},
        {"an unknown column", ExtensionPier::CreateFilterByComponentGuid(E::Identifier(L"NOPE")), {L"<refused>"}},
        {"an operand alone", E::Identifier(L"COMP_GUID"), {L"<refused>"}},
    };
    // Runs before the update below, which changes the proposal name that one of these filters
    // looks for.
    for (const auto& c : cases)
        EXPECT_EQ(componentsMatching<ExtensionPier>(c.filter), c.components) << c.what;

    // An update by filter writes every row that matches and tells how many.
    const std::string volumesBefore = stored("EXTENSIONPIERS", "VOLUMES_DEFINITION", 3);
    ExtensionPier row(db.get());
    row.setProposalName(L"Other");
    // Only the proposal name and Dimensions are set on this row. Its Volumes are untouched, so the
    // update must leave that column alone in the rows it matches.
    row.createDimensions()->append(L"Height", 3.0);
    // p1 and p3 have a parent other than themselves, hence 2. The "same" row is left out.
    EXPECT_EQ(row.update(ExtensionPier::CreateFilterByComponentGuid(E::Identifier(L"PARENT_GUID"), E::Op_NotEqual)),
              2);
    EXPECT_EQ(componentsMatching<ExtensionPier>(ExtensionPier::CreateFilterByProposalName(L"Other")),
              (std::vector<std::wstring>{L"p1", L"p3"}));
    EXPECT_EQ(stored("EXTENSIONPIERS", "VOLUMES_DEFINITION", 3), volumesBefore); // the other column kept
    ExtensionPier check(db.get());
    ASSERT_TRUE(check.queryID(3));
    ASSERT_TRUE(check.getDimensions());
    EXPECT_EQ(check.getDimensions()->entries().size(), 1u);
    row.setProposalName(L"Again");
    // The count separates two outcomes: 0 for a valid filter that matches nothing, -1 for an
    // expression that is no filter.
    EXPECT_EQ(row.update(ExtensionPier::CreateFilterByComponentGuid(L"none")), 0);
    EXPECT_EQ(row.update(E::Identifier(L"COMP_GUID")), -1);

    // A slice's offset compared with a value and with a column.
    ExtensionSliceDefinition slice(db.get());
    slice.setComponentGuid(L"s");
    slice.setOffset(1.25);
    ASSERT_TRUE(slice.insert());
    // The stored offset 1.25 is greater than 1.0, so the slice is found.
    EXPECT_EQ(componentsMatching<ExtensionSliceDefinition>(
                  ExtensionSliceDefinition::CreateFilterByOffset(E::Literal(fdo::Value(1.0)), E::Op_Greater)),
              std::vector<std::wstring>{L"s"});
    EXPECT_EQ(componentsMatching<ExtensionSliceDefinition>(ExtensionSliceDefinition::CreateFilterByOffset(1.25)),
              std::vector<std::wstring>{L"s"});
    // Compares the offset with the row's own ID. The slice is the first in its table, and 1.25 < 1
    // is false, so the filter runs and finds nothing.
    EXPECT_EQ(componentsMatching<ExtensionSliceDefinition>(
                  ExtensionSliceDefinition::CreateFilterByOffset(E::Identifier(L"ID"), E::Op_Less)),
              std::vector<std::wstring>{});
}

// Each expected pair is a property name and its JSON class type, in the order of the columns. The
// order is part of the check, since they are compared by index.
template <class Row>
void expectExtendedDefinition(fdo::Database* db, const wchar_t* className,
                              const std::vector<std::pair<std::wstring, int>>& properties)
{
    SCOPED_TRACE(QString::fromWCharArray(className).toStdString());
    const Row row(db);
    const fdo::TableDef* def = row.getExtendedDef();
    ASSERT_TRUE(def);
    EXPECT_EQ(row.getExtendedDef(), def); // built once
    EXPECT_EQ(def->Name(), className);
    EXPECT_EQ(def->SchemaName(), L"dynamic");
    // Fatal, because the loop below uses the column index on the expected list and would run past
    // its end if the counts differed.
    ASSERT_EQ(def->ColumnCount(), static_cast<int>(properties.size()));
    for (int i = 0; i < def->ColumnCount(); ++i) {
        EXPECT_EQ((*def)[i].Name, properties[static_cast<size_t>(i)].first);
        EXPECT_EQ((*def)[i].Type, fdo::DataType_BLOB);
        EXPECT_EQ((*def)[i].JsonClassType, properties[static_cast<size_t>(i)].second);
        EXPECT_FALSE((*def)[i].Lookup);
    }
    // The table's own definition keeps no schema.
    EXPECT_EQ(row.getTableDef().SchemaName(), L"");
    // The row has two definitions: the extended one carries the class name, its own one the table
    // name.
    EXPECT_EQ(row.getTableDef().Name(), Row::DbTableName());
    EXPECT_EQ(Row::BaseClassName(), Row::DbTableName());
}

TEST_F(ExtensionRowsTest, TheExtendedDefinitionListsTheJsonPropertiesUnderTheClassName)
{
    // Shared by the lists below, so a property name must have the same class type in every class
    // that has it.
    const std::pair<std::wstring, int> volumes{L"Volumes", 1}, dimensions{L"Dimensions", 12},
        parentVolumes{L"ParentVolumes", 23};
    expectExtendedDefinition<kvon::ExtensionAbutment>(db.get(), L"ExtensionAbutment", {volumes, dimensions});
    expectExtendedDefinition<kvon::ExtensionDeck>(db.get(), L"ExtensionDeck", {volumes, dimensions});
    expectExtendedDefinition<kvon::ExtensionFoundation>(db.get(), L"ExtensionFoundation", {volumes, dimensions});
    expectExtendedDefinition<kvon::ExtensionPier>(db.get(), L"ExtensionPier", {volumes, dimensions});
    expectExtendedDefinition<kvon::ExtensionTunnelSegment>(db.get(), L"ExtensionTunnelSegment", {volumes, dimensions});
    expectExtendedDefinition<kvon::ExtensionGirder>(db.get(), L"ExtensionGirder", {volumes});
    expectExtendedDefinition<kvon::ExtensionGirderGroup>(db.get(), L"ExtensionGirderGroup", {volumes});
    expectExtendedDefinition<kvon::ExtensionSliceDefinition>(db.get(), L"ExtensionSliceDefinition", {dimensions});
    // ParentVolumes comes before Volumes here and for the tunnel; swapping the two would fail the
    // comparison by index.
    expectExtendedDefinition<kvon::ExtensionBridge>(db.get(), L"ExtensionBridge", {parentVolumes, volumes});
    expectExtendedDefinition<kvon::ExtensionTunnel>(db.get(), L"ExtensionTunnel", {parentVolumes, volumes});

    // A copy builds its own.
    const ExtensionPier row(db.get());
    const ExtensionPier copy(row);
    // Both rows are alive at this point, so differing pointers mean two definitions and not memory
    // used again.
    EXPECT_NE(copy.getExtendedDef(), row.getExtendedDef());
    EXPECT_EQ(copy.getExtendedDef()->ColumnCount(), 2);
}

} // namespace
} // namespace bridge_extension_test
