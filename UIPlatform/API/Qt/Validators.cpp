#include <UIPlatform/API/Qt/Validators.h>

#include <Oriv_Platform/Units/LocaleSettings.h>

namespace kvon::uiplatform::qt::Validators {

using kvon::Platform::Properties::NumberParser;

namespace {

// Mode of editable fields: whole or decimal numbers, a blank entry clears.
constexpr int validatorsParserMode = 23;

// Steps 1 and 2 of both validators; true when `state` decides.
bool validatorsSignDecides(const QString& input, bool noMinus, bool noPlus, QValidator::State& state)
{
    if (input.isEmpty()) {
        state = QValidator::Acceptable;
        return true;
    }
    if ((noMinus && input.startsWith(QLatin1Char('-'))) || (noPlus && input.startsWith(QLatin1Char('+')))) {
        state = QValidator::Invalid;
        return true;
    }
    return false;
}

} // namespace

NumberParser DefaultParser()
{
    return NumberParser(LocaleSettings::AppLocale(), validatorsParserMode);
}

DoubleValidatorWithEmpty::DoubleValidatorWithEmpty(QObject* parent, NumberParser parser)
    : QValidator(parent)
    , m_parser(std::move(parser))
{
}

DoubleValidatorWithEmpty::DoubleValidatorWithEmpty(double minimum, double maximum, QObject* parent,
                                                   NumberParser parser)
    : QValidator(parent)
    , m_parser(std::move(parser))
    , m_minimum(minimum)
    , m_maximum(maximum)
{
}

DoubleValidatorWithEmpty::~DoubleValidatorWithEmpty() = default;

void DoubleValidatorWithEmpty::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

QValidator::State DoubleValidatorWithEmpty::validate(QString& input, int&) const
{
    State state = Invalid;
    if (validatorsSignDecides(input, m_minimum >= 0, m_maximum < 0, state))
        return state;
    bool ok = false;
    const double value = m_parser.parseDouble(input.toStdWString(), &ok);
    if (ok)
        return value < m_minimum || value > m_maximum ? Intermediate : Acceptable;
    m_parser.parseDouble((input + QLatin1Char('0')).toStdWString(), &ok);
    return ok ? Intermediate : Invalid;
}

IntegerValidatorWithEmpty::IntegerValidatorWithEmpty(QObject* parent, NumberParser parser)
    : QValidator(parent)
    , m_parser(std::move(parser))
{
}

IntegerValidatorWithEmpty::IntegerValidatorWithEmpty(long long minimum, long long maximum, QObject* parent,
                                                     NumberParser parser)
    : QValidator(parent)
    , m_parser(std::move(parser))
    , m_minimum(minimum)
    , m_maximum(maximum)
{
}

IntegerValidatorWithEmpty::~IntegerValidatorWithEmpty() = default;

void IntegerValidatorWithEmpty::setRange(long long minimum, long long maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

QValidator::State IntegerValidatorWithEmpty::validate(QString& input, int&) const
{
    State state = Invalid;
    if (validatorsSignDecides(input, m_minimum >= 0, m_maximum < 0, state))
        return state;
    bool ok = false;
    const long long value = m_parser.parseInteger(input.toStdWString(), &ok);
    if (!ok) {
        m_parser.parseInteger((input + QLatin1Char('0')).toStdWString(), &ok);
        return ok ? Intermediate : Invalid;
    }
    if (value >= m_minimum && value <= m_maximum)
        return Acceptable;
    if (value >= 0 && value <= m_maximum)
        return Intermediate;
    if (value >= 0)
        // A minus sign may still be typed in front (-v never overflows for v >= 0).
        return -value >= m_minimum ? Intermediate : Invalid;
    return value >= m_minimum ? Intermediate : Invalid;
}

RejectAllValidator::RejectAllValidator(QObject* parent)
    : QValidator(parent)
{
}

RejectAllValidator::~RejectAllValidator() = default;

QValidator::State RejectAllValidator::validate(QString&, int&) const
{
    return Invalid;
}

} // namespace kvon::uiplatform::qt::Validators
