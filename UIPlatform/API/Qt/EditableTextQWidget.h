#pragma once

// A single-line text that looks like a label and becomes a line editor when
// the user clicks or tabs into it. Outside editing it shows its display
// text when one is set, else its own text. It commits on Enter or when it
// loses focus after a change (textCommitted, then the focus goes), and
// cancels on Escape, bringing back the text from when editing began. A
// number outside its validator's range is refused whole on Enter or focus
// loss: the range is said and the text from when editing began comes back.

#include <UIPlatform/API/Qt/QElideLineEdit.h>

#include <signals.h>

#include <string>

namespace kvon::uiplatform::qt {

class EditableTextQWidget : public QElideLineEdit {
    Q_OBJECT

public:
    explicit EditableTextQWidget(QWidget* parent = nullptr);
    ~EditableTextQWidget() override;

    // The flag is kept for callers; it changes nothing.
    void setEditableText(const std::string& text, bool flag);
    std::string getText() const;
    void setDisplayText(const std::string& text);
    void setEditable(bool editable);
    bool getEditable() const;
    // A non-empty pattern installs a regular-expression validator; an
    // invalid one is logged and refuses every input.
    void setValidationRegexStr(const std::string& pattern, bool caseInsensitive);
    // The unit the range message names after its bounds.
    void setRangeSuffix(const QString& suffix) { m_rangeSuffix = suffix; }

    signals::signal<void(const std::string&)> textCommitted;
    signals::signal<void(bool)> focusChanged;
    signals::signal<void()> mousePressed;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void updateTooltip(QString& autoTooltip) override;

private:
    void onTextEdited();
    // The range message when the text lies outside a ranged validator's
    // range, else empty.
    QString refusal() const;

    QString m_savedText;
    QString m_rangeSuffix;
    bool m_selectOnPress = false;
    bool m_changed = false;
};

} // namespace kvon::uiplatform::qt
