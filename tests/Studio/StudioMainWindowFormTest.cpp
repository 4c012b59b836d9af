/*
 * Builds the generated form on a plain QMainWindow and compares what setupUi leaves behind with
 * fixed tables: the window and its layout, the order and names of the actions, their start states,
 * texts, shortcuts and toolbar placement properties. The fixture makes a new window and form for
 * each test; the tests then read actions either through the form's member pointers or as direct
 * children of the window. Placement strings pass through one parser that turns comma-separated
 * properties into group, subgroup and sort key. The last test installs a marking translator and
 * calls retranslateUi to separate translated strings from fixed ones.
 */
#include "ui_StudioMainWindow.h"

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QSet>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every action member of the form, in the order the form creates them.
using FormActionMember = QAction* Ui::StudioMainWindow::*;
// Pairs a member's spelling with a pointer to that member. The pointer names a slot in the class
// rather than in an object, so the table can be constant and is applied to the fixture's form
// later with form.*entry.member.
struct FormActionEntry {
    const char* name;
    FormActionMember member;
};
// Produces the name string and the member pointer from the same token, so the two cannot drift
// apart and a member that is renamed or removed in the form stops the table from compiling.
#define ORIV_FORM_ACTION(member) FormActionEntry{#member, &Ui::StudioMainWindow::member}
// Position matters here: entry i is compared with child action i of the window. An action added in
// the middle of the form has to be added at the same place here, and the expected count of 77
// changes with it.
const FormActionEntry kFormActionsInOrder[] = {
    ORIV_FORM_ACTION(action_Project_Open), ORIV_FORM_ACTION(action_App_Exit),
    ORIV_FORM_ACTION(action_View_AboutDialog), ORIV_FORM_ACTION(action_Project_New),
    ORIV_FORM_ACTION(action_Edit_Delete), ORIV_FORM_ACTION(action_Project_Close),
    ORIV_FORM_ACTION(action_Window_PropertyInspector), ORIV_FORM_ACTION(action_Window_Proposal),
    ORIV_FORM_ACTION(action_Edit_Select_All), ORIV_FORM_ACTION(action_Edit_Select_All_Visible),
    ORIV_FORM_ACTION(action_Edit_Unselect_All), ORIV_FORM_ACTION(action_View_ResumeGeneration),
    ORIV_FORM_ACTION(action_View_Generate), ORIV_FORM_ACTION(action_Unit_Test_Run_All),
    ORIV_FORM_ACTION(action_Unit_Test_Create_City_Model), ORIV_FORM_ACTION(action_Unit_Test_Import_Data),
    ORIV_FORM_ACTION(action_Unit_Test_Generate), ORIV_FORM_ACTION(action_Window_Watermarks),
    ORIV_FORM_ACTION(action_Window_Scripting), ORIV_FORM_ACTION(action_Window_StylePalettes),
    ORIV_FORM_ACTION(action_Project_SaveAs), ORIV_FORM_ACTION(action_Window_StyleRules),
    ORIV_FORM_ACTION(action_Window_DataSources), ORIV_FORM_ACTION(action_Window_ModelExplorer),
    ORIV_FORM_ACTION(action_Project_Properties), ORIV_FORM_ACTION(action_App_Preferences),
    ORIV_FORM_ACTION(action_Edit_AttributeFilter), ORIV_FORM_ACTION(action_View_ShowFullscreen),
    ORIV_FORM_ACTION(action_Window_DataTable), ORIV_FORM_ACTION(action_View_ShowToolbar),
    ORIV_FORM_ACTION(actionLog), ORIV_FORM_ACTION(action_Window_Log),
    ORIV_FORM_ACTION(action_model_cleanup), ORIV_FORM_ACTION(action_Edit_Invert_Selection),
    ORIV_FORM_ACTION(action_Edit_Zoom_to_Selected_Now), ORIV_FORM_ACTION(action_New_Service),
    ORIV_FORM_ACTION(action_View_CameraSnapshotDialog), ORIV_FORM_ACTION(action_Project_UpdateThumbnail),
    ORIV_FORM_ACTION(action_Window_Theming), ORIV_FORM_ACTION(action_Project_ExportMovra),
    ORIV_FORM_ACTION(action_Undo), ORIV_FORM_ACTION(action_Redo),
    ORIV_FORM_ACTION(action_Project_ExportVexo), ORIV_FORM_ACTION(action_Edit_Copy),
    ORIV_FORM_ACTION(action_Edit_Paste), ORIV_FORM_ACTION(action_Edit_Duplicate),
    ORIV_FORM_ACTION(action_Edit_Cut), ORIV_FORM_ACTION(action_Edit_PasteInPlace),
    ORIV_FORM_ACTION(action_Edit_Search), ORIV_FORM_ACTION(action_Window_TerrainShading),
    ORIV_FORM_ACTION(action_Window_PointCloudShading), ORIV_FORM_ACTION(action_View_BaseLayerManagerDialog),
    ORIV_FORM_ACTION(action_Navigate_LockAbove), ORIV_FORM_ACTION(action_VisualEffects_ShowBackFaces),
    ORIV_FORM_ACTION(action_VisualEffects_WideAngle), ORIV_FORM_ACTION(action_Navigate_RaiseCamera),
    ORIV_FORM_ACTION(action_Navigate_LowerCamera), ORIV_FORM_ACTION(action_Navigate_LookUp),
    ORIV_FORM_ACTION(action_Navigate_LookDown), ORIV_FORM_ACTION(action_Navigate_Home),
    ORIV_FORM_ACTION(action_Window_Chronell), ORIV_FORM_ACTION(action_Bookmark_Remove),
    ORIV_FORM_ACTION(action_Tools_Select_Picking), ORIV_FORM_ACTION(action_Tools_Select_Window),
    ORIV_FORM_ACTION(action_Bookmark_Add), ORIV_FORM_ACTION(action_Tools_Select_SpatialRectangle),
    ORIV_FORM_ACTION(action_Tools_Select_SpatialPolygon), ORIV_FORM_ACTION(action_Tools_Select_SpatialDistance),
    ORIV_FORM_ACTION(action_Tools_Measure_Point2Point), ORIV_FORM_ACTION(action_Tools_Measure_Polyline),
    ORIV_FORM_ACTION(action_Tools_Measure_RangeFinder), ORIV_FORM_ACTION(action_Tools_Measure_Polygon),
    ORIV_FORM_ACTION(action_View_Bookmarks), ORIV_FORM_ACTION(action_VisualEffects_AmbientOcclusion_Toggle),
    ORIV_FORM_ACTION(action_Present_StoryboardPlayer), ORIV_FORM_ACTION(action_Proposal_Add),
    ORIV_FORM_ACTION(action_View_YarrelDialog),
};
#undef ORIV_FORM_ACTION

