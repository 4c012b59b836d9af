/*
 * Paints cells of the model explorer through its delegate into small images and compares them
 * pixel by pixel with the icon files and with what a plain QStyledItemDelegate paints. The base
 * fixture fills a standard model with one row per DelegateRow value, and the tests set check
 * states or colours on its items before they render. A second fixture shows the same model in a
 * real QTreeView, where clicks and in-place editing pass through the delegate. It needs the base
 * SetUp to run first, because the columns it sizes come from the rows added there.
 */
#include "Framework/Widgets/ModelExplorerTree/ModelExplorerItemsTestSupport.h"
#include "common/TestSupport.h"

#include <Framework/Widgets/ModelExplorerTree/CategoryItem.h>
#include <Framework/Widgets/ModelExplorerTree/FeatureTypeItem.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerDelegate.h>
#include <Framework/Widgets/ModelExplorerTree/SubTypeItem.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <memory>

using kvon::AModelExplorerItem;
using kvon::ModelExplorerDelegate;

namespace {

// The rows of the explorer, one of each kind, top-level in a plain model.
enum DelegateRow { Feature, LayerFeature, LayerCategory, ClassLayer, PlainCategory, Subset, RowCount };

// Tests address rows by DelegateRow, so the items appended in SetUp have to stay in the order of
// that enum. A new kind of row needs both an enumerator before RowCount and an append call at the
// same place.
class ModelExplorerDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        // The scope ends with SetUp, and the cells keep the flags they were built with, so the
        // rows have to be appended while it is alive.
        kvon::mxtest::ModelEditingScope editable(true); // checkable selectability cells
        append(new kvon::FeatureTypeItem("Road", 1001, QString()), false, false);
        append(new kvon::FeatureTypeItem("Terrain", 1001, QString()), true, false);
        append(new kvon::CategoryItem("Surface Layers", "Surface Layers", QString()), true, false);
        append(new kvon::CategoryItem("Point Clouds", "Point Clouds", QString()), true, true);
        append(new kvon::CategoryItem("Transportation", "Transportation", QString()), false, false);
        append(new kvon::SubTypeItem("Wide", "LANES > 2", QString()), false, false);
        // Pure red on each name cell gives the highlighting tests a colour to look for that
        // default painting of the cell does not produce.
        for (int row = 0; row < RowCount; ++row)
            model.item(row, 0)->setData(QColor(255, 0, 0), AModelExplorerItem::ColorRole);
    }

    void append(AModelExplorerItem* item, bool layer, bool classLayer)
    {
        item->setData(layer, AModelExplorerItem::LayerRole);
        item->setData(classLayer, AModelExplorerItem::ClassLayerRole);
        QList<QStandardItem*> row;
        // The items are made with new and never deleted here: appendRow hands the whole row to the
        // model, which owns it from then on.
        item->createRow(row);
        model.appendRow(row);
    }

    // The cell painted by `delegate` into a white image of a 22-pixel column.
    QImage render(const QAbstractItemDelegate& delegate, int row, int column) const
    {
        // The size fixes where a centred 16-pixel icon lands: (22 - 16) / 2 = 3 from the left and
        // (20 - 16) / 2 = 2 from the top, the (3, 2) used by the icon test.
        QImage image(22, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.state = QStyle::State_Enabled;
        option.palette = QApplication::palette();
        option.decorationSize = QSize(16, 16);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(row, column));
        return image;
    }

    QImage renderDefault(int row, int column) const { return render(QStyledItemDelegate(), row, column); }

    void setChecked(int row, int column, bool checked)
    {
        model.item(row, column)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }

    // A 16-pixel icon file as painted over a ground of colour `ground`.
    static QImage iconOver(const char* path, QRgb ground)
    {
        // Icons have transparent parts, so the expected picture is blended over the ground taken
        // from the rendered cell. The result then matches whatever background the style paints.
        QImage out(16, 16, QImage::Format_ARGB32_Premultiplied);
        out.fill(ground);
        QPainter painter(&out);
        painter.drawImage(0, 0, QImage(path));
        // Painting has to be finished before the image is converted and returned.
        painter.end();
        return out.convertToFormat(QImage::Format_RGB32);
    }

    // The 16-pixel block of `image` whose top left is `at`.
    static QImage block(const QImage& image, QPoint at)
    {
        // Both sides of a comparison are brought to RGB32, as in iconOver, so that a difference in
        // image format or alpha cannot make equal colours unequal.
        return image.copy(QRect(at, QSize(16, 16))).convertToFormat(QImage::Format_RGB32);
    }

    static bool contains(const QImage& image, QRgb colour)
    {
        // The match is exact, alpha included, so the colour looked for has to be opaque, as qRgb
        // makes it.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour)
                    return true;
        return false;
    }

    QStandardItemModel model;
    ModelExplorerDelegate delegate{nullptr};
};

