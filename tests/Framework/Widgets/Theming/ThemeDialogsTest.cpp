// The feature theme dialog and the themes panel driven as a user drives
// them: the dialog offscreen, modal, on the sample model with the model
// session's explorer; each Add, Edit and Duplicate leaves one undo step.

#include "Framework/Views/ViewTestSupport.h"
#include "Framework/Widgets/ModelExplorerTree/ExplorerSessionTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModelSession.h>
#include <Framework/Widgets/LineEditWithHideableUnit.h>
#include <Framework/Widgets/ModelExplorerTree/AModelExplorerItem.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>
#include <Framework/Widgets/ModelExplorerTree/SubTypeItem.h>
#include <Framework/Widgets/Theming/ColorTableModel.h>
#include <Framework/Widgets/Theming/ColorTablePreview.h>
#include <Framework/Widgets/Theming/PointCloudShadingModel.h>
#include <Framework/Widgets/Theming/PointCloudShadingPropertiesDlg.h>
#include <Framework/Widgets/Theming/TerrainShadingModel.h>
#include <Framework/Widgets/Theming/TerrainShadingPropertiesDlg.h>
#include <Framework/Widgets/Theming/ThemePropertiesDlg.h>
#include <Framework/Widgets/Theming/ThemingFilterProxy.h>
#include <Framework/Widgets/Theming/ThemingModel.h>
#include <Framework/Widgets/Theming/ThemingWidget.h>
#include <Framework/Widgets/Theming/ThemingTreeView.h>
#include <Framework/Widgets/Theming/UserColorTableDlg.h>

#include <Oriv_CoreAPI/ThemingFactory.h>
#include <Oriv_CoreAPI/TerrainShading.h>
#include <Oriv_CoreAPI/ThemingItem.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/PointCloud.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/FileDialogAnswer.h>
#include <common/LasTestFile.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTableView>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <functional>

namespace themedlgtest {

using Role = kvon::AModelExplorerItem::UserData;

// Every fixture test starts with the base fixture's document, model and view, a model explorer
// session on top of them, and an empty list of undo checkpoints. Tests reach the dialogs either by
// constructing them directly on `doc`, or by clicking a panel button that opens them modally.
class ThemeDialogsTest : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // about here; otherwise the lines below would use a model, document or view that may not
        // have been set up.
        ASSERT_FALSE(HasFatalFailure());
        // The session is built from the fixture's model, document and view, so it can be made only
        // after the base SetUp.
        session = std::make_unique<kvon::mxtest::ExplorerSession>(model.get(), doc, view);
        explorer = session->model();
        ASSERT_NE(explorer, nullptr);
        themes = doc->GetThemingModel();
        themes->setModel(view);
        // Tests count checkpoints from zero, for instance by expecting a size of 1 after the first
        // Add, so whatever the set-up recorded is dropped last.
        doc->checkpoints.clear();
    }
    void TearDown() override
    {
        // The session was built on the model, document and view of the base fixture, so it goes
        // before they are torn down. `explorer` was obtained from the session and must not be used
        // after this.
        session.reset();
        DocumentViewFixture::TearDown();
    }

    // Hangs a subset under a class or under another subset and returns its index. The parent must
    // be a valid index of `explorer`, because its item is used without a check. The id becomes
    // part of the path a theme stores: id 1 directly under Building is expected back as "/1".
    QModelIndex addSubset(const QModelIndex& parent, quint64 id, const QString& name, const QString& filter)
    {
        auto* subset = new kvon::SubTypeItem(name, filter, QString());
        subset->setData(id, Role::IdRole);
        subset->setData(kvon::SubTypeItem::NewGuid(), Role::GuidRole);
        // The class name is copied from the parent, so a subset nested in another subset still
        // carries the class at the top: Taller gets "Building" through Tall.
        subset->setData(parent.data(Role::ClassNameRole), Role::ClassNameRole);
        QList<QStandardItem*> row;
        subset->createRow(row);
        // appendRow hands the row's items over to the parent item, so nothing is deleted here. The
        // index can be asked for only afterwards, since an item outside a model has no valid
        // index.
        explorer->itemFromIndex(parent)->appendRow(row);
        return explorer->indexFromItem(subset);
    }

    // Counts the undo checkpoints whose text matches exactly. Tests that must exclude steps with
    // other texts also check the size of the whole list.
    int steps(const QString& text) const
    {
        int n = 0;
        for (const auto& c : doc->checkpoints)
            n += c.text == text ? 1 : 0;
        return n;
    }
    // Callers append the theme id and ".json" directly, so this relies on the folder path ending
    // in a separator.
    QString folder() const { return QString::fromStdWString(themes->themingFolder(doc)); }

    // Owns the explorer session; `explorer` below is a plain pointer taken from it and lives no
    // longer than it does.
    std::unique_ptr<kvon::mxtest::ExplorerSession> session;
    kvon::ModelExplorerModel* explorer = nullptr;
    kvon::ThemingModel* themes = nullptr;
};

