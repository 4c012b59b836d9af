// The model explorer's item model over a real sample model in a real view:
// the tree it builds from the schema and its files, what its check changes
// do to the view, the selection set, the files and the undo checkpoints,
// selection by classes and subsets, and the look-ups that feature links and
// the drainage services make through the explorer module.

#include "Framework/Views/ViewTestSupport.h"
#include "ExplorerSessionTestSupport.h"
#include "ModelExplorerItemsTestSupport.h"

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonModelSession.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/DrainageDesignUtils.h>
#include <Framework/Services/SiteDesignFrameworkServiceImpl.h>
#include <Framework/Services/WaterUtilityServicesImpl.h>
#include <Framework/Tools/FeatureHyperlink.h>
#include <Framework/Widgets/ModelExplorerTree/AModelExplorerItem.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerConfigFiles.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerSerializerDeserializer.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerTreeWidget.h>
#include <Framework/Widgets/ModelExplorerTree/SubTypeItem.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/FuzzLoop.h>
#include <common/ProcIoCount.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QFile>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <algorithm>
#include <set>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

using kvon::AModelExplorerItem;
using kvon::ClassID;
using kvon::ModelExplorerModel;

namespace mxmodeltest {

using Role = AModelExplorerItem::UserData;

// Each test gets a document with a view from the base fixture and a ModelExplorerModel bound to
// that view. The editing scope is a member, so it is in force before SetUp and until after
// TearDown, and the explorer's cells count as editable throughout.
class ExplorerModelTest : public viewtest::DocumentViewFixture {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        // These classes add the cases that the tests need: Linked has a link column, Lamp is a
        // second plain asset, the definition table leads to a class through its asset type, and
        // Pier is a bridge part without a row of its own. They have to exist by the time SetUp
        // makes the explorer, since its tree comes from the schema. AddClass reports failure with
        // -1.
        QString error;
        const fdo::ColumnDef name(L"Name", fdo::DataType_String);
        const fdo::ColumnDef link(kvon::CityObject::_Link(), fdo::DataType_String);
        ASSERT_NE(db.AddClass(L"Linked", 900, {name, link}, &error), -1) << error.toStdString();
        ASSERT_NE(db.AddClass(L"Lamp", kvon::ClassType_Barrier, {name}, &error), -1) << error.toStdString();
        ASSERT_NE(db.AddClass(kvon::ConstrainedDefinition::DbTableName(), kvon::ClassType_ConstrainedDefinition,
                              {{kvon::ConstrainedDefinition::_AssetType(), fdo::DataType_String}, link}, &error),
                  -1)
            << error.toStdString();
        ASSERT_NE(db.AddClass(L"Bridge", kvon::ClassType_Bridge, {name}, &error), -1) << error.toStdString();
        ASSERT_NE(db.AddClass(L"Pier", kvon::ClassType_Abutment, {name}, &error), -1) << error.toStdString();
    }

    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the lines below would go on with a model or view that was never made.
        ASSERT_FALSE(HasFatalFailure());
        db = model->Db();
        explorer = std::make_unique<ModelExplorerModel>(view);
        // Whatever was recorded while the document was set up is dropped, so each test counts its
        // own checkpoints from zero.
        doc->checkpoints.clear();
    }

    void TearDown() override
    {
        // The explorer is bound to the view, so it has to go before the base fixture tears the
        // view and the document down.
        explorer.reset();
        DocumentViewFixture::TearDown();
    }

    QModelIndex item(const QString& className) const
    {
        // An empty subset path stands for the class's own row. The index is invalid when the class
        // has no row.
        return explorer->getModelExplorerItemIndex(className, QString());
    }
    QModelIndex category(const QString& name) const
    {
        // Categories are the top-level rows and are found by their shown text. An unknown name
        // gives an invalid index.
        for (int row = 0; row < explorer->rowCount(); ++row)
            if (explorer->index(row, 0).data(Qt::DisplayRole).toString() == name)
                return explorer->index(row, 0);
        return {};
    }
    static QModelIndex cell(const QModelIndex& index, int column) { return index.sibling(index.row(), column); }
    bool check(const QModelIndex& index, int column, bool on)
    {
        // This is the model call that a click on a check box makes, so the tests take the same way
        // as the user. The result says whether the model accepted the change.
        return explorer->setData(cell(index, column), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    ClassID classId(const wchar_t* name) const { return db->GetClassID(name); }
    // The layer found is used at once, so this is meant for classes that lie on a layer.
    int64_t layerOf(const wchar_t* name) const { return kvon::Layer::FindContainingLayer(db, classId(name))->getID(); }
    std::shared_ptr<kvon::SelectionSet> selection() const { return doc->GetSelectionSet(); }
    int checkpointCount(const QString& text) const
    {
        // Text and type both have to match, so a checkpoint with the right text but another undo
        // type is not counted. Tests that must rule out stray checkpoints look at the size of the
        // list as well.
        return int(std::count_if(doc->checkpoints.begin(), doc->checkpoints.end(), [&](const auto& c) {
            return c.text == text && c.type == kvon::UndoType_NoTileCache;
        }));
    }
    QString folder() const
    {
        return QString::fromStdWString(kvon::ModelExplorerConfig::ConfigFolder(model->getUnverDataFolder()));
    }

    // A subset row under `parent`, as the tree view's new-subset command makes one.
    QModelIndex addSubset(const QModelIndex& parent, quint64 id, const QString& guid, const QString& filter)
    {
        // The row goes straight into the item model, past newSubset, so the test chooses the id
        // and guid itself and no checkpoint is made. Nothing is saved either until a later change
        // writes the explorer's files.
        auto* subset = new kvon::SubTypeItem(QStringLiteral("Subset %1").arg(id), filter, QString());
        subset->setData(id, Role::IdRole);
        subset->setData(guid, Role::GuidRole);
        // The class name is copied from the parent, so a subset nested in another subset still
        // carries the class it filters.
        subset->setData(parent.data(Role::ClassNameRole), Role::ClassNameRole);
        QList<QStandardItem*> row;
        subset->createRow(row);
        // The parent item takes ownership of the row's cells.
        explorer->itemFromIndex(parent)->appendRow(row);
        return explorer->indexFromItem(subset);
    }

    std::vector<std::wstring> selectedNames(const wchar_t* className) const
    {
        // The selection holds ids only, so each feature is read back from the database for its
        // name. An id that cannot be read is left out and shows up as a shorter list.
        std::vector<kvon::ClassFeatureID> ids;
        selection()->queryClassFeatureIDs(classId(className), ids);
        std::vector<std::wstring> names;
        for (const kvon::ClassFeatureID& id : ids) {
            kvon::CityObject row(db, id.classID);
            if (row.queryID(id.featureID))
                names.push_back(row.get(L"Name").AsString());
        }
        // Sorting makes the comparison independent of the order in which the selection yields its
        // features.
        std::sort(names.begin(), names.end());
        return names;
    }

    void writeFile(const QString& name, const QByteArray& content) const
    {
        QFile file(folder() + "/" + name);
        // The assertion leaves only this function when it fails; the calling test goes on and
        // reports the failure at its end.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
        file.write(content);
    }
    QByteArray readFile(const QString& name) const
    {
        QFile file(folder() + "/" + name);
        // A missing file and an empty one both give an empty array, so callers that care have to
        // check for it.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    kvon::mxtest::ModelEditingScope editable{true};
    kvon::Database* db = nullptr;
    std::unique_ptr<ModelExplorerModel> explorer;
};

TEST_F(ExplorerModelTest, BindingBuildsTheSchemaTreeAndWritesItsFiles)
{
    ASSERT_EQ(explorer->view(), view.data());
    // The name is in column 0, followed by visibility, level of detail, selectability,
    // highlighting and the create-subset cell.
    EXPECT_EQ(explorer->columnCount(), 6);
    // The positions are checked as well as the names, because a later test picks Surface Layers by
    // row 2.
    ASSERT_EQ(explorer->rowCount(), 3);
    const QModelIndex assets = explorer->index(0, 0);
    const QModelIndex clouds = explorer->index(1, 0);
    const QModelIndex layers = explorer->index(2, 0);
    EXPECT_EQ(assets.data().toString(), "Assets");
    EXPECT_EQ(layers.data().toString(), "Surface Layers");
    EXPECT_FALSE(assets.data(Role::LayerRole).toBool());
    EXPECT_TRUE(layers.data(Role::LayerRole).toBool());
    // The imported clouds' class is one category row of its own, not
    // selectable until the user says so.
    EXPECT_EQ(clouds.data().toString(), "Point Clouds");
    EXPECT_TRUE(clouds.data(Role::ClassLayerRole).toBool());
    EXPECT_TRUE(clouds.data(Role::LayerRole).toBool());
    EXPECT_EQ(clouds.data(Role::ClassNameRole).toString(), "PointCloud");
    EXPECT_FALSE(clouds.data(Role::SelectableRole).toBool());
    // The class layer has no feature row below it: the category row itself carries the class name.
    EXPECT_EQ(explorer->rowCount(clouds), 0);

    // Reads the class role and not the shown text, so the expected lists hold class names.
    auto classesOf = [&](const QModelIndex& parent) {
        QStringList names;
        for (int row = 0; row < explorer->rowCount(parent); ++row)
            names << explorer->index(row, 0, parent).data(Role::ClassNameRole).toString();
        return names;
    };
    // Sorted by shown name; data sources, overlays, terrain, definitions and
    // bridge parts have no row.
    EXPECT_EQ(classesOf(assets), QStringList({"Building", "Lamp", "Linked"}));
    EXPECT_EQ(classesOf(layers), QStringList({"Bridge", "Road"}));
    EXPECT_TRUE(item("Road").data(Role::LayerRole).toBool());
    EXPECT_EQ(item("Building").data(Role::ItemTypeRole).toInt(), AModelExplorerItem::FeatureType);

    EXPECT_TRUE(QFile::exists(folder() + "/ModelExplorer.json"));
    EXPECT_TRUE(QFile::exists(folder() + "/ModelExplorer_UserConfig.json"));
    // An undo step for merely opening a model would give the user something to undo that they
    // never did.
    EXPECT_TRUE(doc->checkpoints.empty()) << "binding writes without a checkpoint";
}

TEST_F(ExplorerModelTest, StateLinksAndNestedSubsetsSurviveAReload)
{
    const QModelIndex building = item("Building");
    ASSERT_TRUE(building.isValid());
    // The tree to be saved is Building with the subsets 1 and 5, and subset 2 nested in 1. The
    // edits that follow write the explorer's files, and that is what takes these hand-made rows to
    // disk.
    const QModelIndex outer = addSubset(building, 1, "g-outer", "Height > 5");
    addSubset(outer, 2, "g-inner", "Name <> 'Kiosk'");
    addSubset(building, 5, "g-other", "Height < 8");
    ASSERT_TRUE(check(building, AModelExplorerItem::VisibilityColumn, false));
    ASSERT_TRUE(check(item("Lamp"), AModelExplorerItem::SelectabilityColumn, false));
    ASSERT_TRUE(check(category("Surface Layers"), AModelExplorerItem::LodColumn, false));
    explorer->setLink({item("Linked")}, "docs/%Name%.pdf");
    EXPECT_EQ(checkpointCount("Edit link"), 1);
    EXPECT_TRUE(QFile::exists(folder() + "/Subtype_g-inner_UserConfig.json"));

    // A second model on the same view has nothing but the files to build from, so what it shows
    // was really saved.
    ModelExplorerModel reloaded(view);
    auto find = [&](const QString& cls, const QString& path) {
        return reloaded.getModelExplorerItemIndex(cls, path);
    };
    EXPECT_FALSE(find("Building", QString()).data(Role::VisibleRole).toBool());
    EXPECT_TRUE(find("Linked", QString()).data(Role::VisibleRole).toBool());
    EXPECT_FALSE(find("Lamp", QString()).data(Role::SelectableRole).toBool());
    EXPECT_EQ(find("Linked", QString()).data(Role::LinkRole).toString(), "docs/%Name%.pdf");
    const QModelIndex layers = reloaded.index(2, 0);
    EXPECT_EQ(layers.data().toString(), "Surface Layers");
    EXPECT_FALSE(layers.data(Role::LodRole).toBool());

    // A subset path lists ids from the class downwards, one per level: "/1/2" is subset 2 inside
    // subset 1 of Building.
    const QModelIndex inner = find("Building", "/1/2");
    ASSERT_TRUE(inner.isValid());
    const auto* innerItem = dynamic_cast<kvon::SubTypeItem*>(reloaded.itemFromIndex(inner));
    ASSERT_NE(innerItem, nullptr);
    // The path expression joins the filters of the outer subsets with the subset's own by AND,
    // each in brackets, so a nested subset narrows what its parent lets through.
    EXPECT_EQ(innerItem->fdoExpressionPath(), "(Height > 5) AND (Name <> 'Kiosk')");
    EXPECT_EQ(find("Building", "/5").data(Role::GuidRole).toString(), "g-other");
    // None of these leads to a row: 2 exists only inside 1, 5 is not inside 1, "x" is no id, and
    // "/1/2/1" goes one level deeper than the tree.
    for (const QString path : {"/2", "/1/5", "/x", "/1/2/1"})
        EXPECT_FALSE(find("Building", path).isValid()) << path.toStdString();
    EXPECT_FALSE(find(QString(), QString()).isValid());
    EXPECT_FALSE(find("Nowhere", QString()).isValid());

    // A main file that does not parse leaves the default tree.
    QFile broken(folder() + "/ModelExplorer.json");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("{ not json");
    broken.close();
    // The default tree shows Building as visible again, though it was saved hidden. Its subsets
    // are gone from the tree as well, although only the main file was damaged.
    reloaded.load();
    EXPECT_TRUE(find("Building", QString()).data(Role::VisibleRole).toBool());
    EXPECT_FALSE(find("Building", "/1").isValid());
}

TEST_F(ExplorerModelTest, HidingAClassHidesItsLayerAndLocksItUntilShown)
{
    kvon::BrivoGraphicsContext* gc = view->GetGC();
    ASSERT_NE(gc, nullptr);
    // The signal carries the layer id and the new visibility, and the test expects one emission
    // for one change.
    QSignalSpy shown(explorer.get(), &ModelExplorerModel::visibilityChanged);
    const QModelIndex building = item("Building");
    const ClassID id = classId(L"Building");

    ASSERT_TRUE(check(building, AModelExplorerItem::VisibilityColumn, false));
    EXPECT_FALSE(gc->isLayerVisible(layerOf(L"Building")));
    // Hiding reaches two places, the layer in the view and the class in the selection set. Showing
    // the class has to undo both.
    EXPECT_FALSE(selection()->isSelectableClassID(id)) << "a hidden class cannot be picked";
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toLongLong(), layerOf(L"Building"));
    EXPECT_EQ(shown.at(0).at(1).toBool(), false);
    EXPECT_EQ(checkpointCount("Edit model explorer model"), 1);
    EXPECT_EQ(explorer->data(cell(building, 1), Qt::CheckStateRole).toInt(), Qt::Unchecked);

    ASSERT_TRUE(check(building, AModelExplorerItem::VisibilityColumn, true));
    EXPECT_TRUE(gc->isLayerVisible(layerOf(L"Building")));
    EXPECT_TRUE(selection()->isSelectableClassID(id));

    // Locked while hidden: showing it again keeps it locked.
    ASSERT_TRUE(check(building, AModelExplorerItem::VisibilityColumn, false));
    ASSERT_TRUE(check(building, AModelExplorerItem::SelectabilityColumn, false));
    ASSERT_TRUE(check(building, AModelExplorerItem::VisibilityColumn, true));
    EXPECT_FALSE(selection()->isSelectableClassID(id));
    ASSERT_TRUE(check(building, AModelExplorerItem::SelectabilityColumn, true));
    EXPECT_TRUE(selection()->isSelectableClassID(id));

    // Locking a bridge locks the bridge parts with it.
    ASSERT_TRUE(check(item("Bridge"), AModelExplorerItem::SelectabilityColumn, false));
    // Pier has no row and no check box, so its selectability can change only together with Bridge.
    EXPECT_FALSE(selection()->isSelectableClassID(classId(L"Pier")));
    ASSERT_TRUE(check(item("Bridge"), AModelExplorerItem::SelectabilityColumn, true));
    EXPECT_TRUE(selection()->isSelectableClassID(classId(L"Pier")));

    // The state reaches a fresh model's view as it loads.
    ASSERT_TRUE(check(item("Lamp"), AModelExplorerItem::VisibilityColumn, false));
    // The view is changed behind the explorer's back here, so the row says hidden while the layer
    // is shown. The resync has to settle this in favour of the row.
    gc->setLayerVisible(layerOf(L"Lamp"), true);
    explorer->resyncVisualizationSettings();
    EXPECT_FALSE(gc->isLayerVisible(layerOf(L"Lamp")));
}

TEST_F(ExplorerModelTest, MaximumDetailDrawsTheClassesLayerInFull)
{
    kvon::BrivoGraphicsContext* gc = view->GetGC();
    ASSERT_NE(gc, nullptr);
    const int64_t layer = layerOf(L"Building");
    // A checked detail cell means adaptive drawing, and unchecking it puts the class's layer among
    // those drawn in full detail.
    ASSERT_TRUE(gc->isLayerLODEnabled(layer)) << "adaptive by default";

    ASSERT_TRUE(check(item("Building"), AModelExplorerItem::LodColumn, false));
    EXPECT_FALSE(gc->isLayerLODEnabled(layer));
    // The set is compared as a whole, so a change that reached other layers too would fail.
    EXPECT_EQ(gc->fullDetailLayers(), std::set<int64_t>{layer});
    EXPECT_EQ(checkpointCount("Edit model explorer model"), 1);

    // Loaded again, the saved state reaches the view.
    gc->setLayerLODEnabled(layer, true);
    explorer->load();
    EXPECT_FALSE(gc->isLayerLODEnabled(layer));
    gc->setLayerLODEnabled(layer, true);
    explorer->resyncVisualizationSettings();
    EXPECT_FALSE(gc->isLayerLODEnabled(layer));

    ASSERT_TRUE(check(item("Building"), AModelExplorerItem::LodColumn, true));
    EXPECT_TRUE(gc->fullDetailLayers().empty());
}

TEST_F(ExplorerModelTest, ACategorysVisibilityReachesEachOfItsClasses)
{
    const QModelIndex assets = category("Assets");
    // One class is hidden beforehand, so the category's change also meets a class that is already
    // in the wanted state. The checkpoint of this step is cleared to leave the count to the
    // category.
    ASSERT_TRUE(check(item("Lamp"), AModelExplorerItem::VisibilityColumn, false));
    doc->checkpoints.clear();

    // The role is set on the name cell directly, and not through a check box: it is the way for a
    // category such as Assets, which has no visibility cell to click.
    EXPECT_TRUE(explorer->setData(assets, false, Role::VisibleRole));
    for (const wchar_t* name : {L"Building", L"Lamp", L"Linked"})
        EXPECT_FALSE(view->GetGC()->isLayerVisible(layerOf(name))) << QString::fromWCharArray(name).toStdString();
    EXPECT_FALSE(assets.data(Role::VisibleRole).toBool());
    // One step for the category and its classes, so that one Undo takes it back.
    EXPECT_EQ(checkpointCount("Edit model explorer model"), 1);

    // Already in that state on column 0: the cell is left alone, the value
    // is still stored and written.
    doc->checkpoints.clear();
    // Building was hidden with its category just above, so the value does not change here, yet a
    // checkpoint is still expected.
    EXPECT_TRUE(explorer->setData(item("Building"), false, Role::VisibleRole));
    EXPECT_EQ(checkpointCount("Edit model explorer model"), 1);
}

TEST_F(ExplorerModelTest, StateColumnsAnswerTooltipsAndCheckStates)
{
    const QModelIndex building = item("Building");
    const QModelIndex road = item("Road");
    const QModelIndex assets = category("Assets");
    const QModelIndex layers = category("Surface Layers");
    const QModelIndex subset = addSubset(building, 1, "g1", "Height > 5");
    struct Case {
        QModelIndex row;
        int column;
        QVariant tooltip;
    };
    // An invalid variant means that the cell has no tooltip. Under Surface Layers the visibility
    // cell belongs to the category, so Road answers only for selection. Assets, an ordinary
    // category, answers for neither visibility nor highlighting, and a subset answers for
    // highlighting but not for selection.
    const std::vector<Case> cases{
        {building, 1, "Layer Visible"},
        {building, 2, "Adaptive LOD"},
        {building, 3, "Feature class unlocked for selection"},
        {building, 4, "Activate Highlighting"},
        {building, 5, "Create Subset"},
        {road, 1, QVariant()},
        {road, 3, "Feature class unlocked for selection"},
        {layers, 1, "Layer Visible"},
        {layers, 3, QVariant()},
        {assets, 1, QVariant()},
        {assets, 4, QVariant()},
        {subset, 3, QVariant()},
        {subset, 4, "Activate Highlighting"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(explorer->data(cell(c.row, c.column), Qt::ToolTipRole), c.tooltip)
            << c.row.data().toString().toStdString() << " column " << c.column;

    ASSERT_TRUE(check(building, AModelExplorerItem::VisibilityColumn, false));
    EXPECT_EQ(explorer->data(cell(building, 1), Qt::ToolTipRole).toString(), "Layer Hidden");
    // The check state follows the row's role, also when set on the item directly.
    explorer->itemFromIndex(building)->setData(true, Role::VisibleRole);
    EXPECT_EQ(explorer->data(cell(building, 1), Qt::CheckStateRole).toInt(), Qt::Checked);

    {
        // While editing is not allowed, the create-subset cell offers nothing. The answer is
        // worked out at each call, as the tree is not rebuilt in between.
        kvon::mxtest::ModelEditingScope readOnly(false);
        EXPECT_FALSE(explorer->data(cell(building, 5), Qt::ToolTipRole).isValid());
    }
    EXPECT_EQ(explorer->getClassID(building), classId(L"Building"));
    // Only a class's own row has a class id. The subset gives -1 although it carries the class
    // name of its parent.
    EXPECT_EQ(explorer->getClassID(assets), -1);
    EXPECT_EQ(explorer->getClassID(subset), -1);
}

TEST_F(ExplorerModelTest, SelectingClassesAndSubsets)
{
    const QModelIndex building = item("Building");
    // The two filters split the three sample buildings: Kiosk and Library are higher than 10, and
    // Town hall is lower than 8. The expected names below follow from this.
    const QModelIndex taller = addSubset(building, 1, "g1", "Height > 10");
    const QModelIndex lower = addSubset(building, 2, "g2", "Height < 8");
    const std::vector<std::wstring> all{L"Kiosk", L"Library", L"Town hall"};

    // A class with one of its own subsets: the whole class.
    explorer->select({building, taller}, QString());
    EXPECT_EQ(selectedNames(L"Building"), all);

    explorer->select({taller}, QString());
    EXPECT_EQ(selectedNames(L"Building"), (std::vector<std::wstring>{L"Kiosk", L"Library"}));

    // Two subsets of one class and a filter: (1 OR 2) AND filter.
    explorer->select({taller, lower}, "Name <> 'Kiosk'");
    EXPECT_EQ(selectedNames(L"Building"), (std::vector<std::wstring>{L"Library", L"Town hall"}));

    // A category selects its classes; the previous selection goes.
    explorer->startAttributeFilter({category("Surface Layers")}, QString());
    EXPECT_TRUE(selectedNames(L"Building").empty());
    EXPECT_EQ(selectedNames(L"Road").size(), 2u);

    // A locked class gives nothing.
    ASSERT_TRUE(check(building, AModelExplorerItem::SelectabilityColumn, false));
    // The lock affects only its own class: Road, asked for in the same call, is still selected in
    // full.
    explorer->select({building, item("Road")}, QString());
    EXPECT_TRUE(selectedNames(L"Building").empty());
    EXPECT_EQ(selectedNames(L"Road").size(), 2u);
}

TEST_F(ExplorerModelTest, ClassListsCountFeatureItemsOnly)
{
    // The subset carries the class name Building too, so counting it would list Building twice.
    addSubset(item("Building"), 1, "g1", "Height > 10");
    ASSERT_TRUE(check(item("Lamp"), AModelExplorerItem::SelectabilityColumn, false));
    std::vector<std::string> selectable;
    std::vector<std::string> locked;
    explorer->getSelectableFeatures(selectable);
    explorer->getUnselectableFeatures(locked);
    std::sort(selectable.begin(), selectable.end());
    EXPECT_EQ(selectable, (std::vector<std::string>{"Bridge", "Building", "Linked", "Road"}));
    // The point clouds' class is not selectable either, but its row is a category and so it is in
    // neither list.
    EXPECT_EQ(locked, std::vector<std::string>{"Lamp"});
}

TEST_F(ExplorerModelTest, OnlyFilesOfTheExplorerFolderReload)
{
    QSignalSpy loaded(explorer.get(), &ModelExplorerModel::modelCreationFinished);
    // The three names that must not reload are a file elsewhere, a folder whose name merely begins
    // like the explorer's, and a path that starts in the folder but leaves it through "..". A
    // plain prefix test would let the last two through in one form or another.
    Q_EMIT doc->FileChanged(L"styles/Rules/a.json");
    Q_EMIT doc->FileChanged(L"ModelExplorerNot/ModelExplorer.json");
    Q_EMIT doc->FileChanged(L"ModelExplorer/../x.json");
    EXPECT_EQ(loaded.count(), 0);
    Q_EMIT doc->FileChanged(L"ModelExplorer/ModelExplorer_UserConfig.json");
    // One changed file means one load, counted by the signal that ends it.
    EXPECT_EQ(loaded.count(), 1);
}

TEST_F(ExplorerModelTest, SubsetFilesThatNestIntoThemselvesAreLeftOut)
{
    const QByteArray state = R"({"iconPath": "", "Color": {"name": "#00ff00", "alpha": 255}})";
    // Builds a subset's default file. The guid names the subset, and the parent guid is empty when
    // the subset lies directly under its class.
    auto subset = [](const char* guid, const char* parent, int id) {
        return QByteArray(R"({"guid": ")") + guid + R"(", "parentGuid": ")" + parent
               + R"(", "className": "Building", "id": )" + QByteArray::number(id)
               + R"(, "prettyPrint": "s", "fdoExpression": "Height > 5"})";
    };
    // Two files give one guid, the second nested in it; c and d are each
    // other's parents.
    for (const auto& [name, content] : std::vector<std::pair<QString, QByteArray>>{
             {"Subtype_a", subset("a", "", 1)},
             {"Subtype_a2", subset("a", "a", 2)},
             {"Subtype_c", subset("c", "d", 3)},
             {"Subtype_d", subset("d", "c", 4)}}) {
        // Subsets are found by their user files, so each one needs the pair of files to be seen at
        // all.
        writeFile(name + ".json", content);
        writeFile(name + "_UserConfig.json", state);
    }
    // The load has to come to an end here: following parents without a guard would go round for
    // ever, from a to itself and between c and d.
    explorer->load();
    const QModelIndex outer = explorer->getModelExplorerItemIndex("Building", "/1");
    ASSERT_TRUE(outer.isValid());
    EXPECT_EQ(explorer->rowCount(outer), 0);
    // Of the four files only the first gives a row. The second shares the guid it names as its
    // parent, and c and d are never reached from Building.
    EXPECT_EQ(explorer->rowCount(item("Building")), 1);
}

// Explorer folders of many subsets and categories.
class ExplorerModelScaleTest : public ExplorerModelTest {
protected:
    // `count` subsets of Building in pairs: an outer one ("/1", "/3", ...)
    // and one nested in it.
    void writeSubsets(int count) const
    {
        // Subset files of an earlier call are removed first, so the tree holds exactly the number
        // asked for.
        for (const QString& name : QDir(folder()).entryList({"Subtype_*"}, QDir::Files))
            QFile::remove(folder() + "/" + name);
        const QByteArray state = R"({"iconPath": "", "Color": {"name": "#00ff00", "alpha": 255}})";
        for (int i = 0; i < count; ++i) {
            const QByteArray guid = "s" + QByteArray::number(i);
            // Even numbers are outer subsets and odd ones are nested in the one before. With i = 0
            // the guid is "s0", the id 1 and the parent empty; with i = 1 the guid is "s1", the id
            // 2 and the parent "s0", which gives the path "/1/2".
            const QByteArray parent = i % 2 ? "s" + QByteArray::number(i - 1) : QByteArray();
            writeFile("Subtype_" + guid + ".json",
                      R"({"guid": ")" + guid + R"(", "parentGuid": ")" + parent
                          + R"(", "className": "Building", "id": )" + QByteArray::number(i + 1)
                          + R"(, "prettyPrint": "s", "fdoExpression": "Height > 5"})");
            writeFile("Subtype_" + guid + "_UserConfig.json", state);
        }
    }
    // Main files of `count` categories that each hold Building; only the
    // last one hides it.
    void writeCategories(int count) const
    {
        // The structure file and the state file have to use the same keys, since a category's
        // states are stored under its key. The keys are numbered and differ, while all categories
        // share the shown name "Extra".
        QByteArray structure = R"({"Version": "1.1")";
        QByteArray states = "{";
        for (int i = 0; i < count; ++i) {
            const QByteArray key = "Category_Extra" + QByteArray::number(i);
            structure += ", \"" + key + R"(": {"name": "Extra", "Feature_Building": {"className": "Building"}})";
            states += (i ? ", \"" : "\"") + key + R"(": {"name": "Extra", "Feature_Building": {"className": )"
                      + R"("Building", "selectable": true, "lod": true, "iconPath": "", "visible": )"
                      + (i == count - 1 ? "false" : "true") + R"(, "Color": {"name": "#00ff00", "alpha": 255}}})";
        }
        writeFile("ModelExplorer.json", structure + "}");
        writeFile("ModelExplorer_UserConfig.json", states + "}");
    }
    // The best of three loads in this thread's CPU time (wall time on a
    // loaded machine measures the neighbours), checking the tree each time.
    double secondsToLoad(int subsets)
    {
        auto cpuSeconds = [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return now.tv_sec + now.tv_nsec / 1e9;
        };
        // The start value only has to be larger than any real load, so that the first run replaces
        // it.
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            const double start = cpuSeconds();
            explorer->load();
            // The clock is read before the checks on the tree, so these do not count towards the
            // load.
            best = std::min(best, cpuSeconds() - start);
            // Building is hidden only in the last category of the files, so a hidden row proves
            // that the last entry was the one applied.
            EXPECT_FALSE(item("Building").data(Role::VisibleRole).toBool());
            // Half of the subsets are nested in the other half, so only half of them are rows
            // directly under Building.
            EXPECT_EQ(explorer->rowCount(item("Building")), subsets / 2);
        }
        return best;
    }
};

