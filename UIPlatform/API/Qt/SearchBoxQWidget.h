#pragma once

// A one-line search field with a leading label (an icon slot for the style
// sheet), a reset button and an optional pop-up button. It decides when the
// typed text counts as entered (Return, losing focus, reset, or every
// keystroke after an optional delay) and reports it through textCommitted.

#include <signals.h>

#include <QFrame>
#include <QTimer>

#include <memory>
#include <string>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSpacerItem;

namespace kvon::uiplatform::qt {

class QElideLabel;

class SearchBoxQWidget : public QFrame {
    Q_OBJECT
    Q_PROPERTY(bool fireOnEachKeystroke READ fireOnEachKeystroke WRITE setFireOnEachKeystroke)
    Q_PROPERTY(unsigned int keystrokeFireDelay READ keystrokeFireDelay WRITE setKeystrokeFireDelay)
    Q_PROPERTY(bool spacerEnabled READ spacerEnabled WRITE setSpacerEnabled)
    Q_PROPERTY(bool hideLabelOnEdit READ isLabelHiddenOnEdit WRITE setLabelHiddenOnEdit)
    Q_PROPERTY(bool resetButtonEnabled READ isResetButtonEnabled WRITE setResetButtonEnabled)

public:
    struct Form {
        QHBoxLayout* horizontalLayout = nullptr;
        QElideLabel* label = nullptr;
        QLineEdit* text = nullptr;
        QPushButton* resetButton = nullptr;
        QPushButton* popupButton = nullptr;
        QSpacerItem* spacer = nullptr;
    };

    explicit SearchBoxQWidget(QWidget* parent = nullptr);
    ~SearchBoxQWidget() override;

    const Form& form() const { return *m_ui; }

    std::string getText() const;
    // Only a different text changes anything.
    void setText(const std::string& text);
    std::string getHintText() const;
    void setHintText(const std::string& text);
    // Empties a non-empty field and reports at once.
    void resetText();

    bool fireOnEachKeystroke() const { return m_fireOnEachKeystroke; }
    void setFireOnEachKeystroke(bool fire) { m_fireOnEachKeystroke = fire; }
    unsigned int keystrokeFireDelay() const { return m_keystrokeFireDelay; }
    void setKeystrokeFireDelay(unsigned int delay) { m_keystrokeFireDelay = delay; }
    bool isLabelHiddenOnEdit() const { return m_hideLabelOnEdit; }
    void setLabelHiddenOnEdit(bool hide) { m_hideLabelOnEdit = hide; }
    bool isResetButtonEnabled() const { return m_resetButtonEnabled; }
    void setResetButtonEnabled(bool enabled);
    bool isPopupButtonEnabled() const;
    void setPopupButtonEnabled(bool enabled);
    bool isPopupButtonChecked() const;
    void setPopupButtonChecked(bool checked);
    bool spacerEnabled() const;
    void setSpacerEnabled(bool enabled);

    signals::signal<void(const std::string&)> textCommitted;
    signals::signal<void(bool)> focusChanged;
    signals::signal<void()> popupButtonClicked;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void buildForm();
    void onTextChanged();
    void report();
    void updateResetButton();
    void setStateProperty(const char* name, bool value);

    std::unique_ptr<Form> m_ui;
    bool m_textDirty = false;
    bool m_fireOnEachKeystroke = false;
    bool m_hideLabelOnEdit = false;
    bool m_resetButtonEnabled = false;
    unsigned int m_keystrokeFireDelay = 0;
    QTimer m_keystrokeTimer;
};

} // namespace kvon::uiplatform::qt
