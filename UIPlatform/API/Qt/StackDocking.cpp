/*
 * Moves the one column widget between the root widget's layout and a floating tool window, keeping
 * its size on the way and, when it starts to float, its place on screen. createWindow comes first,
 * because placeColumnInWindow and watchWindow use the window unchecked; destroyWindow ends the
 * sequence. The methods used in between test the window and the root widget, since Qt may have
 * deleted either.
 */
#include <UIPlatform/API/Qt/StackDocking.h>

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/Qt/StackFormUtils.h>
#include <UIPlatform/API/Qt/StackQWidgetPrivate.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>

#include <QApplication>
#include <QFrame>
#include <QLayout>
#include <QStyle>

namespace kvon {

using uiplatform::qt::UIPlatformQWindow;

StackDocking::StackDocking(StackQWidget::Private& owner) : d(owner) {}

void StackDocking::createWindow(QWidget* rootWidget)
{
    m_rootWidget = rootWidget;
    m_window = new UIPlatformQWindow(m_rootWidget.data(), Qt::Tool | Qt::FramelessWindowHint, true, false, false);
    // Showing the floating column must not take activation from the window the user is working in.
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    stackform::tightLayout<QVBoxLayout>(m_window.data(), "m_floatingLayout");
}

void StackDocking::placeColumnInWindow()
{
    m_window->layout()->addWidget(&d.column);
}

void StackDocking::watchWindow()
{
    m_windowObject = m_window.data();
    m_window->installEventFilter(&d.column);
}

void StackDocking::destroyWindow()
{
    if (m_window)
        m_window->removeEventFilter(&d.column);
    // Cleared before the deletion, so isWindowObject() no longer matches events sent while the
    // window is being destroyed.
    m_windowObject = nullptr;
    delete m_window.data();
}

void StackDocking::setDocked(bool docked)
{
    if (docked == m_docked)
        return;
    StackQWidget& column = d.column;
    m_docked = docked;
    // Each change of place lets the height follow the size hint again.
    m_heightUserResized = false;

    // Read first, because the steps below hide the column and its window.
    bool wasVisible = column.isVisible();
    if (m_window) {
        if (!docked && wasVisible)
            m_window->setVisible(true);
        else
            m_window->setVisible(false);
    }
    d.background->setProperty("docked", docked);
    // Setting the same style again makes Qt polish the widget anew, so that style rules depending
    // on "docked" take effect.
    d.background->setStyle(d.background->style());

    // Explicitly hidden while it changes layouts, so no layout shows it.
    column.QWidget::setVisible(false);
    if (docked) {
        // Taken before the column changes parents, while its size is still the floating one.
        const QRect rect = screenRect();
        if (m_window && m_window->layout())
            m_window->layout()->removeWidget(&column);
        if (m_rootWidget) {
            column.setParent(m_rootWidget.data());
            if (QLayout* rootLayout = m_rootWidget->layout())
                rootLayout->addWidget(&column);
        } else {
            column.setParent(nullptr);
        }
        column.resize(rect.size());
    } else {
        if (m_window) {
            // Measured while still docked: a column at (400, 200) of 300 x 600 on screen floats in
            // a window with exactly that rectangle.
            const QRect rect = screenRect();
            if (m_rootWidget && m_rootWidget->layout())
                m_rootWidget->layout()->removeWidget(&column);
            m_window->setGeometry(rect);
            m_window->layout()->addWidget(&column);
        }
        // Inside the window the column is always left shown; the window's own visibility, set
        // above, decides whether it is seen.
        wasVisible = true;
    }
    column.QWidget::setVisible(wasVisible);
    d.dropFocusInside();
}

void StackDocking::setColumnGeometry(const QPoint& position, const QSize& size)
{
    // The position goes to the window alone, since a docked column is placed by its layout.
    d.column.resize(size);
    if (m_window)
        m_window->move(position);
}

BBox<2, int> StackDocking::mainWindowBounds() const
{
    QWidget* top = UIPlatformQWindow::FindToplevelWidget(m_window ? m_window->getParent() : nullptr);
    // With no top-level widget found, the caller gets a default-constructed box.
    if (!top)
        return BBox<2, int>();
    return uiplatform::coordinates::CoordUtils::ToBBox2i32(top->geometry());
}

QRect StackDocking::screenRect() const
{
    return QRect(d.column.mapToGlobal(QPoint(0, 0)), d.column.size());
}

void StackDocking::fitWindowToColumn()
{
    if (!m_heightUserResized && !m_docked && m_window)
        m_window->resize(d.column.sizeHint());
}

void StackDocking::setResizedSize(const QSize& size)
{
    m_resizedWidth = size.width();
    m_resizedHeight = size.height();
}

} // namespace kvon