// One placement read the way the command registration reads it: entry i of the
// three comma-separated lists, empty parts kept, both-empty entries skipped.
struct FormPlacement {
    QString group;
    QString subgroup;
    // Sort key within the list; lower values come first. It is 0 when the order list has no entry
    // at this position or the entry is not a number.
    int order;
};

// Reads the three properties side by side. For action_Window_Scripting the groups
// "General,Settings & Utilities" and subgroups "Create & Manage," give two placements: General
// with Create & Manage at 800, and Settings & Utilities with an empty subgroup at 1000. The
// trailing comma is what supplies that second, empty subgroup.
std::vector<FormPlacement> formPlacementsOf(const QAction* action)
{
    // A property that was never set converts to an empty string, and splitting an empty string
    // yields one empty part, not none. An action without any placement therefore still enters the
    // loop once and is dropped by the both-empty check.
    const QStringList groups = action->property("cmd_group").toString().split(QLatin1Char(','));
    const QStringList subgroups = action->property("cmd_subgroup").toString().split(QLatin1Char(','));
    const QStringList orders = action->property("cmd_order").toString().split(QLatin1Char(','));
    std::vector<FormPlacement> placements;
    // Stops at the shorter of the two name lists, so surplus entries in the longer one vanish
    // silently. PlacementLists compares the list lengths separately for that reason.
    for (int i = 0; i < std::min(groups.size(), subgroups.size()); ++i) {
        if (groups[i].isEmpty() && subgroups[i].isEmpty())
            continue;
        // value(i) returns an empty string past the end of the list instead of asserting as
        // operator[] would, and toInt() turns that into 0.
        placements.push_back({groups[i], subgroups[i], orders.value(i).toInt()});
    }
    return placements;
}