// Loading reads each subset file once, however many rows may hold subsets:
// four times the subsets take about four times the reads, not sixteen.
TEST_F(ExplorerModelScaleTest, SubsetFilesAreReadOncePerLoad)
{
    // The helper reports a negative number where the system offers no such counter, and the test
    // is then skipped instead of failing.
    if (oriv::test::procIoCount("syscr") < 0)
        GTEST_SKIP() << "no /proc/self/io here";
    auto readsToLoad = [&](int count) {
        writeSubsets(count);
        // The counter covers the whole process and keeps growing, so the reads of one load are the
        // difference around it. The files are written before the first reading and stay out of the
        // count.
        const long long before = oriv::test::procIoCount("syscr");
        explorer->load();
        const long long reads = oriv::test::procIoCount("syscr") - before;
        EXPECT_EQ(explorer->rowCount(item("Building")), count / 2);
        EXPECT_EQ(explorer->rowCount(explorer->getModelExplorerItemIndex("Building", "/1")), 1);
        // Looks up the last pair, "/39/40" for 40 subsets, so that a load which read less by
        // leaving subsets out would not pass.
        EXPECT_TRUE(explorer->getModelExplorerItemIndex("Building", QString("/%1/%2").arg(count - 1).arg(count))
                        .isValid());
        return reads;
    };
    const long long small = readsToLoad(40);
    const long long large = readsToLoad(160);
    ASSERT_GT(small, 0);
    // From 40 to 160 subsets is a factor of four. Reading each file once keeps the reads near four
    // times, while reading all files for every row would give about sixteen. The bound of 6 lies
    // between, with room for small variations.
    EXPECT_LT(large, small * 6) << small << " reads for 40 subsets, " << large << " for 160";
}

