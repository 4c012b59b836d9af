/*
 * Notes each drag event and its widget in order, and answers an enter with a preset yes or no.
 */
#pragma once

#include <Framework/ADragDropEventHandler.h>

#include <QStringList>
#include <QWidget>

#include <functional>

namespace oriv::test {

// A drag-and-drop handler that writes down what it was given.
class RecordingDragDropHandler : public kvon::ADragDropEventHandler {
public:
    explicit RecordingDragDropHandler(bool takes)
        : m_takes(takes)
    {
    }

    bool dragEnterEvent(QWidget* widget, QDragEnterEvent*) override
    {
        record(QStringLiteral("enter"), widget);
        // Runs after the enter is noted and before the answer is read, so the hook may still
        // change the answer through setTakes().
        if (onEnter)
            onEnter();
        return m_takes;
    }
    void dragMoveEvent(QWidget* widget, QDragMoveEvent*) override { record(QStringLiteral("move"), widget); }
    void dropEvent(QWidget* widget, QDropEvent*) override { record(QStringLiteral("drop"), widget); }
    void dragLeaveEvent(QWidget* widget, QDragLeaveEvent*) override { record(QStringLiteral("leave"), widget); }

    void setTakes(bool takes) { m_takes = takes; }

    QStringList calls;
    // Not owned; the widget of the latest event, or null before the first.
    QWidget* lastWidget = nullptr;
    std::function<void()> onEnter;

private:
    void record(const QString& what, QWidget* widget)
    {
        calls << what;
        lastWidget = widget;
    }

    bool m_takes;
};

} // namespace oriv::test
