// The link image and four-header rows with their real widgets: properties
// and direct setters against the row, the clicks each reports, the
// editable looks, and the progress animation in place of the name.

#include <UIPlatform/API/LabeledFourHeaders.h>
#include <UIPlatform/API/LinkImage.h>
#include <UIPlatform/API/Qt/LabeledFourHeadersQWidget.h>
#include <UIPlatform/API/Qt/LinkImageQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>

#include "ControlTestSupport.h"

#include <QMovie>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kvon::Dom;
using kvon::uiplatform::controls::LabeledFourHeaders;
using kvon::uiplatform::controls::LinkImage;
using oriv::test::controls::ActiveHost;
using oriv::test::controls::qtWidgetOf;

namespace {

using LinkImageTest = oriv::test::tips::TipTest;

TEST_F(LinkImageTest, ReportsClicksAndChangesNoProperty)
{
    LinkImage image(std::wstring(), "img");
    auto* widget = qtWidgetOf<kvon::LinkImageQWidget>(image);
    EXPECT_EQ(image.getType(), "LinkImage");
    // Both getters must give the same property, so that generic code using value() works on the
    // link.
    EXPECT_EQ(image.value(), image.linkProperty());
    EXPECT_TRUE(image.getEditable());
    EXPECT_FALSE(image.getLinkInfoVisible());
    EXPECT_FALSE(image.getActionOneVisible());
    EXPECT_EQ(widget->imageButton()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(widget->linkButton()->cursor().shape(), Qt::PointingHandCursor);

    // Each listener adds its own word, so one comparison at the end proves that every button
    // reached its own signal, once, in the order clicked.
    std::vector<std::string> clicks;
    image.linkClicked.connect([&] { clicks.push_back("link"); });
    image.imageClicked.connect([&] { clicks.push_back("image"); });
    image.actionOneClicked.connect([&] { clicks.push_back("one"); });
    image.actionTwoClicked.connect([&] { clicks.push_back("two"); });
    EXPECT_TRUE(image.setLinkValue("https://example.org/"));
    EXPECT_EQ(image.linkValue(), "https://example.org/");
    // Setting the link from code is not a click.
    EXPECT_TRUE(clicks.empty());

    // Action one starts out hidden, so the actions are switched on before the widget is hosted and
    // clicked.
    image.setActionOneVisible(true);
    image.setActionTwoVisible(true);
    ActiveHost host(widget);
    QTest::mouseClick(widget->linkButton(), Qt::LeftButton);
    QTest::mouseClick(widget->imageButton(), Qt::LeftButton);
    QTest::mouseClick(widget->actionOneButton(), Qt::LeftButton);
    QTest::mouseClick(widget->actionTwoButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, (std::vector<std::string>{"link", "image", "one", "two"}));
    EXPECT_EQ(image.linkValue(), "https://example.org/");
}

TEST_F(LinkImageTest, EditableLooks)
{
    LinkImage image(std::wstring(), "img");
    auto* widget = qtWidgetOf<kvon::LinkImageQWidget>(image);
    ActiveHost host(widget);
    int imageClicks = 0, linkClicks = 0;
    image.imageClicked.connect([&] { ++imageClicks; });
    image.linkClicked.connect([&] { ++linkClicks; });

    // The two switches are separate: setEditable(false) disables the link button but leaves the
    // image marked editable until "imageEnabled" is cleared too.
    image.setEditable(false);
    EXPECT_FALSE(widget->linkButton()->isEnabled());
    EXPECT_TRUE(widget->imageButton()->property("editable").toBool());
    image.setPropertyValue("imageEnabled", Dom(false));
    EXPECT_FALSE(widget->imageButton()->property("editable").toBool());
    EXPECT_NE(widget->imageButton()->cursor().shape(), Qt::PointingHandCursor);
    // One click on each button: the image still counts its click without the hand cursor, while
    // the disabled link button lets none through.
    QTest::mouseClick(widget->imageButton(), Qt::LeftButton);
    QTest::mouseClick(widget->linkButton(), Qt::LeftButton);
    EXPECT_EQ(imageClicks, 1) << "the image reports clicks in every state";
    EXPECT_EQ(linkClicks, 0);

    // The path reads back as it was written, although no image can be loaded from it.
    image.setImagePath("/no/such/file.png");
    EXPECT_EQ(image.imagePath(), "/no/such/file.png");
    // A colour takes the place of the path, which must read empty afterwards so that it does not
    // name an image no longer in use.
    image.setImage(QColor(10, 20, 30));
    EXPECT_EQ(image.imagePath(), "");
    EXPECT_EQ(widget->imageButton()->iconSize(), QSize(60, 60));
    image.setLinkText("Shop");
    image.setLinkInfo("Info");
    EXPECT_EQ(image.linkText(), "Shop");
    EXPECT_EQ(image.linkInfo(), "Info");
}

TEST_F(LinkImageTest, FourHeadersColumnsAndProgress)
{
    LabeledFourHeaders row("Grade");
    auto* widget = qtWidgetOf<kvon::LabeledFourHeadersQWidget>(row);
    EXPECT_EQ(row.getType(), "LabeledFourHeaders");
    // value() is null for this row, so code that handles rows alike must check it before use.
    EXPECT_EQ(row.value(), nullptr);
    EXPECT_EQ(row.name(), "Grade");
    EXPECT_EQ(widget->nameLabel()->text(), QStringLiteral("Grade"));
    EXPECT_EQ(row.columnOne(), "");

    // The columns take text, not numbers: "2%" and "-4" must arrive unchanged.
    const char* texts[4] = {"0.1", "2%", "33", "-4"};
    row.setColumnOne(texts[0]);
    row.setColumnTwo(texts[1]);
    row.setColumnThree(texts[2]);
    row.setColumnFour(texts[3]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(widget->column(i)->text(), QString::fromLatin1(texts[i]));
    EXPECT_EQ(row.columnTwo(), "2%");

    row.setNameAsProgress(true);
    // Fatal on null, because a null movie here would make the later pointer comparison pass with
    // no movie at all.
    ASSERT_NE(widget->nameLabel()->movie(), nullptr);
    QMovie* movie = widget->nameLabel()->movie();
    // Switching off and on again must bring back the same QMovie object, so repeated use does not
    // pile up animations.
    row.setNameAsProgress(false);
    row.setNameAsProgress(true);
    EXPECT_EQ(widget->nameLabel()->movie(), movie) << "one movie only";
    // After progress the widget's first column is blank while the row still answers "0.1": the
    // shown text and the stored value can differ, so don't read one for the other.
    row.setNameAsProgress(false);
    EXPECT_EQ(widget->nameLabel()->movie(), nullptr);
    EXPECT_EQ(widget->column(0)->text(), QString());
    EXPECT_EQ(row.columnOne(), "0.1");
}

} // namespace
