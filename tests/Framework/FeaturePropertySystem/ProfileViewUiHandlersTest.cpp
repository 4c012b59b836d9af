// The profile view of a design geometry on the real profile-view graph: the
// finished profile, the ground, the PVI grips and the curve labels that the
// profile-view handlers draw, and a PVI dragged on the graph with the mouse
// moving the geometry's profile, or snapping back when the profile refuses;
// lines hovered, picked and right-clicked, a PVI's menu, a curve length
// typed into its label, each edit the profile takes reported once.

#include "FeaturePropertyTestSupport.h"

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/FeaturePropertySystem/Annotation/ProfileViewAnnotationUiHandler.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/ProfileViewGripUiHandler.h>
#include <Framework/FeaturePropertySystem/ProfileViewMarkupUiHandler.h>
#include <Framework/FeaturePropertySystem/SelectionInfo.h>
#include <Framework/Graphs/GraphCanvas.h>
#include <Framework/Graphs/GraphFactory.h>
#include <Framework/Graphs/GraphPanel.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ProfileViewSession.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/ProfileViewFeaturePropertyProvider.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/Qt/QElideLineEdit.h>
#include <UIPlatform/API/impl/InputWidget/SingleEditInputWidgetForDouble.h>

#include <common/TestSupport.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace dg = kvon::DesignGeometry;
using kvon::FeatureToggles;
using kvon::GraphCanvas;
using kvon::GraphFramework::GraphFactory;
using kvon::GraphFramework::GraphType;

namespace {

struct PvhToggle {
    PvhToggle() { FeatureToggles::instance().setEnabled(FeatureToggles::featureName<FeatureToggles::CDG>(), 6, true); }
    ~PvhToggle() { FeatureToggles::instance().clearOverride(FeatureToggles::featureName<FeatureToggles::CDG>(), 6); }
};

// A line of three PIs (200 m long) with a crest: PVIs at 0, 100 (a 40 m
// curve) and 200, and the ground a metre below.
struct PvhFixture {
    PvhToggle toggle;
    fpstest::PlanTool tool;
    std::shared_ptr<kvon::ConstraintManager> constraints = std::make_shared<kvon::ConstraintManager>();
    std::shared_ptr<kvon::GraphFramework::GraphPanel> panel;
    GraphCanvas* graph = nullptr;
    QWidget* widget = nullptr;

    PvhFixture()
    {
        oriv::test::app();
        constraints->horizontal() = kvon::DesignGeom::HAlignment({{0, 0}, {100, 0}, {100, 100}});
        constraints->vertical() = kvon::DesignGeom::VProfile({{0, 10, 0}, {100, 14, 40}, {200, 12, 0}});
        panel = GraphFactory::Instance().getGraph(GraphType::ProfileView);
        graph = panel ? panel->graphCanvas() : nullptr;
        widget = panel ? panel->graphCanvasWidget() : nullptr;
    }
    ~PvhFixture()
    {
        if (panel)
            panel->hide();
        GraphFactory::Instance().clearAll();
    }
    // A fixed, laid out range, so that pixels map to known graph points.
    void layOut()
    {
        panel->show();
        widget->window()->resize(900, 800);
        widget->window()->show();
        QApplication::processEvents();
        graph->zoomToBox(QRectF(-20, 0, 260, 30));
        QApplication::processEvents();
    }
    QPoint pixelOf(const QPointF& at) const
    {
        return graph->plotArea()->mapTo(widget, graph->toPixel(at).toPoint());
    }
    void mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(widget, &event);
    }
    void hover(const QPointF& at) { mouse(QEvent::MouseMove, pixelOf(at), Qt::NoButton, Qt::NoButton); }
    void click(const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonPress, pixelOf(at), button, button);
        mouse(QEvent::MouseButtonRelease, pixelOf(at), button, Qt::NoButton);
    }
    // A right click at the graph point; the menu it shows is read into
    // `shown` (by entry id: enabled) and the entry `choose` is chosen, or
    // the menu closed. False when no menu came.
    bool menuAt(const QPointF& at, std::map<QString, bool>* shown = nullptr, const QString& choose = QString())
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* menu = qobject_cast<QMenu*>(top);
                if (!menu || !menu->isVisible())
                    continue;
                seen = true;
                QAction* chosen = nullptr;
                for (QAction* action : menu->findChildren<QAction*>()) {
                    if (action->objectName().isEmpty())
                        continue;
                    if (shown)
                        (*shown)[action->objectName()] = action->isEnabled();
                    if (action->objectName() == choose && action->isEnabled())
                        chosen = action;
                }
                menu->close();
                if (chosen)
                    chosen->trigger();
                return;
            }
        });
        mouse(QEvent::MouseButtonPress, pixelOf(at), Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, pixelOf(at), Qt::RightButton, Qt::NoButton);
        // The timer is not needed when no menu ran.
        QApplication::processEvents();
        return seen;
    }
    void drag(const QPointF& from, const QPointF& to)
    {
        // The pixels as the drag starts: a pan moves the graph under them.
        const QPoint start = pixelOf(from), middle = pixelOf((from + to) / 2), end = pixelOf(to);
        mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, middle, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    }
    double elevationAt(double station) const
    {
        double elevation = NAN;
        constraints->vertical().elevationAt(station, elevation);
        return elevation;
    }
    QPointF marker(const char* name) const
    {
        QPointF at(NAN, NAN);
        graph->markerPosition(QString::fromLatin1(name), at);
        return at;
    }
};

} // namespace

