// The keyframe-import dialog's field look: tooltips translated once at load,
// the red brush on a failed check and the normal look back after a pass.

#include <Framework/Widgets/KeyframesImportLook.h>

#include <common/TestSupport.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTranslator>

#include <gtest/gtest.h>

namespace Look = kvon::KeyframesImportLook;

namespace {

// Translates the dialog's context only, with a prefix that shows at once whether a text was looked
// up while this was installed.
class KeyframesImportLookTestTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) == "kvon::FDO2KeyframesDialog")
            return QStringLiteral("translated: ") + QString::fromUtf8(source);
        // A null string makes QCoreApplication::translate() go on to the next translator and at
        // last to the source text.
        return QString();
    }
    // installTranslator() returns false for an empty translator, and nothing is loaded here, so
    // the base class's answer would fail the assertion below.
    bool isEmpty() const override { return false; }
};

} // namespace

TEST(KeyframesImportLook, ToolTipsAreTranslatedOnceAtLoad)
{
    EXPECT_EQ(Look::FileFieldToolTip,
              QStringLiteral("Select the file to import keyframes for the new camera path from."));
    EXPECT_EQ(Look::CoordinateSystemFieldToolTip, QStringLiteral("Select the SRS of the file to import."));

    oriv::test::app();
    KeyframesImportLookTestTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // Shows that the translator works; without this the unchanged tooltip below would prove
    // nothing.
    const QString now =
        QCoreApplication::translate("kvon::FDO2KeyframesDialog", "Select the SRS of the file to import.");
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(now, QStringLiteral("translated: Select the SRS of the file to import."));
    EXPECT_EQ(Look::CoordinateSystemFieldToolTip, QStringLiteral("Select the SRS of the file to import."));
}

TEST(KeyframesImportLook, FailedCheckMarksTheFieldAndAPassRestoresIt)
{
    oriv::test::app();
    QLineEdit field;
    field.setToolTip(Look::FileFieldToolTip);
    // Read before the first check, as a failed one replaces it; the caller has to keep this brush
    // to get the normal look back.
    const QBrush normal = field.palette().brush(QPalette::Window);
    ASSERT_NE(normal.color(), QColor(Qt::red));

    Look::ShowFieldCheck(&field, false, QStringLiteral("No such file."), normal, Look::FileFieldToolTip);
    // An inactive or disabled field is painted from its own colour group, so red in the active
    // group alone would not do.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QBrush brush = field.palette().brush(group, QPalette::Window);
        EXPECT_EQ(brush.color(), QColor(Qt::red)) << group;
        EXPECT_EQ(brush.style(), Qt::SolidPattern) << group;
    }
    EXPECT_EQ(field.toolTip(), QStringLiteral("No such file."));

    Look::ShowFieldCheck(&field, true, QString(), normal, Look::FileFieldToolTip);
    EXPECT_EQ(field.palette().brush(QPalette::Active, QPalette::Window), normal);
    EXPECT_EQ(field.toolTip(), Look::FileFieldToolTip);

    // A null field is accepted and ignored; returning at all is the check.
    Look::ShowFieldCheck(nullptr, false, QStringLiteral("ignored"), normal, Look::FileFieldToolTip);
}