// A main file of many categories that each name a class: one pass over it,
// not one per class and match. The last category that names a class wins.
TEST_F(ExplorerModelScaleTest, ManyCategoriesLoadInLinearTime)
{
    // No subset files are written in this test, so the load is expected to find none under
    // Building, and the time is that of the main files alone.
    writeCategories(2000);
    const double small = secondsToLoad(0);
    writeCategories(8000);
    const double large = secondsToLoad(0);
    // Four times the categories should take about four times as long, and a quadratic pass about
    // sixteen times. The bound of 8 leaves a factor of two for noise in the timing.
    EXPECT_LT(large, small * 8) << small << " s for 2,000 categories, " << large << " s for 8,000";
}

// The figure in docs/benchmarks.md: run with --gtest_also_run_disabled_tests.
TEST_F(ExplorerModelScaleTest, DISABLED_Benchmark1500SubsetsAnd100000Categories)
{
    // The subsets are in pairs here too, so the load is expected to give 750 rows under Building.
    // The test prints a figure and sets no limit on it.
    writeSubsets(1500);
    writeCategories(100000);
    std::printf("model explorer of 1500 subsets and 100000 categories: load %.2f s of CPU time (best of 3)\n",
                secondsToLoad(1500));
}

// The explorer module of a model session: feature links fall back on the
// link of the class's item, and the drainage services find subsets by filter.
TEST_F(ExplorerModelTest, TheSessionsExplorerAnswersLinksAndSubsetSearches)
{
    // The fixture's own explorer goes first, so that the session's module is the only one that
    // acts on this view and its files.
    explorer.reset();
    const char* registered = nullptr;
    // The factory may be registered already. The token is kept only when this test registered it,
    // so the end of the test takes back its own registration and no other.
    if (!kvon::KvonModelSession::FactoryRegistered(kvon::ModelExplorer::ModuleName))
        registered = kvon::KvonModelSession::RegisterModuleFactory(kvon::ModelExplorer::Create,
                                                                   kvon::ModelExplorer::ModuleName, {});
    auto session = std::make_shared<kvon::KvonModelSession>(model.get());
    // The session is given the document and the view before it begins, and the module's model is
    // there once it has begun.
    session->onDocumentLoaded(doc, view);
    ASSERT_TRUE(session->beginSession());
    kvon::ModelExplorer* module = kvon::ModelExplorer::Get();
    ASSERT_NE(module, nullptr);
    ModelExplorerModel* sessionModel = module->model();
    ASSERT_NE(sessionModel, nullptr);
    ASSERT_TRUE(sessionModel->getModelExplorerItemIndex("Linked", QString()).isValid());

    // The module's own panel shows its model; a second load replaces both,
    // and an unload leaves the panel showing nothing.
    {
        // The guarded pointer turns null when the widget is deleted, which is how the test sees
        // that the panel was replaced without touching freed memory.
        QPointer<kvon::ModelExplorerTreeWidget> first = module->widget();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->model(), sessionModel);
        EXPECT_EQ(first->parentWidget(), nullptr) << "the shell docks it";
        module->onLoad();
        EXPECT_TRUE(first.isNull()) << "the first panel is deleted";
        ASSERT_NE(module->widget(), nullptr);
        // The second load made a new model as well, so the pointer taken before it must not be
        // used any more. The same holds after the load further down.
        sessionModel = module->model();
        EXPECT_EQ(module->widget()->model(), sessionModel);
        module->onUnload();
        EXPECT_EQ(module->widget()->model(), nullptr);
        module->onLoad();
        sessionModel = module->model();
        ASSERT_TRUE(sessionModel->getModelExplorerItemIndex("Linked", QString()).isValid());
    }

    // The feature gets a name because the link pattern below is filled from its columns.
    kvon::CityObject linked(db, classId(L"Linked"));
    linked.set(L"Name", std::wstring(L"A1"));
    const int64_t feature = linked.insert();
    ASSERT_GE(feature, 0);
    kvon::CityObject definition(db, kvon::ConstrainedDefinition::DbTableName());
    // The definition's row says that it describes Lamp. That text is the only connection between
    // this feature and the Lamp item.
    definition.set(kvon::ConstrainedDefinition::_AssetType(), std::wstring(L"Lamp"));
    const int64_t lampDefinition = definition.insert();
    ASSERT_GE(lampDefinition, 0);
    const kvon::ClassFeatureID linkedId(classId(L"Linked"), feature);
    const kvon::ClassFeatureID definitionId(kvon::ConstrainedDefinition::DbClassID(db), lampDefinition);
    // Neither the feature nor its class has a link yet, so the answer is empty. This is the state
    // that the links set below have to change.
    EXPECT_EQ(kvon::getFeatureLink(db, linkedId), QString());

    sessionModel->setLink({sessionModel->getModelExplorerItemIndex("Linked", QString())}, "docs/%Name%.pdf");
    sessionModel->setLink({sessionModel->getModelExplorerItemIndex("Lamp", QString())}, "lamps/%AssetType%.html");
    // The feature has no link of its own, so the pattern of its class's item is used and %Name%
    // becomes A1.
    EXPECT_EQ(kvon::getFeatureLink(db, linkedId), "docs/A1.pdf");
    // The definition class has no row. Its asset type leads to the Lamp item, whose pattern is
    // then filled from the definition itself, so %AssetType% becomes Lamp.
    EXPECT_EQ(kvon::getFeatureLink(db, definitionId), "lamps/Lamp.html") << "through the asset type";

    // Subsets found by their own filter, exactly.
    namespace du = kvon::WaterModelAPI::DrainageDesignUtils;
    const QModelIndex building = sessionModel->getModelExplorerItemIndex("Building", QString());
    for (const auto& [id, filter] : std::vector<std::pair<quint64, QString>>{{1, "Height > 5"}, {2, "Height < 4"}}) {
        // These subsets go into the item model by hand and are not saved. The end of the test
        // relies on this when the tree is built again from its files.
        auto* subset = new kvon::SubTypeItem("s", filter, QString());
        subset->setData(id, Role::IdRole);
        QList<QStandardItem*> row;
        subset->createRow(row);
        sessionModel->itemFromIndex(building)->appendRow(row);
    }
    // Makes a test for one exact filter text, upper and lower case included, which is why "height
    // < 4" finds nothing below.
    auto byFilter = [](const QString& text) {
        return [text](const kvon::SubTypeItem& subset) { return subset.fdoExpression() == text; };
    };
    QModelIndex group;
    QList<QModelIndex> found;
    // The call answers in two parts: the class's own row in the group, and the matching subsets in
    // the list. Its result is true only if a subset matched.
    EXPECT_TRUE(du::findModelExplorerItems(sessionModel, "Building", byFilter("Height < 4"), group, found));
    EXPECT_EQ(group, building);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front().data(Role::IdRole).toULongLong(), 2u);

    // Emptied so that the match of the call before cannot be taken for a new one.
    found.clear();
    EXPECT_FALSE(du::findModelExplorerItems(sessionModel, "Building", byFilter("height < 4"), group, found));
    EXPECT_TRUE(group.isValid()) << "the class's item is found even without a match";
    // The group is reset because the call before had filled it; otherwise its old value could hide
    // that an unknown class sets none.
    group = QModelIndex();
    EXPECT_FALSE(du::findModelExplorerItems(sessionModel, "Nowhere", byFilter("Height < 4"), group, found));
    EXPECT_FALSE(group.isValid());
    // A missing model is an accepted input and gives no match.
    EXPECT_FALSE(du::findModelExplorerItems(nullptr, "Building", byFilter("Height < 4"), group, found));
    EXPECT_TRUE(found.isEmpty());

    // The module answers the explorer's class lists.
    sessionModel->itemFromIndex(building)->setData(false, Role::SelectableRole);
    std::vector<std::string> selectable, unselectable;
    module->getFeatureClassesBySelectability(selectable, true);
    module->getFeatureClassesBySelectability(unselectable, false);
    EXPECT_EQ(std::count(unselectable.begin(), unselectable.end(), "Building"), 1);
    EXPECT_EQ(std::count(selectable.begin(), selectable.end(), "Building"), 0);
    EXPECT_EQ(std::count(selectable.begin(), selectable.end(), "Lamp"), 1);

    // Whether the model may be edited changed: the tree is built again from
    // its files, without the subsets that were never written.
    kvon::ModelCanBeEditedByUser& editability = kvon::ModelCanBeEditedByUser::Get();
    // The signal is sent by hand and the state itself does not change. It is the notification that
    // makes the explorer build its tree again.
    editability.stateChanged.emit(true, &editability);
    found.clear();
    EXPECT_FALSE(du::findModelExplorerItems(sessionModel, "Building", byFilter("Height < 4"), group, found));

    // The guarded pointer is taken from the module while the session is alive, since the module
    // cannot be asked for its panel afterwards.
    QPointer<kvon::ModelExplorerTreeWidget> panel = module->widget();
    session->endSession();
    // Ending the session is enough to make the module unreachable, even while the session object
    // still exists.
    EXPECT_EQ(kvon::ModelExplorer::Get(), nullptr);
    session.reset();
    EXPECT_TRUE(panel.isNull()) << "the panel goes with its module";
    if (registered)
        kvon::KvonModelSession::UnregisterModuleFactory(registered);
}