TEST(ProfileViewUiHandlers, AThreePILineWithAProfileShowsItsProfileGroundPVIsAndCurveLabel)
{
    PvhFixture f;
    ASSERT_TRUE(f.graph);
    kvon::ProfileViewSession session(&f.tool, f.constraints, {{0, 9}, {100, 13}, {200, 11}});

    // Finished profile and ground, both plain green lines.
    const QStringList curves = f.graph->curveNames();
    ASSERT_TRUE(curves.contains("ProfileView_Profile")) << curves.join(",").toStdString();
    ASSERT_TRUE(curves.contains("ProfileView_Ground"));
    EXPECT_EQ(f.graph->curveColour("ProfileView_Profile"), QColor(0x01, 0x75, 0x39));
    EXPECT_EQ(f.graph->curveColour("ProfileView_Ground"), QColor(0x01, 0x75, 0x39));
    const QVector<QPointF> profile = f.graph->curvePoints("ProfileView_Profile");
    ASSERT_GE(profile.size(), 17 + 2);
    EXPECT_EQ(profile.front(), QPointF(0, 10));
    EXPECT_EQ(profile.back(), QPointF(200, 12));
    for (const QPointF& p : profile) {
        double elevation = NAN;
        ASSERT_TRUE(f.constraints->vertical().elevationAt(p.x(), elevation));
        EXPECT_NEAR(p.y(), elevation, 1e-9) << p.x();
    }
    // The crest is rounded: under the PVI the curve lies below it.
    double crest = 0;
    f.constraints->vertical().elevationAt(100, crest);
    EXPECT_LT(crest, 14.0);
    EXPECT_EQ(f.graph->curvePoints("ProfileView_Ground").size(), 3);

    // A grip at every PVI, and the curve's length at its middle.
    EXPECT_EQ(f.marker("ProfileView_PVIGrip_0"), QPointF(0, 10));
    EXPECT_EQ(f.marker("ProfileView_PVIGrip_1"), QPointF(100, 14));
    EXPECT_EQ(f.marker("ProfileView_PVIGrip_2"), QPointF(200, 12));
    EXPECT_NEAR(f.marker("ProfileView_CurveLength_1").y(), crest, 1e-9);
    EXPECT_TRUE(f.graph->markerText("ProfileView_CurveLength_1").contains("40"))
        << f.graph->markerText("ProfileView_CurveLength_1").toStdString();
    EXPECT_EQ(f.graph->markerNames().size(), 4);
    // Only the profile-view handlers and the graph's menus: the 3-D ones are the tool's manager's.
    EXPECT_EQ(session.manager()->handlerKinds(),
              (std::vector<int>{dg::HT_ContextMenu, dg::HT_ProfileViewGrip, dg::HT_ProfileViewMarkup,
                                dg::HT_ProfileViewAnnotation}));

    // They draw on the graph's canvas, which takes their points as graph
    // coordinates.
    for (int kind : {dg::HT_ProfileViewGrip, dg::HT_ProfileViewMarkup, dg::HT_ProfileViewAnnotation})
        EXPECT_EQ(session.manager()->handler(kind)->canvas(), static_cast<kvon::ICanvas*>(f.graph)) << kind;
    const kvon::Vec3d pixel = f.graph->world2Screen(kvon::Vec3d(100, 14, 0));
    EXPECT_EQ(QPointF(pixel.x, pixel.y), f.graph->toPixel(QPointF(100, 14)));
    EXPECT_GE(pixel.z, 0.0);

    // The handlers take their items with them.
    session.manager()->clearAll({});
    EXPECT_TRUE(f.graph->curveNames().isEmpty());
    EXPECT_TRUE(f.graph->markerNames().isEmpty());
}

