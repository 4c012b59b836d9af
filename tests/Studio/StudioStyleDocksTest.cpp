// The Style Palette and Style Rules docks on the real window over a sample
// model opened through its Open command: the palette lists the model's
// styles by kind with a preview each and drags them as styles; the rule
// explorer keeps its rules in the model's rules file and applies them as
// one undo step.

#include "StudioDocumentFixture.h"

#include <common/SampleModelDir.h>
#include <common/TestSupport.h>

#include "common/ModelTestFiles.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/StyleMimeData.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_MarrowUI/StylePaletteWidget.h>
#include <Oriv_MarrowUI/StyleRulesWidget.h>
#include <Oriv_ModelUpgrade/StyleRuleIO.h>
#include <Studio/StudioDockWidget.h>
#include <Studio/StudioMainWindow.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <set>

namespace {

using studiodoctest::MainWindowDocumentFixture;

// Works on the docks the way a user reaches them: a test opens a model, shows a dock through the
// window and takes the widget inside. The widgets belong to the open model, so palette() and
// rules() fetch them anew on every call and a pointer from an earlier model must not be reused.
class StudioStyleDocksTest : public MainWindowDocumentFixture {
protected:
    kvon::StudioDockWidget* dock(const char* name) const
    {
        return window->findChild<kvon::StudioDockWidget*>(QLatin1String(name));
    }

    // The model's own copies of a few shipped styles (the test's application
    // folder ships none).
    void openSampleWithStyles()
    {
        // The model has to be open first, because the target folder below is taken from the active
        // document.
        openSample();
        const QString shipped = oriv::test::sourceRoot() + QStringLiteral("/AppFolder/data/LocalLibrary/Styles/");
        const QString own = QString::fromStdWString(app->ActiveDocument()->Model()->getModelDataFolder())
                            + QStringLiteral("content/Styles/");
        // Three Street styles and one Railway style, so narrowing by kind has something to leave
        // out. Only Asphalt comes with a stored picture.
        for (const char* file : {"Street/Asphalt.PraxItem", "Street/Asphalt.png", "Street/Concrete.PraxItem",
                                 "Street/Red Asphalt.PraxItem", "Railway/Ballast Grey.PraxItem"}) {
            const QString name = QString::fromUtf8(file);
            // QFile::copy neither creates folders nor overwrites a file, so the folder is made
            // first; mkpath also succeeds when the folder exists.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(own + name).path()));
            ASSERT_TRUE(QFile::copy(shipped + name, own + name)) << file;
        }
        // The files were copied without the model being told, so the styles have to be read again
        // before the palette can list them.
        app->ActiveDocument()->Model()->GetStyleUIWrapper()->refreshStyles();
    }

    // Shows the dock, then returns the widget in its scroll area. The result is null if there is
    // no such dock or if it holds a widget of another type, so callers check it before use.
    kvon::StylePaletteWidget* palette()
    {
        window->ShowStylizationDock(true);
        kvon::StudioDockWidget* made = dock("StyleExplorerDock");
        return made ? qobject_cast<kvon::StylePaletteWidget*>(made->widgetInScrollArea()) : nullptr;
    }

    // Works like palette(), for the rule explorer.
    kvon::StyleRulesWidget* rules()
    {
        window->ShowRuleExplorerDock(true);
        kvon::StudioDockWidget* made = dock("RuleExplorerDock");
        return made ? qobject_cast<kvon::StyleRulesWidget*>(made->widgetInScrollArea()) : nullptr;
    }

