// The library's widget classes carry their own meta-object, so that
// findChildren and qobject_cast with their type find only them, and those
// that used to be plain QWidgets still draw their style-sheet backgrounds.

#include "common/TestSupport.h"

#include <UIPlatform/API/Qt/BaseQWidget.h>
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
using namespace kvon::uiplatform::widget;

// `Type`'s meta-object is its own, not its base's.
#define ORIV_OWN_META_OBJECT(Type) \
    { #Type, Type::staticMetaObject.className() }

TEST(QtWidgetClassesTest, EachWidgetClassHasItsOwnMetaObject)
{
    const struct {
        const char* name;
        QByteArray metaName;
    } classes[] = {
        ORIV_OWN_META_OBJECT(BaseQWidget),
        ORIV_OWN_META_OBJECT(EditableTextQWidget),
        ORIV_OWN_META_OBJECT(LabeledDateEditQWidget),
        ORIV_OWN_META_OBJECT(LabeledDoubleSpinBoxQWidget),
        ORIV_OWN_META_OBJECT(LabeledEditableTextLinkQWidget),
        ORIV_OWN_META_OBJECT(LabeledEditableTextQWidget),
        ORIV_OWN_META_OBJECT(LabeledFourHeadersQWidget),
        ORIV_OWN_META_OBJECT(LabeledIconButtonQWidget),
        ORIV_OWN_META_OBJECT(LabeledLinkButtonQWidget),
        ORIV_OWN_META_OBJECT(LabeledSliderQWidget),
        ORIV_OWN_META_OBJECT(LabeledSpinBoxQWidget),
        ORIV_OWN_META_OBJECT(LabeledTogglesQWidget),
        ORIV_OWN_META_OBJECT(LinkButtonQWidget),
        ORIV_OWN_META_OBJECT(LinkImageQWidget),
        ORIV_OWN_META_OBJECT(ListSectionQWidget),
        ORIV_OWN_META_OBJECT(ListSectionRowQWidget),
        ORIV_OWN_META_OBJECT(NavigateBarQWidget),
        ORIV_OWN_META_OBJECT(SectionQScrollArea),
        ORIV_OWN_META_OBJECT(SliderQWidget),
        ORIV_OWN_META_OBJECT(ToggleButtonQWidget),
        ORIV_OWN_META_OBJECT(GenericModalDialogQWidget),
        ORIV_OWN_META_OBJECT(MessageBoxLabel),
        ORIV_OWN_META_OBJECT(MessageBoxQWidget),
        ORIV_OWN_META_OBJECT(MessageFormQWidget),
        ORIV_OWN_META_OBJECT(ModalDialogLabel),
        ORIV_OWN_META_OBJECT(ModalDialogQWidget),
        ORIV_OWN_META_OBJECT(TextBoxEditControl),
        ORIV_OWN_META_OBJECT(TextBoxQWidget),
        ORIV_OWN_META_OBJECT(DropdownItemLabeledImageQWidget),
        ORIV_OWN_META_OBJECT(LabeledDropdownQWidget),
        ORIV_OWN_META_OBJECT(StylizedDialog),
    };
    for (const auto& c : classes) {
        const QByteArray name(c.name);
        const QByteArray unqualified = name.mid(name.lastIndexOf(':') + 1);
        EXPECT_TRUE(c.metaName == unqualified || c.metaName.endsWith("::" + unqualified)) << c.name << " reports "
                                                                                          << c.metaName.constData();
    }
}

TEST(QtWidgetClassesTest, FindChildrenAndCastsTellTheRowsApart)
{
    oriv::test::app();
    QWidget parent;
    auto* text = new LabeledEditableTextQWidget(&parent);
    auto* link = new LabeledEditableTextLinkQWidget(&parent);
    auto* spin = new LabeledSpinBoxQWidget;
    spin->setParent(&parent);
    auto* row = new ListSectionRowQWidget(&parent);

    EXPECT_EQ(parent.findChildren<LabeledEditableTextQWidget*>(QString(), Qt::FindDirectChildrenOnly),
              (QList<LabeledEditableTextQWidget*>{text, link}));
    EXPECT_EQ(parent.findChildren<LabeledEditableTextLinkQWidget*>(QString(), Qt::FindDirectChildrenOnly),
              QList<LabeledEditableTextLinkQWidget*>{link});
    EXPECT_EQ(parent.findChildren<LabeledSpinBoxQWidget*>(QString(), Qt::FindDirectChildrenOnly),
              QList<LabeledSpinBoxQWidget*>{spin});
    EXPECT_EQ(qobject_cast<LabeledEditableTextQWidget*>(static_cast<QWidget*>(row)), nullptr);
    EXPECT_EQ(qobject_cast<ListSectionRowQWidget*>(static_cast<QWidget*>(row)), row);
    EXPECT_EQ(qobject_cast<LabeledEditableTextLinkQWidget*>(static_cast<QWidget*>(text)), nullptr);
}

TEST(QtWidgetClassesTest, FormerPlainWidgetsStillDrawTheirStyleSheetBackground)
{
    oriv::test::app();
    const struct {
        const char* name;
        std::function<QWidget*()> make;
    } widgets[] = {
        {"LabeledFourHeadersQWidget", [] { return new LabeledFourHeadersQWidget; }},
        {"LabeledTogglesQWidget", [] { return new LabeledTogglesQWidget; }},
        {"ListSectionRowQWidget", [] { return new ListSectionRowQWidget; }},
        {"LabeledSpinBoxQWidget", [] { return new LabeledSpinBoxQWidget; }},
        {"LabeledEditableTextQWidget", [] { return new LabeledEditableTextQWidget; }},
    };
    for (const auto& w : widgets) {
        std::unique_ptr<QWidget> widget(w.make());
        widget->setStyleSheet(QStringLiteral("#%1 { background: rgb(255, 0, 0); border-bottom: 3px solid rgb(0, 0, "
                                             "255); }")
                                  .arg(widget->objectName()));
        widget->resize(300, 60);
        const QImage image = widget->grab().toImage();
        EXPECT_EQ(image.pixelColor(image.width() - 1, 1), QColor(255, 0, 0)) << w.name;
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(0, 0, 255)) << w.name;
    }
}

} // namespace