TEST_F(ModelExplorerDelegateTest, StateColumnsShowTheIconOfTheCellsCheckState)
{
    struct Case {
        int row, column;
        const char* on;
        const char* off;
    };
    const Case cases[] = {
        {Feature, 1, ":/Icons/MX/visibility_16.png", ":/Icons/MX/visibility_off_16.png"},
        {LayerCategory, 1, ":/Icons/MX/visibility_16.png", ":/Icons/MX/visibility_off_16.png"},
        {ClassLayer, 1, ":/Icons/MX/visibility_16.png", ":/Icons/MX/visibility_off_16.png"},
        {Feature, 2, ":/Icons/MX/LOD_adaptive_16.png", ":/Icons/MX/LOD_maximum_16.png"},
        {LayerCategory, 2, ":/Icons/MX/LOD_adaptive_16.png", ":/Icons/MX/LOD_maximum_16.png"},
        {Feature, 3, ":/Icons/MX/select_unlock_16.png", ":/Icons/MX/select_lock_16.png"},
        {LayerFeature, 3, ":/Icons/MX/select_unlock_16.png", ":/Icons/MX/select_lock_16.png"},
        {ClassLayer, 3, ":/Icons/MX/select_unlock_16.png", ":/Icons/MX/select_lock_16.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        // Two icons that fail to load are both null images and compare equal, so this also stops
        // the test from passing on missing resources.
        ASSERT_NE(QImage(c.on), QImage(c.off)) << "the two icons must be told apart";
        for (bool checked : {true, false}) {
            setChecked(c.row, c.column, checked);
            const QImage image = render(delegate, c.row, c.column);
            // The icon's top left is (3, 2); the cell's ground shows at (1, 1).
            EXPECT_EQ(block(image, QPoint(3, 2)), iconOver(checked ? c.on : c.off, image.pixel(1, 1)))
                << "checked " << checked;
            // Painting the icon on top of the default check box would leave traces around the icon
            // block, which the block comparison alone does not look at.
            EXPECT_NE(image, renderDefault(c.row, c.column)) << "no check box beside the icon";
        }
    }
}

TEST_F(ModelExplorerDelegateTest, OtherCellsArePaintedTheDefaultWay)
{
    const std::pair<int, int> cells[] = {
        {Feature, 0},       {Feature, 5},       {LayerFeature, 1},  {LayerFeature, 2}, {ClassLayer, 2},
        {LayerCategory, 3}, {PlainCategory, 1}, {PlainCategory, 3}, {Subset, 1},       {Subset, 3},
        // Highlighting cells of categories get no colour.
        {PlainCategory, 4}, {LayerCategory, 4}, {ClassLayer, 4},
    };
    // Give every cell a check state, so that only the kind of row decides.
    for (int row = 0; row < RowCount; ++row)
        for (int column = 1; column < 5; ++column)
            setChecked(row, column, true);
    // Whole images are compared, so a cell that should be left to the default painting may not
    // differ in a single pixel.
    for (const auto& [row, column] : cells) {
        SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
        EXPECT_EQ(render(delegate, row, column), renderDefault(row, column));
    }
}

TEST_F(ModelExplorerDelegateTest, HighlightingCheckBoxShowsTheRowsColour)
{
    const QRgb red = qRgb(255, 0, 0);
    for (int row : {int(Feature), int(LayerFeature), int(Subset)}) {
        SCOPED_TRACE(row);
        setChecked(row, 4, false);
        const QImage off = render(delegate, row, 4);
        setChecked(row, 4, true);
        const QImage on = render(delegate, row, 4);
        EXPECT_TRUE(contains(off, red));
        EXPECT_TRUE(contains(on, red));
        EXPECT_NE(on, off) << "a checked box is marked";
        // The default delegate shows no red here, which proves that the red found above comes from
        // the explorer's delegate and not from the style.
        EXPECT_FALSE(contains(renderDefault(row, 4), red));
    }

    // A colour stored as text is converted; one that is no colour leaves the
    // plain check box.
    model.item(Feature, 0)->setData(QStringLiteral("#00ff00"), AModelExplorerItem::ColorRole);
    EXPECT_TRUE(contains(render(delegate, Feature, 4), qRgb(0, 255, 0)));
    model.item(Feature, 0)->setData(QStringLiteral("no colour"), AModelExplorerItem::ColorRole);
    EXPECT_EQ(render(delegate, Feature, 4), renderDefault(Feature, 4));
}

// The delegate in the tree as the explorer sets it up: 22-pixel state columns.
class ModelExplorerDelegateInViewTest : public ModelExplorerDelegateTest {
protected:
    void SetUp() override
    {
        // The base rows have to be in place first: the loop below runs over the model's columns,
        // and the header has sections to size only once the model is set.
        ModelExplorerDelegateTest::SetUp();
        view = std::make_unique<QTreeView>();
        // The view does not own a delegate set on it, so the view is made its parent and deletes
        // it.
        view->setItemDelegate(new ModelExplorerDelegate(view.get()));
        view->setModel(&model);
        view->header()->hide();
        view->header()->setStretchLastSection(false);
        view->header()->setMinimumSectionSize(0); // the style's minimum exceeds 22
        view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < model.columnCount(); ++column) {
            view->header()->setSectionResizeMode(column, QHeaderView::Fixed);
            view->header()->resizeSection(column, 22);
        }
        view->resize(400, 300);
        view->show();
        // Cell rectangles, grabs and clicks below depend on a window that is shown and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), oriv::test::hangTimeoutMs));
    }

    // Drops the view, and the delegate it owns, while the model it shows is still alive.
    void TearDown() override { view.reset(); }

    std::unique_ptr<QTreeView> view;
};

