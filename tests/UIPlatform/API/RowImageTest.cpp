#include "PanelTestSupport.h"

#include "UiTestWidgets.h"

#include <UIPlatform/API/CustomizedPanel.h>
#include <UIPlatform/API/RowImage.h>
#include <UIPlatform/API/RowImageImage.h>
#include <UIPlatform/API/Qt/RowImageImageQWidget.h>
#include <UIPlatform/API/Qt/RowImageQWidget.h>

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kvon::RowImageImageQWidget;
using kvon::RowImageQWidget;
using kvon::uiplatform::panel::CustomizedPanel;
using kvon::uiplatform::panel::RowImage;
using kvon::uiplatform::panel::RowImageImage;
using oriv::test::TestInput;

namespace {

using RowImageTest = oriv::test::panels::PanelTest;

RowImageImageQWidget* rowImageTestWidget(const RowImageImage& row)
{
    return qobject_cast<RowImageImageQWidget*>(row.getQWidget());
}

// A real picture on disk.
std::string rowImageTestPicture(const QTemporaryDir& dir, const char* name, Qt::GlobalColor color)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path.toStdString();
}

TEST_F(RowImageTest, WidgetTreesAndStyleSheets)
{
    struct Case {
        std::shared_ptr<kvon::uiplatform::panel::Row> row;
        std::string type;
        std::wstring styleSheet;
        std::vector<const char*> names;
    };
    const std::vector<Case> cases = {
        {std::make_shared<RowImage>(), "RowImage", L"RowImage.qss",
         {"RowImageQWidget", "horizontalLayout_2", "m_RowBackgroundFrame", "horizontalLayout_3",
          "m_ChildrenHorizontalLayout", "m_image"}},
        {std::make_shared<RowImageImage>(), "RowImageImage", L"RowImageImage.qss",
         {"RowImageImageQWidget", "horizontalLayout_2", "m_RowBackgroundFrame", "horizontalLayout_3",
          "m_verticalLayout", "m_editName", "m_ChildrenHorizontalLayout", "m_pushButtonLeft", "line",
          "m_pushButtonRight"}},
        {std::make_shared<RowImage>(L"panel/Row.qss", "FLYOUTIMAGEROW"), "RowImage", L"panel/Row.qss",
         {"RowImageQWidget"}},
    };
    for (const Case& c : cases) {
        QWidget* widget = c.row->getQWidget();
        ASSERT_NE(widget, nullptr) << c.type;
        EXPECT_EQ(c.row->getType(), c.type);
        EXPECT_EQ(c.row->getStyleSheetFileName(), c.styleSheet);
        EXPECT_EQ(widget->objectName().toStdString(), c.names.front());
        for (size_t i = 1; i < c.names.size(); ++i)
            EXPECT_NE(widget->findChild<QObject*>(QString::fromLatin1(c.names[i])), nullptr)
                << c.type << ": " << c.names[i];
        auto* base = dynamic_cast<kvon::BaseQWidget*>(widget);
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->getBackgroundFrame()->objectName(), QStringLiteral("m_RowBackgroundFrame"));
    }
    EXPECT_EQ(cases[2].row->getName(), "FLYOUTIMAGEROW");
    EXPECT_EQ(std::string(RowImage::TypeName), "RowImage");
    EXPECT_EQ(std::string(RowImageImage::TypeName), "RowImageImage");
}

TEST_F(RowImageTest, PictureClicksReachTheRow)
{
    RowImage single;
    int singleClicks = 0;
    single.imageClicked.connect([&] { ++singleClicks; });
    qobject_cast<RowImageQWidget*>(single.getQWidget())->imageButton()->click();
    EXPECT_EQ(singleClicks, 1);

    RowImageImage twin;
    std::vector<bool> clicked;
    twin.imageClicked.connect([&](bool left) { clicked.push_back(left); });
    rowImageTestWidget(twin)->findChild<QPushButton*>(QStringLiteral("m_pushButtonLeft"))->click();
    rowImageTestWidget(twin)->findChild<QPushButton*>(QStringLiteral("m_pushButtonRight"))->click();
    rowImageTestWidget(twin)->findChild<QPushButton*>(QStringLiteral("m_pushButtonRight"))->click();
    EXPECT_EQ(clicked, (std::vector<bool>{true, false, false}));
}

