#pragma once

// The message of a message box. It stays on one line until the box would
// grow past its maximum width (from the style sheet), then wraps there.

#include <QLabel>
#include <QPointer>

namespace kvon {

class MessageBoxLabel : public QLabel {
    Q_OBJECT

public:
    // owner: the box's content widget, whose maximum width is the limit;
    // frameInner: the frame around the label inside it.
    MessageBoxLabel(QWidget* owner, QWidget* frameInner);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_frameInner;
};

} // namespace kvon
