/*
 * Holds what the editors share: how a widget shows a value, no value or differing values, and how
 * typed text becomes a number or reaches the records. Showing and reading mirror each other, with
 * NaN shown as empty text and empty text read as NaN. The two marks are placeholders, so the
 * widget's real text stays empty under them.
 */
#include "MultiValueBase.h"

#include <Oriv_Platform/Math/Color.h>

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace kvon {

namespace {

// Blocks the object's signals for one change and restores its own state.
class MultiValueSignalScope {
public:
    MultiValueSignalScope(QObject* object, bool block)
        : m_object(object)
        , m_was(object->blockSignals(block))
    {
    }
    // Puts back the earlier state instead of unblocking, so a caller that has already blocked the
    // widget stays blocked after a nested call.
    ~MultiValueSignalScope() { m_object->blockSignals(m_was); }

private:
    QObject* m_object;
    bool m_was;
};

void multiValueShow(QLineEdit* edit, const QString& text, bool block)
{
    MultiValueSignalScope scope(edit, block);
    // Hidden while there is text, but it must replace a multiple-values mark left from before,
    // which would show again once the user clears the field.
    edit->setPlaceholderText(MultiValueBase::EmptyValueString());
    edit->setText(text);
}

} // namespace

MultiValueBase::MultiValueBase(QObject* parent)
    : QObject(parent)
    , m_missingField(new QAction(QIcon(QStringLiteral(":/Icons/Import/missing.png")), tr("Missing Field"), this))
{
}

MultiValueBase::~MultiValueBase() = default;

const QString& MultiValueBase::EmptyValueString()
{
    // Translated on the first call and then kept, so a later change of language does not alter it.
    static const QString text = tr("<Empty>");
    return text;
}

const QString& MultiValueBase::MultipleValuesString()
{
    static const QString text = tr("<Multiple Values>");
    return text;
}

void MultiValueBase::SetEmpty(QLineEdit* edit, bool block)
{
    MultiValueSignalScope scope(edit, block);
    edit->setPlaceholderText(EmptyValueString());
    edit->clear();
}

void MultiValueBase::SetMultiValue(QLineEdit* edit, bool block)
{
    MultiValueSignalScope scope(edit, block);
    edit->setPlaceholderText(MultipleValuesString());
    edit->clear();
    edit->setText(QString());
}

void MultiValueBase::SetValue(QLineEdit* edit, const QString& value, bool block)
{
    multiValueShow(edit, value, block);
}

void MultiValueBase::SetValue(QLineEdit* edit, int value, bool block)
{
    multiValueShow(edit, QString::number(value, 10), block);
}

void MultiValueBase::SetValue(QLineEdit* edit, float value, bool block)
{
    // Widening keeps the float's exact value, so 0.1f is shown as 0.100000001490116.
    SetValue(edit, double(value), block);
}

void MultiValueBase::SetValue(QLineEdit* edit, double value, bool block)
{
    if (std::isnan(value)) {
        SetEmpty(edit, block);
        return;
    }
    multiValueShow(edit, NumberText(value), block);
}

void MultiValueBase::SetValue(QLineEdit* edit, const Color& value, bool block)
{
    // All four channels at zero mean no colour; black with a nonzero alpha is shown as #000000.
    // Alpha itself is not displayed: red 255, green 128, blue 0 gives #ff8000.
    if (value.r == 0 && value.g == 0 && value.b == 0 && value.a == 0) {
        SetEmpty(edit, block);
        return;
    }
    multiValueShow(edit,
                   QStringLiteral("#%1%2%3")
                       .arg(value.r, 2, 16, QLatin1Char('0'))
                       .arg(value.g, 2, 16, QLatin1Char('0'))
                       .arg(value.b, 2, 16, QLatin1Char('0')),
                   block);
}

void MultiValueBase::SetValue(QComboBox* box, const QString& value, bool block)
{
    MultiValueSignalScope scope(box, block);
    if (QLineEdit* edit = box->lineEdit())
        edit->setPlaceholderText(EmptyValueString());
    // A text that is not in the list goes straight into the line edit; a box without one then
    // keeps its current item.
    const int index = box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        if (QLineEdit* edit = box->lineEdit())
            edit->setText(value);
    } else {
        box->setCurrentIndex(index);
    }
}

QString MultiValueBase::NumberText(double value)
{
    return QString::number(value, 'g', 15);
}

QLocale MultiValueBase::NumberLocale()
{
    QLocale locale = QLocale::c();
    // With group separators rejected, "1,234" fails to convert instead of being read as 1234.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

bool MultiValueBase::ReadNumberOrEmpty(const QString& text, double& value)
{
    if (text.isEmpty()) {
        value = std::nan("");
        return true;
    }
    bool ok = false;
    value = NumberLocale().toDouble(text, &ok);
    return ok;
}

bool MultiValueBase::WriteChangedText(const QString& text, QString& lastText,
                                      const std::vector<std::wstring*>& targets)
{
    if (text == lastText)
        return false;
    const std::wstring value = text.toStdWString();
    for (std::wstring* target : targets)
        *target = value;
    // A line edit can report one edit twice, on Enter and on losing focus; the second report then
    // finds equal texts and writes nothing.
    lastText = text;
    return true;
}

} // namespace kvon
