// The widgets of the road layout method choice: the radio-button group
// reporting clicks by key, checked by key without a report, its help icons
// making a tip only when the pointer enters them; the help tip playing the
// plug-in's animation at the size of its label.

#include "RoadsPluginTestSupport.h"

#include <RoadsHighwaysUi/Stack/RadioButtonGroupWidget.h>
#include <RoadsHighwaysUi/Tools/RoadLayoutHelpWidget.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

namespace {

TEST(RadioButtonGroupWidget, ReportsClicksByKeyAndIsCheckedByKeyWithoutAReport)
{
    oriv::test::app();
    kvon::RadioButtonGroupWidget group;
    int tips = 0;
    group.addRadioButton(QStringLiteral("false"), QStringLiteral("PI Based"), [&tips] {
        ++tips;
        return new QLabel;
    });
    group.addRadioButton(QStringLiteral("true"), QStringLiteral("Element Based"));
    std::vector<QString> clicked;
    group.optionClicked.connect([&clicked](const QString& key) { clicked.push_back(key); });
    EXPECT_EQ(group.objectName(), QStringLiteral("RadioButtonGroupWidget"));

    QRadioButton* first = group.button(QStringLiteral("false"));
    QRadioButton* second = group.button(QStringLiteral("true"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->objectName(), QStringLiteral("m_RadioButton"));
    EXPECT_TRUE(group.setChecked(QStringLiteral("false")));
    EXPECT_TRUE(first->isChecked());
    EXPECT_TRUE(clicked.empty()) << "checking by key reports nothing";
    second->click();
    second->click();
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());
    EXPECT_EQ(clicked, (std::vector<QString>{QStringLiteral("true"), QStringLiteral("true")}));
    EXPECT_FALSE(group.setChecked(QStringLiteral("maybe")));
    EXPECT_TRUE(second->isChecked()) << "an unknown key changes nothing";

    // Only the option with a help factory has an icon, and only the icon makes a tip.
    ASSERT_EQ(first->parentWidget()->findChildren<QPushButton*>(QStringLiteral("m_IconButton")).size(), 1);
    EXPECT_TRUE(second->parentWidget()->findChildren<QPushButton*>(QStringLiteral("m_IconButton")).isEmpty());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(first, &enter);
    EXPECT_EQ(tips, 0);
    QCoreApplication::sendEvent(first->parentWidget()->findChild<QPushButton*>(QStringLiteral("m_IconButton")), &enter);
    EXPECT_EQ(tips, 1);
}

TEST(RoadLayoutHelpWidget, PlaysThePluginsAnimationAtTheSizeOfItsLabel)
{
    oriv::test::app();
    roadsplugintest::pluginsFoundInApplicationFolder(); // its resources
    kvon::RoadLayoutHelpWidget help(QStringLiteral("PI based creation method"), QStringLiteral("Click to place."),
                                    QStringLiteral(":/Movies/RoadLayoutByPI.gif"));
    EXPECT_EQ(help.objectName(), QStringLiteral("RoadLayoutHelpWidget"));
    EXPECT_EQ(help.findChild<QLabel*>(QStringLiteral("m_title"))->text(), QStringLiteral("PI based creation method"));
    EXPECT_TRUE(help.findChild<QLabel*>(QStringLiteral("m_description"))->wordWrap());
    QMovie* movie = help.movieLabel()->movie();
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->isValid()) << "the plug-in's resource";
    EXPECT_EQ(movie->state(), QMovie::Running);
    help.show(); // a hidden label is resized only once shown
    help.movieLabel()->resize(389, 172);
    EXPECT_EQ(movie->scaledSize(), QSize(389, 172));
    help.movieLabel()->resize(200, 88);
    EXPECT_EQ(movie->scaledSize(), QSize(200, 88)) << "it follows the label";
}

} // namespace
