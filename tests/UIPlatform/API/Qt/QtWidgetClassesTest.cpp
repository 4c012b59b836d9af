// The library's widget classes carry their own meta-object: findChildren and
// qobject_cast with their type find only them.

#include "common/TestSupport.h"

#include <UIPlatform/API/Qt/BaseQWidget.h>
#include <UIPlatform/API/Qt/DoubleSpinBoxQWidget.h>
#include <UIPlatform/API/Qt/EditableTextQWidget.h>
#include <UIPlatform/API/Qt/LabeledDateEditQWidget.h>
#include <UIPlatform/API/Qt/LabeledDoubleSpinBoxQWidget.h>
#include <UIPlatform/API/Qt/LabeledEditableTextLinkQWidget.h>
#include <UIPlatform/API/Qt/LabeledEditableTextQWidget.h>
#include <UIPlatform/API/Qt/LabeledFourHeadersQWidget.h>
#include <UIPlatform/API/Qt/LabeledIconButtonQWidget.h>
#include <UIPlatform/API/Qt/LabeledLinkButtonQWidget.h>
#include <UIPlatform/API/Qt/LabeledSliderQWidget.h>
#include <UIPlatform/API/Qt/LabeledSpinBoxQWidget.h>
#include <UIPlatform/API/Qt/LabeledTogglesQWidget.h>
#include <UIPlatform/API/Qt/LinkButtonQWidget.h>
#include <UIPlatform/API/Qt/LinkImageQWidget.h>
#include <UIPlatform/API/Qt/ListSectionQWidget.h>
#include <UIPlatform/API/Qt/ListSectionRowQWidget.h>
#include <UIPlatform/API/Qt/NavigateBarQWidget.h>
#include <UIPlatform/API/Qt/SectionQScrollArea.h>
#include <UIPlatform/API/Qt/SliderQWidget.h>
#include <UIPlatform/API/Qt/SpinBoxQWidget.h>
#include <UIPlatform/API/Qt/ToggleButtonQWidget.h>
#include <UIPlatform/API/impl/Dialog/GenericModalDialogQWidget.h>
#include <UIPlatform/API/impl/Dialog/MessageBoxLabel.h>
#include <UIPlatform/API/impl/Dialog/MessageBoxQWidget.h>
#include <UIPlatform/API/impl/Dialog/MessageFormQWidget.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogLabel.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogQWidget.h>
#include <UIPlatform/API/impl/Dialog/TextBoxEditControl.h>
#include <UIPlatform/API/impl/Dialog/TextBoxQWidget.h>
#include <UIPlatform/API/impl/Dropdown/DropdownItemLabeledImageQWidget.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownQWidget.h>
#include <UIPlatform/Qt/StylizedDialog.h>

#include <QImage>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace kvon;
using namespace kvon::uiplatform::qt;

// Pairs the class name as text with the address of its staticMetaObject. A class without Q_OBJECT
// still compiles here, because the name lookup finds the static member inherited from its base, so
// the mistake shows up only when the names are compared.
#define ORIV_META_OBJECT_ROW(Type) {#Type, &Type::staticMetaObject}