    // Reads the style stored on the first road of that name, straight from the database and not
    // from the view. The text for a missing road differs from an empty style, so a road without a
    // style and a road that is not there cannot be confused.
    std::wstring roadStyle(const std::wstring& name)
    {
        kvon::Database* db = app->ActiveDocument()->Model()->Db();
        kvon::DatabaseTable table(db, db->GetClassID(L"Road"));
        // An id whose row cannot be loaded is passed over, and table.get() is reached only after
        // queryID has loaded the row.
        for (int64_t id : table.queryIDs())
            if (table.queryID(id) && table.get(L"Name").AsString() == name)
                return table.get(kvon::CityFeature::_ManualStyle()).AsString();
        return L"<no road>";
    }
};

// Reads the ids from the list's model row by row, so the result follows the kind, catalogue and
// filter in force at the moment of the call.
QStringList shownIds(QListView* list)
{
    QStringList ids;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        ids << list->model()->index(row, 0).data(kvon::StylePaletteWidget::StyleIdRole).toString();
    return ids;
}

TEST_F(StudioStyleDocksTest, PaletteListsTheModelsStylesByKindAndDragsThemAsStyles)
{
    openSampleWithStyles();
    kvon::StylePaletteWidget* panel = palette();
    ASSERT_NE(panel, nullptr);
    // Set on every show: the same panel of the model's wrapper.
    EXPECT_EQ(panel, app->ActiveDocument()->Model()->GetStyleUIWrapper()->getStylePaletteWidget());
    // Hiding and showing the dock again must give the same panel, not a new one.
    window->ShowStylizationDock(false);
    EXPECT_EQ(palette(), panel);

    QListView* list = panel->styleList();
    // Taken before any narrowing; the later lists are compared with it.
    const QStringList all = shownIds(list);
    EXPECT_TRUE(all.contains(QStringLiteral("Street/Asphalt"))) << all.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Railway/Ballast Grey")));
    // Every style shows a picture, stored or drawn.
    for (int row = 0; row < list->model()->rowCount(); ++row)
        EXPECT_FALSE(list->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull()) << row;

    // The kinds narrow the list, the filter narrows it further.
    auto* kinds = panel->findChild<QComboBox*>(QStringLiteral("StylePaletteKinds"));
    ASSERT_NE(kinds, nullptr);
    EXPECT_GE(kinds->findText(QStringLiteral("Street")), 0);
    // 15 is also the type that the dragged Street/Concrete reports further down.
    panel->showKind(kvon::StyleType(15));
    const QStringList streets = shownIds(list);
    ASSERT_FALSE(streets.isEmpty());
    for (const QString& id : streets) {
        // indexOf gives -1 for an id that is not in the full list, so this shows that narrowing
        // adds nothing.
        const int row = int(all.indexOf(id));
        EXPECT_GE(row, 0);
    }
    EXPECT_FALSE(streets.contains(QStringLiteral("Railway/Ballast Grey")));
    // Strictly smaller, since at least the Railway style has to drop out.
    EXPECT_LT(streets.size(), all.size());
    // The kind chosen above still applies, and case does not matter: "conc" finds Concrete and
    // leaves out Asphalt and Red Asphalt.
    panel->setFilterText(QStringLiteral("conc"));
    EXPECT_EQ(shownIds(list), QStringList{QStringLiteral("Street/Concrete")});
    panel->setFilterText(QStringLiteral("no such style"));
    EXPECT_EQ(list->model()->rowCount(), 0);
    auto* empty = panel->findChild<QLabel*>(QStringLiteral("StylePaletteEmpty"));
    ASSERT_NE(empty, nullptr);
    // isHidden() looks at the label's own state, whereas isVisible() would also depend on every
    // parent being shown.
    EXPECT_FALSE(empty->isHidden());
    // Without clearing the filter the list would stay empty and Street/Concrete would have no row
    // to drag.
    panel->setFilterText(QString());

    // A dragged item carries the style the 3-D view takes.
    const QModelIndex concrete = list->model()->index(int(shownIds(list).indexOf(QStringLiteral("Street/Concrete"))), 0);
    // A style that is not listed gives row -1 and so an invalid index, which stops the test here.
    ASSERT_TRUE(concrete.isValid());
    // mimeData() hands over a new object that the caller must delete.
    std::unique_ptr<QMimeData> mime(list->model()->mimeData({concrete}));
    const auto* style = qobject_cast<const kvon::StyleMimeData*>(mime.get());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->styleID(), QStringLiteral("Street/Concrete"));
    EXPECT_EQ(int(style->styleType()), 15);
    EXPECT_TRUE(list->model()->flags(concrete) & Qt::ItemIsDragEnabled);
}

