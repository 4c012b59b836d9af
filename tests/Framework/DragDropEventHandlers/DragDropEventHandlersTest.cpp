/*
 * Checks how a chain of drag-and-drop handlers chooses one of them for a drag and then stays with
 * it. An enter asks the handlers in order until one takes the drag; move, drop and leave then go
 * to that taker alone, or nowhere if there is none. The tests send hand-made Qt events through a
 * chain and compare the calls that recording handlers noted. They also cover disabling the chain,
 * a handler that removes itself while being asked, and the list operations.
 */
#include "RecordingDragDropHandler.h"

#include <Framework/DragDropEventHandlers.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <memory>

namespace {

using oriv::test::RecordingDragDropHandler;
using RecordingHandlerPtr = std::shared_ptr<RecordingDragDropHandler>;

// Runs one drag (enter, move, drop) through a chain and answers whether the
// enter was accepted.
class DragDropChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs an application object before the first widget is made.
        oriv::test::app();
        m_owner = std::make_unique<QWidget>();
        m_mime.setText(QStringLiteral("payload"));
    }

    bool enter(kvon::DragDropEventHandlers& chain)
    {
        QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
        chain.dragEnterEvent(&e);
        return e.isAccepted();
    }
    void move(kvon::DragDropEventHandlers& chain)
    {
        QDragMoveEvent e(QPoint(6, 6), Qt::CopyAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
        chain.dragMoveEvent(&e);
    }
    void drop(kvon::DragDropEventHandlers& chain)
    {
        QDropEvent e(QPointF(6, 6), Qt::CopyAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
        chain.dropEvent(&e);
    }
    void leave(kvon::DragDropEventHandlers& chain)
    {
        QDragLeaveEvent e;
        chain.dragLeaveEvent(&e);
    }

    // The chains are locals of the test bodies, so they are gone before their parent widget goes
    // here.
    void TearDown() override { m_owner.reset(); }

    std::unique_ptr<QWidget> m_owner;
    QMimeData m_mime;
};

TEST_F(DragDropChainTest, EmptyChainTakesNoDrag)
{
    kvon::DragDropEventHandlers chain(m_owner.get());
    EXPECT_TRUE(chain.isEmpty());
    EXPECT_FALSE(enter(chain));
    // With no taker, a move and a drop have to pass without effect rather than reach for a handler
    // that is not there.
    move(chain);
    drop(chain);
}

TEST_F(DragDropChainTest, FirstAcceptingHandlerKeepsTheDrag)
{
    kvon::DragDropEventHandlers chain(m_owner.get());
    // The order matters: a refusal first shows that asking goes on, and a second willing handler
    // shows that it stops.
    auto refuses = std::make_shared<RecordingDragDropHandler>(false);
    auto takes = std::make_shared<RecordingDragDropHandler>(true);
    auto alsoTakes = std::make_shared<RecordingDragDropHandler>(true);
    chain.append(refuses);
    chain.append(takes);
    chain.append(alsoTakes);

    EXPECT_TRUE(enter(chain));
    move(chain);
    move(chain);
    drop(chain);

    EXPECT_EQ(refuses->calls, QStringList({"enter"}));
    EXPECT_EQ(takes->calls, QStringList({"enter", "move", "move", "drop"}));
    EXPECT_TRUE(alsoTakes->calls.isEmpty()) << "asking stops at the first taker";
    EXPECT_EQ(takes->lastWidget, m_owner.get()) << "handlers see the chain's parent widget";

    // The next drag starts over; this one leaves.
    takes->calls.clear();
    // Once the former taker refuses, the walk reaches the third handler, which gets the leave. The
    // former taker sees only the enter, so nothing of the last drag sticks to it.
    takes->setTakes(false);
    EXPECT_TRUE(enter(chain));
    leave(chain);
    EXPECT_EQ(takes->calls, QStringList({"enter"}));
    EXPECT_EQ(alsoTakes->calls, QStringList({"enter", "leave"}));
}

TEST_F(DragDropChainTest, DragNobodyTookGoesNowhere)
{
    kvon::DragDropEventHandlers chain(m_owner.get());
    auto takes = std::make_shared<RecordingDragDropHandler>(true);
    chain.append(takes);
    // This drag is never dropped or left, so the chain still remembers its taker when the next
    // enter arrives.
    EXPECT_TRUE(enter(chain));

    takes->setTakes(false);
    EXPECT_FALSE(enter(chain)) << "a new enter forgets the last taker";
    move(chain);
    drop(chain);
    leave(chain);
    EXPECT_EQ(takes->calls, QStringList({"enter", "enter"}));
}

TEST_F(DragDropChainTest, DisabledChainRefusesNewDragsButFinishesATakenOne)
{
    kvon::DragDropEventHandlers chain(m_owner.get());
    auto takes = std::make_shared<RecordingDragDropHandler>(true);
    chain.append(takes);

    EXPECT_TRUE(enter(chain));
    // Disabling comes after the enter: the flag is looked at when a drag enters, while one already
    // taken runs on to its drop.
    chain.setDragDropDisabled(true);
    EXPECT_TRUE(chain.isDragDropDisabled());
    move(chain);
    drop(chain);
    EXPECT_EQ(takes->calls, QStringList({"enter", "move", "drop"}));

    takes->calls.clear();
    EXPECT_FALSE(enter(chain));
    move(chain);
    EXPECT_TRUE(takes->calls.isEmpty()) << "a disabled chain asks nobody";

    chain.setDragDropDisabled(false);
    EXPECT_TRUE(enter(chain));
    EXPECT_EQ(takes->calls, QStringList({"enter"}));
}

TEST_F(DragDropChainTest, HandlerRemovedDuringItsDragFinishesIt)
{
    kvon::DragDropEventHandlers chain(m_owner.get());
    // Watches the handler without keeping it alive, so expiry shows when the chain lets go of it.
    std::weak_ptr<RecordingDragDropHandler> watch;
    {
        // The hook below captures a raw pointer; a shared one would make the handler own itself
        // through its own hook, and it would never expire.
        auto takes = std::make_shared<RecordingDragDropHandler>(true);
        watch = takes;
        // Removing itself while it is asked must not disturb the walk.
        takes->onEnter = [&chain, raw = takes.get()] {
            // The handler sits in the chain once, so removing it at index 0 brings the count to 0
            // and ends the loop.
            for (int i = 0; i < chain.count(); ++i)
                if (chain.at(i).get() == raw)
                    chain.removeAt(i);
        };
        chain.append(takes);
    }
    // The test's own pointer is gone and the handler has left the list, so from here only the
    // chain's memory of its taker keeps it alive.
    EXPECT_TRUE(enter(chain));
    EXPECT_TRUE(chain.isEmpty());
    drop(chain);
    ASSERT_FALSE(watch.expired()) << "the taker lives until the next drag enters";
    EXPECT_EQ(watch.lock()->calls, QStringList({"enter", "drop"}));

    EXPECT_FALSE(enter(chain));
    EXPECT_TRUE(watch.expired());
}

TEST_F(DragDropChainTest, ListOperations)
{
    kvon::DragDropEventHandlers chain;
    EXPECT_EQ(chain.parentWidget(), nullptr);
    chain.setParentWidget(m_owner.get());
    EXPECT_EQ(chain.parentWidget(), m_owner.get());

    RecordingHandlerPtr a = std::make_shared<RecordingDragDropHandler>(false);
    RecordingHandlerPtr b = std::make_shared<RecordingDragDropHandler>(false);
    RecordingHandlerPtr c = std::make_shared<RecordingDragDropHandler>(false);
    RecordingHandlerPtr stranger = std::make_shared<RecordingDragDropHandler>(false);

    chain.append(b);
    // Inserting at 0 puts a before b, which gives a, b, c once c is added at index 2.
    chain.insert(0, a);
    chain.insert(chain.count(), c); // the count appends
    ASSERT_EQ(chain.count(), 3);
    EXPECT_EQ(chain.at(0), a);
    EXPECT_EQ(chain.at(1), b);
    EXPECT_EQ(chain.at(2), c);
    EXPECT_TRUE(chain.contains(b));
    EXPECT_FALSE(chain.contains(stranger));

    // Indexes -1 and 3 lie just outside a list of three; they and a handler that was never added
    // are ignored.
    chain.removeAt(-1);
    chain.removeAt(chain.count());
    chain.remove(stranger);
    EXPECT_EQ(chain.count(), 3);

    // The same handler may be listed twice: a, b, c, a loses its first a and becomes b, c, a.
    chain.append(a);
    chain.remove(a); // first occurrence only
    ASSERT_EQ(chain.count(), 3);
    EXPECT_EQ(chain.at(0), b);
    EXPECT_EQ(chain.at(2), a);

    chain.removeAt(1);
    EXPECT_EQ(chain.count(), 2);
    EXPECT_FALSE(chain.contains(c));

    chain.clear();
    EXPECT_TRUE(chain.isEmpty());
}

} // namespace
