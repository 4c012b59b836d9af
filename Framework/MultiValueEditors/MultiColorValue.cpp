#include "MultiColorValue.h"

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_UiComponents/ExtendedLineEdit.h>

#include <QRegExp>
#include <QRegExpValidator>

namespace kvon {

namespace {

class ColorValidator : public QRegExpValidator {
public:
    explicit ColorValidator(QObject* parent)
        : QRegExpValidator(QRegExp(QStringLiteral("^(#([a-f]|[A-F]|[0-9]){6}){0,1}$"), Qt::CaseSensitive, QRegExp::RegExp),
                           parent)
    {
    }

    void fixup(QString& input) const override
    {
        if (!input.isEmpty())
            input = input.leftJustified(7, QLatin1Char('0'), false);
    }
};

bool multiColorSame(const Color& a, const Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

MultiColorValue::MultiColorValue(ExtendedLineEdit* edit, QObject* parent)
    : MultiValueLineEdit(edit, parent)
{
    m_edit->setValidator(new ColorValidator(this));
    connect(m_edit, &QLineEdit::editingFinished, this, &MultiColorValue::onEdited);
}

MultiColorValue::~MultiColorValue() = default;

void MultiColorValue::reset()
{
    m_values.clear();
    SetEmpty(m_edit);
}

void MultiColorValue::set(Color* value)
{
    if (m_values.empty())
        SetValue(m_edit, *value);
    else if (!multiColorSame(*value, *m_values.front()))
        SetMultiValue(m_edit);
    m_values.push_back(value);
}

void MultiColorValue::onEdited()
{
    if (!takeUserEdit())
        return;
    const QString text = m_edit->text();
    Color color;
    if (text.size() == 7) {
        color = Color(uint8_t(text.midRef(1, 2).toUInt(nullptr, 16)), uint8_t(text.midRef(3, 2).toUInt(nullptr, 16)),
                      uint8_t(text.midRef(5, 2).toUInt(nullptr, 16)), 255);
    } else if (!text.isEmpty()) {
        return; // the validator admits nothing else
    }
    for (Color* value : m_values)
        *value = color;
    Q_EMIT modified();
}

} // namespace kvon
