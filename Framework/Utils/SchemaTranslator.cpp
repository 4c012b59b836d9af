#include "SchemaTranslator.h"

#include <Oriv_Data/SchemaInfo.h>

#include <QCoreApplication>

namespace kvon {

QString SchemaTranslator::Translate(const wchar_t* name)
{
    if (!name || !*name)
        return QString();
    const QByteArray source = QString::fromWCharArray(name).toUtf8();
    return QCoreApplication::translate(SchemaInfo::GetTranslationContext(), source.constData());
}

} // namespace kvon
