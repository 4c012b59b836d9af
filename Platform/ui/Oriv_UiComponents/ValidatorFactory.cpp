#include <Oriv_UiComponents/ValidatorFactory.h>

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace kvon {

QValidator* ValidatorFactory::CreateSingleLineTextValidator(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\x00-\\x1f\\x7f]*")), parent);
}

} // namespace kvon