// Compares the name a class reports at run time with the name written in the table. No widget is
// created, so this test needs no application object. A new widget class is covered once it has a
// row in the table.
TEST(QtWidgetClassesTest, EachWidgetClassHasItsOwnMetaObject)
{
    const struct {
        const char* name;
        const QMetaObject* meta;
    } classes[] = {
        ORIV_META_OBJECT_ROW(BaseQWidget),
        ORIV_META_OBJECT_ROW(DoubleSpinBoxQWidget),
        ORIV_META_OBJECT_ROW(EditableTextQWidget),
        ORIV_META_OBJECT_ROW(LabeledDateEditQWidget),
        ORIV_META_OBJECT_ROW(LabeledDoubleSpinBoxQWidget),
        ORIV_META_OBJECT_ROW(LabeledEditableTextLinkQWidget),
        ORIV_META_OBJECT_ROW(LabeledEditableTextQWidget),
        ORIV_META_OBJECT_ROW(LabeledFourHeadersQWidget),
        ORIV_META_OBJECT_ROW(LabeledIconButtonQWidget),
        ORIV_META_OBJECT_ROW(LabeledLinkButtonQWidget),
        ORIV_META_OBJECT_ROW(LabeledSliderQWidget),
        ORIV_META_OBJECT_ROW(LabeledSpinBoxQWidget),
        ORIV_META_OBJECT_ROW(LabeledTogglesQWidget),
        ORIV_META_OBJECT_ROW(LinkButtonQWidget),
        ORIV_META_OBJECT_ROW(LinkImageQWidget),
        ORIV_META_OBJECT_ROW(ListSectionQWidget),
        ORIV_META_OBJECT_ROW(ListSectionRowQWidget),
        ORIV_META_OBJECT_ROW(NavigateBarQWidget),
        ORIV_META_OBJECT_ROW(SectionQScrollArea),
        ORIV_META_OBJECT_ROW(SliderQWidget),
        ORIV_META_OBJECT_ROW(SpinBoxQWidget),
        ORIV_META_OBJECT_ROW(ToggleButtonQWidget),
        ORIV_META_OBJECT_ROW(GenericModalDialogQWidget),
        ORIV_META_OBJECT_ROW(MessageBoxLabel),
        ORIV_META_OBJECT_ROW(MessageBoxQWidget),
        ORIV_META_OBJECT_ROW(MessageFormQWidget),
        ORIV_META_OBJECT_ROW(ModalDialogLabel),
        ORIV_META_OBJECT_ROW(ModalDialogQWidget),
        ORIV_META_OBJECT_ROW(TextBoxEditControl),
        ORIV_META_OBJECT_ROW(TextBoxQWidget),
        ORIV_META_OBJECT_ROW(DropdownItemLabeledImageQWidget),
        ORIV_META_OBJECT_ROW(LabeledDropdownQWidget),
        ORIV_META_OBJECT_ROW(StylizedDialog),
    };
    for (const auto& c : classes) {
        const QByteArray meta(c.meta->className());
        // className() includes the namespace, so a match is either the bare name or an ending of
        // "::" plus the name. The "::" matters: "kvon::LabeledSpinBoxQWidget" ends with
        // "SpinBoxQWidget" but not with "::SpinBoxQWidget", so one class cannot pass for another
        // whose name is a tail of its own.
        EXPECT_TRUE(meta == c.name || meta.endsWith(QByteArray("::") + c.name)) << c.name << " reports "
                                                                               << meta.constData();
    }
}