TEST(ProfileViewUiHandlers, APVIDraggedOnTheGraphMovesTheProfileAndARefusedMoveSnapsBack)
{
    PvhFixture f;
    ASSERT_TRUE(f.graph && f.widget);
    kvon::ProfileViewSession session(&f.tool, f.constraints);
    f.layOut();
    ASSERT_GT(f.graph->plotArea()->width(), 300);

    // Where the release lands, to the pixel.
    const QPointF target = f.graph->toGraph(f.graph->toPixel(QPointF(120, 16)).toPoint());
    f.drag(QPointF(100, 14), QPointF(120, 16));
    const kvon::DesignGeom::PVI& moved = f.constraints->vertical().pvi(1);
    EXPECT_NEAR(moved.station, target.x(), 1e-6);
    EXPECT_NEAR(moved.elevation, target.y(), 1e-6);
    EXPECT_NEAR(moved.station, 120, 0.5);
    EXPECT_EQ(moved.curveLength, 40);
    EXPECT_NEAR(f.marker("ProfileView_PVIGrip_1").x(), target.x(), 1e-9);
    EXPECT_NEAR(f.marker("ProfileView_CurveLength_1").x(), target.x(), 1e-9);
    EXPECT_TRUE(session.provider()->lastRefusal().empty());
    const QRectF after = f.graph->visibleBox();
    EXPECT_EQ(after, QRectF(-20, 0, 260, 30)) << "a grip drag does not pan";

    // Past the next PVI, before the first, or where the curve no longer
    // fits: the profile and the grip stay.
    const QPointF kept(moved.station, moved.elevation);
    for (const QPointF& to : {QPointF(230, 14), QPointF(-10, 14), QPointF(195, 14)}) {
        f.drag(kept, to);
        EXPECT_NEAR(f.constraints->vertical().pvi(1).station, kept.x(), 1e-9) << to.x();
        EXPECT_NEAR(f.marker("ProfileView_PVIGrip_1").x(), kept.x(), 1e-9) << to.x();
        EXPECT_FALSE(session.provider()->lastRefusal().empty()) << to.x();
    }
    EXPECT_FALSE(session.provider()->movePVI(1, NAN, 3));
    EXPECT_FALSE(session.provider()->movePVI(7, 50, 3));
    EXPECT_NEAR(f.constraints->vertical().pvi(1).station, kept.x(), 1e-9);

    // A press away from the grips pans as before.
    f.drag(QPointF(50, 5), QPointF(60, 5));
    EXPECT_NEAR(f.graph->visibleBox().left(), -30, 1.0);

    // Undo puts the PVI back where it was.
    ASSERT_TRUE(session.provider()->undo());
    EXPECT_EQ(f.constraints->vertical().pvi(1).station, 100);
    EXPECT_EQ(f.marker("ProfileView_PVIGrip_1"), QPointF(100, 14));
}

