#pragma once

// The behaviour that the integer and decimal spin boxes share: a
// right-aligned number without arrows until focused, the whole text
// selected after a click into it, the wheel ignored unless focused, Escape
// back to the value at focus-in (reporting nothing), and the value reported
// once when editing finishes. A keystroke is never refused for the range:
// a number outside it, its sign included, stays as typed, and Return or
// leaving the box refuses the whole entry, says the range and puts the
// stored value back.

#include <UIPlatform/API/Qt/Validators.h>

#include <QAbstractSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QRegularExpression>
#include <QWheelEvent>

#include <type_traits>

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
        QObject::connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
            m_valueAtFocusIn = this->value();
            valueCommitted.emit(true, this->value());
        });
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

    QValidator::State validate(QString& text, int& position) const override
    {
        const QValidator::State state = SpinBase::validate(text, position);
        if (state != QValidator::Invalid)
            return state;
        return spinNumberPattern().match(spinStripped(text)).hasMatch() ? QValidator::Intermediate : state;
    }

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
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && refuseOutOfRange()) {
            this->selectAll();
            return;
        }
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
        const bool refused = refuseOutOfRange(false);
        SpinBase::focusOutEvent(event);
        // Once the focus has moved on: a tip hides on any focus change.
        if (refused)
            QTimer::singleShot(0, this, [this] { Validators::ShowRefused(this, rangeMessage()); });
        m_selectOnRelease = false;
        this->setButtonSymbols(QAbstractSpinBox::NoButtons);
        focusChanged.emit(true, false);
    }

private:
    // The text without prefix and suffix, as typed.
    QString spinStripped(QString text) const
    {
        const QString prefix = this->prefix(), suffix = this->suffix();
        if (!prefix.isEmpty() && text.startsWith(prefix))
            text.remove(0, prefix.size());
        if (!suffix.isEmpty() && text.endsWith(suffix))
            text.chop(suffix.size());
        return text.trimmed();
    }
    // A number on its way, within the box's decimals, whatever its range.
    QRegularExpression spinNumberPattern() const
    {
        QString pattern = QStringLiteral("^[+-]?\\d*");
        if constexpr (std::is_floating_point_v<T>) {
            const QString point = QRegularExpression::escape(QString(this->locale().decimalPoint()));
            pattern += QStringLiteral("(%1\\d{0,%2})?").arg(point).arg(this->decimals());
        }
        return QRegularExpression(pattern + QLatin1Char('$'));
    }
    QString rangeMessage() const
    {
        int decimals = 0;
        if constexpr (std::is_floating_point_v<T>)
            decimals = this->decimals();
        return Validators::RangeMessage(double(this->minimum()), double(this->maximum()), decimals,
                                        this->suffix());
    }
    // True when the text is no number within the range: the stored value is
    // shown again, nothing is reported, and (when `tell`) the box says why.
    bool refuseOutOfRange(bool tell = true)
    {
        const QString text = spinStripped(this->text());
        bool ok = false;
        T typed = T();
        if constexpr (std::is_floating_point_v<T>)
            typed = T(this->locale().toDouble(text, &ok));
        else
            typed = T(this->locale().toInt(text, &ok));
        if (ok && typed >= this->minimum() && typed <= this->maximum())
            return false;
        {
            // The box follows the keys it takes: the stored value is the
            // one at focus-in or at the last commit.
            const QSignalBlocker blocker(this);
            this->setValue(m_valueAtFocusIn);
        }
        if (tell)
            Validators::ShowRefused(this, rangeMessage());
        return true;
    }

    bool m_selectOnRelease = false;
    T m_valueAtFocusIn = T();
};

} // namespace kvon::uiplatform::qt
