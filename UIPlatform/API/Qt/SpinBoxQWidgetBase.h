#pragma once

// The behaviour that the integer and decimal spin boxes share: a
// right-aligned number without arrows until focused, the whole text
// selected after a click into it, the wheel ignored unless focused, Escape
// back to the value at focus-in (reporting nothing), and the value reported
// once when editing finishes.

#include <QAbstractSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <signals.h>

namespace kvon::uiplatform::qt {

template <typename SpinBase, typename T>
class SpinBoxQWidgetBase : public SpinBase {
public:
    SpinBoxQWidgetBase()
    {
        this->setFocusPolicy(Qt::StrongFocus);
        this->setAlignment(Qt::AlignRight);
        this->setButtonSymbols(QAbstractSpinBox::NoButtons);
        if (QLineEdit* edit = this->lineEdit())
            edit->installEventFilter(this);
        QObject::connect(this, &QAbstractSpinBox::editingFinished, this,
                         [this] { valueCommitted.emit(true, this->value()); });
    }
    ~SpinBoxQWidgetBase() override
    {
        valueCommitted.disconnect_all(false);
        focusChanged.disconnect_all(false);
    }

    void setEditable(bool editable)
    {
        this->setEnabled(editable);
        if (!editable)
            this->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    bool editable() const { return this->isEnabled(); }

    signals::signal<void(T)> valueCommitted;
    signals::signal<void(bool)> focusChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_selectOnRelease && watched == this->lineEdit() && event->type() == QEvent::MouseButtonRelease) {
            m_selectOnRelease = false;
            this->selectAll();
        }
        return QObject::eventFilter(watched, event);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        if (this->hasFocus())
            SpinBase::wheelEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            const QSignalBlocker blocker(this);
            this->setValue(m_valueAtFocusIn);
            this->clearFocus();
            return;
        }
        SpinBase::keyPressEvent(event);
        if (event->key() == Qt::Key_Enter)
            this->clearFocus();
    }
    void focusInEvent(QFocusEvent* event) override
    {
        SpinBase::focusInEvent(event);
        m_valueAtFocusIn = this->value();
        m_selectOnRelease = event->reason() == Qt::MouseFocusReason;
        this->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        focusChanged.emit(true, true);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        SpinBase::focusOutEvent(event);
        m_selectOnRelease = false;
        this->setButtonSymbols(QAbstractSpinBox::NoButtons);
        focusChanged.emit(true, false);
    }

private:
    bool m_selectOnRelease = false;
    T m_valueAtFocusIn = T();
};

} // namespace kvon::uiplatform::qt