// Answers "[StudioMainWindow] text" for that context only, so a test sees
// which strings went through the translation function and under which context.
class FormContextTranslator : public QTranslator {
public:
    // Returning a null string tells Qt that this translator has no answer, so the lookup goes on
    // and ends with the source text. Strings from another context, strings with a disambiguation
    // and empty strings therefore stay unmarked, and the plural count is ignored.
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int) const override
    {
        if (qstrcmp(context, "StudioMainWindow") != 0 || disambiguation || !sourceText || !*sourceText)
            return QString();
        return QStringLiteral("[StudioMainWindow] ") + QString::fromUtf8(sourceText);
    }
    // The base class reports a translator with no loaded data as empty, and installTranslator()
    // then returns false. This one computes its answers and loads nothing, so it has to claim
    // content for the installation to succeed.
    bool isEmpty() const override { return false; }
};

// Owns the window under test. The form holds raw pointers to objects that are parented to that
// window, so they are valid just as long as the window lives; no test deletes them itself.
class StudioMainWindowForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the window is created, because Qt requires an application object
        // before the first widget is constructed.
        oriv::test::app();
        window = std::make_unique<QMainWindow>();
        form.setupUi(window.get());
    }

    // An unset name matches every object, and the direct-children option leaves out actions that
    // belong to nested widgets. The result follows the order in which children were added to the
    // window, which the order test depends on.
    QList<QAction*> childActions() const
    {
        return window->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // Looks an action up by object name rather than by form member, and gives null when no direct
    // child has that name, so callers check the result before using it.
    QAction* action(const char* name) const
    {
        return window->findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }

    std::unique_ptr<QMainWindow> window;
    // Value-initialised, so the member pointers start as null until setupUi fills them and a
    // member that setupUi skipped shows up as null instead of as garbage.
    Ui::StudioMainWindow form{};
};

// setupUi assigns its own object name only when the window has none. The fixture's window covers
// the unnamed case; the second window is named before setupUi runs to show that a caller's name
// survives.
TEST_F(StudioMainWindowForm, NamesOnlyAnUnnamedWindow)
{
    EXPECT_EQ(window->objectName(), QStringLiteral("StudioMainWindow"));

    QMainWindow named;
    named.setObjectName(QStringLiteral("CustomName"));
    Ui::StudioMainWindow other{};
    other.setupUi(&named);
    EXPECT_EQ(named.objectName(), QStringLiteral("CustomName"));
}

TEST_F(StudioMainWindowForm, WindowTitleSizesAndEmptyCentralWidget)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane Terrovan"));
    EXPECT_EQ(window->size(), QSize(1280, 768));
    EXPECT_EQ(window->minimumSize(), QSize(1280, 720));
    EXPECT_TRUE(window->acceptDrops());

    ASSERT_NE(form.centralwidget, nullptr);
    EXPECT_EQ(window->centralWidget(), form.centralwidget);
    EXPECT_EQ(form.centralwidget->objectName(), QStringLiteral("centralwidget"));
    ASSERT_NE(form.vboxLayout, nullptr);
    EXPECT_EQ(form.centralwidget->layout(), form.vboxLayout);
    EXPECT_EQ(form.vboxLayout->objectName(), QStringLiteral("vboxLayout"));
    // Spacing and margins otherwise come from the widget style, so the zeros have to be set by the
    // form. With them, whatever is added to this layout later fills the central widget to its
    // edges.
    EXPECT_EQ(form.vboxLayout->spacing(), 0);
    EXPECT_EQ(form.vboxLayout->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(form.vboxLayout->count(), 0);
}

TEST_F(StudioMainWindowForm, CreatesTheActionsInOrderNamedAfterTheirMembers)
{
    const QList<QAction*> children = childActions();
    ASSERT_EQ(children.size(), 77);
    // Both counts are asserted before the loop, since the loop indexes the table by child position
    // and would read past its end if the window had more actions than the table.
    ASSERT_EQ(std::size(kFormActionsInOrder), 77u);

    QSet<QString> names;
    for (int i = 0; i < children.size(); ++i) {
        const FormActionEntry& entry = kFormActionsInOrder[i];
        QAction* member = form.*entry.member;
        // Compares pointers, not names, so two members assigned to each other's actions are caught
        // even though both actions exist.
        EXPECT_EQ(children[i], member) << "position " << i << ": " << entry.name;
        ASSERT_NE(member, nullptr) << entry.name;
        EXPECT_EQ(member->objectName(), QLatin1String(entry.name));
        EXPECT_EQ(member->parent(), window.get());
        // The set collapses duplicates, so a size of 77 at the end proves that no two actions
        // share an object name. Lookup by name would return just one of them.
        names.insert(children[i]->objectName());
    }
    EXPECT_EQ(names.size(), 77);
}

