/*
 * Runs a table of texts through one validator that allows negative numbers and one that does not,
 * checking which are complete, which could still grow into a number and which are refused
 * outright.
 */
#include <Framework/PropertyStack/StrictDoubleValidator.h>

#include <gtest/gtest.h>

#include <QLocale>

namespace {

TEST(StrictDoubleValidator, OnlyTheBeginningsOfANumberMayStandUnfinished)
{
    const QLocale before;
    // A validator takes the default locale when it is built, so the C locale, with its decimal
    // point, must be set before the two below.
    QLocale::setDefault(QLocale::c());
    kvon::StrictDoubleValidator signedRange(-10, 10, 2, nullptr);
    kvon::StrictDoubleValidator positive(0, 10, 2, nullptr);
    const struct {
        const kvon::StrictDoubleValidator* validator;
        const char* text;
        QValidator::State state;
    } cases[] = {
        {&signedRange, "-", QValidator::Intermediate}, {&signedRange, "-.", QValidator::Intermediate},
        {&signedRange, "", QValidator::Intermediate},  {&signedRange, "-11", QValidator::Invalid},
        {&signedRange, "-1.234", QValidator::Invalid}, {&signedRange, "5.25", QValidator::Acceptable},
        {&positive, "-", QValidator::Invalid},         {&positive, ".", QValidator::Intermediate},
        {&positive, "1e3", QValidator::Invalid},
    };
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        int pos = text.size();
        EXPECT_EQ(c.validator->validate(text, pos), c.state) << c.text << " bottom " << c.validator->bottom();
    }
    QLocale::setDefault(before);
}

} // namespace