TEST_F(StudioStyleDocksTest, TheDocksShowTheWidgetsOfTheModelNowOpen)
{
    openSample();
    // A QPointer turns null when its widget is deleted. With a plain pointer, a new widget created
    // at the freed address could compare equal to the old one and fail the checks below.
    const QPointer<kvon::StylePaletteWidget> first = palette();
    const QPointer<kvon::StyleRulesWidget> firstRules = rules();
    // Both must be set now, so that a null later on can only mean that the widget was deleted with
    // its model.
    ASSERT_TRUE(first && firstRules);

    oriv::test::SampleModelDir other(QStringLiteral("Town"));
    ASSERT_TRUE(other.created);
    const QString path = QString::fromStdWString(other.dbPath);
    StudioMainWindow::SetOpenFileQuestion([path](QWidget*, const QString&, const QString&, const QString&) {
        return path;
    });
    // Opens the second model in the same window, after which both docks have to change to the
    // widgets of the new model's wrapper.
    window->ShowFileOpen();
    ASSERT_TRUE(app->IsActiveDocument(path));
    kvon::MarrowUIWrapper* wrapper = app->ActiveDocument()->Model()->GetStyleUIWrapper();
    kvon::StylePaletteWidget* second = palette();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, wrapper->getStylePaletteWidget());
    // Holds whether the first panel is still alive or already gone, because second is known not to
    // be null.
    EXPECT_NE(second, first.data());
    kvon::StyleRulesWidget* secondRules = rules();
    ASSERT_NE(secondRules, nullptr);
    EXPECT_EQ(secondRules, wrapper->getStyleRulesWidget());
    EXPECT_NE(secondRules, firstRules.data());
}

TEST_F(StudioStyleDocksTest, PaletteCopiesRenamesAndDeletesTheModelsStylesUndoably)
{
    openSampleWithStyles();
    kvon::StylePaletteWidget* panel = palette();
    ASSERT_NE(panel, nullptr);
    QListView* list = panel->styleList();
    const QString own = QString::fromStdWString(app->ActiveDocument()->Model()->getModelDataFolder())
                        + QStringLiteral("content/Styles/");

    // A copy lies beside the style, carries its own id and is numbered when taken.
    QString copy;
    ASSERT_TRUE(panel->duplicateStyle(QStringLiteral("Street/Concrete"), &copy));
    EXPECT_EQ(copy, QStringLiteral("Street/Concrete Copy"));
    EXPECT_TRUE(QFileInfo::exists(own + copy + QStringLiteral(".PraxItem")));
    EXPECT_TRUE(shownIds(list).contains(copy));
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(app->ActiveDocument()->UndoMessage(), "Edit styles");
    QString second;
    ASSERT_TRUE(panel->duplicateStyle(QStringLiteral("Street/Concrete"), &second));
    // The plain name was taken by the first copy, so the number starts at 2.
    EXPECT_EQ(second, QStringLiteral("Street/Concrete Copy 2"));

    // Takes the full id of the style but only the bare new name: Street/Concrete Copy becomes
    // Street/Paved and stays in its catalogue.
    ASSERT_TRUE(panel->renameStyle(copy, QStringLiteral("Paved")));
    EXPECT_TRUE(shownIds(list).contains(QStringLiteral("Street/Paved")));
    EXPECT_FALSE(shownIds(list).contains(copy));
    EXPECT_FALSE(QFileInfo::exists(own + copy + QStringLiteral(".PraxItem")));

    // Refused: a name the id grammar refuses, a name taken, a style the model does not own.
    const struct {
        const char* id;
        const char* name;
        const char* says;
    } refused[] = {
        {"Street/Paved", "a:b", "not a valid style name"},
        {"Street/Paved", "../Out", "not a valid style name"},
        {"Street/Paved", "Asphalt", "exists already"},
        {"Street/Nowhere", "Other", "own styles"},
    };
    // Each refusal must return false and leave its reason in the status text. Only a fragment is
    // looked for, so the rest of the wording may change. Asphalt counts as taken because
    // openSampleWithStyles() copied it into the model.
    for (const auto& r : refused) {
        EXPECT_FALSE(panel->renameStyle(QString::fromUtf8(r.id), QString::fromUtf8(r.name))) << r.name;
        EXPECT_TRUE(panel->statusText().contains(QLatin1String(r.says))) << panel->statusText().toStdString();
    }
    EXPECT_FALSE(panel->deleteStyle(QStringLiteral("Street/Nowhere")));
    // The refused calls have left the style's file in place.
    EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral("Street/Paved.PraxItem")));

    ASSERT_TRUE(panel->deleteStyle(QStringLiteral("Street/Paved")));
    EXPECT_FALSE(QFileInfo::exists(own + QStringLiteral("Street/Paved.PraxItem")));
    EXPECT_FALSE(shownIds(list).contains(QStringLiteral("Street/Paved")));
    // Undone, the deleted style is back in the model and in the palette.
    app->ActiveDocument()->UndoSomething();
    // One undo takes back the deletion alone: the file returns under its new name, so the rename
    // still stands. The palette follows without a call to refreshStyles().
    EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral("Street/Paved.PraxItem")));
    EXPECT_TRUE(shownIds(list).contains(QStringLiteral("Street/Paved")));
}

