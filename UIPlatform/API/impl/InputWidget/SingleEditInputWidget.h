/*
 * Text, display text, postfix and lock state are each offered as a shared Property to bind to, and
 * as a plain getter and setter for one-off access. A derived input builds on this: the numeric one
 * feeds its source into the editor's properties, reads the typed text from value(), and ties an
 * outside lock to locked(). The text and Return handlers and setupUi are virtual, so a derived
 * class can change them.
 */
#pragma once

// An input window of one field with one editable text. In a lockable field
// a typed value followed by Return locks the field; the next keystroke
// frees it again.

#include <UIPlatform/API/impl/InputWidget/InputWidget.h>

#include <memory>
#include <string>

class QValidator;

namespace kvon::uiplatform::controls {
class LabeledEditableText;
}

namespace kvon::uiplatform::inputwidget {

class SingleEditInputWidget : public InputWidget {
public:
    SingleEditInputWidget(widget::UIContext* context, const std::string& title, const std::string& value,
                          const std::string& name, const std::wstring& styleSheet = std::wstring());
    // The wide style sheet tells the overloads apart: a context followed by string, string and
    // wstring matches only this one, while three narrow strings after the context select the one
    // with a title.
    SingleEditInputWidget(widget::UIContext* context, const std::string& value, const std::string& name,
                          const std::wstring& styleSheet = std::wstring());
    ~SingleEditInputWidget() override;

    std::shared_ptr<Property> value() const override;

    virtual void onTextEdited(const std::string& text);
    virtual void onTextChanged(const std::string& text);
    virtual bool onReturnPressed();
    virtual void setupUi(const std::string& title, const std::string& value, const std::string& name);

    std::shared_ptr<controls::LabeledEditableText> editor() const { return m_editor; }
    std::shared_ptr<InputWidgetField> field() const { return m_field; }
    std::string getValue() const;
    bool setValue(const std::string& value);
    std::shared_ptr<Property> displayValue() const;
    std::string getDisplayValue() const;
    bool setDisplayValue(const std::string& value);
    std::shared_ptr<Property> postfix() const;
    std::string getPostfix() const;
    bool setPostfix(const std::string& postfix);
    // The pointer stays the caller's: the numeric input keeps its validator in a unique_ptr and
    // passes get(), so this class must not delete it.
    void setQValidator(const QValidator* validator);
    std::shared_ptr<Property> lockable() const;
    bool getLockable() const;
    bool setLockable(bool lockable);
    std::shared_ptr<Property> locked() const;
    bool getLocked() const;
    bool setLocked(bool locked);
    void setAutoSelectAllText(bool enable);

protected:
    void selectAllText() const;

private:
    std::shared_ptr<InputWidgetField> m_field;
    std::shared_ptr<controls::LabeledEditableText> m_editor;
    bool m_pendingCommit = false;
    bool m_consumeReturn = false;
    signals::connection m_selectAllConnection;
    signals::connections m_connections;
};

} // namespace kvon::uiplatform::inputwidget