TEST_F(StudioMainWindowForm, StartStates)
{
    // Lists the exceptions; an action not named here must start enabled. The check works in both
    // directions, so a misspelt entry fails on the real action, which is then disabled without
    // being listed.
    const QSet<QString> disabled = {
        "action_Edit_Delete", "action_Edit_Unselect_All", "action_Edit_AttributeFilter",
        "action_Edit_Invert_Selection", "action_Edit_Zoom_to_Selected_Now", "action_Edit_Copy",
        "action_Edit_Paste", "action_Edit_Duplicate", "action_Edit_Cut", "action_Edit_PasteInPlace"};
    const QSet<QString> checkable = {
        "action_Window_PropertyInspector", "action_Window_Proposal", "action_Window_Watermarks",
        "action_Window_Scripting", "action_Window_StylePalettes", "action_Window_StyleRules",
        "action_Window_DataSources", "action_Window_ModelExplorer", "action_View_ShowFullscreen",
        "action_Window_DataTable", "action_View_ShowToolbar", "action_Window_Log", "action_Window_Theming",
        "action_Edit_Search", "action_Window_TerrainShading", "action_Window_PointCloudShading",
        "action_View_BaseLayerManagerDialog", "action_Navigate_LockAbove",
        "action_VisualEffects_ShowBackFaces", "action_VisualEffects_WideAngle", "action_Window_Chronell",
        "action_Tools_Select_Picking", "action_Tools_Measure_Point2Point", "action_Tools_Measure_Polyline",
        "action_Tools_Measure_RangeFinder", "action_Tools_Measure_Polygon", "action_View_Bookmarks",
        "action_VisualEffects_AmbientOcclusion_Toggle", "action_Present_StoryboardPlayer"};
    // A name entered twice would be absorbed by the set, so the sizes are checked against the
    // intended number of distinct names.
    ASSERT_EQ(disabled.size(), 10);
    ASSERT_EQ(checkable.size(), 29);

    int withShortcut = 0;
    for (const QAction* a : childActions()) {
        const QString name = a->objectName();
        EXPECT_EQ(a->isEnabled(), !disabled.contains(name)) << qPrintable(name);
        EXPECT_EQ(a->isCheckable(), checkable.contains(name)) << qPrintable(name);
        // The toolbar toggle is the single action that starts checked; every other one, checkable
        // or not, must start unchecked.
        EXPECT_EQ(a->isChecked(), name == QLatin1String("action_View_ShowToolbar")) << qPrintable(name);
        EXPECT_EQ(a->isIconVisibleInMenu(), name != QLatin1String("action_App_Exit")) << qPrintable(name);
        if (!a->shortcut().isEmpty())
            ++withShortcut;
        // The icon property is optional, so its prefix is checked just where it is set. The exact
        // paths of selected actions are compared in ActionDescriptions.
        const QVariant cmdIcon = a->property("cmd_icon");
        if (cmdIcon.isValid()) {
            EXPECT_TRUE(cmdIcon.toString().startsWith(QLatin1String("flash/icon_"))) << qPrintable(name);
        }
    }
    // Counts how many actions have a shortcut without saying which. A shortcut added to or dropped
    // from any action changes this total.
    EXPECT_EQ(withShortcut, 31);
}

