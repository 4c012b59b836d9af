#pragma once

// A line edit with a tool button inside its right end. A click on the
// button's main part emits its clicked; its arrow opens the menu set on it.

#include <QLineEdit>

class QIcon;
class QToolButton;

namespace kvon {

class LineEditButton : public QLineEdit {
public:
    explicit LineEditButton(QWidget* parent = nullptr);
    LineEditButton(const QString& text, QWidget* parent);

    QToolButton* button() const { return m_button; }
    void setButtonIcon(const QIcon& icon);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButton();

    QToolButton* m_button = nullptr;
};

} // namespace kvon
