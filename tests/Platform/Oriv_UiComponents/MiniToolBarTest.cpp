#include <common/TestSupport.h>

#include <Oriv_UiComponents/MiniToolBar.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include <memory>
#include <vector>

// Bars asked for one spot stack below each other in the order they came;
// one asked for free space stands exactly there, and the asked spot is kept.
TEST(MiniToolBar, ABarAskedForWhereAnotherStandsGoesBelowIt)
{
    oriv::test::app();
    QWidget window;
    window.setGeometry(0, 0, 1200, 800);
    window.show();
    std::vector<std::unique_ptr<kvon::MiniToolBar>> bars;
    for (int i = 0; i < 3; ++i) {
        bars.push_back(std::make_unique<kvon::MiniToolBar>(&window, &window, QStringLiteral("Bar%1").arg(i)));
        bars.back()->addLabel(QStringLiteral("Station:"));
        bars.back()->show();
        bars.back()->setScreenPos(100, 100, false);
    }
    const QPoint asked = window.mapToGlobal(QPoint(100, 100));
    EXPECT_EQ(bars[0]->pos(), asked);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(bars[i]->screenPos(), QPoint(100, 100));
        EXPECT_EQ(bars[i]->x(), asked.x());
        EXPECT_EQ(bars[i]->y(), bars[i - 1]->frameGeometry().bottom() + 1 + 5) << "bar " << i;
    }

    bars[2]->setScreenPos(700, 100, false);
    EXPECT_EQ(bars[2]->pos(), window.mapToGlobal(QPoint(700, 100)));
}