// The actions other code singles out, and those where Qt's fallbacks could hide
// a missing or misplaced value.
TEST_F(StudioMainWindowForm, ActionDescriptions)
{
    struct Expected {
        const char* name;
        const char* text;
        // When no icon text is set, Qt derives it from the text without the trailing dots, so
        // "About..." reads back as "About". An unset tool tip is derived in a similar way, which
        // is why Delete expects "Delete" there. Status tips have no such fallback and read back as
        // empty.
        const char* iconText;
        const char* toolTip;
        const char* statusTip;
        const char* shortcut;
        Qt::ShortcutContext context;
        const char* cmdIcon; // nullptr: no property
        const char* cmdToolbar; // nullptr: no property
    };
    const Expected cases[] = {
        {"action_Project_Open", "Open...", "Open", "Open an existing model", "Opens an existing model", "Ctrl+O",
         Qt::WindowShortcut, "flash/icon_app_menu_open", nullptr},
        {"action_App_Exit", "Exit", "Exit", "Exit Terrovan", "Exit the application", "Alt+F4", Qt::WindowShortcut,
         "flash/icon_activity_error", nullptr},
        {"action_View_AboutDialog", "About...", "About", "View information about Terrovan", "", "",
         Qt::WindowShortcut, "flash/icon_about_oriv", "home_ub_right"},
        {"action_App_Preferences", "Application Options...", "Application Options", "Set application options", "",
         "", Qt::WindowShortcut, "flash/icon_application_options", "home_ub_left"},
        {"action_View_ShowFullscreen", "Display Full Screen", "Display Full Screen",
         "Display Terrovan in full-screen mode", "", "F11", Qt::WindowShortcut, "flash/icon_fullscreen",
         "home_ub_right"},
        {"action_Edit_Delete", "Delete", "Delete", "Delete", "", "", Qt::WidgetShortcut, nullptr, nullptr},
        {"action_Edit_Copy", "Copy", "Copy", "Copy", "", "Ctrl+C", Qt::WidgetShortcut, "flash/icon_copy", nullptr},
        {"action_Edit_PasteInPlace", "Paste In Place", "Paste In Place", "Paste In Place", "", "Ctrl+Shift+V",
         Qt::WindowShortcut, nullptr, nullptr},
        {"action_Edit_Invert_Selection", "Invert Selection", "Invert Selection", "Invert Selection", "", "Alt+I",
         Qt::WindowShortcut, nullptr, nullptr},
        {"action_View_ShowToolbar", "Toolbar", "Toolbar", "Toolbar", "", "Alt+Shift+T", Qt::WindowShortcut, nullptr,
         nullptr},
        {"action_Window_DataTable", "Data Table", "Data Table", "Display attributes for the selected objects", "",
         "Ctrl+1", Qt::WindowShortcut, "flash/icon_data_table", nullptr},
        {"action_VisualEffects_AmbientOcclusion_Toggle", "action_VisualEffects_AmbientOcclusion_Toggle",
         "action_VisualEffects_AmbientOcclusion_Toggle", "Toggle Ambient Occlusion on and off", "", "",
         Qt::WindowShortcut, nullptr, nullptr},
        {"action_Proposal_Add", "Create new proposal...", "Create new proposal",
         "Create a new proposal branch from the currently active one", "", "", Qt::WindowShortcut,
         "flash/icon_bookmark_add", nullptr},
    };

    for (const Expected& c : cases) {
        SCOPED_TRACE(c.name);
        const QAction* a = action(c.name);
        ASSERT_NE(a, nullptr);
        // Compared as std::string so that a mismatch prints as text.
        EXPECT_EQ(a->text().toStdString(), c.text);
        EXPECT_EQ(a->iconText().toStdString(), c.iconText);
        EXPECT_EQ(a->toolTip().toStdString(), c.toolTip);
        EXPECT_EQ(a->statusTip().toStdString(), c.statusTip);
        // The portable form spells keys the same way on every platform and in every language, so
        // the expected strings hold wherever the test runs.
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText).toStdString(), c.shortcut);
        EXPECT_EQ(a->shortcutContext(), c.context);
        const QVariant cmdIcon = a->property("cmd_icon");
        // Validity is tested apart from the value, because an unset property and one set to an
        // empty string both convert to an empty string.
        EXPECT_EQ(cmdIcon.isValid(), c.cmdIcon != nullptr);
        if (c.cmdIcon) {
            EXPECT_EQ(cmdIcon.toString().toStdString(), c.cmdIcon);
        }
        const QVariant cmdToolbar = a->property("cmd_toolbar");
        EXPECT_EQ(cmdToolbar.isValid(), c.cmdToolbar != nullptr);
        if (c.cmdToolbar) {
            EXPECT_EQ(cmdToolbar.toString().toStdString(), c.cmdToolbar);
        }
    }
}

