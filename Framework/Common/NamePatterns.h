#pragma once

// Characters a name may not hold, and the list separators.

#include <QRegExp>
#include <QString>

namespace kvon {
namespace NamePatterns {

static const QString SpecialCharacters = QStringLiteral("\"#'()*+,;<=>\\");
// One or more characters, none a control character, delete, a space or a
// special character.
static const QRegExp ValidName(QStringLiteral("[^\\x0000-\\x001F\\x007F %1]+").arg(QRegExp::escape(SpecialCharacters)),
                               Qt::CaseSensitive, QRegExp::RegExp);
static const QString ListSeparator = QStringLiteral(",");
static const QRegExp ListSeparators(QStringLiteral("[,;]"), Qt::CaseSensitive, QRegExp::RegExp);

} // namespace NamePatterns
} // namespace kvon