TEST(QtWidgetClassesTest, FindChildrenAndCastsFindOnlyTheirOwnClass)
{
    oriv::test::app();
    // Lives on the stack and owns the rows below as children, so they are deleted with it at the
    // end of the test.
    QWidget parent;
    auto* text = new LabeledEditableTextQWidget(&parent);
    auto* link = new LabeledEditableTextLinkQWidget(&parent);
    auto* spin = new LabeledSpinBoxQWidget;
    // Made without a parent, then attached by hand; from here on the parent owns it like the
    // others.
    spin->setParent(&parent);
    auto* decimal = new LabeledDoubleSpinBoxQWidget;
    decimal->setParent(&parent);
    auto* row = new ListSectionRowQWidget(&parent);

    // Keeps the search to the rows themselves. A recursive search would also look at the widgets
    // inside the rows and could add to the lists.
    const Qt::FindChildOptions direct(Qt::FindDirectChildrenOnly);
    // The link row derives from the text row, so a search for the base type returns both. The list
    // is compared in order, and findChildren gives siblings in the order they were added: text
    // first, then link.
    EXPECT_EQ(parent.findChildren<LabeledEditableTextQWidget*>(QString(), direct),
              (QList<LabeledEditableTextQWidget*>{text, link}));
    // The derived type finds the link row alone. If the class had no meta-object of its own, this
    // search would use the base's and return the plain text row as well.
    EXPECT_EQ(parent.findChildren<LabeledEditableTextLinkQWidget*>(QString(), direct),
              QList<LabeledEditableTextLinkQWidget*>{link});
    EXPECT_EQ(parent.findChildren<LabeledSpinBoxQWidget*>(QString(), direct), QList<LabeledSpinBoxQWidget*>{spin});
    EXPECT_EQ(parent.findChildren<LabeledDoubleSpinBoxQWidget*>(QString(), direct),
              QList<LabeledDoubleSpinBoxQWidget*>{decimal});
    // The spin boxes inside the rows: each row holds one of its own kind.
    EXPECT_EQ(spin->findChildren<SpinBoxQWidget*>().size(), 1);
    // The integer and the decimal spin box are unrelated as far as the meta-objects go, so neither
    // search may pick up the other kind.
    EXPECT_TRUE(spin->findChildren<DoubleSpinBoxQWidget*>().isEmpty());
    EXPECT_EQ(decimal->findChildren<DoubleSpinBoxQWidget*>().size(), 1);
    EXPECT_TRUE(decimal->findChildren<SpinBoxQWidget*>().isEmpty());

    // The pointer is widened to QWidget* first, so the cast has to be decided from the object's
    // meta-object at run time and not from the static type.
    EXPECT_EQ(qobject_cast<ListSectionRowQWidget*>(static_cast<QWidget*>(row)), row);
    EXPECT_EQ(qobject_cast<LabeledEditableTextQWidget*>(static_cast<QWidget*>(row)), nullptr);
    // The relation goes one way: a link row is a text row, but a plain text row is no link row.
    EXPECT_EQ(qobject_cast<LabeledEditableTextLinkQWidget*>(static_cast<QWidget*>(text)), nullptr);
    // inherits() compares full class names as text, so the namespace has to be part of the string.
    EXPECT_TRUE(row->inherits("kvon::ListSectionRowQWidget"));
}

// Qt paints a style-sheet background or border by itself only on widgets
// whose class is QWidget itself: the header rows, whose sheets draw a rule
// under them, still paint it with a meta-object of their own.
TEST(QtWidgetClassesTest, HeaderRowsStillPaintTheirSheetsRule)
{
    oriv::test::app();
    const struct {
        const char* name;
        // A factory rather than a widget, so a row is created in its own turn of the loop and
        // freed before the next one.
        std::function<QWidget*()> make;
    } rows[] = {
        {"LabeledFourHeadersQWidget", [] { return new LabeledFourHeadersQWidget; }},
        {"LabeledTogglesQWidget", [] { return new LabeledTogglesQWidget; }},
    };
    for (const auto& r : rows) {
        std::unique_ptr<QWidget> widget(r.make());
        // The selector uses the row's object name, so the border applies to the row itself and not
        // to its children. This relies on the constructor having set that name.
        widget->setStyleSheet(QStringLiteral("QWidget#%1 { background: transparent; border-bottom: 1px solid "
                                             "rgb(78, 86, 96); }")
                                  .arg(widget->objectName()));
        // Only what the sheet paints on the row itself.
        for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->hide();
        // Gives the row a fixed size without showing it: 300 by 60 puts the one-pixel rule at y =
        // 59.
        widget->resize(300, 60);
        QImage image(widget->size(), QImage::Format_ARGB32);
        // Starts fully transparent, so a pixel with non-zero alpha afterwards was painted by the
        // row.
        image.fill(Qt::transparent);
        // Passing DrawChildren alone drops DrawWindowBackground, which is on by default. With it
        // the window background would fill the image and hide whether the sheet painted anything.
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Counts the painted pixels in the lines above the last, y = 0 to 58 here. They must stay
        // empty, since the sheet asks for a transparent background and a bottom border.
        int opaqueAbove = 0;
        for (int y = 0; y < image.height() - 1; ++y)
            for (int x = 0; x < image.width(); ++x)
                opaqueAbove += qAlpha(image.pixel(x, y)) != 0;
        EXPECT_EQ(opaqueAbove, 0) << r.name;
        // Samples the middle of the last line, (150, 59), which must have exactly the rule's
        // colour. Were the sheet ignored, this pixel would still be transparent.
        EXPECT_EQ(QColor::fromRgba(image.pixel(image.width() / 2, image.height() - 1)), QColor(78, 86, 96))
            << r.name;
    }
}

} // namespace