using kvon::mxtest::ExplorerSession;

QStringList childNames(const QStandardItemModel& model, const QModelIndex& parent)
{
    // Gives the names in row order and unsorted, so that the caller can check the order itself.
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names << model.index(row, 0, parent).data().toString();
    return names;
}

TEST_F(ExplorerModelTest, NewSubsetsTakeAFreeNameTheNextIdAndTheirParentsClass)
{
    // A colour unlike the default one shows that new subsets take theirs from the parent.
    explorer->itemFromIndex(item("Building"))->setData(QColor(10, 20, 30), Role::ColorRole);
    QModelIndex last;
    // The ids leave a gap at 3 and 4. The next id is expected to be 6, one more than the highest,
    // and not the first free one.
    for (const quint64 id : {1, 2, 5})
        last = addSubset(item("Building"), id, QStringLiteral("g%1").arg(id), "Height > 10");
    const QStringList guidsBefore{"g1", "g2", "g5"};
    // "Subset 5" moves down a row when "Subset 2 (2)" sorts in before it.
    explorer->setActiveItems({last});

    struct Case {
        const char* label;
        QString className;
        QString parentPath;
        QString name;
        QString wantName;
        quint64 wantId;
        int wantRow;
    };
    // Names and ids are counted among siblings only. Under Lamp there are none, so the name stays
    // and the id is 1. Under Building "Subset 2" is taken, so it becomes "Subset 2 (2)", which
    // sorts after "Subset 2" and before "Subset 5", at row 2. Inside subset 5 the name "Subset 1"
    // is free again.
    const std::vector<Case> cases{
        {"first under a class", "Lamp", "", "Subset", "Subset", 1, 0},
        {"a taken name beside Ids 1, 2 and 5", "Building", "", "Subset 2", "Subset 2 (2)", 6, 2},
        {"nested under a subset, where the name is free", "Building", "/5", "Subset 1", "Subset 1", 1, 0},
    };
    QStringList guids = guidsBefore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QModelIndex parent = explorer->getModelExplorerItemIndex(c.className, c.parentPath);
        ASSERT_TRUE(parent.isValid());
        const auto* parentItem = dynamic_cast<AModelExplorerItem*>(explorer->itemFromIndex(parent));
        ASSERT_NE(parentItem, nullptr);
        // The count is taken before each case, so the check below sees the checkpoint of this one
        // subset alone.
        const int checkpointsBefore = checkpointCount("New subset");

        QModelIndex added;
        explorer->newSubset(added, parent, "Height < 8", c.name, true, {}, false);
        ASSERT_TRUE(added.isValid());
        const auto* subset = dynamic_cast<kvon::SubTypeItem*>(explorer->itemFromIndex(added));
        ASSERT_NE(subset, nullptr);
        EXPECT_EQ(subset->text(), c.wantName);
        EXPECT_EQ(subset->fdoExpression(), "Height < 8");
        EXPECT_EQ(added.data(Role::IdRole).toULongLong(), c.wantId);
        EXPECT_EQ(added.data(Role::ClassNameRole).toString(), c.className);
        EXPECT_EQ(added.data(Role::ColorRole), parentItem->data(Role::ColorRole));
        EXPECT_EQ(subset->iconPath(), parentItem->iconPath());
        const QString guid = added.data(Role::GuidRole).toString();
        EXPECT_FALSE(guid.isEmpty());
        // The list grows with each new subset, so the guid is compared with those added by hand
        // and with those made in earlier cases.
        EXPECT_FALSE(guids.contains(guid));
        guids << guid;

        // At its sorted place among its siblings, with the row's state cells.
        EXPECT_EQ(added.parent(), explorer->getModelExplorerItemIndex(c.className, c.parentPath));
        EXPECT_EQ(added.row(), c.wantRow);
        QStringList sorted = childNames(*explorer, added.parent());
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(childNames(*explorer, added.parent()), sorted);
        // The subset must come as a whole row; with the name cell alone it would have no state
        // columns.
        EXPECT_NE(explorer->itemFromIndex(cell(added, AModelExplorerItem::HighlightColumn)), nullptr);

        EXPECT_EQ(checkpointCount("New subset"), checkpointsBefore + 1);
        EXPECT_TRUE(QFile::exists(folder() + "/Subtype_" + guid + ".json"));
    }
    // The cases counted only checkpoints named "New subset". The full size of the list also rules
    // out others, such as one for moving the active item.
    EXPECT_EQ(doc->checkpoints.size(), cases.size()) << "one checkpoint per subset, nothing else";
    EXPECT_TRUE(selectedNames(L"Building").empty()) << "not asked to select";
    ASSERT_EQ(explorer->activeItems().size(), 1);
    // The active item is told by its guid, because its row number changed when a sibling was
    // inserted before it.
    EXPECT_EQ(explorer->activeItems().front().data(Role::GuidRole).toString(), "g5") << "the active item followed its row";

    ModelExplorerModel reloaded(view);
    // The path uses the id that was given out, 6, so this also shows that ids are saved and not
    // numbered afresh on loading.
    const QModelIndex stored = reloaded.getModelExplorerItemIndex("Building", "/6");
    ASSERT_TRUE(stored.isValid());
    EXPECT_EQ(stored.data().toString(), "Subset 2 (2)");
    EXPECT_EQ(stored.data(Role::ColorRole).value<QColor>(), QColor(10, 20, 30));
    EXPECT_EQ(reloaded.getModelExplorerItemIndex("Building", "/5/1").data().toString(), "Subset 1");
    EXPECT_EQ(reloaded.getModelExplorerItemIndex("Lamp", "/1").data().toString(), "Subset");
}