TEST_F(RowImageTest, NameFollowsTheFieldAndItsVisibility)
{
    RowImageImage row(std::wstring(), "pair");
    QLineEdit* edit = rowImageTestWidget(row)->nameEdit();
    EXPECT_EQ(row.name(), "");
    EXPECT_EQ(row.getName(), "pair");

    row.setName("Bridge \xC3\xA9tage");
    EXPECT_EQ(edit->text(), QString::fromUtf8("Bridge \xC3\xA9tage"));
    EXPECT_EQ(row.name(), "Bridge \xC3\xA9tage");
    EXPECT_EQ(row.getName(), "pair");

    // The user types; the row reads the edit back, and setting that same
    // text again leaves the field alone.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("Typed"));
    EXPECT_EQ(row.name(), "Typed");
    edit->setText(QStringLiteral("Later"));
    row.setName("Typed");
    EXPECT_EQ(edit->text(), QStringLiteral("Later"));

    row.getQWidget()->show();
    EXPECT_TRUE(row.getNameVisible());
    row.setNameVisible(false);
    EXPECT_FALSE(row.getNameVisible());
    EXPECT_TRUE(edit->isHidden());
    row.setNameVisible(true);
    EXPECT_TRUE(row.getNameVisible());
}

TEST_F(RowImageTest, ImagePathsLoadIntoTheButtons)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string red = rowImageTestPicture(dir, "red.png", Qt::red);
    const std::string blue = rowImageTestPicture(dir, "blue.png", Qt::blue);

    RowImageImage row;
    QPushButton* left = rowImageTestWidget(row)->leftButton();
    QPushButton* right = rowImageTestWidget(row)->rightButton();
    EXPECT_EQ(row.leftImagePath(), "");
    EXPECT_EQ(row.rightImagePath(), "");
    EXPECT_TRUE(left->icon().isNull());

    row.setLeftImagePath(red);
    row.setRightImagePath(blue);
    EXPECT_EQ(row.leftImagePath(), red);
    EXPECT_EQ(row.rightImagePath(), blue);
    ASSERT_FALSE(left->icon().isNull());
    ASSERT_FALSE(right->icon().isNull());
    EXPECT_EQ(left->iconSize(), QSize(110, 110));
    EXPECT_EQ(right->iconSize(), QSize(110, 110));
    EXPECT_EQ(left->icon().pixmap(32, 32).toImage().pixelColor(4, 4), QColor(Qt::red));
    EXPECT_EQ(right->icon().pixmap(32, 32).toImage().pixelColor(4, 4), QColor(Qt::blue));

    // The same path is not loaded again, even when the file went away.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(red)));
    row.setLeftImagePath(red);
    EXPECT_FALSE(left->icon().isNull());

    // A path that does not load is kept, with no picture shown.
    const std::string missing = dir.filePath(QStringLiteral("missing.png")).toStdString();
    row.setLeftImagePath(missing);
    EXPECT_EQ(row.leftImagePath(), missing);
    EXPECT_TRUE(left->icon().isNull());

    RowImage single;
    single.setImagePath(blue);
    QPushButton* image = qobject_cast<RowImageQWidget*>(single.getQWidget())->imageButton();
    EXPECT_FALSE(image->icon().isNull());
    single.setImage(QIcon());
    EXPECT_TRUE(image->icon().isNull());
}