// A 3-D model style of the user's own file: named after the file (numbered
// when taken), its copies in the model, one undo step; a file the reader
// refuses makes no style and the palette says why.
TEST_F(StudioStyleDocksTest, PaletteMakesA3dModelStyleOfTheUsersFileUndoably)
{
    openSampleWithStyles();
    kvon::StylePaletteWidget* panel = palette();
    ASSERT_NE(panel, nullptr);
    // The model's data folder itself and not its Styles folder, because a 3-D model style also
    // puts files under content/Models.
    const QString files = QString::fromStdWString(app->ActiveDocument()->Model()->getModelDataFolder());
    // Lies outside the model and is removed with everything in it at the end of the test.
    QTemporaryDir user;
    const QString bench = user.filePath(QStringLiteral("bench.obj")), notes = user.filePath(QStringLiteral("notes.obj"));
    ASSERT_TRUE(oriv::test::writeObjModel(bench));
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("no model here\n") > 0);
    // Closing flushes the text to disk, so the reader later finds the full content.
    text.close();

    QString id;
    ASSERT_TRUE(panel->newModelStyle(bench, &id)) << panel->statusText().toStdString();
    // The id joins the 3D Model catalogue and the file name without its extension: bench.obj gives
    // 3D Model/bench.
    EXPECT_EQ(id, QStringLiteral("3D Model/bench"));
    EXPECT_TRUE(QFileInfo::exists(files + QStringLiteral("content/Styles/3D Model/bench.PraxItem")));
    EXPECT_TRUE(QFileInfo::exists(files + QStringLiteral("content/Models/bench/bench.obj")));
    EXPECT_TRUE(QFileInfo::exists(files + QStringLiteral("content/Models/bench/bench.mtl"))) << "with its materials";
    EXPECT_TRUE(shownIds(panel->styleList()).contains(id));
    EXPECT_STREQ(app->ActiveDocument()->UndoMessage(), "Edit styles");
    QString second;
    ASSERT_TRUE(panel->newModelStyle(bench, &second));
    // Making a style of the same file again is not refused; the name gets a number, as with copies
    // of a style.
    EXPECT_EQ(second, QStringLiteral("3D Model/bench 2"));

    // The id argument may be left out.
    EXPECT_FALSE(panel->newModelStyle(notes));
    EXPECT_TRUE(panel->statusText().startsWith(QStringLiteral("No 3-D model style was made: The 3-D model 'notes.obj'")))
        << panel->statusText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(files + QStringLiteral("content/Styles/3D Model/notes.PraxItem")));

    app->ActiveDocument()->UndoSomething();
    // This undo removes the second style, so the refused notes.obj has left no undo step of its
    // own; otherwise that step would have been undone instead.
    EXPECT_FALSE(QFileInfo::exists(files + QStringLiteral("content/Styles/3D Model/bench 2.PraxItem")));
    EXPECT_FALSE(shownIds(panel->styleList()).contains(second));
}