TEST(ProfileViewUiHandlers, LinesOnTheGraphAreHoveredPickedAndRightClickedForTheirMenus)
{
    PvhFixture f;
    ASSERT_TRUE(f.graph && f.widget);
    int edits = 0;
    kvon::ProfileViewSession session(&f.tool, f.constraints, {{0, 5}, {100, 7}, {200, 6}}, [&edits] { ++edits; });
    f.layOut();
    const auto width = [&f](const char* line) { return f.graph->curveWidth(QString::fromLatin1(line)); };
    ASSERT_EQ(width("ProfileView_Profile"), dg::ProfileViewMarkupUiHandler::lineWidth);

    // The line under the pointer is drawn wider while the pointer is there.
    f.hover(QPointF(40, f.elevationAt(40)));
    EXPECT_EQ(width("ProfileView_Profile"), dg::ProfileViewMarkupUiHandler::highlightedLineWidth);
    EXPECT_EQ(width("ProfileView_Ground"), dg::ProfileViewMarkupUiHandler::lineWidth);
    f.hover(QPointF(40, 25));
    EXPECT_EQ(width("ProfileView_Profile"), dg::ProfileViewMarkupUiHandler::lineWidth);

    // A click picks a line: it stays wide and the core hears of it.
    f.click(QPointF(50, 6));
    f.hover(QPointF(40, 25));
    EXPECT_EQ(width("ProfileView_Ground"), dg::ProfileViewMarkupUiHandler::highlightedLineWidth);
    const kvon::SelectionInfo picked = kvon::SelectionInfo::fromDom(
        session.manager()->getProperty("GripSelectionChanged")->getValue()[kvon::ContextMenuRecipe::SelectionInfo]);
    EXPECT_EQ(picked.typeString, "element");
    EXPECT_EQ(picked.elemIds, std::vector<std::string>{"Ground"});
    EXPECT_NEAR(picked.mouseLocLCS.x, 50, 1.0);
    // A click on nothing drops it; the ground has no menu.
    f.click(QPointF(40, 25));
    EXPECT_EQ(width("ProfileView_Ground"), dg::ProfileViewMarkupUiHandler::lineWidth);
    EXPECT_FALSE(f.menuAt(QPointF(50, 6)));

    // The profile's menu: a PVI where it runs straight, the curve's removal on a curve.
    std::map<QString, bool> shown;
    ASSERT_TRUE(f.menuAt(QPointF(40, f.elevationAt(40)), &shown, "AddPVI"));
    EXPECT_EQ(shown, (std::map<QString, bool>{{"AddPVI", true}}));
    ASSERT_EQ(f.constraints->vertical().getPVICount(), 4u);
    const kvon::DesignGeom::PVI added = f.constraints->vertical().pvi(1);
    EXPECT_NEAR(added.station, 40, 0.5);
    EXPECT_NEAR(added.elevation, 10 + added.station * 0.04, 1e-9) << "on the tangent";
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(f.graph->markerNames().count("ProfileView_PVIGrip_3"), 1);

    shown.clear();
    ASSERT_TRUE(f.menuAt(QPointF(90, f.elevationAt(90)), &shown, "RemoveVerticalCurve"));
    EXPECT_EQ(shown, (std::map<QString, bool>{{"RemoveVerticalCurve", true}}));
    EXPECT_EQ(f.constraints->vertical().pvi(2).curveLength, 0.0);
    EXPECT_FALSE(f.graph->markerNames().contains("ProfileView_CurveLength_2"));
    EXPECT_EQ(edits, 2);
}

TEST(ProfileViewUiHandlers, APVIsMenuRemovesItOrAddsAndRemovesItsCurve)
{
    PvhFixture f;
    ASSERT_TRUE(f.graph && f.widget);
    int edits = 0;
    kvon::ProfileViewSession session(&f.tool, f.constraints, {}, [&edits] { ++edits; });
    f.layOut();

    struct Case {
        QPointF pvi;
        std::map<QString, bool> shown;
    };
    const Case cases[] = {
        {{100, 14}, {{"RemovePVI", true}, {"RemoveVerticalCurve", true}}},
        {{0, 10}, {{"RemovePVI", false}, {"AddVerticalCurve", false}}}, // an end
        {{200, 12}, {{"RemovePVI", false}, {"AddVerticalCurve", false}}},
    };
    for (const Case& c : cases) {
        std::map<QString, bool> shown;
        EXPECT_TRUE(f.menuAt(c.pvi, &shown)) << c.pvi.x();
        EXPECT_EQ(shown, c.shown) << c.pvi.x();
    }
    EXPECT_EQ(edits, 0);

    ASSERT_TRUE(f.menuAt(QPointF(100, 14), nullptr, "RemoveVerticalCurve"));
    EXPECT_EQ(f.constraints->vertical().pvi(1).curveLength, 0.0);
    std::map<QString, bool> shown;
    ASSERT_TRUE(f.menuAt(QPointF(100, 14), &shown, "AddVerticalCurve"));
    EXPECT_TRUE(shown["AddVerticalCurve"]);
    EXPECT_NEAR(f.constraints->vertical().pvi(1).curveLength, f.constraints->vertical().maxCurveLength(1), 1e-9);
    EXPECT_GT(f.constraints->vertical().pvi(1).curveLength, 0.0);
    ASSERT_TRUE(f.menuAt(QPointF(100, 14), nullptr, "RemovePVI"));
    EXPECT_EQ(f.constraints->vertical().getPVICount(), 2u);
    EXPECT_FALSE(f.graph->markerNames().contains("ProfileView_PVIGrip_2"));
    EXPECT_EQ(edits, 3);

    // Each edit is a step of its own.
    ASSERT_TRUE(session.provider()->undo());
    EXPECT_EQ(f.constraints->vertical().getPVICount(), 3u);
}