TEST_F(ExplorerModelTest, ANewSubsetWithoutCheckpointIsNotWrittenButKeepsItsDataAndIsSelected)
{
    QModelIndex added;
    // The extra data holds a colour on purpose: the subset first takes the colour of its parent,
    // and the value given here has to replace it.
    const QMap<Role, QVariant> extra{{Role::ProposalNameRole, "Alpha1700000000"},
                                     {Role::LinkRole, "docs/%Name%.pdf"},
                                     {Role::ColorRole, QColor(1, 2, 3)}};
    // No checkpoint is asked for, but the selection is. The two are independent, so the buildings
    // higher than 10 are selected although nothing is saved.
    explorer->newSubset(added, item("Building"), "Height > 10", "Tall", false, extra, true);
    ASSERT_TRUE(added.isValid());
    EXPECT_EQ(added.data(Role::ProposalNameRole).toString(), "Alpha1700000000");
    EXPECT_EQ(added.data(Role::LinkRole).toString(), "docs/%Name%.pdf");
    EXPECT_EQ(added.data(Role::ColorRole).value<QColor>(), QColor(1, 2, 3)) << "the extra data comes last";
    EXPECT_EQ(added.data(Role::IdRole).toULongLong(), 1u);

    EXPECT_TRUE(doc->checkpoints.empty());
    const QString guid = added.data(Role::GuidRole).toString();
    EXPECT_FALSE(QFile::exists(folder() + "/Subtype_" + guid + ".json"));
    EXPECT_EQ(selectedNames(L"Building"), (std::vector<std::wstring>{L"Kiosk", L"Library"}));
    ModelExplorerModel reloaded(view);
    // The subset lives only in the model it was added to, and a model that starts from the files
    // does not know it.
    EXPECT_FALSE(reloaded.getModelExplorerItemIndex("Building", "/1").isValid());
}

