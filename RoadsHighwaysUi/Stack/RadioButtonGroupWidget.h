#pragma once

// A vertical list of mutually exclusive radio buttons, each known by a key
// and optionally followed by a help icon whose tip shows while the pointer
// is on it. A click reports the button's key; the owner checks a button by
// key. Main thread.

#include <QMap>
#include <QString>
#include <QWidget>

#include <functional>

#include <signals.h>

class QButtonGroup;
class QRadioButton;

namespace kvon {

class RadioButtonGroupWidget : public QWidget {
    Q_OBJECT
public:
    // Makes a new widget (the caller owns it) with the help tip's content.
    using HelpFactory = std::function<QWidget*()>;

    explicit RadioButtonGroupWidget(QWidget* parent = nullptr);
    ~RadioButtonGroupWidget() override;

    // An empty factory gives the option no help icon.
    void addRadioButton(const QString& key, const QString& text, const HelpFactory& help = HelpFactory());
    // Checks the key's button without reporting a click; false without one.
    bool setChecked(const QString& key);
    QRadioButton* button(const QString& key) const { return m_buttons.value(key); }

    bool eventFilter(QObject* watched, QEvent* event) override;

    signals::signal<void(const QString&)> optionClicked;

private:
    QString keyOfRow(const QObject* icon) const;

    QButtonGroup* m_group;
    QMap<QString, QRadioButton*> m_buttons;
    QMap<QString, HelpFactory> m_help;
};

} // namespace kvon