// The toolbar lists that all placements of all 77 actions produce, each
// ordered by sort key; an empty subgroup is the group's utilities list.
TEST_F(StudioMainWindowForm, PlacementLists)
{
    // Keys are "group / subgroup"; std::string keeps a failure readable.
    using FormLists = std::map<std::string, std::vector<std::string>>;
    // One action may appear in several lists: action_Window_TerrainShading sits at 100 in General,
    // Roads and Drainage, but at 200 in Sites. Keys with an empty subgroup keep the separator and
    // its trailing space, as in "Present / ".
    const FormLists expected = {
        {"General / Create & Manage",
         {"100 action_Window_DataSources", "200 action_View_BaseLayerManagerDialog",
          "300 action_Window_ModelExplorer", "400 action_Window_PropertyInspector", "500 action_Project_Properties",
          "600 action_Window_StylePalettes", "700 action_Window_Proposal", "800 action_Window_Scripting",
          "900 action_Project_UpdateThumbnail", "1000 action_Window_StyleRules",
          "1300 action_Window_PointCloudShading"}},
        {"General / Select",
         {"100 action_Edit_Search", "200 action_Edit_Zoom_to_Selected_Now", "300 action_Edit_Unselect_All",
          "400 action_Tools_Select_Picking", "500 action_Tools_Select_Window",
          "600 action_Tools_Select_SpatialRectangle", "700 action_Tools_Select_SpatialPolygon",
          "800 action_Tools_Select_SpatialDistance", "900 action_Edit_AttributeFilter"}},
        {"General / Analyze",
         {"100 action_Window_TerrainShading", "200 action_Window_Theming", "300 action_Window_PointCloudShading",
          "500 action_Tools_Measure_Point2Point", "600 action_Tools_Measure_Polyline",
          "700 action_Tools_Measure_RangeFinder", "800 action_Tools_Measure_Polygon",
          "900 action_Edit_Select_All_Visible", "1000 action_Edit_AttributeFilter"}},
        {"General / Sketch", {"1400 action_Window_StylePalettes", "1700 action_Window_StyleRules"}},
        {"Roads / Preliminary Analysis", {"100 action_Window_TerrainShading"}},
        {"Roads / Design", {"1500 action_Window_StylePalettes"}},
        {"Drainage / Preliminary Analysis",
         {"100 action_Window_TerrainShading", "300 action_View_BaseLayerManagerDialog"}},
        {"Drainage / Review & Modify",
         {"100 action_View_BaseLayerManagerDialog", "600 action_Tools_Measure_Point2Point",
          "700 action_Tools_Measure_Polyline", "800 action_Tools_Measure_Polygon"}},
        {"Drainage / Design", {"1500 action_Window_StylePalettes"}},
        {"Sites / Preliminary Analysis",
         {"200 action_Window_TerrainShading", "500 action_Tools_Measure_Point2Point",
          "600 action_Tools_Measure_Polyline", "700 action_Tools_Measure_RangeFinder",
          "800 action_Tools_Measure_Polygon"}},
        {"Sites / Design", {"1500 action_Window_StylePalettes"}},
        {"Bridges / Review & Modify", {"90 action_Window_PropertyInspector"}},
        {"Present / ",
         {"100 action_Window_Chronell", "300 action_Present_StoryboardPlayer", "400 action_Window_Watermarks",
          "800 action_View_CameraSnapshotDialog", "1000 action_View_BaseLayerManagerDialog"}},
        {"Settings & Utilities / ",
         {"100 action_Project_SaveAs", "400 action_Project_ExportMovra", "500 action_Project_ExportVexo",
          "600 action_View_ResumeGeneration", "700 action_View_Generate", "750 action_model_cleanup",
          "800 action_Project_UpdateThumbnail", "900 action_Project_Properties", "1000 action_Window_Scripting",
          "1200 action_App_Preferences", "1300 action_Window_Log", "1400 action_Window_DataTable"}},
    };

    std::map<std::string, std::vector<std::pair<int, QString>>> lists;
    for (const QAction* a : childActions())
        for (const FormPlacement& p : formPlacementsOf(a))
            lists[(p.group + QStringLiteral(" / ") + p.subgroup).toStdString()].emplace_back(p.order, a->objectName());

    FormLists actual;
    for (auto& [key, entries] : lists) {
        // Sorts by the number, not by the printed text, which would put "1000" before "200".
        // Placements with equal keys keep the creation order of their actions, because the sort is
        // stable and the comparison ignores names.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& l, const auto& r) { return l.first < r.first; });
        for (const auto& [order, name] : entries)
            actual[key].push_back(std::to_string(order) + ' ' + name.toStdString());
    }
    EXPECT_EQ(actual, expected);

    // The lists of one action stay parallel; only the preferences leave the
    // subgroup unset, which still reads as one (empty) entry.
    for (const QAction* a : childActions()) {
        const QVariant groups = a->property("cmd_group");
        if (!groups.isValid())
            continue;
        // The number of groups sets the expected length. A missing order would be read as 0 and a
        // surplus one ignored by the parser, so the lengths are compared on the raw strings.
        const int n = groups.toString().split(QLatin1Char(',')).size();
        EXPECT_EQ(a->property("cmd_order").toString().split(QLatin1Char(',')).size(), n) << qPrintable(a->objectName());
        if (a != form.action_App_Preferences) {
            EXPECT_EQ(a->property("cmd_subgroup").toString().split(QLatin1Char(',')).size(), n)
                << qPrintable(a->objectName());
        }
    }
    EXPECT_FALSE(form.action_App_Preferences->property("cmd_subgroup").isValid());
    const std::vector<FormPlacement> preferences = formPlacementsOf(form.action_App_Preferences);
    // The unset subgroup splits into one empty part, which matches the single group in number. The
    // group itself is not empty, so the entry is kept as a utilities placement.
    ASSERT_EQ(preferences.size(), 1u);
    EXPECT_EQ(preferences[0].group, QStringLiteral("Settings & Utilities"));
    EXPECT_EQ(preferences[0].subgroup, QString());
    EXPECT_EQ(preferences[0].order, 1200);

    EXPECT_EQ(form.action_Window_Scripting->property("cmd_subgroup").toString(), QStringLiteral("Create & Manage,"));
    EXPECT_FALSE(form.action_Undo->property("cmd_group").isValid());
    // With neither property set, the one pair of empty parts is skipped and no placement remains.
    EXPECT_TRUE(formPlacementsOf(form.action_Undo).empty());
}