TEST_F(ExplorerModelTest, NewSubsetNeedsABoundModelAndAParentWithAClass)
{
    // The number of rows is taken before the refused calls, so that a row added under the category
    // by mistake would be noticed.
    const int assetsRows = explorer->rowCount(category("Assets"));
    struct Case {
        const char* label;
        ModelExplorerModel* model;
        QModelIndex parent;
    };
    // A model made without a view has no document behind it, so its tree stays empty and it has
    // nowhere to add or save a subset.
    ModelExplorerModel unbound(nullptr);
    ModelExplorerModel other(view);
    const QModelIndex othersBuilding = other.getModelExplorerItemIndex("Building", QString());
    const std::vector<Case> cases{
        {"a category", explorer.get(), category("Assets")},
        {"no parent", explorer.get(), QModelIndex()},
        {"a parent of another model", explorer.get(), othersBuilding},
        {"a model without a view", &unbound, item("Building")},
    };
    for (const Case& c : cases) {
        QModelIndex added;
        // Checkpoint and selection are both asked for, so that a refused call would be seen to
        // make either of them.
        c.model->newSubset(added, c.parent, "Height > 10", "Subset", true, {}, true);
        EXPECT_FALSE(added.isValid()) << c.label;
    }
    EXPECT_EQ(explorer->rowCount(category("Assets")), assetsRows);
    EXPECT_EQ(explorer->rowCount(item("Building")), 0);
    // The index of another model must not lead to a row in that model either, so it is checked as
    // well.
    EXPECT_EQ(other.rowCount(othersBuilding), 0);
    EXPECT_EQ(unbound.rowCount(), 0);
    EXPECT_TRUE(doc->checkpoints.empty());
    EXPECT_TRUE(selectedNames(L"Building").empty());
}

TEST(ModelExplorerProposalIds, AnIdBelongsToTheProposalItWasMadeFor)
{
    struct Case {
        QString id;
        QString proposal;
        bool belongs;
    };
    // An id is the proposal's name followed by a time stamp of ten digits, and the name is
    // compared without regard to case. "Alpha170000000" has only nine digits: ten characters off
    // its end leave "Alph", which is not the proposal. An id without a name in front belongs to
    // none, not even to the empty name.
    const std::vector<Case> cases{
        {"Alpha1700000000", "alpha", true},
        {"A1700000000", "a", true},
        {"1700000000", "", false}, // 10 characters: a time stamp alone
        {"Alpha170000000", "alpha", false},
        {"Beta1700000000", "alpha", false},
        {"Alpha1700000000", "alpha1", false},
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelExplorerModel::IdMatchesProposalName(c.id, c.proposal), c.belongs)
            << c.id.toStdString() << " / " << c.proposal.toStdString();

    // The clock is read on both sides of the call, so the stamp in the id has to lie between the
    // two, even if a second passes meanwhile.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QString id = ModelExplorerModel::IdFromProposalName("Alpha");
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(id.startsWith("Alpha"));
    // Skips the five letters of "Alpha", which leaves the stamp in seconds.
    const qint64 stamp = id.mid(5).toLongLong();
    EXPECT_TRUE(stamp >= before && stamp <= after) << id.toStdString();
    EXPECT_TRUE(ModelExplorerModel::IdMatchesProposalName(id, "ALPHA"));
}