TEST_F(ModelExplorerDelegateInViewTest, ClickOnAStateIconTogglesTheCell)
{
    const QModelIndex visibility = model.index(Feature, 1);
    setChecked(Feature, 1, true);
    const QRect cell = view->visualRect(visibility);
    // The icon position is worked out from the real cell, so a style that widened the column would
    // be caught here first.
    ASSERT_EQ(cell.width(), 22);

    // The icon is centred in the cell; the cell's ground shows at its left edge.
    const QPoint iconAt(cell.left() + (cell.width() - 16) / 2, cell.top() + (cell.height() - 16) / 2);
    const QPoint groundAt(cell.left() + 1, cell.center().y());
    QImage shown = view->viewport()->grab().toImage();
    EXPECT_EQ(block(shown, iconAt), iconOver(":/Icons/MX/visibility_16.png", shown.pixel(groundAt)));

    // The icon sits where the check box would: a click on it unchecks.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(model.item(Feature, 1)->checkState(), Qt::Unchecked);
    shown = view->viewport()->grab().toImage();
    EXPECT_EQ(block(shown, iconAt), iconOver(":/Icons/MX/visibility_off_16.png", shown.pixel(groundAt)));
}

TEST_F(ModelExplorerDelegateInViewTest, OnlyASubsetNameIsEditedInPlace)
{
    for (int row : {int(Feature), int(PlainCategory)}) {
        // For these rows the edit request must end without an editor; a line edit under the
        // viewport would mean that the name could be typed over.
        view->edit(model.index(row, 0));
        EXPECT_EQ(view->viewport()->findChild<QLineEdit*>(), nullptr) << row;
    }

    const QModelIndex subset = model.index(Subset, 0);
    view->setCurrentIndex(subset);
    view->edit(subset);
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Wide");
    editor->setText("Very wide");
    QTest::keyClick(editor, Qt::Key_Return); // commits through a queued call
    EXPECT_TRUE(oriv::test::waitFor([&] { return model.item(Subset, 0)->text() == "Very wide"; }));
    auto* item = dynamic_cast<kvon::SubTypeItem*>(model.item(Subset, 0));
    ASSERT_NE(item, nullptr);
    // Renaming changes the shown text alone, and the subset's filter stays as it was.
    EXPECT_EQ(item->fdoExpression(), "LANES > 2");
}

} // namespace
