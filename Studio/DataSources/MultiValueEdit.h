#pragma once

// A text of several records in the text field of an HTML editor: one text
// shows as itself, none as "<Empty>" and differing ones as "<Multiple
// Values>", greyed. Entering the field clears the state text; leaving it
// writes a changed text into every record.

#include <Framework/MultiValueEditors/MultiValueEditTBase.h>

class QPlainTextEdit;

namespace kvon {

class HtmlEditorWidget;

class MultiValueEdit : public MultiValueEditTBase {
    Q_OBJECT

public:
    MultiValueEdit(HtmlEditorWidget* editor, QObject* parent);
    ~MultiValueEdit() override;

    void set(std::wstring* value);

public Q_SLOTS:
    void reset() override;
    void onEntered() override;
    void onEdited() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState(const QString& text);
    bool allEqual() const;

    HtmlEditorWidget* m_editor;
    QPlainTextEdit* m_text;
};

} // namespace kvon