TEST_F(ExplorerModelTest, AProposalGetsASubsetPerClassAndOneCheckpoint)
{
    // Nowhere is no class of the schema. It has to be passed over without keeping the other two
    // from getting their subsets.
    const QMap<QString, QString> filters{
        {"Lamp", "Name = 'North'"}, {"Building", "Height > 10"}, {"Nowhere", "Height > 1"}};
    explorer->addProposalItems("Alpha", filters);
    // The same proposal comes a second time with another filter. It adds to what is there instead
    // of replacing it, so Building ends with two subsets.
    explorer->addProposalItems("Alpha", {{"Building", "Height < 8"}});
    // The first call adds subsets to two classes and still makes one checkpoint, so a single undo
    // takes the whole proposal back.
    EXPECT_EQ(checkpointCount("New subset"), 2) << "one per proposal";
    EXPECT_EQ(doc->checkpoints.size(), 2u);
    EXPECT_TRUE(selectedNames(L"Building").empty()) << "proposal subsets are not selected";

    // The results are read from the files by a new model, which shows that both calls saved what
    // they added.
    ModelExplorerModel reloaded(view);
    struct Case {
        QString className;
        QString path;
        QString name;
        QString filter;
    };
    // The second subset of Building shares its siblings with the first, so it gets the next id and
    // a "(2)" after its name. Under Lamp the plain name was free.
    const std::vector<Case> cases{
        {"Building", "/1", "\"Alpha\" proposal filter", "Height > 10"},
        {"Building", "/2", "\"Alpha\" proposal filter (2)", "Height < 8"},
        {"Lamp", "/1", "\"Alpha\" proposal filter", "Name = 'North'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className.toStdString() + c.path.toStdString());
        const QModelIndex found = reloaded.getModelExplorerItemIndex(c.className, c.path);
        ASSERT_TRUE(found.isValid());
        EXPECT_EQ(found.data().toString(), c.name);
        const auto* subset = dynamic_cast<kvon::SubTypeItem*>(reloaded.itemFromIndex(found));
        ASSERT_NE(subset, nullptr);
        EXPECT_EQ(subset->fdoExpression(), c.filter);
        // The subset keeps an id made from the proposal's name, by which it can later be told that
        // it belongs to the proposal, whatever its shown name.
        EXPECT_TRUE(ModelExplorerModel::IdMatchesProposalName(found.data(Role::ProposalNameRole).toString(), "alpha"));
    }
    EXPECT_EQ(reloaded.rowCount(reloaded.getModelExplorerItemIndex("Building", QString())), 2);
}

TEST_F(ExplorerModelTest, OutOfDateSubsetsAreAddedOncePerClassAndFilter)
{
    // The service works through the explorer of the session, so the fixture's own model is removed
    // before the session makes one for the same view.
    explorer.reset();
    kvon::WaterUtilityServicesImpl water;
    // The filters go in as parsed expressions. What the subsets hold is compared with the text
    // these expressions print, and not with the text typed here, which may be spaced differently.
    const fdo::Expression tall = fdo::Expression::FromFilterString(L"Height > 10", nullptr, nullptr);
    const fdo::Expression low = fdo::Expression::FromFilterString(L"Height < 8", nullptr, nullptr);
    ASSERT_TRUE(tall.IsValid() && low.IsValid());
    const ClassID building = classId(L"Building");
    water.addOutOfDateSubset(db, building, &tall); // no model session: nothing to do

    auto session = std::make_unique<ExplorerSession>(model.get(), doc, view);
    ModelExplorerModel* explorerModel = session->model();
    ASSERT_NE(explorerModel, nullptr);
    const QModelIndex buildingItem = explorerModel->getModelExplorerItemIndex("Building", QString());
    ASSERT_EQ(explorerModel->rowCount(buildingItem), 0) << "nothing was added without a session";
    doc->checkpoints.clear();
    auto subsets = [&] {
        std::vector<std::pair<QString, QString>> found;
        // The class's row is looked up at each call, so the lambda does not hold an index across
        // changes to the tree.
        const QModelIndex parent = explorerModel->getModelExplorerItemIndex("Building", QString());
        for (int row = 0; row < explorerModel->rowCount(parent); ++row) {
            const auto* subset =
                dynamic_cast<kvon::SubTypeItem*>(explorerModel->itemFromIndex(explorerModel->index(row, 0, parent)));
            if (subset)
                found.emplace_back(subset->text(), subset->fdoExpression());
        }
        return found;
    };
    using Found = std::vector<std::pair<QString, QString>>;
    const QString tallText = QString::fromStdWString(tall.ToString());
    const QString lowText = QString::fromStdWString(low.ToString());

    water.addOutOfDateSubset(db, building, &tall);
    // The same filter a second time adds no row and no checkpoint. What decides is the filter of
    // the subsets that are there already.
    water.addOutOfDateSubset(db, building, &tall);
    EXPECT_EQ(subsets(), (Found{{"Out of date", tallText}}));
    EXPECT_EQ(checkpointCount("New subset"), 1);
    // The subset is also selected, which gives the two buildings higher than 10.
    EXPECT_EQ(selectedNames(L"Building"), (std::vector<std::wstring>{L"Kiosk", L"Library"}));

    // Nothing to mark, or nowhere to mark it.
    water.addOutOfDateSubset(nullptr, building, &low);
    water.addOutOfDateSubset(db, building, nullptr);
    water.addOutOfDateSubset(db, classId(L"Pier"), &low); // a bridge part has no explorer item
    // An unknown class id has to be passed over like the bridge part, without a new row anywhere
    // and without a checkpoint.
    water.addOutOfDateSubset(db, ClassID(999), &low);
    EXPECT_EQ(subsets().size(), 1u);
    EXPECT_EQ(explorerModel->rowCount(explorerModel->getModelExplorerItemIndex("Bridge", QString())), 0);
    EXPECT_EQ(checkpointCount("New subset"), 1);

    // This filter is new for the class, so it gets a subset of its own. Its base name is taken,
    // which gives "Out of date (2)" with the id 2.
    water.addOutOfDateSubset(db, building, &low);
    EXPECT_EQ(subsets(), (Found{{"Out of date", tallText}, {"Out of date (2)", lowText}}));
    EXPECT_EQ(checkpointCount("New subset"), 2);
    EXPECT_TRUE(QFile::exists(folder() + "/Subtype_"
                              + explorerModel->getModelExplorerItemIndex("Building", "/2").data(Role::GuidRole).toString()
                              + ".json"));

    // Another session no longer reaches the explorer once the session ends.
    session.reset();
    // With the session gone the call has no explorer to add to. The tree is then read through a
    // new model from the files, which still hold the two subsets from before.
    water.addOutOfDateSubset(db, building, &low);
    ModelExplorerModel reloaded(view);
    EXPECT_EQ(reloaded.rowCount(reloaded.getModelExplorerItemIndex("Building", QString())), 2);
}

// The explorer files come from disk, where anyone may have edited them: a
// mutated main or subset file must leave the tree loadable, with the
// categories of the schema in place.
class ExplorerModelFileFuzz : public ExplorerModelTest {};

TEST_F(ExplorerModelFileFuzz, Mutations)
{
    // Two nested subsets and a link give each of the six files some content to change. The link is
    // set last because that is the step which writes everything to disk.
    const QModelIndex outer = addSubset(item("Building"), 1, "g1", "Height > 5");
    addSubset(outer, 2, "g2", "Name <> 'Kiosk'");
    explorer->setLink({item("Linked")}, "docs/%Name%.pdf");
    const QStringList files{"ModelExplorer.json", "ModelExplorer_UserConfig.json", "Subtype_g1.json",
                            "Subtype_g1_UserConfig.json", "Subtype_g2.json", "Subtype_g2_UserConfig.json"};
    std::vector<QByteArray> originals;
    std::vector<QByteArray> seeds;
    for (int i = 0; i < files.size(); ++i) {
        originals.push_back(readFile(files[i]));
        // An empty original would mean that the file was never written, and its mutations would
        // test next to nothing.
        ASSERT_FALSE(originals.back().isEmpty()) << files[i].toStdString();
        // A seed is one byte with the file's index followed by the file's content, so the
        // mutations can change the target as well as the text.
        seeds.push_back(char(i) + originals.back());
    }
    // Counted on the tree before any file is damaged; every later load is measured against it.
    const int categories = explorer->rowCount();
    oriv::test::FuzzFirstFailure failure;
    oriv::test::FuzzOptions options;
    options.dictionary = {"\"guid\"", "\"parentGuid\"", "\"className\"", "\"Building\"", "\"Feature_Building\"",
                          "\"Category_Assets\"", "\"id\"", "\"fdoExpression\"", "\"prettyPrint\"", "\"Color\"",
                          "\"iconPath\"", "\"g1\"", "\"\"", "{", "}", "[", "]", ":", ",", "null", "true", "false",
                          "18446744073709551615", "-1", "0"};
    oriv::test::fuzzLoop(
        "ModelExplorerFile", seeds,
        [&](const QByteArray& input) {
            if (input.isEmpty())
                return;
            // The remainder turns any first byte into a valid index: with six files, a byte of 7
            // picks file 1.
            const int which = int(quint8(input[0])) % files.size();
            // The other five files are written back in each round, so a round does not depend on
            // the ones before it and a failure can be repeated from its input alone.
            for (int i = 0; i < files.size(); ++i)
                writeFile(files[i], i == which ? input.mid(1) : originals[size_t(i)]);
            explorer->load();
            // The categories come from the schema, so whatever a damaged file says may neither
            // remove one nor add one.
            if (explorer->rowCount() != categories)
                failure.record(input, "the schema's categories were lost");
        },
        options);
    EXPECT_TRUE(failure.empty()) << failure.report();
}


TEST_F(ExplorerModelTest, RemovingASubsetRemovesItsNestedSubsetsAndAllTheirFilesInOneStep)
{
    QModelIndex outer, inner;
    explorer->newSubset(outer, item("Building"), "Height > 5", "Tall", true, {}, false);
    // A plain index may no longer be right once rows are added. The persistent one follows its row
    // and turns invalid when the row is removed, which the test uses further down.
    const QPersistentModelIndex outerKept(outer);
    explorer->newSubset(inner, outerKept, "Height > 10", "Taller", true, {}, false);
    const QString outerGuid = outerKept.data(kvon::AModelExplorerItem::GuidRole).toString();
    const QString innerGuid = inner.data(kvon::AModelExplorerItem::GuidRole).toString();
    const QStringList files = {"/Subtype_" + outerGuid + ".json", "/Subtype_" + outerGuid + "_UserConfig.json",
                               "/Subtype_" + innerGuid + ".json", "/Subtype_" + innerGuid + "_UserConfig.json"};
    for (const QString& f : files)
        ASSERT_TRUE(QFile::exists(folder() + f)) << f.toStdString();

    // A file that cannot be removed keeps the rows, and no step is taken.
    const size_t steps = doc->checkpoints.size();
    ASSERT_TRUE(QFile::remove(folder() + files[3]));
    // The nested subset's user file is replaced by a folder of the same name with something
    // inside, which cannot be removed as a file. The removal then fails at one of the four files.
    ASSERT_TRUE(QDir().mkpath(folder() + files[3] + "/blocker"));
    // The outer subset and the one nested in it are both named, so the inner one is covered twice,
    // once by itself and once through its parent.
    explorer->removeSubset({outerKept, inner});
    EXPECT_TRUE(outerKept.isValid());
    EXPECT_EQ(doc->checkpoints.size(), steps);
    ASSERT_TRUE(QDir(folder() + files[3]).removeRecursively());

    // The nested subset is looked up again by its path: it is the first one inside the outer
    // subset, so both have the id 1 at their own level. Naming both still has to give a single
    // checkpoint.
    explorer->removeSubset({QModelIndex(outerKept), explorer->getModelExplorerItemIndex("Building", "/1/1")});
    EXPECT_FALSE(outerKept.isValid());
    EXPECT_FALSE(explorer->getModelExplorerItemIndex("Building", "/1").isValid());
    for (const QString& f : files)
        EXPECT_FALSE(QFile::exists(folder() + f)) << f.toStdString();
    EXPECT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(checkpointCount("Remove subset"), 1);
    ModelExplorerModel reloaded(view);
    EXPECT_FALSE(reloaded.getModelExplorerItemIndex("Building", "/1").isValid()) << "gone from the main file too";
}

// Hiding a class is an undo step of the explorer's files: undo shows the
// class again from the restored files, redo hides it again.
TEST_F(ExplorerModelTest, HidingAClassUndoesAndRedoesThroughItsFiles)
{
    kvon::BrivoGraphicsContext* gc = view->GetGC();
    ASSERT_NE(gc, nullptr);
    // Maps each file name to its content, so two snapshots are equal only if the folder holds the
    // same files with the same bytes.
    const auto snapshot = [&] {
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(folder()).entryList(QDir::Files))
            files[name] = readFile(name);
        return files;
    };
    // Binding wrote the files without a checkpoint, so this one records them. It is the state that
    // the undo below goes back to.
    ASSERT_TRUE(doc->UndoCheckpoint(QStringLiteral("Bind"), kvon::UndoType_NoTileCache));
    const auto shown = snapshot();
    ASSERT_FALSE(shown.empty());

    ASSERT_TRUE(check(item("Building"), AModelExplorerItem::VisibilityColumn, false));
    ASSERT_STREQ(doc->UndoMessage(), "Edit model explorer model");
    const auto hidden = snapshot();
    // The two snapshots have to differ, or the comparisons after undo and redo would prove
    // nothing.
    ASSERT_NE(hidden, shown);

    doc->UndoSomething();
    // The test does not call load after the undo. The layer in the view and the check state of the
    // row have to follow the restored files by themselves, and the same is true of the redo.
    EXPECT_EQ(snapshot(), shown);
    EXPECT_TRUE(gc->isLayerVisible(layerOf(L"Building")));
    EXPECT_EQ(explorer->data(cell(item("Building"), 1), Qt::CheckStateRole).toInt(), Qt::Checked);

    doc->RedoSomething();
    EXPECT_EQ(snapshot(), hidden);
    EXPECT_FALSE(gc->isLayerVisible(layerOf(L"Building")));
    EXPECT_EQ(explorer->data(cell(item("Building"), 1), Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

// The default tree built with a service registered and switched on,
// switched off, and not registered at all; `check` gets each tree's class
// names and whether the classes the service gates are to be listed. The
// service registered before is put back.
template <typename Switch>
void defaultTreeUnderEachServiceState(kvon::Database* db, const std::type_info& type,
                                      const std::shared_ptr<Switch>& service,
                                      const std::function<void(const std::set<QString>&, bool)>& check)
{
    kvon::DynamicServiceManager& services = kvon::DynamicServiceManager::instance();
    // The service in place is kept, since the manager is shared by the whole process. It may be
    // none, in which case nothing is put back at the end.
    const auto before = services.getService(type);
    const struct {
        const char* name;
        bool service;
        bool enabled;
        bool shown;
    } cases[] = {
        {"switched on", true, true, true},
        {"switched off", true, false, false},
        {"no service", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One service object serves all cases and only its switch changes. In the last case the
        // switch is off but the object is not registered, so the classes are expected to be shown.
        service->on = c.enabled;
        // Each case starts with no service of this type, so the one from the case before cannot
        // answer in its place.
        services.unRegisterService(type);
        if (c.service)
            services.registerService(service, type);
        // A plain item model is enough here: the default tree is built from the database alone,
        // without a view or the explorer's files.
        QStandardItemModel tree;
        kvon::ModelExplorerDeserializer::CreateDefaultTree(&tree, db, Qt::gray);
        std::set<QString> names;
        // Categories are the top-level rows and classes are their children, so two levels reach
        // every class of the default tree.
        for (int row = 0; row < tree.rowCount(); ++row)
            for (int child = 0; child < tree.item(row)->rowCount(); ++child)
                names.insert(tree.item(row)->child(child)->data(Role::ClassNameRole).toString());
        check(names, c.shown);
    }
    // The test's own service is taken out before the earlier one returns. It must not stay
    // registered, as later tests would get its answers.
    services.unRegisterService(type);
    if (before)
        services.registerService(before, type);
}

// Drainage end structures are listed unless the water service says outfalls
// are off; without the service they are listed.
TEST_F(ExplorerModelTest, TheDefaultTreeListsOutfallsAsTheWaterSettingSays)
{
    QString error;
    // The class is added in this test alone, so the class lists expected by the others do not
    // contain it.
    ASSERT_NE(db->AddClass(L"Outfall", kvon::ClassType_DrainageEndStructure, {fdo::ColumnDef(L"Name", fdo::DataType_String)},
                           &error),
              -1)
        << error.toStdString();
    // The water service with its outfalls switch set by the test (its
    // reading of the setting is the service's own test).
    struct OutfallsSwitch : kvon::WaterUtilityServicesImpl {
        // The helper sets this switch by its name, so each service passed to it needs a public
        // member called "on".
        bool on = true;
        bool isOutfallsEnabled() const override { return on; }
    };
    // The service is registered under the type of its interface, as that is what it is looked up
    // by, and not under the type of the test's own class.
    defaultTreeUnderEachServiceState(db, typeid(kvon::ModelCore::IWaterUtilityServices),
                                     std::make_shared<OutfallsSwitch>(),
                                     [](const std::set<QString>& names, bool shown) {
                                         EXPECT_EQ(names.count(QStringLiteral("Outfall")), shown ? 1u : 0u);
                                     });
}

// Project sites, parking rows and parking areas are listed only while the
// site-design service says site design is on for the active model; rights
// of way always are.
TEST_F(ExplorerModelTest, TheDefaultTreeListsSiteClassesAsTheSiteDesignServiceSays)
{
    QString error;
    // The first three classes depend on the service. The right of way is added beside them to show
    // that the switch does not reach further than it should.
    for (const auto& [name, type] : {std::pair{L"ProjectSite", kvon::ClassType_ProjectSite},
                                     std::pair{L"ParkingRow", kvon::ClassType_ParkingRow},
                                     std::pair{L"ParkingArea", kvon::ClassType_ParkingArea},
                                     std::pair{L"RightOfWay", kvon::ClassType_RightOfWay}})
        ASSERT_NE(db->AddClass(name, type, {fdo::ColumnDef(L"Name", fdo::DataType_String)}, &error), -1)
            << error.toStdString();
    struct SiteSwitch : kvon::SiteDesignFrameworkServiceImpl {
        bool on = true;
        // The question is answered by a const method, so the list that records who was asked about
        // has to be mutable.
        mutable std::vector<kvon::Database*> askedFor;
        bool isSiteDesignEnabled(kvon::Database* database) const override
        {
            askedFor.push_back(database);
            return on;
        }
    };
    const auto site = std::make_shared<SiteSwitch>();
    defaultTreeUnderEachServiceState(db, typeid(kvon::ModelCore::ISiteDesignFrameworkService), site,
                                     [](const std::set<QString>& names, bool shown) {
                                         for (const char* siteClass : {"ProjectSite", "ParkingRow", "ParkingArea"})
                                             EXPECT_EQ(names.count(QString::fromLatin1(siteClass)), shown ? 1u : 0u)
                                                 << siteClass;
                                         // Checked in each of the three cases, also with site
                                         // design switched off.
                                         EXPECT_EQ(names.count(QStringLiteral("RightOfWay")), 1u);
                                     });
    // The service is registered in two of the three cases, so two questions are expected, each
    // about the database of the active model. Three classes depend on the answer, and asking once
    // for each of them would give six entries.
    const std::vector<kvon::Database*> activeModel(2, kvon::KvonApplication::Instance()->GetActiveModelDb());
    EXPECT_EQ(site->askedFor, activeModel) << "asked once per tree while registered";
}

} // namespace mxmodeltest
