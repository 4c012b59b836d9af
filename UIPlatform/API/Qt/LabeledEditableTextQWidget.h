#pragma once

// A row with a title on the left and, on the right, an edit area with the
// value editor, a postfix label (a unit) and an edit indicator. Style
// sheets select on the object names and on the dynamic properties
// "inputFocus" (title, value, postfix), "editIndicatorVisible" (indicator,
// value) and "editEnabled" (value).

#include <QWidget>

#include <signals.h>

#include <string>

class QHBoxLayout;
class QLabel;
class QValidator;

namespace kvon::uiplatform::qt {

class EditIndicator;
class EditableTextQWidget;
class QElideLabel;

class LabeledEditableTextQWidget : public QWidget {
    Q_OBJECT

public:
    explicit LabeledEditableTextQWidget(QWidget* parent = nullptr);
    ~LabeledEditableTextQWidget() override;

    void setTitle(const std::string& text);
    std::string getTitle() const;
    void setValue(const std::string& text, bool flag);
    std::string getValue() const;
    void setDisplayText(const std::string& text);
    void setPostfix(const std::string& text);
    std::string getPostfix() const;
    void setPlaceholderText(const std::string& text);
    std::string getPlaceholderText() const;
    void setEditAreaToolTip(const std::string& text);
    std::string getEditAreaToolTip() const;
    void setValueToolTip(const std::string& text);
    std::string getValueToolTip() const;
    void setEditable(bool editable);
    bool getEditable() const;
    // Takes effect at the next hover or focus change.
    void setEnableEditIndicator(bool enable);
    bool getEnableEditIndicator() const { return m_indicatorEnabled; }
    // 0 none, 1 decimal, 2 integer; any other value changes nothing.
    void setValidator(int validator);
    void setValidationRegexStr(const std::string& pattern, bool caseInsensitive);
    // The caller keeps ownership.
    void setQValidator(const QValidator* validator);

    QElideLabel* titleLabel() const { return m_title; }
    QWidget* editArea() const { return m_editArea; }
    EditableTextQWidget* valueEditor() const { return m_value; }
    QLabel* postfixLabel() const { return m_postfix; }
    EditIndicator* editIndicator() const { return m_indicator; }

    signals::signal<void(const std::string&)> textChanged;
    signals::signal<void(const std::string&)> textEdited;
    signals::signal<void(bool)> focusChanged;
    signals::signal<void()> editIndicatorClicked;
    signals::signal<void()> mousePressed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateStyleSheetState(QWidget* widget, const char* name, bool value);
    QHBoxLayout* editLayout() const { return m_editLayout; }

private:
    void showEditIndicator();
    void showPostfix(bool editing);

    QHBoxLayout* m_baseLayout = nullptr;
    QElideLabel* m_title = nullptr;
    QWidget* m_editArea = nullptr;
    QHBoxLayout* m_editLayout = nullptr;
    EditableTextQWidget* m_value = nullptr;
    QLabel* m_postfix = nullptr;
    EditIndicator* m_indicator = nullptr;
    bool m_hovered = false;
    bool m_indicatorEnabled = false;
};

} // namespace kvon::uiplatform::qt