TEST_F(StudioStyleDocksTest, PaletteMakesRenamesCopiesAndDeletesCataloguesOfAKind)
{
    openSampleWithStyles();
    kvon::StylePaletteWidget* panel = palette();
    ASSERT_NE(panel, nullptr);
    QListView* list = panel->styleList();
    const QString own = QString::fromStdWString(app->ActiveDocument()->Model()->getModelDataFolder())
                        + QStringLiteral("content/Styles/");

    // Catalogues belong to a kind.
    EXPECT_FALSE(panel->addCatalog(QStringLiteral("Imported")));
    panel->showKind(kvon::StyleType(15));
    EXPECT_TRUE(panel->catalogs().contains(QStringLiteral("Street")));
    ASSERT_TRUE(panel->addCatalog(QStringLiteral("Imported")));
    // A new catalogue has no styles, but its folder holds this file from the start.
    EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral("Street/Imported/.keepme")));
    // The new catalogue becomes the shown one, which is why the list is empty in the next check.
    EXPECT_EQ(panel->shownCatalog(), QStringLiteral("Street/Imported"));
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_STREQ(app->ActiveDocument()->UndoMessage(), "Edit styles");
    EXPECT_FALSE(panel->addCatalog(QStringLiteral("a|b")));

    // A style in it, then the catalogue renamed, copied and deleted with its styles.
    ASSERT_TRUE(QFile::copy(own + QStringLiteral("Street/Concrete.PraxItem"),
                            own + QStringLiteral("Street/Imported/Slab.PraxItem")));
    // Slab was copied on disk directly, so the styles must be read again before the list can show
    // it.
    app->ActiveDocument()->Model()->GetStyleUIWrapper()->refreshStyles();
    EXPECT_EQ(shownIds(list), QStringList{QStringLiteral("Street/Imported/Slab")});
    // Works on the shown catalogue, so only the new name is passed. The styles inside change their
    // ids with it: Street/Imported/Slab becomes Street/Old/Slab.
    ASSERT_TRUE(panel->renameCatalog(QStringLiteral("Old")));
    EXPECT_EQ(panel->shownCatalog(), QStringLiteral("Street/Old"));
    EXPECT_EQ(shownIds(list), QStringList{QStringLiteral("Street/Old/Slab")});
    EXPECT_FALSE(panel->catalogs().contains(QStringLiteral("Street/Imported")));
    // Copying does not change which catalogue is shown: deleteCatalog() below still removes
    // Street/Old and not Street/Older.
    ASSERT_TRUE(panel->copyCatalog(QStringLiteral("Older")));
    EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral("Street/Older/Slab.PraxItem")));
    // A taken catalogue name is refused, unlike a taken style name in duplicateStyle(), which gets
    // a number.
    EXPECT_FALSE(panel->copyCatalog(QStringLiteral("Older"))) << "taken";
    ASSERT_TRUE(panel->deleteCatalog());
    EXPECT_FALSE(QFileInfo::exists(own + QStringLiteral("Street/Old")));
    EXPECT_FALSE(panel->catalogs().contains(QStringLiteral("Street/Old")));
    // The kind's own catalogue is never renamed or deleted from here.
    panel->showCatalog(QStringLiteral("Street"));
    EXPECT_FALSE(panel->deleteCatalog());
    EXPECT_FALSE(panel->renameCatalog(QStringLiteral("Roads")));
    EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral("Street/Concrete.PraxItem")));

    // Undone, the deleted catalogue is back with its style.
    app->ActiveDocument()->UndoSomething();
    // The two refused calls on Street came after the deletion, yet a single undo brings Street/Old
    // back, so they added no undo step.
    EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral("Street/Old/Slab.PraxItem")));
    EXPECT_TRUE(panel->catalogs().contains(QStringLiteral("Street/Old")));
}

