// The lane group's turn arrows: the crossing check, the list's layout and
// choices in a real scroll area, and the row's widget writing a picked
// arrow into its value while a value from the model only updates the list.

#include <RoadsHighwaysUi/Stack/Intersection/TurnArrowList.h>
#include <RoadsHighwaysUi/Stack/Intersection/TurnArrowsRow.h>

#include <Oriv_Platform/Properties/Property.h>
#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <memory>
#include <vector>

namespace {

using kvon::Dom;
using kvon::Stack::Intersection::TurnArrowList;

Dom tatValue(bool solidFirst, int mask, const std::vector<int>& lanes)
{
    Dom value;
    value.toArray();
    value.append(Dom(solidFirst));
    value.append(Dom(mask));
    for (const int lane : lanes)
        value.append(Dom(lane));
    return value;
}

TEST(TurnArrowValidator, RefusesNeighbouringMovementsThatCross)
{
    const struct {
        std::vector<int> lanes;
        bool valid;
    } cases[] = {
        {{0x40, 0x1, 0x4}, true},  {{0x1, 0x40}, false}, {{0x4, 0x1}, false}, {{0x41, 0x5}, true},
        {{0x45, 0x4}, true},       {{0x4, 0x40}, false}, {{0x1}, true},       {{}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(tatValue(true, 69, c.lanes).ToJson());
        EXPECT_EQ(kvon::Stack::Intersection::isTurnArrowsValueValid(tatValue(true, 69, c.lanes)), c.valid);
    }
    const auto validator = kvon::Stack::Intersection::createTurnArrowValidator(kvon::UT_Dimensionless, Dom());
    ASSERT_TRUE(validator);
    bool veto = false;
    validator->check(tatValue(true, 69, {0x1, 0x40}), veto);
    EXPECT_EQ(validator->getMessage(), "Conflict on this approach.");
}

class TurnArrowListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        area = std::make_unique<QScrollArea>();
        list = new TurnArrowList;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(list);
        list->setHostScrollArea(area.get());
        area->resize(405, 62);
        area->show();
        QCoreApplication::processEvents();
    }
    int scrollBarHeight() { return area->horizontalScrollBar()->height(); }
    std::unique_ptr<QScrollArea> area;
    QPointer<TurnArrowList> list;
};

TEST_F(TurnArrowListTest, FourCellsFillTheHostAndAFifthScrolls)
{
    list->setValues({1, 1, 1, 1});
    EXPECT_EQ(list->cellWidth(), 100);
    EXPECT_EQ(list->contentWidth(), 405);
    EXPECT_FALSE(list->needsScroll());
    list->setValues({1, 1, 1, 1, 1});
    EXPECT_EQ(list->contentWidth(), 506);
    EXPECT_TRUE(list->needsScroll());
    EXPECT_EQ(list->cells().size(), 5);

    // Two lanes sit in the middle.
    list->setValues({1, 64});
    EXPECT_EQ(list->firstLineX(), 101);
    EXPECT_EQ(list->cellsY(), scrollBarHeight() / 2);
    EXPECT_EQ(list->solidLine(), 0);
    list->setSolidLineFirst(false);
    EXPECT_EQ(list->solidLine(), 2) << "the rightmost line";
}

TEST_F(TurnArrowListTest, NewValuesKeepTheCellsAndOnlyAPickIsAnnounced)
{
    std::vector<std::pair<int, int>> announced;
    list->arrowChanged.connect([&](int lane, int code) { announced.emplace_back(lane, code); });
    list->setValues({1, 64, 4});
    const QList<QComboBox*> cells = list->cells();
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[0]->count(), 7) << "mask 69 offers every choice";
    EXPECT_EQ(cells[1]->currentData(Qt::UserRole + 1).toInt(), 64);

    list->setValues({65, 64, 4});
    EXPECT_EQ(list->cells(), cells) << "same lanes, same mask: the boxes stay";
    EXPECT_EQ(cells[0]->currentData(Qt::UserRole + 1).toInt(), 65);
    EXPECT_TRUE(announced.empty());

    // The user picks "Through" in the last lane.
    cells[2]->setCurrentIndex(cells[2]->findData(1, Qt::UserRole + 1));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].first, 2);
    EXPECT_EQ(list->values()[2], announced[0].second);

    // The wheel over a box never changes its arrow.
    const int before = cells[1]->currentIndex();
    QWheelEvent wheel(QPointF(5, 5), cells[1]->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(cells[1], &wheel);
    EXPECT_EQ(cells[1]->currentIndex(), before);

    // A new mask, or a new number of lanes, makes new boxes.
    list->setAllowedArrows(1);
    list->setValues({1, 1, 1});
    ASSERT_EQ(list->cells().size(), 3);
    EXPECT_NE(list->cells(), cells);
    EXPECT_EQ(list->cells()[0]->count(), 1) << "mask 1 offers only through";
}

TEST(TurnArrowsRowWidget, APickIsWrittenIntoTheValueAndAModelValueOnlyUpdatesTheList)
{
    oriv::test::app();
    const auto host = kvon::Stack::Intersection::createTurnArrowsWidget("TurnArrows");
    auto* list = host->getQWidget()->findChild<TurnArrowList*>(QStringLiteral("arrowList"));
    ASSERT_NE(list, nullptr);
    const auto value = host->getProperty("value");
    ASSERT_TRUE(value);

    // Two elements carry no lane: the list keeps what it has.
    value->setValue(tatValue(false, 69, {}));
    EXPECT_TRUE(list->cells().isEmpty());

    value->setValue(tatValue(false, 69, {1, 1, 4}));
    ASSERT_EQ(list->cells().size(), 3);
    EXPECT_EQ(list->solidLine(), 3);
    std::vector<Dom> reported;
    value->bindChanged(&reported, [&reported](const kvon::Platform::Properties::Property*, const Dom& v) {
        reported.push_back(v);
    });

    QComboBox* first = list->cells()[0];
    first->setCurrentIndex(first->findData(64, Qt::UserRole + 1));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported.back(), tatValue(false, 69, {64, 1, 4}));
    EXPECT_FALSE(host->getProperty("inEventUpdating")->getValue().asBool(true));
    EXPECT_EQ(list->cells()[0], first) << "the list that made the change is not rebuilt by it";

    // A lane beyond the value changes nothing in it.
    kvon::Stack::Intersection::onTurnArrowChanged(host, 5, 4);
    EXPECT_EQ(value->getValue(), tatValue(false, 69, {64, 1, 4}));
    value->unbind(&reported);
}

} // namespace
