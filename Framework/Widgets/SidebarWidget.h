#pragma once

// The line-number bar of JSEdit. The editor works out which numbers show
// where (updateSidebar); the bar only paints them.

#include <QColor>
#include <QPair>
#include <QVector>
#include <QWidget>

class SidebarWidget : public QWidget {
    Q_OBJECT

public:
    explicit SidebarWidget(QWidget* parent = nullptr);

    // Pairs of (top of the line in pixels, line number).
    void setLineNumbers(const QVector<QPair<int, int>>& lineNumbers);
    const QVector<QPair<int, int>>& lineNumbers() const { return m_lineNumbers; }

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setLineNumberColor(const QColor& color);
    QColor lineNumberColor() const { return m_lineNumberColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<QPair<int, int>> m_lineNumbers;
    QColor m_backgroundColor = Qt::lightGray;
    QColor m_lineNumberColor = Qt::black;
};
