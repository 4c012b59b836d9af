// The labelled icon button's row: where its text sits for each direction
// and distribution, and the selected marker reaching a shipped sheet's rule
// on the label.

#include <UIPlatform/API/LabeledIconButton.h>
#include <UIPlatform/API/Qt/LabeledIconButtonQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>

#include "UIPlatform/API/service/ServiceTestSupport.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

using kvon::uiplatform::controls::LabeledIconButton;
using kvon::uiplatform::qt::LabeledIconButtonQWidget;

namespace {

QByteArray shippedSheet(const QString& name)
{
    QFile file(QDir(oriv::test::sourceRoot()).filePath(QStringLiteral("AppFolder/data/Resources/ui/styles/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

class LabeledIconButtonQWidgetTest : public oriv::test::service::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        for (const char* name : {"LabeledIconButton.qss", "road/RoadEditModeLabeledIconButton.qss"})
            writeResource(QStringLiteral("ui/styles/") + QLatin1String(name), shippedSheet(QLatin1String(name)));
        initialize(resources());
    }
};

TEST_F(LabeledIconButtonQWidgetTest, TextSitsNextToTheIconUnlessDistributed)
{
    const struct {
        bool rightAligned, distributed;
        Qt::Alignment expected;
    } cases[] = {
        {false, false, Qt::AlignLeft},
        {false, true, Qt::AlignRight},
        // Qt mirrors these in a right-to-left row: right is next to the icon there.
        {true, false, Qt::AlignRight},
        {true, true, Qt::AlignLeft},
    };
    for (const auto& c : cases) {
        LabeledIconButtonQWidget row;
        // Either order of the two settings ends the same.
        row.setDistributed(c.distributed);
        row.setRightAligned(c.rightAligned);
        EXPECT_EQ(row.label()->alignment(), c.expected | Qt::AlignVCenter) << c.rightAligned << c.distributed;
        LabeledIconButtonQWidget other;
        other.setRightAligned(c.rightAligned);
        other.setDistributed(c.distributed);
        EXPECT_EQ(other.label()->alignment(), c.expected | Qt::AlignVCenter) << c.rightAligned << c.distributed;
        EXPECT_EQ(other.isRightAligned(), c.rightAligned);
        EXPECT_EQ(other.isDistributed(), c.distributed);
    }
}

TEST_F(LabeledIconButtonQWidgetTest, SelectedMarkerReachesTheShippedModeRowRule)
{
    LabeledIconButton button("Geometry", std::string(), "mode", false, "geometry",
                             L"road/RoadEditModeLabeledIconButton.qss");
    auto* row = qobject_cast<LabeledIconButtonQWidget*>(button.getQWidget());
    ASSERT_NE(row, nullptr);
    const QColor accent(0, 150, 214);
    row->ensurePolished();
    row->label()->ensurePolished();
    EXPECT_NE(row->label()->palette().color(QPalette::WindowText), accent);

    button.setSelected(true);
    for (QWidget* widget : {static_cast<QWidget*>(row), static_cast<QWidget*>(row->label()),
                            static_cast<QWidget*>(row->iconButton())})
        EXPECT_TRUE(widget->property("marker_selected").toBool()) << widget->objectName().toStdString();
    EXPECT_EQ(row->label()->palette().color(QPalette::WindowText), accent) << "the current mode's name is marked";

    button.setSelected(false);
    EXPECT_NE(row->label()->palette().color(QPalette::WindowText), accent);
}

TEST_F(LabeledIconButtonQWidgetTest, AnEmptyIconNameHidesTheIconButton)
{
    LabeledIconButton button("Text", std::string(), "mode", false, "b", std::wstring());
    auto* row = qobject_cast<LabeledIconButtonQWidget*>(button.getQWidget());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isIconVisible());
    button.setIcon(std::string());
    EXPECT_FALSE(row->isIconVisible());
    EXPECT_TRUE(row->isTextVisible());
}

} // namespace
