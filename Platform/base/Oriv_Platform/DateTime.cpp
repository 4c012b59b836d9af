/*
 * Parses ISO 8601 text with one anchored pattern and writes it back, keeping the time of day as
 * unparsed text.
 */
#include "DateTime.h"

#include <QDate>
#include <QRegularExpression>
#include <QString>

namespace kvon {

DateTime::DateTime(const std::wstring& iso8601)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:T(\\d{2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?(?:Z|[+-]\\d{2}:?\\d{2})?))?$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromStdWString(iso8601));
    if (!match.hasMatch())
        return;
    // The pattern only counts digits, so QDate has to reject dates such as 2023-02-30; the members
    // then keep their defaults.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return;
    m_valid = true;
    m_year = date.year();
    m_month = date.month();
    m_day = date.day();
    // Group 4 leaves out the "T", which ToISO8601 puts back.
    m_hasTime = match.capturedLength(4) > 0;
    m_time = match.captured(4).toStdWString();
}

std::wstring DateTime::ToISO8601(bool dateOnly) const
{
    if (!m_valid)
        return std::wstring();
    const QString date = QDate(m_year, m_month, m_day).toString(Qt::ISODate);
    if (dateOnly || !m_hasTime)
        return date.toStdWString();
    return date.toStdWString() + L"T" + m_time;
}

} // namespace kvon
