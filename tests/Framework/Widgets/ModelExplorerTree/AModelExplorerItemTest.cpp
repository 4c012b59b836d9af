/*
 * Checks the state that category, feature type and sub type items have straight after
 * construction, and the fixed numbers of the item roles. One parameterised test runs over a table
 * of cases, each with a factory for its item and the type, flags and default icon to expect. It
 * builds the item once for an editable and once for a read-only model, then once more with an icon
 * path of its own. Icons are compared by a single pixel.
 */
#include "Framework/Widgets/ModelExplorerTree/ModelExplorerItemsTestSupport.h"
#include "common/TestSupport.h"

#include <Framework/Widgets/ModelExplorerTree/CategoryItem.h>
#include <Framework/Widgets/ModelExplorerTree/FeatureTypeItem.h>
#include <Framework/Widgets/ModelExplorerTree/SubTypeItem.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QIcon>
#include <QImage>

#include <functional>
#include <memory>

using kvon::AModelExplorerItem;

namespace {

struct ItemDefaultsCase {
    const char* name;
    // Returns a new item that the caller owns. The shown text must be "Roads", which the test
    // expects of every case, and an empty path asks for the default icon.
    std::function<AModelExplorerItem*(const QString& iconPath)> make;
    int type;
    Qt::ItemFlags flags;
    const char* defaultIcon;
};

// The colour in the middle of a 16-pixel icon (the stand-in images differ there).
QRgb iconCentre(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().pixel(8, 8);
}

class ItemDefaults : public ::testing::TestWithParam<ItemDefaultsCase> {};

TEST(ModelExplorerItemRoles, NumberedFromUserRoleOnWithGapAt261)
{
    // Files and other parts of the program read these by number.
    EXPECT_EQ(AModelExplorerItem::ClassNameRole, 257);
    EXPECT_EQ(AModelExplorerItem::HighlightedRole, 260);
    EXPECT_EQ(AModelExplorerItem::ProposalNameRole, 262);
    // Qt::UserRole is 256, so this role is 270, and the 257 above is the first number after
    // UserRole.
    EXPECT_EQ(AModelExplorerItem::ClassLayerRole, Qt::UserRole + 14);
}

TEST_P(ItemDefaults, ConstructorSetsTextFlagsIconAndRoleDefaults)
{
    oriv::test::app(); // icons need a GUI application
    const ItemDefaultsCase& c = GetParam();
    for (bool editable : {true, false}) {
        SCOPED_TRACE(editable ? "model editable" : "model read-only");
        // Opened before the item is made and kept until after it is destroyed, because the default
        // of SelectableRole follows whether the model may be edited.
        kvon::mxtest::ModelEditingScope scope(editable);
        std::unique_ptr<AModelExplorerItem> item(c.make(QString()));

        EXPECT_EQ(item->text(), "Roads");
        EXPECT_EQ(item->type(), c.type);
        EXPECT_EQ(item->data(AModelExplorerItem::ItemTypeRole), QVariant(c.type));
        EXPECT_EQ(item->flags(), c.flags);
        EXPECT_EQ(item->columnCount(), 1);
        EXPECT_EQ(item->rowCount(), 0);
        EXPECT_EQ(item->data(AModelExplorerItem::HighlightedRole), QVariant(false));
        EXPECT_EQ(item->data(AModelExplorerItem::LayerRole), QVariant(false));
        // Compared through toBool(), so a role that was never set passes as well as a stored
        // false.
        EXPECT_EQ(item->data(AModelExplorerItem::ClassLayerRole).toBool(), false);
        EXPECT_EQ(item->data(AModelExplorerItem::ColorRole), QVariant(QColor(0, 0, 255, 255)));
        // A category answers SelectableRole from its children (none: true).
        if (c.type != AModelExplorerItem::CategoryType) {
            EXPECT_EQ(item->data(AModelExplorerItem::SelectableRole), QVariant(editable));
        }
        // These roles start without a value, so a reader has to tell an invalid variant from an
        // empty one.
        EXPECT_FALSE(item->data(AModelExplorerItem::ClassNameRole).isValid());
        EXPECT_FALSE(item->data(AModelExplorerItem::IdRole).isValid());

        // The default icon is a real image of the framework's resources.
        EXPECT_EQ(item->iconPath(), c.defaultIcon);
        const QImage file(c.defaultIcon);
        // Stops here if the resource is not found, as the pixel of a null image says nothing about
        // the icon.
        ASSERT_FALSE(file.isNull()) << c.defaultIcon;
        EXPECT_EQ(iconCentre(item->icon()), file.pixel(8, 8));
    }

    std::unique_ptr<AModelExplorerItem> own(c.make(":/Icons/MX/filter_16.png"));
    EXPECT_EQ(own->iconPath(), ":/Icons/MX/filter_16.png");
    EXPECT_EQ(iconCentre(own->icon()), QImage(":/Icons/MX/filter_16.png").pixel(8, 8));
}

// A further kind of item needs only another row here. The last argument turns the case's name into
// the test's name, so names must be unique and consist of letters, digits and underscores. Of
// these three kinds only the sub type can be edited in place.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ItemDefaults,
    ::testing::Values(
        ItemDefaultsCase{"Category",
                         [](const QString& icon) { return new kvon::CategoryItem("Transportation", "Roads", icon); },
                         1008, Qt::ItemIsSelectable | Qt::ItemIsEnabled, ":/Icons/Common/folder.ico"},
        ItemDefaultsCase{"FeatureType",
                         [](const QString& icon) { return new kvon::FeatureTypeItem("Roads", 1001, icon); }, 1001,
                         Qt::ItemIsSelectable | Qt::ItemIsEnabled, ":/Icons/Common/FeatureClass.png"},
        ItemDefaultsCase{"SubType",
                         [](const QString& icon) { return new kvon::SubTypeItem("Roads", "LANES > 2", icon); },
                         1006, Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled,
                         ":/Icons/Common/FeatureClass.png"}),
    [](const ::testing::TestParamInfo<ItemDefaultsCase>& info) { return std::string(info.param.name); });

TEST(ModelExplorerItemRoles, ItemTypeRoleIsReadOnly)
{
    oriv::test::app();
    kvon::FeatureTypeItem item("Roads", 1001, QString());
    // The write is ignored: the role keeps answering with the type given to the constructor.
    item.setData(5, AModelExplorerItem::ItemTypeRole);
    EXPECT_EQ(item.data(AModelExplorerItem::ItemTypeRole), QVariant(1001));
}

} // namespace