TEST_F(RowImageTest, RowsLiveInSectionsAndTakeChildren)
{
    auto panel = makePanel();
    auto section = panel->createSection("S", false, true, "pictures");
    auto single = std::make_shared<RowImage>();
    auto twin = std::make_shared<RowImageImage>();
    section->addRow(single);
    section->addRow(twin);
    EXPECT_NE(single->getQWidget()->parentWidget(), nullptr);
    EXPECT_TRUE(panel->getQWidget()->isAncestorOf(single->getQWidget()));
    EXPECT_TRUE(panel->getQWidget()->isAncestorOf(twin->getQWidget()));

    QLineEdit* edit = rowImageTestWidget(*twin)->nameEdit();
    EXPECT_FALSE(edit->property("editEnabled").toBool());
    auto input = std::make_shared<TestInput>("caption");
    twin->addItem(input);
    EXPECT_TRUE(edit->property("editEnabled").toBool());
    QHBoxLayout* items = rowImageTestWidget(*twin)->getChildrenHorizontalLayout();
    ASSERT_EQ(items->count(), 4);
    EXPECT_EQ(items->indexOf(rowImageTestWidget(*twin)->rightButton()), 2);
    EXPECT_EQ(items->indexOf(input->getQWidget()), 3);

    twin->removeItem(input);
    EXPECT_EQ(items->count(), 3);
    EXPECT_EQ(input->getQWidget()->parent(), nullptr);
    EXPECT_TRUE(edit->property("editEnabled").toBool());

    auto extra = std::make_shared<TestInput>("extra");
    single->addItem(extra);
    EXPECT_EQ(qobject_cast<RowImageQWidget*>(single->getQWidget())->getChildrenHorizontalLayout()->indexOf(
                  extra->getQWidget()),
              1);
}

TEST_F(RowImageTest, RowOutlivesItsWidgetDestroyedByAParent)
{
    auto twin = std::make_shared<RowImageImage>();
    auto single = std::make_shared<RowImage>();
    QPointer<QWidget> twinWidget = twin->getQWidget();
    {
        QWidget parent;
        twin->getQWidget()->setParent(&parent);
        single->getQWidget()->setParent(&parent);
    }
    EXPECT_TRUE(twinWidget.isNull());
    EXPECT_EQ(twin->getQWidget(), nullptr);
    EXPECT_EQ(single->getQWidget(), nullptr);

    twin->setName("kept");
    EXPECT_EQ(twin->name(), "kept");
    twin->setLeftImagePath("a.png");
    EXPECT_EQ(twin->leftImagePath(), "a.png");
    twin->setNameVisible(true);
    EXPECT_FALSE(twin->getNameVisible());
    single->setImagePath("b.png");
    twin->addItem(std::make_shared<TestInput>("late"));
    twin.reset();
    single.reset();
}

TEST_F(RowImageTest, TitleBarTakesWidgetsAfterTheTitle)
{
    CustomizedPanel panel(context.get(), "Custom", "custom");
    EXPECT_EQ(panel.getType(), "CustomizedPanel");
    auto first = std::make_shared<TestInput>("first");
    auto second = std::make_shared<TestInput>("second");
    panel.insertToTitleBar(first);
    panel.insertToTitleBar(second);

    QWidget* title = panel.getQWidget()->findChild<QWidget*>(QStringLiteral("m_PanelTitle"));
    QWidget* collapse = panel.getQWidget()->findChild<QWidget*>(QStringLiteral("m_PanelCollapseButton"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(collapse, nullptr);
    auto* bar = qobject_cast<QHBoxLayout*>(title->parentWidget()->layout()->itemAt(0)->layout());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->indexOf(title), 0);
    EXPECT_NE(bar->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(bar->indexOf(second->getQWidget()), 2);
    EXPECT_EQ(bar->indexOf(first->getQWidget()), 3);
    EXPECT_EQ(bar->indexOf(collapse), 4);
    EXPECT_EQ(first->getQWidget()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(first->getQWidget()->parentWidget(), title->parentWidget());
}

} // namespace
