/*
 * Builds the three rows of the column's header, which hold the asset type with two buttons, the
 * asset name and the bread crumbs, and keeps their state and tool tips in step. build has to run
 * first, on a parent that already has a layout, as the other methods use the widgets unchecked.
 * The tool tips are derived from state, so the setters that change this state call the matching
 * refresh method. grabsAt tells which points of the header are free of controls.
 */
#include <UIPlatform/API/Qt/StackHeader.h>

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/Qt/EditableTextQWidget.h>
#include <UIPlatform/API/Qt/QElideLineEdit.h>
#include <UIPlatform/API/Qt/StackFormUtils.h>
#include <UIPlatform/API/impl/Widget/NavigateBarWidgetImp.h>

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QSignalBlocker>

namespace kvon {

void StackHeader::build(QWidget* parent)
{
    // The members are plain pointers; each widget belongs to its Qt parent and goes with the
    // header.
    m_header = new QWidget(parent);
    m_header->setObjectName(QStringLiteral("m_header"));
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QVBoxLayout* headerLayout = stackform::tightLayout<QVBoxLayout>(m_header, "verticalLayout");

    auto* firstRow = new QWidget(m_header);
    firstRow->setObjectName(QStringLiteral("m_firstRow"));
    QHBoxLayout* firstRowLayout = stackform::tightLayout<QHBoxLayout>(firstRow, "m_horizontalLayoutFirstRow");
    // A long type is elided, its whole text in the tool tip.
    m_lineEditAssetType = new uiplatform::qt::QElideLineEdit(firstRow, true);
    m_lineEditAssetType->setObjectName(QStringLiteral("m_lineEditAssetType"));
    m_lineEditAssetType->setFrame(false);
    m_lineEditAssetType->setReadOnly(true);
    // Mouse events over the type text go to the widget beneath, which fits grabsAt: it counts this
    // area as free header.
    m_lineEditAssetType->setAttribute(Qt::WA_TransparentForMouseEvents);
    firstRowLayout->addWidget(m_lineEditAssetType);
    m_stackManageButton = new QPushButton(firstRow);
    m_stackManageButton->setObjectName(QStringLiteral("m_stackManageButton"));
    m_stackManageButton->setCheckable(true);
    firstRowLayout->addWidget(m_stackManageButton);
    m_stackAutoHideButton = new QPushButton(firstRow);
    m_stackAutoHideButton->setObjectName(QStringLiteral("m_stackAutoHideButton"));
    m_stackAutoHideButton->setCheckable(true);
    firstRowLayout->addWidget(m_stackAutoHideButton);
    headerLayout->addWidget(firstRow);

    auto* secondRow = new QWidget(m_header);
    secondRow->setObjectName(QStringLiteral("m_secondRow"));
    secondRow->setMinimumSize(0, 10);
    QHBoxLayout* secondRowLayout = stackform::tightLayout<QHBoxLayout>(secondRow, "m_horizontalLayoutSecondRow");
    m_lineEditAssetName = new uiplatform::qt::EditableTextQWidget(secondRow);
    m_lineEditAssetName->setObjectName(QStringLiteral("m_lineEditAssetName"));
    m_lineEditAssetName->setMinimumSize(0, 0);
    m_lineEditAssetName->setFrame(false);
    // Read-only until setAssetNameEditable(true) is called.
    m_lineEditAssetName->setReadOnly(true);
    m_lineEditAssetName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    secondRowLayout->addWidget(m_lineEditAssetName);
    headerLayout->addWidget(secondRow);

    auto* thirdRow = new QWidget(m_header);
    thirdRow->setObjectName(QStringLiteral("m_thirdRow"));
    thirdRow->setMinimumSize(0, 10);
    QHBoxLayout* thirdRowLayout = stackform::tightLayout<QHBoxLayout>(thirdRow, "m_horizontalLayoutThirdRow");
    m_breadCrumbs = new NavigateBarWidgetImp(thirdRow, std::wstring());
    m_breadCrumbs->setObjectName(QStringLiteral("m_breadCrumbs"));
    m_breadCrumbs->setMinimumSize(0, 0);
    thirdRowLayout->addWidget(m_breadCrumbs);
    headerLayout->addWidget(thirdRow);
    parent->layout()->addWidget(m_header);
}

void StackHeader::applyTexts()
{
    // Child widgets inherit the cursor of their parent, so the two buttons need the arrow set
    // explicitly.
    m_header->setCursor(Qt::PointingHandCursor);
    m_stackManageButton->setCursor(Qt::ArrowCursor);
    m_stackAutoHideButton->setCursor(Qt::ArrowCursor);
    refreshAutohideToolTip();
    refreshManageButtonToolTip();
    refreshAssetNameToolTip();
}

void StackHeader::setAssetType(const std::string& text)
{
    m_lineEditAssetType->setText(QString::fromStdString(text));
}

std::string StackHeader::assetType() const
{
    return m_lineEditAssetType->text().toStdString();
}

void StackHeader::setAssetName(const kvon::Dom& value)
{
    if (value.isArray()) {
        // Several assets with different names: nothing to edit.
        m_lineEditAssetName->setDisplayText(
            stackform::tr("kvon::VariousValuesHandler", "Various names").toStdString());
        m_lineEditAssetName->setEditableText(std::string(), false);
    } else {
        m_lineEditAssetName->setPlaceholderText(stackform::tr("Stack", "Enter a name"));
        // Clears the "Various names" text that an earlier call with an array may have left.
        m_lineEditAssetName->setDisplayText(std::string());
        m_lineEditAssetName->setEditableText(value.asString(""), false);
    }
    // Text set from here is no user edit; the flag should be raised only by later typing.
    m_lineEditAssetName->setModified(false);
    refreshAssetNameToolTip();
}

std::string StackHeader::assetNameText() const
{
    return m_lineEditAssetName->text().toStdString();
}

void StackHeader::setAssetNameEditable(bool editable)
{
    m_lineEditAssetName->setReadOnly(!editable);
    refreshAssetNameToolTip();
}

bool StackHeader::isAssetNameEditable() const
{
    return !m_lineEditAssetName->isReadOnly();
}

void StackHeader::refreshAssetNameToolTip()
{
    // The prompt appears only if a name can be typed and none is there. A read-only empty name, or
    // any text, gets the automatic tool tip.
    if (isAssetNameEditable() && m_lineEditAssetName->text().isEmpty()) {
        m_lineEditAssetName->setUseAutoTooltip(false);
        m_lineEditAssetName->setToolTip(stackform::tr("kvon::StackQWidget", "Type a name for this asset"));
    } else {
        m_lineEditAssetName->setUseAutoTooltip(true);
    }
}

void StackHeader::setNavigationItems(const kvon::Dom& items)
{
    m_breadCrumbs->setNavigationItems(items);
}

void StackHeader::setNavigationSelection(const kvon::Dom& selection)
{
    m_breadCrumbs->setNavigationSelection(selection);
}

void StackHeader::setManageButtonChecked(bool checked)
{
    // Signals are not blocked here, unlike in setAutohideChecked, so a real change emits the
    // button's toggled().
    m_stackManageButton->setChecked(checked);
}

bool StackHeader::isManageButtonChecked() const
{
    return m_stackManageButton->isChecked();
}

void StackHeader::setManageButtonEnabled(bool enabled)
{
    // Kept separately because isEnabled() is also false when merely a parent is disabled. The tool
    // tip and grabsAt depend on this flag.
    m_manageButtonEnabled = enabled;
    m_stackManageButton->setEnabled(enabled);
    refreshManageButtonToolTip();
}

void StackHeader::setManageButtonToolTip(const std::string& text)
{
    // Stored even while the button is disabled and shows no tip, so the text returns once it is
    // enabled.
    m_manageButtonToolTip = text;
    refreshManageButtonToolTip();
}

void StackHeader::refreshManageButtonToolTip()
{
    m_stackManageButton->setToolTip(m_manageButtonEnabled ? QString::fromStdString(m_manageButtonToolTip)
                                                          : QString());
}

BBox<2, int> StackHeader::manageButtonBounds() const
{
    // The bounds are in global screen coordinates, not relative to the column.
    const QPoint topLeft = m_stackManageButton->mapToGlobal(QPoint(0, 0));
    return uiplatform::coordinates::CoordUtils::ToBBox2i32(QRect(topLeft, m_stackManageButton->size()));
}

void StackHeader::setAutohideChecked(bool checked)
{
    // Listeners to the button must not take a state set by the program for a click, so its signals
    // are held back during the change.
    const QSignalBlocker blocker(m_stackAutoHideButton);
    m_stackAutoHideButton->setChecked(checked);
    refreshAutohideToolTip();
}

void StackHeader::setAutohideButtonEnabled(bool enabled)
{
    m_autohideButtonEnabled = enabled;
    m_stackAutoHideButton->setEnabled(enabled);
    refreshAutohideToolTip();
}

void StackHeader::refreshAutohideToolTip()
{
    QString tip;
    // The tip names what a click would do, not the current state: a checked button offers "Disable
    // auto hide". A disabled button has no tip.
    if (m_autohideButtonEnabled)
        tip = m_stackAutoHideButton->isChecked() ? stackform::tr("kvon::StackQWidget", "Disable auto hide")
                                                 : stackform::tr("kvon::StackQWidget", "Enable auto hide");
    m_stackAutoHideButton->setToolTip(tip);
}

// The point is in the column's coordinates, and the column must be an ancestor of the header
// widgets for mapTo() to work. A disabled button does not block grabbing, so its area counts as
// free header.
bool StackHeader::grabsAt(const QWidget* column, const QPoint& p) const
{
    auto inside = [column, &p](const QWidget* widget) {
        // A button at (250, 0) of 20 x 20 covers x from 250 to 269: the point (269, 5) is inside,
        // (270, 5) is not.
        return QRect(widget->mapTo(column, QPoint(0, 0)), widget->size()).contains(p);
    };
    // Only the part the crumbs really fill is excluded, so the empty rest of the third row can
    // still be grabbed. An invalid rectangle means there are no crumbs to avoid.
    const QRect crumbs = m_breadCrumbs->getVisibleContentGeometry();
    const bool onCrumbs =
        crumbs.isValid() && QRect(m_breadCrumbs->mapTo(column, crumbs.topLeft()), crumbs.size()).contains(p);
    return inside(m_header) && !(m_manageButtonEnabled && inside(m_stackManageButton)) &&
           !(m_autohideButtonEnabled && inside(m_stackAutoHideButton)) && !onCrumbs;
}

} // namespace kvon
