// Dimension gizmos: their line and end symbols, where the editor sits for
// each kind, and the editor's protocol: a modified value on Return goes to
// the owner's function, a refused one is marked, Escape hides, and keys
// are never consumed, with or without an editor.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Tools/DrawTools/Dimension/DiameterDimensionGizmo.h>
#include <Framework/Tools/DrawTools/Dimension/LengthDimensionGizmo.h>
#include <Framework/Tools/DrawTools/Dimension/RadiusDimensionGizmo.h>

#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>

using namespace kvon;

namespace dimensiontest {

// x and z of a world point land on the screen a hundred pixels a unit;
// the view looks at a target far off screen, so arrowheads have no size.
class SideCanvas : public BrivoGraphicsContext {
public:
    SideCanvas()
    {
        setSize(800, 600);
        setViewPoint(ViewPoint(Vec3d(0, -100, 0), Vec3d(1000, 0, 0), Vec3d(0, 0, 1)));
    }
    // The world's y is dropped and the depth is a fixed 1, so the editor positions expected below
    // follow from x and z alone: world (4, 0, 3) lands on screen at (400, 300).
    Vec3d world2Screen(const Vec3d& w) const override { return Vec3d(w.x * 100, w.z * 100, 1.0); }
};

// Which end comes first matters to the callers, since a diameter's editor is expected at a and a
// radius's at b.
GeometryBuffer dimensionLine(const Vec3d& a, const Vec3d& b)
{
    GeometryBuffer g;
    g.SetGeometryType(GeometryBuffer::GT_LineString);
    g.MoveTo(a);
    g.LineTo(b);
    return g;
}

} // namespace dimensiontest

TEST(DimensionGizmo, EachKindPutsItsEditorAtItsOwnPointAndDrawsItsSymbols)
{
    oriv::test::app();
    dimensiontest::SideCanvas canvas;
    LengthDimensionGizmo length(&canvas, nullptr, DimensionLength, "LENGTH");
    RadiusDimensionGizmo radius(&canvas, nullptr, DimensionRadius, "RADIUS");
    DiameterDimensionGizmo diameter(&canvas, nullptr, DimensionDiameter, "DIAMETER");
    struct Case {
        const char* name;
        DimensionGizmo* gizmo;
        Vec3f editorAt;
    };
    // The line runs on screen from (0, 0) to (400, 300). The length editor is expected 60 % of the
    // way along it, 0.6 * 400 = 240 and 0.6 * 300 = 180, the radius editor at the far end and the
    // diameter editor at the start.
    for (const Case& c : {Case{"length", &length, Vec3f(240, 180, 1)}, Case{"radius", &radius, Vec3f(400, 300, 1)},
                          Case{"diameter", &diameter, Vec3f(0, 0, 1)}}) {
        SCOPED_TRACE(c.name);
        // The refused empty buffer comes first on purpose: the same gizmo must still take a proper
        // line afterwards.
        EXPECT_FALSE(c.gizmo->update(GeometryBuffer(), 1.0)) << "no line, no scene";
        ASSERT_TRUE(c.gizmo->update(dimensiontest::dimensionLine(Vec3d(0, 0, 0), Vec3d(4, 0, 3)), 5.0));
        EXPECT_EQ(c.gizmo->value(), 5.0);
        EXPECT_EQ(c.gizmo->shapeIds().size(), 3u) << "the line and two end symbols";
        const Vec3f at = c.gizmo->editorPosition();
        EXPECT_NEAR(at.x, c.editorAt.x, 1e-3);
        EXPECT_NEAR(at.y, c.editorAt.y, 1e-3);
    }
    // The target lies far off screen: the arrowheads collapse, the line stays.
    const Mat4f arrow = length.shapeMatrix(length.shapeIds()[1]);
    // The ids are listed with the line first and its end symbols after it, so index 1 is an
    // arrowhead and index 0 the line. A zero here means the arrowhead is scaled to nothing rather
    // than hidden.
    EXPECT_EQ(arrow(0, 0), 0.0f);
    EXPECT_TRUE(length.shapeVisible(length.shapeIds()[0]));
}