TEST_F(StudioStyleDocksTest, RulesAreKeptInTheModelAndAppliedAsOneUndoStep)
{
    openSampleWithStyles();
    kvon::StyleRulesWidget* panel = rules();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->rules().empty());
    kvon::MarrowUIWrapper* wrapper = app->ActiveDocument()->Model()->GetStyleUIWrapper();
    const std::wstring file = wrapper->styleRulesFile();
    ASSERT_FALSE(file.empty());
    const std::wstring before = roadStyle(L"Main Street");
    // The second road serves as the control: the rule's expression does not match it, so its style
    // must not change.
    const std::wstring millLane = roadStyle(L"Mill Lane");

    // enabled is not set here. The rule applies further down, so a new rule is enabled by default.
    kvon::StyleRule rule;
    rule.name = L"Main roads";
    rule.layer = L"Road";
    rule.expression = L"Name = 'Main Street'";
    rule.styleId = L"Street/Concrete";
    ASSERT_TRUE(panel->addRule(rule));
    EXPECT_STREQ(app->ActiveDocument()->UndoMessage(), "Edit style rules");
    auto* list = panel->findChild<QTreeWidget*>(QStringLiteral("StyleRulesList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Main roads"));
    // The rules file holds it.
    std::vector<kvon::StyleRule> stored;
    std::wstring error;
    // Reads the file itself and not the panel's copy, which shows that addRule() has already
    // written the rule to disk.
    ASSERT_TRUE(kvon::ModelUpgrade::Version_15_0::StyleRuleIO::ReadStyleRules(file, stored, error));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front(), rule);

    // Applied: the matching road takes the style, the other keeps its own.
    EXPECT_EQ(panel->applyRules(), 1);
    EXPECT_EQ(roadStyle(L"Main Street"), L"Street/Concrete");
    EXPECT_EQ(roadStyle(L"Mill Lane"), millLane);
    EXPECT_STREQ(app->ActiveDocument()->UndoMessage(), "Apply style rules");
    EXPECT_TRUE(panel->statusText().contains(QLatin1String("1 feature"))) << panel->statusText().toStdString();
    // Again: nothing left to change, no second step.
    EXPECT_EQ(panel->applyRules(), 0);

    app->ActiveDocument()->UndoSomething();
    // One undo brings back the old style, which also shows that the second applyRules() added no
    // step; otherwise this undo would have been spent on it.
    EXPECT_EQ(roadStyle(L"Main Street"), before);

    // A disabled rule applies nothing; removing keeps the file in step.
    kvon::StyleRule off = rule;
    // Changes a copy, so that the enabled rule and the disabled one can be told apart in the
    // comparison at the end.
    off.enabled = false;
    ASSERT_TRUE(panel->replaceRule(0, off));
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // 0 means that nothing had to change; a refused set of rules gives -1 instead.
    EXPECT_EQ(panel->applyRules(), 0);
    EXPECT_EQ(roadStyle(L"Main Street"), before);
    ASSERT_TRUE(panel->removeRule(0));
    ASSERT_TRUE(kvon::ModelUpgrade::Version_15_0::StyleRuleIO::ReadStyleRules(file, stored, error));
    // stored still held the rule from the first read, so an empty result also shows that reading
    // replaces the old content and does not add to it.
    EXPECT_TRUE(stored.empty());
    EXPECT_TRUE(panel->rules().empty());

    // Rule edits are undo steps of their own: undone, the panel reads the rule back.
    app->ActiveDocument()->UndoSomething();
    ASSERT_EQ(panel->rules().size(), 1u);
    // The undo takes back the removal only, so the rule returns in its disabled form and not as it
    // was first added.
    EXPECT_EQ(panel->rules().front(), off);
}

TEST_F(StudioStyleDocksTest, RulesThatCannotApplyAreRefusedBeforeAnythingIsWritten)
{
    openSampleWithStyles();
    kvon::StyleRulesWidget* panel = rules();
    ASSERT_NE(panel, nullptr);
    const std::wstring before = roadStyle(L"Main Street");
    kvon::MarrowUIWrapper* wrapper = app->ActiveDocument()->Model()->GetStyleUIWrapper();
    // Returns the reason why a rule cannot apply, or an empty text when it can.
    const auto& check = wrapper->styleQueries().checkRule;
    ASSERT_TRUE(bool(check));

    struct Case {
        const wchar_t* layer;
        const wchar_t* expression;
        const wchar_t* style;
        const char* says;
    };
    // Each row breaks one thing: an unknown layer, an expression that stops after the equals sign,
    // a column that does not exist, a Railway style on roads, and a layer that takes no styles.
    const Case cases[] = {
        {L"Nowhere", L"", L"Street/Concrete", "no layer"},
        {L"Road", L"Name = ", L"Street/Concrete", "does not read"},
        {L"Road", L"NoSuchColumn = 1", L"Street/Concrete", "does not read"},
        {L"Road", L"", L"Railway/Ballast Grey", "does not suit"},
        {L"PointCloud", L"", L"Street/Concrete", "takes no style"},
    };
    for (const Case& c : cases) {
        kvon::StyleRule good;
        good.name = L"Good";
        good.layer = L"Road";
        good.styleId = L"Street/Concrete";
        kvon::StyleRule bad;
        bad.name = L"Bad";
        bad.layer = c.layer;
        bad.expression = c.expression;
        bad.styleId = c.style;
        EXPECT_NE(QString::fromStdWString(check(bad)).indexOf(QLatin1String(c.says)), -1)
            << c.says << ": " << QString::fromStdWString(check(bad)).toStdString();
        // With a good rule before it, still nothing is written.
        std::wstring message;
        // The valid rule comes first on purpose: if rules were written one by one, Main Street
        // would have its new style before the bad rule was reached. The result is -1 and the road
        // is unchanged, so the whole set is checked before the first write.
        EXPECT_EQ(wrapper->ruleApplier()({good, bad}, message), -1) << c.says;
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(roadStyle(L"Main Street"), before) << c.says;
    }
    // Builds the rule in a lambda that is called on the spot. Its layer and expression stay empty
    // and it still passes, so an empty layer is accepted while an unknown one is refused.
    EXPECT_TRUE(check([] {
                    kvon::StyleRule every;
                    every.name = L"Every road";
                    every.styleId = L"Street/Asphalt";
                    return every;
                }())
                    .empty());

    // The dialog keeps a refused rule open and says why.
    kvon::StyleRuleDialog dialog(*wrapper, kvon::StyleRule{L"Bad", L"Road", L"Name = ", L"Street/Concrete", true}, panel);
    // Called directly, without showing the dialog, so no event loop waits for a user. The result
    // is not Accepted because the dialog did not close.
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_NE(dialog.problem().indexOf(QLatin1String("does not read")), -1);
    kvon::StyleRuleDialog blank(*wrapper, kvon::StyleRule{}, panel);
    // The problem is available as soon as the dialog is built, before anyone tries to accept it.
    EXPECT_EQ(blank.problem(), QStringLiteral("The rule needs a name."));
}