TEST_F(StudioMainWindowForm, RetranslateTranslatesTextsInItsContextOnly)
{
    FormContextTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // The form does not react to the new translator by itself here: the window is a plain
    // QMainWindow with no handler for language changes, so the texts are looked up again only
    // through this call.
    form.retranslateUi(window.get());
    // Removed before the checks, so a failing check cannot leave it installed for later tests. The
    // actions and the window store the strings they were given, so the marked texts stay readable.
    QCoreApplication::removeTranslator(&translator);

    const QString prefix = QStringLiteral("[StudioMainWindow] ");
    EXPECT_EQ(window->windowTitle(), prefix + "Corvane Terrovan");
    const QAction* open = form.action_Project_Open;
    EXPECT_EQ(open->text(), prefix + "Open...");
    EXPECT_EQ(open->iconText(), prefix + "Open");
    EXPECT_EQ(open->toolTip(), prefix + "Open an existing model");
    EXPECT_EQ(open->statusTip(), prefix + "Opens an existing model");
    // Unlike the icon and group properties below, the toolbar property goes through the
    // translation function, so its value changes from "home_ub_left" to the marked string while a
    // translator is active.
    EXPECT_EQ(form.action_App_Preferences->property("cmd_toolbar").toString(), prefix + "home_ub_left");

    // Names, shortcuts and placement properties are not for translators.
    EXPECT_EQ(open->objectName(), QStringLiteral("action_Project_Open"));
    // A shortcut passed through the translator would be parsed from the marked string and no
    // longer equal Ctrl+O.
    EXPECT_EQ(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(open->property("cmd_icon").toString(), QStringLiteral("flash/icon_app_menu_open"));
    EXPECT_EQ(form.action_Window_Scripting->property("cmd_group").toString(),
              QStringLiteral("General,Settings & Utilities"));
}

} // namespace