TEST(DimensionGizmo, WithoutAnEditorReturnDoesNothingAndEscapeHides)
{
    oriv::test::app();
    dimensiontest::SideCanvas canvas;
    LengthDimensionGizmo gizmo(&canvas, nullptr, DimensionLength, "LENGTH");
    EXPECT_FALSE(gizmo.KeyTest(Qt::Key_Return)) << "before any update";
    int calls = 0;
    // The function would accept whatever it is given, so the count is what matters: it must still
    // be 0 after both keys.
    gizmo.setFuncToUpdateFeature([&](double) { return ++calls > 0; });
    ASSERT_TRUE(gizmo.update(dimensiontest::dimensionLine(Vec3d(0, 0, 0), Vec3d(4, 0, 3)), 5.0));
    EXPECT_EQ(gizmo.editorEdit(), nullptr) << "no active document view: no editor";
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)})
        EXPECT_FALSE(gizmo.KeyTest(key));
    EXPECT_EQ(calls, 0);
    // Escape takes effect although the result is false, so the return value tells only whether the
    // key was consumed, not whether it did anything.
    EXPECT_FALSE(gizmo.KeyTest(Qt::Key_Escape));
    EXPECT_FALSE(gizmo.IsShown());
    // Hiding has to reach each shape the gizmo still lists, not just the flag behind IsShown().
    for (int id : gizmo.shapeIds())
        EXPECT_FALSE(gizmo.shapeVisible(id));
}

namespace dimensiontest {

// Adds nothing to the fixture but a suite name of its own. The tests on it get a document view,
// which the editor needs; the plain tests above run without one.
class DimensionEditorInAView : public viewtest::DocumentViewFixture {};

} // namespace dimensiontest

using dimensiontest::DimensionEditorInAView;

TEST_F(DimensionEditorInAView, TypedValuesGoToTheOwnerAndRefusedOnesAreMarked)
{
    ASSERT_TRUE(view);
    BrivoGraphicsContext* gc = view->GetGC();
    ASSERT_TRUE(gc);
    // The gizmo is deleted by hand at the end of the test, while the view and its canvas are still
    // there.
    auto* gizmo = new DiameterDimensionGizmo(gc, nullptr, DimensionDiameter, "ROUNDABOUTDIAMETER");
    gizmo->setOwner(view);
    std::vector<double> given;
    bool accept = true;
    // Both variables are captured by reference, so clearing accept later turns the same function
    // from accepting to refusing without setting it again.
    gizmo->setFuncToUpdateFeature([&](double v) {
        given.push_back(v);
        return accept;
    });
    ASSERT_TRUE(gizmo->update(dimensiontest::dimensionLine(Vec3d(0, 0, 0), Vec3d(30, 0, 0)), 30.0));
    MiniToolBar* bar = gizmo->editorBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->title(), QStringLiteral("ROUNDABOUTDIAMETER"));
    const QList<QLabel*> labels = bar->findChildren<QLabel*>();
    bool caption = false;
    // The caption is the Latin-1 character 0xD8, the diameter sign Ø, followed by a colon. It goes
    // through fromLatin1 because that byte on its own is not valid UTF-8.
    for (const QLabel* label : labels)
        caption = caption || label->text() == QString::fromLatin1("\xD8:");
    EXPECT_TRUE(caption) << "a diameter's caption";
    MiniToolBarEdit* edit = gizmo->editorEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_DOUBLE_EQ(edit->getValue(), 30.0);

    EXPECT_FALSE(gizmo->KeyTest(Qt::Key_Return));
    EXPECT_TRUE(given.empty()) << "an unmodified edit hands nothing on";

    edit->setText(QStringLiteral("32.5"));
    // Raising the flag stands in for typing, as Return passes on only a modified edit. It follows
    // the text because a QLineEdit clears the flag in setText.
    edit->setModified(true);
    EXPECT_FALSE(gizmo->KeyTest(Qt::Key_Enter)) << "the key stays the tool's";
    // Comparing the whole list also proves that the value was handed over once and that the
    // earlier Return left nothing behind.
    ASSERT_EQ(given, std::vector<double>{32.5});
    EXPECT_TRUE(edit->isValid());

    accept = false;
    edit->setText(QStringLiteral("1000"));
    edit->setModified(true);
    gizmo->KeyTest(Qt::Key_Return);
    EXPECT_FALSE(edit->isValid());
    EXPECT_EQ(edit->toolTip(), QStringLiteral("The value is out of range."));
    // The value changes whatever the owner answers, so value() alone does not show that the
    // feature took it; the edit's valid state does.
    EXPECT_DOUBLE_EQ(gizmo->value(), 1000.0) << "a refused value is still the gizmo's";
    delete gizmo; // leaves the view's canvas gizmos
}
