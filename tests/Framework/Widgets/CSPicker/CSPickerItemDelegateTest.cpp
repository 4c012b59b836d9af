// The coordinate-system picker's highlight of the filter text: the filter is
// taken literally (it used to become a pattern as typed), and item texts are
// escaped before they are drawn as HTML.

#include <Framework/Widgets/CSPicker/CSPickerItemDelegate.h>

#include <common/FuzzLoop.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

using kvon::CSPickerItemDelegate;

namespace {

const QColor csPickerTestColour(0x30, 0x8c, 0xc6);

QString csPickerSpan(const QString& text)
{
    return QStringLiteral("<span style=\"background-color:#308cc6;\">") + text + QStringLiteral("</span>");
}

} // namespace

TEST(CSPickerItemDelegate, HighlightsEachLiteralOccurrence)
{
    EXPECT_EQ(CSPickerItemDelegate::HighlightOpenTag.size(), 35);
    const struct {
        const char* text;
        const char* filter;
        Qt::CaseSensitivity sensitivity;
        QString html;
    } cases[] = {
        {"WGS 84", "", Qt::CaseInsensitive, QStringLiteral("WGS 84")},
        {"Utm utm", "utm", Qt::CaseInsensitive, csPickerSpan("Utm") + " " + csPickerSpan("utm")},
        {"Utm utm", "utm", Qt::CaseSensitive, "Utm " + csPickerSpan("utm")},
        // Pattern characters are plain text: "." is a full stop, "(" no error.
        {"EPSG.4326 (x)", ".", Qt::CaseInsensitive, "EPSG" + csPickerSpan(".") + "4326 (x)"},
        {"EPSG.4326 (x)", "(", Qt::CaseInsensitive, "EPSG.4326 " + csPickerSpan("(") + "x)"},
        {"a+b", "a+", Qt::CaseInsensitive, csPickerSpan("a+") + "b"},
        // Markup in the text or the filter stays text.
        {"<b>NAD</b> & co", "<b>", Qt::CaseInsensitive,
         csPickerSpan("&lt;b&gt;") + "NAD&lt;/b&gt; &amp; co"},
        {"x\\1y", "\\1", Qt::CaseInsensitive, "x" + csPickerSpan("\\1") + "y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSPickerItemDelegate::HighlightedHtml(QString::fromUtf8(c.text), QString::fromUtf8(c.filter),
                                                        c.sensitivity, csPickerTestColour),
                  c.html)
            << c.text << " / " << c.filter;
}

TEST(CSPickerItemDelegate, PaintsWithAndWithoutFilter)
{
    oriv::test::app();
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("ETRS89 / UTM zone 32N <x>")));
    CSPickerItemDelegate delegate;
    QImage image(300, 24, QImage::Format_ARGB32);
    for (const QString& filter : {QString(), QStringLiteral("utm"), QStringLiteral("(")}) {
        delegate.setFilter(filter);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.state = QStyle::State_Enabled;
        delegate.paint(&painter, option, model.index(0, 0));
    }
    EXPECT_EQ(delegate.filter(), QStringLiteral("("));
}

// A filtered row's text sits one pixel inside the row's own rectangle, and
// a row is as large as that text with the one-pixel margin.
TEST(CSPickerItemDelegate, FilteredTextLiesOnePixelInsideTheRow)
{
    oriv::test::app();
    const QString text = QStringLiteral("EPSG:32633 WGS 84 / UTM zone 33N");
    QStandardItemModel model;
    model.appendRow(new QStandardItem(text));
    CSPickerItemDelegate delegate;
    delegate.setFilter(QStringLiteral("zone"));
    QImage image(340, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = QRect(20, 5, 300, 30);
    option.state = QStyle::State_Enabled;
    {
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
    }
    int left = -1;
    for (int x = 0; x < image.width() && left < 0; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                left = x;
                break;
            }
    ASSERT_GE(left, option.rect.left()) << "nothing drawn left of the row";
    EXPECT_LE(left - option.rect.left(), 3);

    QStyleOptionViewItem sizing;
    sizing.font = QFont();
    const QFontMetrics metrics(sizing.font);
    const QSize hint = delegate.sizeHint(sizing, model.index(0, 0));
    EXPECT_NEAR(hint.height(), metrics.height() + 2, 1);
    EXPECT_NEAR(hint.width(), metrics.horizontalAdvance(text) + 2, 2);
}

TEST(CSPickerItemDelegateFuzz, TextAndFilter)
{
    // The first byte splits the input into item text and filter.
    oriv::test::FuzzFirstFailure failure;
    const auto target = [&](const QByteArray& input) {
        const int cut = input.isEmpty() ? 0 : static_cast<unsigned char>(input[0]) % (input.size() + 1);
        const QString text = QString::fromUtf8(input.mid(1, cut));
        const QString filter = QString::fromUtf8(input.mid(1 + cut));
        const QString html =
            CSPickerItemDelegate::HighlightedHtml(text, filter, Qt::CaseInsensitive, csPickerTestColour);
        // The escaped text never opens a tag of its own.
        const int spans = html.count(QStringLiteral("<span "));
        if (spans != html.count(QStringLiteral("</span>")) || html.count(QLatin1Char('<')) != 2 * spans)
            failure.record(input, std::string("unbalanced markup: ") + html.toStdString());
    };
    oriv::test::FuzzOptions options;
    options.dictionary = {"(", ")", ".", "*", "\\1", "<", ">", "&", "&amp;", "<span>", "UTM", "utm"};
    oriv::test::fuzzLoop("CSPickerItemDelegate", {"\x05WGS 84 / UTM zone 32N(utm", "\x02a.b.c.", "\x03<b>&<b"},
                         target, options);
    EXPECT_TRUE(failure.empty()) << failure.report();
}