// Finds a child by object name, so the names in the tests must match those in the dialogs. T may
// be a base class: "minValEdit" is found both as QLineEdit and as LineEditWithHideableUnit.
template <class T>
T* child(QWidget* w, const char* name)
{
    T* found = w->findChild<T*>(QLatin1String(name));
    // An ASSERT cannot be used in a function that returns a value, so a missing child is reported
    // here and null is returned. Tests that keep the pointer assert on it before using it.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QStringList comboTexts(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Picks a combo entry by its data instead of its text or position, so the tests do not depend on
// display names or order. Setting the index that is already current emits no change signal, so a
// test that needs the reaction to a choice goes through another entry first.
void chooseData(QComboBox* combo, const QVariant& data)
{
    const int i = combo->findData(data);
    // findData gives -1 when nothing matches, and index -1 would clear the combo. The ASSERT
    // returns from this helper only; the calling test goes on with the old choice.
    ASSERT_GE(i, 0) << data.toString().toStdString();
    combo->setCurrentIndex(i);
}

// Runs `act` on the theme dialog once the panel has opened it modally;
// `act` ends it (OK or Cancel).
template <class Dialog>
void whenDialogOpens(const std::function<void(Dialog*)>& act)
{
    // The counter and the callable are shared and captured by copy because the polling outlives
    // this function: it runs later, inside the event loop of the modal dialog. For the same reason
    // this must be called before the click that opens the dialog, which returns only once the
    // dialog has closed.
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=] {
        // A modal widget of another type does not match and polling goes on. That lets a test wait
        // for a message box while the file dialog before it is still open.
        if (auto* dlg = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            act(dlg);
            return;
        }
        // After 500 waits of 10 ms, about five seconds, polling stops without running `act`. Tests
        // notice this through captured values that keep their start value.
        if (++*tries < 500)
            QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

void pressOk(QDialog* dlg)
{
    QPushButton* ok = dlg->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
    // click() does nothing on a disabled button, so a form that cannot be accepted is reported
    // here as such and not only through its later effects.
    ASSERT_TRUE(ok->isEnabled());
    ok->click();
}

} // namespace themedlgtest

using themedlgtest::ThemeDialogsTest;

// Classes with features and their subsets that match any, sorted and
// indented; the distributions that suit the property; the range and the
// proposed number of rules from the data; the settings it hands on.
TEST_F(ThemeDialogsTest, DialogOffersWhatHasDataAndProposesRulesFromIt)
{
    // The sample heights are 7, 10.5 and 14. "Height > 8" keeps two of them, "Height > 12" keeps
    // one, "Height > 100" keeps none, and "Height >" is incomplete. The subsets are added before
    // the dialog is constructed, since its class list is read straight afterwards.
    const QModelIndex building = explorer->getModelExplorerItemIndex("Building", QString());
    ASSERT_TRUE(building.isValid());
    const QModelIndex tall = addSubset(building, 1, "Tall", "Height > 8");
    // Id 1 is used again here under Tall; the ids only tell apart the subsets of one parent.
    addSubset(tall, 1, "Taller", "Height > 12");
    addSubset(building, 2, "Empty", "Height > 100");
    addSubset(building, 3, "Broken", "Height >");

    kvon::ThemePropertiesDlg dlg(doc, themes, explorer);
    auto* classes = themedlgtest::child<QComboBox>(&dlg, "featureClassCombo");
    auto* property = themedlgtest::child<QComboBox>(&dlg, "propertyCombo");
    auto* distribution = themedlgtest::child<QComboBox>(&dlg, "distributionCombo");
    auto* rules = themedlgtest::child<QSpinBox>(&dlg, "numRulesSpinBox");
    auto* minEdit = themedlgtest::child<QLineEdit>(&dlg, "minValEdit");
    auto* maxEdit = themedlgtest::child<QLineEdit>(&dlg, "maxValEdit");
    ASSERT_TRUE(classes && property && distribution && rules && minEdit && maxEdit);

    const QStringList listed = themedlgtest::comboTexts(classes);
    ASSERT_GE(listed.size(), 3);
    // Only the first three entries are compared, as the sample model may list more classes after
    // Building. The indent grows by one space per level.
    EXPECT_EQ(listed.mid(0, 3), QStringList({"Building", " - Tall", "  - Taller"}));
    EXPECT_FALSE(listed.contains(" - Empty")) << "a subset without features";
    EXPECT_FALSE(listed.contains(" - Broken")) << "a filter that does not parse";
    QStringList sorted = themedlgtest::comboTexts(property);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(themedlgtest::comboTexts(property), sorted) << "properties listed alphabetically";
    EXPECT_FALSE(themedlgtest::comboTexts(property).contains("Geometry"));

    // `code` is the data of the distribution entry, `distributions` the number of entries offered
    // for the property, and `maximum` the upper limit of the rules spin box. The texts are what
    // the two range fields must show.
    struct Case {
        const char* property;
        int code;
        int distributions;
        int rules, maximum;
        bool rulesEnabled;
        const char* min;
        const char* max;
    };
    // Heights 7, 10.5 and 14; names "Kiosk", "Library", "Town hall".
    const Case cases[] = {
        {"Height", 1, 6, 3, 3, true, "7", "14"},
        {"Height", 0, 6, 3, 3, false, "7", "14"},
        {"Name", 1, 2, 3, 3, true, "Kiosk", "Town hall"},
        {"Name", 0, 2, 3, 3, false, "Kiosk", "Town hall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.code));
        themedlgtest::chooseData(property, QString::fromLatin1(c.property));
        EXPECT_EQ(distribution->count(), c.distributions);
        themedlgtest::chooseData(distribution, c.code);
        EXPECT_EQ(rules->value(), c.rules);
        EXPECT_EQ(rules->maximum(), c.maximum);
        EXPECT_EQ(rules->isEnabled(), c.rulesEnabled);
        EXPECT_EQ(minEdit->text(), c.min);
        EXPECT_EQ(maxEdit->text(), c.max);
    }

    // The subset narrows the data; its settings go to the theme.
    classes->setCurrentIndex(1);
    // Entry 1 is Tall, as checked in the listing above. Property and distribution are chosen again
    // after the class, because the range and the proposed rules must now come from the subset:
    // "Height > 8" leaves 10.5 and 14, so the minimum rises from 7 to 10.5 and two rules are
    // proposed.
    themedlgtest::chooseData(property, QStringLiteral("Height"));
    themedlgtest::chooseData(distribution, 2);
    EXPECT_EQ(minEdit->text(), "10.5");
    EXPECT_EQ(rules->value(), 2);
    kvon::api::ThemingConfig cfg;
    dlg.getConfig(cfg);
    // The theme names the class and the subset separately: className stays Building, while the
    // path, name and filter describe Tall.
    EXPECT_EQ(cfg.className, L"Building");
    EXPECT_EQ(cfg.propertyName, L"Height");
    EXPECT_EQ(cfg.subsetPath, L"/1");
    EXPECT_EQ(cfg.subsetName, L"Tall");
    EXPECT_EQ(cfg.subsetFilter, L"Height > 8");
    EXPECT_EQ(cfg.distribution, 2u);
    EXPECT_EQ(cfg.numBuckets, 2u);
    EXPECT_EQ(cfg.colors.size(), 2u) << "the preview's colours";

    // A blank name cannot be accepted.
    auto* name = themedlgtest::child<QLineEdit>(&dlg, "themeNameEdit");
    auto* ok = dlg.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
    // Three spaces are not an empty string, so this tells a check for a blank name from one for an
    // empty name only.
    name->setText("   ");
    EXPECT_FALSE(ok->isEnabled());
    name->setText("Heights");
    EXPECT_TRUE(ok->isEnabled());
}

// A length property's range shows with its length unit; a text property
// shows as stored, without one.
TEST_F(ThemeDialogsTest, LengthRangeShowsWithItsUnit)
{
    kvon::ThemePropertiesDlg dlg(doc, themes, explorer);
    auto* property = themedlgtest::child<QComboBox>(&dlg, "propertyCombo");
    auto* minEdit = themedlgtest::child<kvon::LineEditWithHideableUnit>(&dlg, "minValEdit");
    auto* maxEdit = themedlgtest::child<kvon::LineEditWithHideableUnit>(&dlg, "maxValEdit");
    ASSERT_TRUE(property && minEdit && maxEdit);
    // The text property comes first so that the switch to Height has to turn the unit on in fields
    // that were showing none.
    themedlgtest::chooseData(property, QStringLiteral("Name"));
    EXPECT_EQ(minEdit->text(), "Kiosk");
    EXPECT_FALSE(minEdit->isUnitVisible());
    themedlgtest::chooseData(property, QStringLiteral("Height"));
    EXPECT_EQ(minEdit->text(), "7");
    EXPECT_EQ(maxEdit->text(), "14");
    EXPECT_TRUE(minEdit->isUnitVisible());
    EXPECT_TRUE(maxEdit->isUnitVisible());
    EXPECT_EQ(minEdit->unitType(), kvon::UT_Length);
}

// Theme rows keep a little room around their text.
TEST_F(ThemeDialogsTest, ThemeRowsArePadded)
{
    // A plain item model is enough, as only the row height matters. It is declared before the view
    // and therefore outlives it.
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Heights")));
    kvon::ThemingTreeView padded;
    padded.setModel(&model);
    padded.show();
    // The layout is forced here and again after the style change, so that visualRect does not
    // return a height from a pending or earlier layout.
    padded.doItemsLayout();
    const int withPadding = padded.visualRect(model.index(0, 0)).height();
    // Clearing the view's own style sheet gives the baseline with the same view, font and item.
    // The difference is thus the padding alone, 2 + 2 = 4 pixels, whatever the platform's row
    // height is.
    padded.setStyleSheet(QString());
    padded.doItemsLayout();
    const int without = padded.visualRect(model.index(0, 0)).height();
    EXPECT_EQ(withPadding, without + 4) << "2 px above and below";
}

// With one rule the picked start colour is the only colour: both fields show it.
TEST_F(ThemeDialogsTest, OneRuleShowsThePickedStartColourInBothFields)
{
    kvon::ThemePropertiesDlg dlg(doc, themes, explorer);
    themedlgtest::chooseData(themedlgtest::child<QComboBox>(&dlg, "propertyCombo"), QStringLiteral("Height"));
    auto* rules = themedlgtest::child<QSpinBox>(&dlg, "numRulesSpinBox");
    auto* startEdit = themedlgtest::child<QLineEdit>(&dlg, "startColorEdit");
    auto* endEdit = themedlgtest::child<QLineEdit>(&dlg, "endColorEdit");
    ASSERT_TRUE(rules && startEdit && endEdit);
    // The number of rules is set before the colour is picked, since with one rule the picked
    // colour has to reach the end field as well.
    rules->setValue(1);
    const QColor picked(200, 30, 40);
    // The slot is called by name, which avoids opening a colour dialog. invokeMethod returns false
    // when no such slot exists, so renaming it fails here and not in the colour checks.
    ASSERT_TRUE(QMetaObject::invokeMethod(&dlg, "onSetStartColor", Q_ARG(QColor, picked)));
    // The fields show a colour as their background, so the palette's Base colour is compared and
    // not the text.
    EXPECT_EQ(startEdit->palette().color(QPalette::Base), picked);
    EXPECT_EQ(endEdit->palette().color(QPalette::Base), picked);
    rules->setValue(2);
    EXPECT_NE(endEdit->palette().color(QPalette::Base), picked) << "two rules show their own end colour";
}

// User-defined colours stop at 256 rules in both directions; loading a
// stored theme restores its settings, and one the form cannot show is refused.
TEST_F(ThemeDialogsTest, DialogLoadsStoredSettingsAndRefusesWhatItCannotShow)
{
    // The stored settings use values that must survive the round trip through the form: two rules
    // where the data would allow three, a transparency of 30, and one user-defined colour per
    // rule.
    kvon::ThemePropertiesDlg dlg(doc, themes, explorer);
    kvon::api::ThemingConfig cfg;
    cfg.name = L"Stored";
    cfg.className = L"Building";
    cfg.propertyName = L"Storeys";
    cfg.distribution = kvon::api::ThemingConfig::Distribution_EqualInterval;
    cfg.numBuckets = 2;
    cfg.transparency = 30;
    cfg.progressionType = kvon::api::ThemingConfig::Progression_UserDefined;
    cfg.colors = {kvon::Color(10, 20, 30), kvon::Color(200, 100, 50)};
    ASSERT_TRUE(dlg.setConfig(cfg));
    EXPECT_EQ(themedlgtest::child<QLineEdit>(&dlg, "themeNameEdit")->text(), "Stored");
    EXPECT_EQ(themedlgtest::child<QComboBox>(&dlg, "propertyCombo")->currentData().toString(), "Storeys");
    EXPECT_EQ(themedlgtest::child<QSpinBox>(&dlg, "numRulesSpinBox")->value(), 2);
    EXPECT_EQ(themedlgtest::child<QComboBox>(&dlg, "cbPaletteType")->currentIndex(), 3);
    const auto* preview = dlg.findChild<kvon::ColorTablePreview*>();
    ASSERT_NE(preview, nullptr);
    // The colours must reach the preview as well as the form, and in order: the last one checked
    // is the second stored colour.
    ASSERT_EQ(preview->colors().size(), 2u);
    EXPECT_TRUE(preview->colors().back() == kvon::Color(200, 100, 50));
    kvon::api::ThemingConfig out;
    dlg.getConfig(out);
    EXPECT_EQ(out.transparency, 30);
    EXPECT_TRUE(out.colors == cfg.colors);

    // A second dialog is used so that settings already loaded cannot influence the refusals. Each
    // case starts again from the good settings and breaks one field, so a refusal can have only
    // that cause.
    kvon::ThemePropertiesDlg other(doc, themes, explorer);
    kvon::api::ThemingConfig bad = cfg;
    bad.propertyName = L"Gone";
    EXPECT_FALSE(other.setConfig(bad));
    bad = cfg;
    bad.className = L"NoSuchClass";
    EXPECT_FALSE(other.setConfig(bad));
    bad = cfg;
    bad.numBuckets = 5; // Storeys has 3 values
    EXPECT_FALSE(other.setConfig(bad));
}

// Import asks in the user-data folder for JSON files; a file that gives no
// themes is reported in a critical box.
TEST_F(ThemeDialogsTest, PanelImportAsksForJsonInTheUserFolderAndReportsAFailure)
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    ASSERT_NE(app, nullptr);
    QTemporaryDir userData;
    ASSERT_TRUE(userData.isValid());
    // The user-data path belongs to the application object, which is shared beyond this test. It
    // is saved here and put back right after the click, before the results are checked.
    const QString savedUserData = app->GetUserDataPath();
    app->SetUserDataPath(userData.path());
    const QString broken = userData.filePath("broken.json");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{ not json");
    }

    kvon::ThemingWidget panel(kvon::ThemingType_Feature);
    panel.setModel(doc);
    auto* import = themedlgtest::child<QToolButton>(&panel, "bttImport");
    ASSERT_TRUE(import);
    // The dialogs are gone by the time click() returns, so what they showed is copied into these
    // variables and compared afterwards. Capturing them by reference works because the click is
    // still running while the lambdas fill them.
    QString caption, folder, boxTitle, boxText;
    QStringList filters;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    themedlgtest::whenDialogOpens<QFileDialog>([&](QFileDialog* dialog) {
        caption = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        // The answer to the message box is armed before the file is chosen: choosing it ends the
        // file dialog, and the box then opens within the same click, with no chance to arm
        // anything in between. Until then the poll sees the file dialog and keeps waiting.
        themedlgtest::whenDialogOpens<QMessageBox>([&](QMessageBox* box) {
            boxTitle = box->windowTitle();
            boxText = box->text();
            icon = box->icon();
            box->accept();
        });
        oriv::test::chooseFile(dialog, broken);
    });
    // This switch is application-wide too. Its earlier value is restored, whatever it was, so that
    // later tests are not affected.
    const bool dialogs = app->IsUseDialogsEnabled();
    app->SetUseDialogsEnabled(true);
    import->click();
    app->SetUseDialogsEnabled(dialogs);
    app->SetUserDataPath(savedUserData);

    EXPECT_EQ(caption, "Import Themes");
    // Both paths go through QDir::absolutePath, so a difference in notation such as a trailing
    // separator does not matter.
    EXPECT_EQ(folder, QDir(userData.path()).absolutePath());
    EXPECT_EQ(filters, QStringList({"Json Files (*.json)", "All Files (*.*)"}));
    EXPECT_EQ(boxTitle, "Import Failed");
    EXPECT_EQ(boxText, "Not all themes could be imported successfully. Please view the log for more information.");
    EXPECT_EQ(icon, QMessageBox::Critical);
}

// Add, Edit and Duplicate from the panel through the dialog: each leaves its
// theme file and one undo step; a cancelled edit changes nothing.
TEST_F(ThemeDialogsTest, PanelAddsEditsAndDuplicatesThroughTheDialogOneStepEach)
{
    kvon::ThemingWidget panel(kvon::ThemingType_Feature);
    panel.setModel(doc);
    auto* add = themedlgtest::child<QToolButton>(&panel, "bttNewTheme");
    auto* edit = themedlgtest::child<QToolButton>(&panel, "bttEditTheme");
    auto* duplicate = themedlgtest::child<QToolButton>(&panel, "bttDuplicate");
    ASSERT_TRUE(add && edit && duplicate);
    ASSERT_TRUE(add->isEnabled());
    // Nothing is selected yet, so there is no theme to edit.
    EXPECT_FALSE(edit->isEnabled());

    themedlgtest::whenDialogOpens<kvon::ThemePropertiesDlg>([](kvon::ThemePropertiesDlg* dlg) {
        dlg->findChild<QLineEdit*>("themeNameEdit")->setText("Heights");
        // The order matters: choosing a property or a distribution sets a new proposal for the
        // number of rules, so the rules come last. Set earlier, the 2 could be overwritten.
        themedlgtest::chooseData(dlg->findChild<QComboBox*>("propertyCombo"), QStringLiteral("Height"));
        themedlgtest::chooseData(dlg->findChild<QComboBox*>("distributionCombo"), 2);
        dlg->findChild<QSpinBox*>("numRulesSpinBox")->setValue(2);
        themedlgtest::pressOk(dlg);
    });
    add->click();
    // click() returns only after the dialog has closed, so the new row can be checked at once.
    ASSERT_EQ(themes->rowCount(), 1);
    auto* row = dynamic_cast<kvon::ThemingModelItem*>(themes->item(0));
    ASSERT_NE(row, nullptr);
    // The theme is kept across the steps below. Later checks read it through this variable, which
    // shows that Edit changed this very theme and did not put another in its place.
    const auto theme = row->theme();
    EXPECT_EQ(theme->name(), L"Heights");
    EXPECT_TRUE(theme->enabled());
    EXPECT_EQ(theme->getNumValidBuckets(), 2u);
    // With no theming folder the path stays empty and the existence check fails, where a bare
    // "<id>.json" would be looked up in the current directory.
    const QString file = panel.model()->themingFolder(doc).empty()
                             ? QString()
                             : folder() + QString::fromStdWString(theme->id()) + ".json";
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(steps("Add theme"), 1);
    // Together with the check before it, this excludes an additional step under another text.
    EXPECT_EQ(doc->checkpoints.size(), 1u);

    // Edit: the dialog opens on the theme's settings.
    panel.treeView()->selectionModel()->select(panel.proxy()->index(0, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(edit->isEnabled());
    // Stays at -1 if the dialog never opens, so the comparison with 2 below also proves that it
    // did.
    int shownRules = -1;
    themedlgtest::whenDialogOpens<kvon::ThemePropertiesDlg>([&shownRules](kvon::ThemePropertiesDlg* dlg) {
        auto* rules = dlg->findChild<QSpinBox*>("numRulesSpinBox");
        shownRules = rules->value();
        rules->setValue(3);
        themedlgtest::pressOk(dlg);
    });
    edit->click();
    EXPECT_EQ(shownRules, 2);
    EXPECT_EQ(theme->getNumValidBuckets(), 3u);
    EXPECT_EQ(themes->rowCount(), 1);
    EXPECT_EQ(steps("Edit theme"), 1);
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The file on disk is read, not the theme in memory, so an edit that was not saved is noticed.
    // The text includes the space after the colon and so depends on how the JSON is laid out.
    EXPECT_TRUE(stored.readAll().contains("\"numBuckets\": 3"));
    stored.close();

    themedlgtest::whenDialogOpens<kvon::ThemePropertiesDlg>([](kvon::ThemePropertiesDlg* dlg) {
        // A value is changed before the reject, as a cancel without changes would prove nothing.
        dlg->findChild<QSpinBox*>("numRulesSpinBox")->setValue(1);
        dlg->reject();
    });
    edit->click();
    EXPECT_EQ(theme->getNumValidBuckets(), 3u) << "a cancelled edit changes nothing";
    // Still one step for Add and one for Edit; the cancelled edit added none.
    EXPECT_EQ(doc->checkpoints.size(), 2u);

    // Duplicate: a disabled copy under a free name, a new id, one step.
    duplicate->click();
    // No dialog answer was armed, so Duplicate must finish without opening a modal dialog. It
    // works on the theme that is still selected.
    ASSERT_EQ(themes->rowCount(), 2);
    auto* copy = dynamic_cast<kvon::ThemingModelItem*>(themes->item(1));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->theme()->name(), L"Heights - Copy");
    EXPECT_FALSE(copy->theme()->enabled());
    EXPECT_NE(copy->theme()->id(), theme->id());
    // An empty id would also differ from the original's, so that case is excluded separately.
    EXPECT_FALSE(copy->theme()->id().empty());
    // Duplicating is recorded under the same text as adding, hence two such steps by now.
    EXPECT_EQ(steps("Add theme"), 2);

    // A taken name is replaced by a free one (no dialogs: without asking).
    themedlgtest::whenDialogOpens<kvon::ThemePropertiesDlg>([](kvon::ThemePropertiesDlg* dlg) {
        // Only the name is set, so the other settings are those the dialog proposes. The name is
        // taken by the first theme; the replacement must differ from it and still begin with its
        // seven letters.
        dlg->findChild<QLineEdit*>("themeNameEdit")->setText("Heights");
        themedlgtest::pressOk(dlg);
    });
    add->click();
    ASSERT_EQ(themes->rowCount(), 3);
    const auto third = dynamic_cast<kvon::ThemingModelItem*>(themes->item(2))->theme();
    EXPECT_NE(third->name(), L"Heights");
    EXPECT_EQ(QString::fromStdWString(third->name()).left(7), "Heights");

    // Undo takes back the last addition alone.
    doc->UndoSomething();
    // The steps so far are add, edit, duplicate and add. One undo leaves two rows, and the three
    // rules from the edit are still there.
    EXPECT_EQ(themes->rowCount(), 2);
    EXPECT_EQ(theme->getNumValidBuckets(), 3u);
}

// The asset-type filter lists each themed class once, shows only its
// themes, and returns to "View All" when the shown type's last theme goes;
// "Active Only" hides disabled themes.
TEST_F(ThemeDialogsTest, PanelFiltersThemesByAssetTypeAndEnabledState)
{
    // Creates a theme through the factory and adds it to the model without a dialog. The index
    // returned belongs to `themes`, not to the panel's proxy, so it can be passed to removeTheme
    // directly.
    auto make = [&](const wchar_t* name, const wchar_t* cls, const wchar_t* prop, bool enabled) {
        kvon::api::ThemingConfig c;
        c.name = name;
        c.className = cls;
        c.propertyName = prop;
        c.numBuckets = 2;
        c.enabled = enabled;
        auto theme = kvon::api::ThemingFactory::Instance().Create(model->Db(), c);
        return themes->addTheme(theme, false, true);
    };
    // Two themes on Building, one of them disabled, and one on Road: enough to tell the type
    // filter from the enabled filter and to leave Road with a single theme to remove.
    make(L"A", L"Building", L"Height", true);
    const QModelIndex road = make(L"R", L"Road", L"Lanes", true);
    make(L"B", L"Building", L"Storeys", false);

    kvon::ThemingWidget panel(kvon::ThemingType_Feature);
    panel.setModel(doc);
    auto* view = themedlgtest::child<QComboBox>(&panel, "comboBoxView");
    auto* activeOnly = themedlgtest::child<QCheckBox>(&panel, "checkBoxViewActiveOnly");
    ASSERT_TRUE(view && activeOnly);
    const QStringList types = themedlgtest::comboTexts(view);
    // Three entries for three themes, but one is "View All": Building is listed once although it
    // has two themes.
    ASSERT_EQ(types.size(), 3);
    EXPECT_EQ(types.front(), "View All");
    EXPECT_EQ(panel.proxy()->rowCount(), 3);

    // The type text is read from the model, so the test does not depend on how a class name is
    // displayed. findText gives -1 for no match and 0 is "View All", hence the check for a value
    // above 0.
    const int buildingType = view->findText(themes->index(0, 0).data(kvon::ThemingRole_TypeText).toString());
    ASSERT_GT(buildingType, 0);
    view->setCurrentIndex(buildingType);
    EXPECT_EQ(panel.proxy()->rowCount(), 2) << "both themes of the class";
    activeOnly->setChecked(true);
    // Both filters apply together: of Building's A and B, only A is enabled.
    ASSERT_EQ(panel.proxy()->rowCount(), 1);
    EXPECT_EQ(panel.proxy()->index(0, 0).data(Qt::EditRole).toString(), "A");
    activeOnly->setChecked(false);

    view->setCurrentIndex(view->findText(road.data(kvon::ThemingRole_TypeText).toString()));
    EXPECT_EQ(panel.proxy()->rowCount(), 1);
    themes->removeTheme(road, true);
    EXPECT_EQ(view->currentText(), "View All");
    EXPECT_EQ(panel.proxy()->rowCount(), 2);
    // Road leaves the list along with its last theme, so "View All" and Building remain, and the
    // two Building themes show again.
    EXPECT_EQ(view->count(), 2);
}

// The terrain dialog shows each change in the view at once; a range the
// shading cannot use is refused, Cancel gives the view back its own look,
// and OK adds a theme that the view shades by.
TEST_F(ThemeDialogsTest, TerrainDialogPreviewsRefusesABadRangeAndRestoresOnCancel)
{
    kvon::TerrainShadingModel* terrain = doc->GetTerrainShadingModel();
    terrain->setModel(view);
    kvon::BrivoGraphicsContext* gc = view->graphicsContext();
    ASSERT_NE(gc, nullptr);
    kvon::ThemingWidget panel(kvon::ThemingType_Terrain);
    panel.setModel(doc);
    auto* add = themedlgtest::child<QToolButton>(&panel, "bttNewTheme");
    ASSERT_TRUE(add && add->isEnabled());

    // Every start value here fails its check below if the dialog never opens, so the results
    // cannot pass by default.
    int previewed = -9;
    bool refused = false, slopeRowForAspect = false;
    QString slopeMax;
    themedlgtest::whenDialogOpens<kvon::TerrainShadingPropertiesDlg>([&](kvon::TerrainShadingPropertiesDlg* dlg) {
        auto* analysis = dlg->findChild<QComboBox*>("propertyCombo");
        themedlgtest::chooseData(analysis, 2);
        slopeMax = dlg->findChild<QLineEdit*>("maxValEdit")->text();
        // The view's shading is read while the dialog is still open, which is what makes it a test
        // of the preview; later it would show the state after Cancel.
        previewed = gc->terrainShading().analysis;
        themedlgtest::chooseData(analysis, 1);
        slopeRowForAspect = dlg->findChild<QSpinBox*>("spinBoxMinHoriSlope")->isEnabled();
        // 50 as the lowest and 10 as the highest value is a reversed range. OK must leave the
        // dialog open, and an accepted dialog would be hidden, so its visibility tells the two
        // apart.
        dlg->findChild<QLineEdit*>("minValEdit")->setText("50");
        dlg->findChild<QLineEdit*>("maxValEdit")->setText("10");
        dlg->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
        refused = dlg->isVisible();
        dlg->reject();
    });
    add->click();
    EXPECT_EQ(slopeMax, "90");
    EXPECT_EQ(previewed, kvon::TerrainShadingDrawing::Slope) << "shown while the dialog is open";
    EXPECT_TRUE(slopeRowForAspect);
    EXPECT_TRUE(refused) << "the lowest value above the highest";
    EXPECT_FALSE(gc->terrainShading().shades()) << "Cancel restores the view";
    EXPECT_EQ(terrain->rowCount(), 0);
    // The cancelled dialog leaves neither a theme nor an undo step, even though it had changed the
    // view while open.
    EXPECT_TRUE(doc->checkpoints.empty());

    int rules = 0;
    themedlgtest::whenDialogOpens<kvon::TerrainShadingPropertiesDlg>([&](kvon::TerrainShadingPropertiesDlg* dlg) {
        themedlgtest::chooseData(dlg->findChild<QComboBox*>("propertyCombo"), 0);
        rules = dlg->findChild<QSpinBox*>("numRulesSpinBox")->value();
        dlg->findChild<QLineEdit*>("themeNameEdit")->setText("Heights");
        themedlgtest::pressOk(dlg);
    });
    add->click();
    EXPECT_EQ(rules, 6) << "elevation proposes six classes";
    ASSERT_EQ(terrain->rowCount(), 1);
    EXPECT_EQ(gc->terrainShading().analysis, kvon::TerrainShadingDrawing::Elevation);
    // The range was not touched in the dialog, so the view now shades up to the highest value that
    // was proposed.
    EXPECT_EQ(gc->terrainShading().maxValue, 1000.0);
    EXPECT_EQ(steps("Add theme"), 1);
    // Exactly one file: the cancelled dialog before must not have left one behind.
    EXPECT_EQ(QDir(QString::fromStdWString(terrain->themingFolder(doc))).entryList({"*.json"}).size(), 1);
}

// A new elevation theme proposes the heights of the model's own data: its
// terrain raster's lowest and highest cell (nodata left out) and its grid
// nodes; for point clouds the heights of their LAS headers, and without a
// usable cloud the terrain's. Rows without a data source, of "INVALID", or
// naming a file outside the model's folder are left out.
TEST_F(ThemeDialogsTest, ElevationThemesProposeTheHeightsOfTheModelsData)
{
    kvon::Database* db = model->Db();
    // Terrain and PointCloud rows are inserted below, so their classes have to exist in the
    // database first.
    ASSERT_TRUE(kvon::StandardClasses::AddMissing(*db));
    const QString files = QString::fromStdWString(db->FilesPath());
    // Names are joined directly to the model's file folder. The file is closed when the lambda
    // returns, so its contents are complete before a dialog reads it.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(files + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // The cells run from 12.5 to 87.25 once -9999 is left out. A reader that kept the nodata value
    // would propose -9999 as the lowest height.
    write("ground.asc", "ncols 3\nnrows 2\nxllcorner 500000\nyllcorner 5500000\ncellsize 10\nNODATA_value -9999\n"
                        "12.5 40 87.25\n-9999 30 20\n");
    // Lies beside the model's folder, not in it. Its single cell of 9000 would become the highest
    // value if the file were read.
    write("../high.asc", "ncols 1\nnrows 1\nxllcorner 500000\nyllcorner 5500000\ncellsize 10\n9000\n");
    struct Row {
        const wchar_t* cls;
        const wchar_t* source; // null: none
        const wchar_t* uri;    // null: none
        double elevation;
    };
    const auto add = [&](const Row& r) {
        kvon::CityObject row(db, r.cls);
        ASSERT_TRUE(row.isValid());
        if (r.source)
            row.set(kvon::CityObject::_DataSourceID(), std::wstring(r.source));
        // A row gets either a file or an elevation of its own. The elevation of 0 given with the
        // raster rows is never written and so cannot pull the minimum down.
        if (r.uri)
            row.set(kvon::CityObject::_Uri(), std::wstring(r.uri));
        else if (std::wstring(r.cls) == L"Terrain")
            row.set(L"Elevation", r.elevation);
        ASSERT_GT(row.insert(), 0);
    };
    // The raster gives 12.5 to 87.25 and the grid node 5, so 5 to 87.25 is expected. Each row to
    // be left out has a value beyond that range, -50, -60 or 9000, so taking in any one of them
    // would change the minimum or the maximum.
    for (const Row& r : {Row{L"Terrain", L"dem", L"ground.asc", 0}, Row{L"Terrain", L"grid", nullptr, 5.0},
                         Row{L"Terrain", L"INVALID", nullptr, -50.0}, Row{L"Terrain", nullptr, nullptr, -60.0},
                         Row{L"Terrain", L"dem", L"../high.asc", 0}})
        add(r);

    kvon::TerrainShadingModel* terrain = doc->GetTerrainShadingModel();
    terrain->setModel(view);
    kvon::api::ThemingConfig cfg;
    {
        kvon::TerrainShadingPropertiesDlg dlg(doc, terrain);
        // Entry 2 is chosen first so that choosing 0 is a real change whatever the dialog starts
        // on, and the range is proposed anew.
        themedlgtest::chooseData(themedlgtest::child<QComboBox>(&dlg, "propertyCombo"), 2);
        themedlgtest::chooseData(themedlgtest::child<QComboBox>(&dlg, "propertyCombo"), 0);
        dlg.getConfig(cfg);
        EXPECT_EQ(cfg.minValue, 5.0);
        EXPECT_EQ(cfg.maxValue, 87.25);
    }

    kvon::PointCloudShadingModel* clouds = doc->GetPointCloudShadingModel();
    clouds->setModel(view);
    {
        kvon::PointCloudShadingPropertiesDlg dlg(doc, clouds);
        dlg.getConfig(cfg);
        EXPECT_EQ(cfg.minValue, 5.0) << "no usable point cloud: the terrain's";
        EXPECT_EQ(cfg.maxValue, 87.25);
    }
    // The third number of each point is its height, so the header spans 101.5 to 140.25. That lies
    // wholly above the terrain's 5 to 87.25, so a mixture of the two sources would show.
    write("cloud.las", oriv::test::lasFile(2, 0, {{500001, 5500001, 101.5, 2, 0, 0, 0}, {500002, 5500002, 140.25, 2, 0, 0, 0}},
                                           32633, nullptr));
    add({L"PointCloud", L"scan", L"cloud.las", 0});
    add({L"PointCloud", L"INVALID", L"cloud.las", 0});
    // A new dialog is built now that the cloud is in the database; the one above was made before
    // it existed.
    kvon::PointCloudShadingPropertiesDlg dlg(doc, clouds);
    auto* analysis = themedlgtest::child<QComboBox>(&dlg, "propertyCombo");
    for (int type : {0, 8}) {
        SCOPED_TRACE(type);
        // Another entry is chosen in between, so that entry 0 and entry 8 each have to propose the
        // range on their own and not keep what was there.
        themedlgtest::chooseData(analysis, 7);
        themedlgtest::chooseData(analysis, type);
        dlg.getConfig(cfg);
        EXPECT_EQ(cfg.minValue, 101.5);
        EXPECT_EQ(cfg.maxValue, 140.25);
    }

    // A cloud placed 50 m higher is drawn there: its range follows.
    kvon::PointCloud moved(db, L"PointCloud");
    ASSERT_TRUE(moved.isValid());
    moved.set(kvon::CityObject::_DataSourceID(), std::wstring(L"scan"));
    moved.set(kvon::CityObject::_Uri(), std::wstring(L"cloud.las"));
    // The placement is set before the insert so that it is stored with the row.
    ASSERT_TRUE(moved.setBaseXForm(kvon::Mat4d::translation(kvon::Vec3d(0.0, 0.0, 50.0))));
    ASSERT_GT(moved.insert(), 0);
    kvon::PointCloudShadingPropertiesDlg placed(doc, clouds);
    placed.getConfig(cfg);
    // The file is now used by two clouds: one in place at 101.5 to 140.25, and one raised to 151.5
    // to 190.25. The proposal covers both, so the minimum stays and only the maximum moves by 50.
    EXPECT_EQ(cfg.minValue, 101.5);
    EXPECT_EQ(cfg.maxValue, 190.25);
}

// The user colour table: bounds with the decimals their width needs, texts
// as they are, "<empty>" for an empty text; colour edits go into the theme.
TEST_F(ThemeDialogsTest, ColourTableShowsBoundsAndWritesColoursIntoTheTheme)
{
    // Builds a theme without a database, as the range and the number of buckets are given
    // directly. refresh() comes after configure(), because the buckets are worked out from those
    // settings.
    auto terrain = [](double min, double max, uint32_t buckets) {
        kvon::api::ThemingConfig c;
        c.themingType = kvon::ThemingType_Terrain;
        c.minValue = min;
        c.maxValue = max;
        c.numBuckets = buckets;
        auto theme = std::make_shared<kvon::api::TerrainShading>(nullptr);
        theme->configure(c);
        theme->refresh();
        return theme;
    };
    struct Case {
        double min, max;
        const char* from;
        const char* to;
    };
    // With one bucket, row 0 spans the whole range, with column 1 its start and column 2 its end.
    // A width of 0.05 needs four decimals, while for a width of 240 two are enough.
    for (const Case& c : {Case{0, 0.05, "0.0000", "0.0500"}, Case{10, 250, "10.00", "250.00"}}) {
        kvon::ColorTableModel table(terrain(c.min, c.max, 1));
        ASSERT_EQ(table.rowCount(), 1);
        EXPECT_EQ(table.index(0, 1).data().toString(), c.from);
        EXPECT_EQ(table.index(0, 2).data().toString(), c.to);
    }
    // Equal bounds leave no width to divide, so the theme has no buckets and the table no rows,
    // although one bucket was asked for.
    kvon::ColorTableModel none(terrain(5, 5, 1));
    EXPECT_EQ(none.rowCount(), 0) << "a theme without buckets";

    kvon::api::ThemingConfig byName;
    byName.className = L"Building";
    byName.propertyName = L"Name";
    byName.distribution = kvon::api::ThemingConfig::Distribution_IndividualValues;
    byName.numBuckets = 3;
    auto names = kvon::api::ThemingFactory::Instance().Create(model->Db(), byName);
    // The buckets come from the data, so the theme is refreshed before the dialog shows it. Three
    // names give three rows, with "Kiosk" first.
    ASSERT_TRUE(names->refresh());
    kvon::UserColorTableDlg dlg(names);
    QAbstractItemModel* table = dlg.colorTableView()->model();
    EXPECT_FALSE(dlg.colorTableView()->verticalHeader()->isVisible());
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->index(0, 1).data().toString(), "Kiosk");
    EXPECT_EQ(table->headerData(0, Qt::Horizontal).toString(), "Color");
    EXPECT_EQ(table->headerData(2, Qt::Horizontal).toString(), "To");
    // Only the colour in column 0 can be edited; the bounds follow from the theme's settings.
    EXPECT_TRUE(table->flags(table->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(table->flags(table->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(table->setData(table->index(1, 0), QColor(1, 2, 3, 200), kvon::ColorTableModel::ColorRole));
    // The colour is read from the theme itself and not back from the table, which shows that the
    // edit was passed through. The alpha of 200 has to come along.
    EXPECT_TRUE(names->getColorAtIndex(1) == kvon::Color(1, 2, 3, 200));
    // Alpha comes first: 200 is C8, followed by 01, 02 and 03.
    EXPECT_EQ(table->index(1, 0).data().toUInt(), 0xC8010203u) << "ARGB";
}

// The preview: cells side by side, the checkerboard only where something
// lets it show through.
TEST(ColorTablePreview, CellsAndCheckerboard)
{
    // This test has no fixture, so it makes sure of the application object itself; a widget cannot
    // be constructed without one.
    oriv::test::app();
    // Paints the preview into an image and returns it, so single pixels can be checked without
    // showing a window. The black background makes any pixel left unpainted differ from the
    // expected colours.
    auto draw = [](const std::vector<kvon::Color>& colors, uint16_t transparency, int width) {
        kvon::ColorTablePreview preview(nullptr);
        preview.setColors(colors, transparency);
        QImage image(width, 10, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        preview.drawPreview(&painter, QRect(0, 0, width, 10));
        return image;
    };
    const kvon::Color blue(0, 0, 255), red(255, 0, 0);
    const QImage opaque = draw({blue}, 0, 20);
    // The pixels at x = 2 and x = 7 lie on different squares of the checkerboard: the empty
    // preview below shows grey at one and white at the other. Equal colours at both therefore mean
    // that no pattern shows.
    EXPECT_EQ(opaque.pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(opaque.pixel(7, 2), qRgb(0, 0, 255)) << "no checkerboard under an opaque colour";
    const QImage half = draw({blue}, 50, 20);
    EXPECT_NE(half.pixel(2, 2), half.pixel(7, 2)) << "the checkerboard shows through";
    const QImage empty = draw({}, 0, 20);
    EXPECT_EQ(empty.pixel(2, 2), qRgb(150, 150, 150));
    EXPECT_EQ(empty.pixel(7, 2), qRgb(255, 255, 255));
    // 100 pixels for five colours make cells of 20. Each is sampled in its middle, at x = 10, 30,
    // 50, 70 and 90, away from the borders; even cells are red and odd ones blue.
    std::vector<kvon::Color> five = {red, blue, red, blue, red};
    const QImage cells = draw(five, 0, 100);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cells.pixel(20 * i + 10, 5), i % 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0)) << "cell " << i;
    // Three colours cannot each have a pixel here, so this covers the case where a cell's share of
    // the width falls below one.
    EXPECT_EQ(draw({red, blue, blue}, 0, 1).pixel(0, 5), qRgb(255, 0, 0)) << "one pixel shows the first colour";
}

// Double-clicking a bucket row edits its colour: the theme takes it, keeps
// it in its file, and the edit is one undo step; the theme dialog stays shut.
TEST_F(ThemeDialogsTest, DoubleClickOnABucketEditsItsColourInOneStep)
{
    kvon::api::ThemingConfig c;
    c.name = L"Heights";
    c.className = L"Building";
    c.propertyName = L"Height";
    c.numBuckets = 2;
    const auto theme = kvon::api::ThemingFactory::Instance().Create(model->Db(), c);
    ASSERT_TRUE(themes->addTheme(theme, true, true).isValid());
    // Adding the theme is only preparation. The list is cleared so that just the step from the
    // double click is counted.
    doc->checkpoints.clear();
    kvon::ThemingWidget panel(kvon::ThemingType_Feature);
    panel.setModel(doc);
    // Row 1 under the theme's row is the second bucket, which matches colour index 1 in the check
    // on the theme.
    const QModelIndex bucket = panel.proxy()->index(1, 0, panel.proxy()->index(0, 0));
    ASSERT_TRUE(bucket.isValid());
    EXPECT_TRUE(panel.treeView()->isExpanded(panel.proxy()->index(0, 0)));

    bool themeDialog = false;
    // whenDialogOpens waits for one type of dialog, but here either of two might open. Both are
    // answered, because a modal dialog left open would keep the call below from returning; the
    // wrong one is noted and closed.
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [&, tries, poll] {
        QWidget* modal = QApplication::activeModalWidget();
        if (qobject_cast<kvon::NewThemeDlg*>(modal)) {
            themeDialog = true;
            static_cast<QDialog*>(modal)->reject();
        } else if (auto* colours = qobject_cast<QColorDialog*>(modal)) {
            // The colour is set before accept(), which takes the dialog's current colour as the
            // chosen one.
            colours->setCurrentColor(QColor(10, 200, 30));
            colours->accept();
        } else if (++*tries < 500) {
            QTimer::singleShot(10, *poll);
        }
    };
    QTimer::singleShot(0, *poll);
    // The signal is raised by name in place of a real mouse event, so the test does not depend on
    // where the row is drawn. The call returns once the dialog it opens has been answered.
    QMetaObject::invokeMethod(panel.treeView(), "doubleClicked", Q_ARG(QModelIndex, bucket));
    EXPECT_FALSE(themeDialog);
    EXPECT_TRUE(theme->getColorAtIndex(1) == kvon::Color(10, 200, 30));
    EXPECT_EQ(steps("Edit theme"), 1);
    QFile stored(folder() + QString::fromStdWString(theme->id()) + ".json");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The file stores red, green, blue and then alpha: 10 is 0A, 200 is C8, 30 is 1E and full
    // opacity is FF. The colour table's number puts alpha first instead.
    EXPECT_TRUE(stored.readAll().contains("#0AC81EFF"));
}

// Palette files are offered for every analysis but classification, whose
// colours come from the class table; intensity starts on RGB.
TEST_F(ThemeDialogsTest, PointCloudPalettesFollowTheAnalysis)
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    ASSERT_NE(app, nullptr);
    const QString folder = app->GetResourceDataPath() + QStringLiteral("styles/palettes/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("ZzTestCloudPalette.pf");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"name": "ZzTestCloudPalette", "colors": ["#FF0000", "#0000FF"]})");
    }
    // Deletes the palette file when the test ends, including when an ASSERT returns early. The
    // file lies in the application's resource folder and would otherwise show up in later dialogs.
    struct Remove {
        QString path;
        ~Remove() { QFile::remove(path); }
    } removeAfter{path};

    kvon::PointCloudShadingModel* clouds = doc->GetPointCloudShadingModel();
    clouds->setModel(view);
    // Built only after the palette file has been written, as its list of palettes is read right
    // away.
    kvon::PointCloudShadingPropertiesDlg dlg(doc, clouds);
    auto* analysis = themedlgtest::child<QComboBox>(&dlg, "propertyCombo");
    auto* palette = themedlgtest::child<QComboBox>(&dlg, "cbPaletteType");
    ASSERT_TRUE(analysis && palette);
    // The number is measured and not fixed, because the folder may hold other palette files. The
    // first four entries are the base ones, so a palette from a file is found at index 4 or later.
    const int withFiles = palette->count();
    ASSERT_GT(withFiles, 4) << "the palette file is listed";
    EXPECT_GE(palette->findText("ZzTestCloudPalette"), 4);

    themedlgtest::chooseData(analysis, 6);
    EXPECT_EQ(palette->count(), 4) << "classification lists the base entries only";
    EXPECT_EQ(palette->currentText(), "User Defined");
    themedlgtest::chooseData(analysis, 0);
    // Comparing with the first count shows that the palettes are neither lost nor added twice when
    // the list is filled again.
    EXPECT_EQ(palette->count(), withFiles) << "the palettes come back";
    EXPECT_GE(palette->findText("ZzTestCloudPalette"), 4);
    themedlgtest::chooseData(analysis, 7);
    EXPECT_EQ(palette->currentText(), "RGB");
    kvon::api::ThemingConfig cfg;
    dlg.getConfig(cfg);
    EXPECT_EQ(cfg.progressionType, kvon::api::ThemingConfig::Progression_Rgb);
}

// The point-cloud dialog: classification codes 2 to 5 give four rules in
// the class table's colours; a last code below the first, or one past 255,
// is refused; a single colour is accepted at once.
TEST_F(ThemeDialogsTest, PointCloudDialogBoundsClassCodesAndChecksTheRange)
{
    kvon::PointCloudShadingModel* clouds = doc->GetPointCloudShadingModel();
    clouds->setModel(view);
    kvon::PointCloudShadingPropertiesDlg dlg(doc, clouds);
    auto* analysis = themedlgtest::child<QComboBox>(&dlg, "propertyCombo");
    auto* minEdit = themedlgtest::child<QLineEdit>(&dlg, "minValEdit");
    auto* maxEdit = themedlgtest::child<QLineEdit>(&dlg, "maxValEdit");
    ASSERT_TRUE(analysis && minEdit && maxEdit);
    // The combo has six entries, but their data is not a plain 0 to 5: 6, 7 and 8 are used too.
    // This is why the tests choose by data.
    EXPECT_EQ(analysis->count(), 6);
    themedlgtest::chooseData(analysis, 6);
    EXPECT_EQ(themedlgtest::child<QLineEdit>(&dlg, "themeNameEdit")->text(), "Classification");
    EXPECT_EQ(maxEdit->text(), "255");
    // Both ends count, so codes 2 to 5 make 5 - 2 + 1 = 4 rules.
    minEdit->setText("2");
    maxEdit->setText("5");
    kvon::api::ThemingConfig cfg;
    dlg.getConfig(cfg);
    EXPECT_EQ(cfg.numBuckets, 4u);
    const std::vector<kvon::Color> table = kvon::PointCloudShadingModel::GetUserDefinedClassificationColors();
    ASSERT_EQ(cfg.colors.size(), 4u);
    // The class table is indexed by the code itself, so the first rule takes entry 2 and the last
    // entry 5, not entries 0 and 3.
    EXPECT_TRUE(cfg.colors.front() == table[2] && cfg.colors.back() == table[5]);

    struct Case {
        const char* min;
        const char* max;
        bool accepted;
    };
    // 10 to 5 is reversed and 300 exceeds the highest code of 255. Equal codes are allowed, as 3
    // to 3 is a single class and gives one rule.
    for (const Case& c : {Case{"10", "5", false}, Case{"2", "300", false}, Case{"3", "3", true}}) {
        SCOPED_TRACE(std::string(c.min) + ".." + c.max);
        // result() keeps its value from one accept() to the next, so it is reset before each try;
        // otherwise a refusal could be read as an earlier acceptance.
        dlg.setResult(QDialog::Rejected);
        minEdit->setText(c.min);
        maxEdit->setText(c.max);
        dlg.accept();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
    }
    themedlgtest::chooseData(analysis, 4);
    // A reversed range on purpose: it would be refused for classification, so accepting it here
    // shows that the check depends on the analysis.
    minEdit->setText("9");
    maxEdit->setText("1");
    dlg.setResult(QDialog::Rejected);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << "a single colour has no range to check";
}
