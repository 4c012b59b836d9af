// The image picker over a real studio view: its settings reach the HUD's
// picker panel when shown, a pick in the panel comes back as indexChanged,
// and every picker answers to an event of its own.

#include "HUDTestSupport.h"

#include <Framework/Tools/ImagePicker/ImagePickerGizmo.h>
#include <Studio/CanvasUI/HUDImagePickerPanel.h>
#include <Studio/CanvasUI/HUDMovie.h>

#include <Oriv_Json/Dom.h>

#include <QListWidget>

#include <memory>

using kvon::Dom;
using kvon::ImagePickerGizmo;

// The first test goes through the real movie and its picker panel; the second sends an event by
// hand and reads showArguments() without showing a picker. Both rely on an event id that belongs
// to one picker and leads a pick back to its indexChanged.
class ImagePickerTest : public hudtest::HUDFixture {};

TEST_F(ImagePickerTest, AnImagePickerShowsItsEntriesAndReportsThePick)
{
    StudioView* view = showModel();
    ASSERT_TRUE(movie(view));
    ImagePickerGizmo picker(view);
    picker.setItems({{L"Oak", L""}, {L"Birch", L""}, {L"Pine", L""}});
    picker.setSelectedIndex(1);
    picker.setSize(300, 160);
    std::vector<int> picks;
    picker.indexChanged.connect([&picks](int index) { picks.push_back(index); });
    picker.Show();
    settle();
    ASSERT_TRUE(picker.IsVisible());
    auto* panel = dynamic_cast<kvon::HUDImagePickerPanel*>(
        view->findChild<kvon::HUDImagePickerPanel*>(QString(), Qt::FindChildrenRecursively));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisibleTo(movie(view)));
    ASSERT_EQ(panel->list()->count(), 3);
    EXPECT_EQ(panel->list()->item(2)->text(), QStringLiteral("Pine"));
    EXPECT_EQ(panel->list()->currentRow(), 1) << "showing is no pick";
    // The preselected row must not come back as a pick, so a late report gets another chance to
    // arrive before picks is checked.
    settle();
    EXPECT_TRUE(picks.empty());

    panel->list()->setCurrentRow(2);
    settle();
    EXPECT_EQ(picks, std::vector<int>{2});
    EXPECT_EQ(picker.selectedIndex(), 1) << "a pick leaves the setting alone";

    picker.Hide();
    settle();
    EXPECT_FALSE(picker.IsVisible());
    EXPECT_FALSE(panel->isVisibleTo(movie(view)));
}

TEST_F(ImagePickerTest, ImagePickersNeverShareAnEventAndSendOnlyWhatIsSet)
{
    StudioView* view = showModel();
    auto first = std::make_unique<ImagePickerGizmo>(view);
    auto second = std::make_unique<ImagePickerGizmo>(view);
    const std::string prefix = "ID_ImagePicker_IndexChanged";
    ASSERT_EQ(first->eventId().rfind(prefix, 0), 0u);
    // An id is the prefix followed by a running number, so two pickers made in a row differ by
    // one.
    EXPECT_EQ(std::stoi(second->eventId().substr(prefix.size())),
              std::stoi(first->eventId().substr(prefix.size())) + 1);
    const std::string secondId = second->eventId();
    // Numbering by the count of living pickers would fail here: with ids 1 and 2, removing the
    // first leaves one picker, and the next would be given 2 again.
    first.reset();
    ImagePickerGizmo third(view);
    EXPECT_NE(third.eventId(), secondId) << "a number given back would name the living picker's event";

    int secondPicks = 0, thirdPicks = 0;
    second->indexChanged.connect([&secondPicks](int) { ++secondPicks; });
    third.indexChanged.connect([&thirdPicks](int) { ++thirdPicks; });
    Dom event = Dom::Array();
    // The arguments are the event id followed by the picked index.
    event.append(secondId);
    event.append(4);
    EXPECT_TRUE(exec(secondId.c_str(), event));
    EXPECT_EQ(secondPicks, 1);
    EXPECT_EQ(thirdPicks, 0);

    // A position given as the bare number 3 is sent as "none".
    third.setScrollBarPos(ImagePickerGizmo::ScrollBarPos(3));
    Dom sent = third.showArguments();
    EXPECT_FALSE(sent.has("itemRenderer")) << "no renderer, no key";
    EXPECT_EQ(sent["scrollBarPos"].asString(), "none");
    third.setItemRenderer("Thumbnails");
    third.setScrollBarPos(ImagePickerGizmo::Horizontal);
    // The arguments are built from the settings at the time of the call, so they are fetched again
    // after the setters.
    sent = third.showArguments();
    EXPECT_EQ(sent["itemRenderer"].asString(), "Thumbnails");
    EXPECT_EQ(sent["scrollBarPos"].asString(), "horizontal");
    EXPECT_EQ(sent["id"].asString(), third.eventId());
}
