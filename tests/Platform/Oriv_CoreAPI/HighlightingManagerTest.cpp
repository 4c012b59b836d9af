#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

using kvon::Color;
using kvon::api::HighlightingManager;

TEST(HighlightingManager, KeepsAColourPerSelectionLevel)
{
    HighlightingManager manager(nullptr, nullptr, nullptr);
    manager.setSelectionColor(0, Color(255, 0, 0, 128));
    manager.setSelectionColor(1, Color(0, 255, 255, 112));
    manager.setSelectionColor(2, Color(1, 2, 3, 4)); // no such level
    manager.setSelectionColor(-1, Color(1, 2, 3, 4));
    EXPECT_EQ(manager.getSelectionColor(0), Color(255, 0, 0, 128));
    EXPECT_EQ(manager.getSelectionColor(1), Color(0, 255, 255, 112));
    EXPECT_EQ(manager.getSelectionColor(2), Color());
}

TEST(HighlightingManager, HoldsTheSelectionSetItIsGiven)
{
    HighlightingManager manager(nullptr, nullptr, nullptr);
    auto selection = std::make_shared<kvon::api::SelectionSet>(nullptr);
    manager.setSelectionSet(selection);
    std::weak_ptr<kvon::api::SelectionSet> watch = selection;
    selection.reset();
    EXPECT_FALSE(watch.expired()) << "the view may draw the selection after the document let go of it";
    EXPECT_EQ(manager.getSelectionSet().get(), watch.lock().get());
    manager.setSelectionSet(nullptr);
    EXPECT_TRUE(watch.expired());
}

TEST(HighlightingManager, HandsTheCanvasTheWholeHighlightOnEveryChange)
{
    oriv::test::app();
    kvon::BrivoGraphicsContext canvas;
    auto selection = std::make_shared<kvon::api::SelectionSet>(nullptr);
    HighlightingManager manager(&canvas, nullptr, selection);
    const Color primary(11, 112, 183, 130), secondary(0, 255, 255, 112), hover(64, 64, 64, 132);
    manager.setSelectionColor(0, primary);
    manager.setSelectionColor(1, secondary);
    const kvon::ObjectInfo first(208, 1), second(208, 2), third(208, 3), part(205, 4, 7);
    using Map = kvon::HighlightMap;

    selection->combineFeature(kvon::api::SelectionSet::Replace, 208, 1);
    manager.featureChanged(208, 1);
    EXPECT_EQ(*canvas.highlights(), (Map{{first, primary}}));

    // The custom set in the second colour; the mouse-over under the selection.
    auto custom = std::make_shared<kvon::api::SelectionSet>(nullptr);
    custom->combineFeature(kvon::api::SelectionSet::Replace, 208, 2);
    manager.setCustomSelectionSet(custom);
    manager.setMouseOver({{first, hover}, {third, hover}});
    EXPECT_EQ(*canvas.highlights(), (Map{{first, primary}, {second, secondary}, {third, hover}}));

    // The same mouse-over again draws nothing new.
    const uint64_t revision = canvas.highlightRevision();
    manager.setMouseOver({{first, hover}, {third, hover}});
    EXPECT_EQ(canvas.highlightRevision(), revision);

    // A part selected on its own; the mouse leaves; the selection goes.
    manager.setSubSelection(part);
    manager.clearMouseOver();
    EXPECT_EQ(*canvas.highlights(), (Map{{first, primary}, {second, secondary}, {part, primary}}));
    // A part drawn on two features lights up on both; the invalid one is dropped.
    const kvon::ObjectInfo other(part.classID(), part.featureID() + 1, part.featurePartID());
    manager.setSubSelection({part, kvon::ObjectInfo(), other});
    EXPECT_EQ(*canvas.highlights(), (Map{{first, primary}, {second, secondary}, {part, primary}, {other, primary}}));
    selection->clear();
    manager.setCustomSelectionSet(nullptr);
    manager.setSubSelection(kvon::ObjectInfo());
    EXPECT_TRUE(canvas.highlights()->empty());
    EXPECT_GT(canvas.highlightRevision(), revision);

    // Without a canvas the changes go nowhere.
    manager.setCanvas(nullptr);
    manager.setMouseOver(first, hover);
    EXPECT_TRUE(canvas.highlights()->empty());
}

// The explorer's highlights lie under the mouse-over and the selection; a
// later colour replaces an earlier one; a class goes as a whole or by ids.
TEST(HighlightingManager, ExplorerHighlightsLieUnderTheOthers)
{
    oriv::test::app();
    kvon::BrivoGraphicsContext canvas;
    auto selection = std::make_shared<kvon::api::SelectionSet>(nullptr);
    HighlightingManager manager(&canvas, nullptr, selection);
    const Color primary(11, 112, 183, 130), hover(64, 64, 64, 132), red(255, 0, 0, 255), blue(0, 0, 255, 255);
    manager.setSelectionColor(0, primary);
    const kvon::ObjectInfo a(208, 1), b(208, 2), c(208, 3), other(300, 1);
    using Map = kvon::HighlightMap;

    manager.addMxHighlighting(208, {1, 2, 3}, red);
    manager.addMxHighlighting(208, {3}, blue);
    manager.addMxHighlighting(300, {1}, blue);
    EXPECT_EQ(*canvas.highlights(), (Map{{a, red}, {b, red}, {c, blue}, {other, blue}}));

    selection->combineFeature(kvon::api::SelectionSet::Replace, 208, 1);
    manager.setMouseOver(b, hover);
    EXPECT_EQ(*canvas.highlights(), (Map{{a, primary}, {b, hover}, {c, blue}, {other, blue}}));

    manager.removeMxHighlighting(208, {3});
    manager.clearMouseOver();
    EXPECT_EQ(*canvas.highlights(), (Map{{a, primary}, {b, red}, {other, blue}}));
    manager.removeMxHighlighting(208);
    EXPECT_EQ(*canvas.highlights(), (Map{{a, primary}, {other, blue}}));
    // Without a database a whole class cannot be read: nothing is added.
    manager.addMxHighlighting(208, red);
    manager.clearMxHighlighting();
    EXPECT_EQ(*canvas.highlights(), (Map{{a, primary}}));
    EXPECT_TRUE(manager.getMxHighlighting().empty());
}