// A rule whose style fails its own checks writes nothing and says why; off,
// it keeps no other rule from applying.
TEST_F(StudioStyleDocksTest, ARuleWhoseStyleFailsItsChecksAppliesNothing)
{
    openSampleWithStyles();
    kvon::StyleRulesWidget* panel = rules();
    ASSERT_NE(panel, nullptr);
    kvon::MarrowUIWrapper* wrapper = app->ActiveDocument()->Model()->GetStyleUIWrapper();
    // A default StreetStyle has no material group, which is the reason quoted in the status text
    // below. It is added straight to the style manager, so no style file is needed.
    ASSERT_TRUE(wrapper->getStyleManager()->addStyle(L"Street/Unfinished", kvon::StreetStyle()));
    const std::wstring before = roadStyle(L"Main Street");

    // The fields are name, layer, expression, style and enabled. With an empty expression the rule
    // covers every road, Main Street included.
    const kvon::StyleRule good{L"Every road", L"Road", L"", L"Street/Concrete", true};
    kvon::StyleRule bad{L"Unfinished", L"Road", L"Name = 'Main Street'", L"Street/Unfinished", true};
    // The panel takes this rule although its style cannot be applied; the refusal comes only from
    // applyRules().
    ASSERT_TRUE(panel->addRule(bad));
    ASSERT_TRUE(panel->addRule(good));
    // One bad rule stops the whole set: the valid rule after it changes nothing either, as the
    // unchanged road shows.
    EXPECT_EQ(panel->applyRules(), -1);
    EXPECT_EQ(roadStyle(L"Main Street"), before);
    // The message names the rule first, then the style, then the reason on a line of its own.
    EXPECT_TRUE(panel->statusText().contains(QLatin1String(
        "Unfinished: The style Street/Unfinished cannot be applied:\nMissing material group.")))
        << panel->statusText().toStdString();

    bad.enabled = false;
    ASSERT_TRUE(panel->replaceRule(0, bad));
    // The exact number depends on how many roads the sample has, so only a change is required.
    EXPECT_GT(panel->applyRules(), 0);
    EXPECT_EQ(roadStyle(L"Main Street"), L"Street/Concrete");
}

TEST_F(StudioStyleDocksTest, RulesFileChangedUnderneathIsReadAgain)
{
    // The shipped styles are not needed here, because the rule is only read and never applied.
    openSample();
    // The panel is opened before the file is written, so it starts without the rule and has to
    // pick it up later.
    kvon::StyleRulesWidget* panel = rules();
    ASSERT_NE(panel, nullptr);
    kvon::MarrowUIWrapper* wrapper = app->ActiveDocument()->Model()->GetStyleUIWrapper();
    kvon::StyleRule rule{L"From the file", L"Road", L"", L"Street/Asphalt", true};
    // Writes past the panel, which does not learn of the change until updateRuleExplorer() is
    // called.
    ASSERT_TRUE(kvon::ModelUpgrade::Version_15_0::StyleRuleIO::WriteStyleRules(wrapper->styleRulesFile(), {rule}));
    // As undo does when it changed a file of the rules folder.
    wrapper->updateRuleExplorer();
    ASSERT_EQ(panel->rules().size(), 1u);
    EXPECT_EQ(panel->rules().front(), rule);
}

} // namespace
