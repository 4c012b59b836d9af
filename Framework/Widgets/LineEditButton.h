#pragma once

// A line edit with a small tool button at its left or right end, inside the
// frame (the text is padded clear of it) or outside it (the field's margins
// make room). Actions added to the field go to the button's menu.

#include <QIcon>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

class QMenu;

namespace kvon {

class LineEditButton : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int roundedCornerRadius READ roundedCornerRadius WRITE setRoundedCornerRadius)
    Q_PROPERTY(bool buttonAutoRaise READ isButtonAutoRaise WRITE setButtonAutoRaise)
    Q_PROPERTY(ButtonPosition buttonPosition READ buttonPosition WRITE setButtonPosition)
    Q_PROPERTY(bool buttonVisible READ isButtonVisible WRITE setButtonVisible)
    Q_PROPERTY(QIcon buttonIcon READ buttonIcon WRITE setButtonIcon)

public:
    enum ButtonPosition { None = 0, RightOutside = 1, RightInside = 2, LeftOutside = 3, LeftInside = 4 };
    Q_ENUM(ButtonPosition)

    explicit LineEditButton(QWidget* parent = nullptr);
    LineEditButton(const QString& contents, QWidget* parent);
    ~LineEditButton() override;

    QToolButton* button() const;

    QIcon buttonIcon() const;
    bool isButtonAutoRaise() const;
    void setButtonPopupMode(QToolButton::ToolButtonPopupMode mode);
    QMenu* menu() const;
    void setMenu(QMenu* menu);
    ButtonPosition buttonPosition() const;
    void setButtonPosition(ButtonPosition position);
    bool isButtonVisible() const;
    int roundedCornerRadius() const;
    void setRoundedCornerRadius(int radius);

Q_SIGNALS:
    void buttonClicked();

public Q_SLOTS:
    void setButtonIcon(const QIcon& icon);
    void setButtonAutoRaise(bool flag);
    void setButtonVisible(bool visible);

protected:
    void updateButtonGeometry(int width, int height);
    void resizeEvent(QResizeEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    struct Private;
    // The button's width and height for the field as it is now.
    void buttonSize(int& width, int& side) const;

    std::unique_ptr<Private> d;
};

} // namespace kvon