TEST(ProfileViewUiHandlers, ACurveLengthTypedIntoItsLabelChangesTheCurveAndABadOneIsRefused)
{
    PvhFixture f;
    ASSERT_TRUE(f.graph && f.widget);
    int edits = 0;
    kvon::ProfileViewSession session(&f.tool, f.constraints, {}, [&edits] { ++edits; });
    f.layOut();
    auto* labels = dynamic_cast<dg::ProfileViewAnnotationUiHandler*>(
        session.manager()->handler(dg::HT_ProfileViewAnnotation).get());
    ASSERT_TRUE(labels);
    const QString label = "ProfileView_CurveLength_1";
    // Under the crest's middle, clear of its PVI's grip above.
    EXPECT_GT(f.graph->labelRect(label).top(), f.graph->toPixel(f.marker("ProfileView_CurveLength_1")).y());
    // Opens the label's field with a click on its text and types into it.
    const auto type = [&](const QString& text, int key) {
        const QRectF box = f.graph->labelRect(label);
        EXPECT_FALSE(box.isNull());
        const QPoint at = f.graph->plotArea()->mapTo(f.widget, box.center().toPoint());
        f.mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        f.mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        const auto editor = labels->editor();
        EXPECT_TRUE(editor && editor->getVisible()) << text.toStdString();
        if (!editor)
            return QString();
        auto* edit = editor->editor()->getQWidget()->findChild<kvon::uiplatform::qt::QElideLineEdit*>();
        EXPECT_TRUE(edit);
        if (!edit)
            return QString();
        const QString before = edit->text();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key(key));
        QApplication::processEvents();
        return before;
    };

    // Return takes the length: the curve, its label and one edit.
    EXPECT_TRUE(type("60", Qt::Key_Return).startsWith("40"));
    EXPECT_EQ(f.constraints->vertical().pvi(1).curveLength, 60.0);
    EXPECT_TRUE(f.graph->markerText(label).contains("60")) << f.graph->markerText(label).toStdString();
    EXPECT_EQ(edits, 1);
    EXPECT_TRUE(labels->editedLabel().empty()) << "the field closes";

    // Too long to fit, or not above 0: the curve stays; Escape leaves it too.
    type("500", Qt::Key_Return);
    EXPECT_EQ(f.constraints->vertical().pvi(1).curveLength, 60.0);
    EXPECT_FALSE(session.provider()->lastRefusal().empty());
    EXPECT_TRUE(f.graph->markerText(label).contains("60"));
    type("0", Qt::Key_Return);
    type("80", Qt::Key_Escape);
    EXPECT_EQ(f.constraints->vertical().pvi(1).curveLength, 60.0);
    EXPECT_EQ(edits, 1);
    labels->closeEditor();

    // The label's field comes only from its text: a click beside it pans.
    f.click(QPointF(150, 25));
    EXPECT_FALSE(labels->editor());
}

TEST(ProfileViewUiHandlers, AShiftClickThatNothingTakesNamesTheItemUnderThePointer)
{
    PvhFixture f;
    ASSERT_TRUE(f.graph && f.widget);
    kvon::ProfileViewSession session(&f.tool, f.constraints, {{0, 5}, {200, 7}});
    f.layOut();
    const auto shiftClick = [&f](const QPointF& at) {
        testing::internal::CaptureStderr();
        f.mouse(QEvent::MouseButtonPress, f.pixelOf(at), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        f.mouse(QEvent::MouseButtonRelease, f.pixelOf(at), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
        return QString::fromStdString(testing::internal::GetCapturedStderr());
    };
    const QString text = shiftClick(QPointF(100, 6));
    ASSERT_TRUE(text.startsWith("ID: ProfileView_Ground\nPos: ")) << text.toStdString();
    const QStringList position = text.section("Pos: ", 1).trimmed().split(", ");
    ASSERT_EQ(position.size(), 3);
    EXPECT_NEAR(position[0].toDouble(), 100, 1.0);
    EXPECT_NEAR(position[1].toDouble(), 6, 0.1);
    EXPECT_EQ(position[2], "0");
    EXPECT_EQ(shiftClick(QPointF(150, 25)), QString()) << "nothing under the pointer";
}
