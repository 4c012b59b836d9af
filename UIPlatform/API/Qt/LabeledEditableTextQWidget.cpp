/*
 * Lays out the title and an edit area holding the value editor, postfix and indicator, and turns
 * the children's events into the row's own signals. Text and validation calls go on to m_value,
 * which holds the value; the row itself keeps only the hover and indicator flags. Focus changes
 * and hover lead to showEditIndicator() and showPostfix(), which recompute visibility from the
 * current state. Styling goes through dynamic properties, each followed by a restyle. The
 * destructor cuts the connections before the children are deleted.
 */
#include <UIPlatform/API/Qt/LabeledEditableTextQWidget.h>

#include <UIPlatform/API/Qt/EditIndicator.h>
#include <UIPlatform/API/Qt/EditableTextQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/Validators.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QVariant>

namespace kvon::uiplatform::qt {

LabeledEditableTextQWidget::LabeledEditableTextQWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LabeledEditableTextQWidget"));
    resize(400, 80);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    m_baseLayout = new QHBoxLayout(this);
    m_baseLayout->setObjectName(QStringLiteral("m_baseLayout"));
    m_baseLayout->setSpacing(0);
    m_baseLayout->setContentsMargins(0, 0, 0, 0);

    m_title = new QElideLabel(this);
    m_title->setObjectName(QStringLiteral("m_Title"));
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_baseLayout->addWidget(m_title);

    m_editArea = new QWidget(this);
    m_editArea->setObjectName(QStringLiteral("m_editArea"));
    QSizePolicy areaPolicy = m_editArea->sizePolicy();
    // The title has no stretch of its own, so spare width goes to the edit area.
    areaPolicy.setHorizontalStretch(100);
    m_editArea->setSizePolicy(areaPolicy);
    m_baseLayout->addWidget(m_editArea);
    m_editLayout = new QHBoxLayout(m_editArea);
    m_editLayout->setObjectName(QStringLiteral("m_editLayout"));
    m_editLayout->setSpacing(0);
    m_editLayout->setContentsMargins(0, 0, 0, 0);

    m_value = new EditableTextQWidget(m_editArea);
    m_value->setObjectName(QStringLiteral("m_Value"));
    m_value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_value->setFocusPolicy(Qt::StrongFocus);
    m_value->setFrame(false);
    // The editor starts read-only; setEditable() is what opens it for input.
    m_value->setReadOnly(true);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_editLayout->addWidget(m_value);

    m_postfix = new QLabel(this);
    m_postfix->setObjectName(QStringLiteral("m_Postfix"));
    m_postfix->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_postfix->hide();
    // Adding the label to this layout makes it a child of m_editArea, although it was created with
    // the row as parent; the same goes for the indicator below. Moving the mouse onto either thus
    // stays within the hovered area.
    m_editLayout->addWidget(m_postfix);
    showPostfix(false);

    m_indicator = new EditIndicator(this);
    m_editLayout->addWidget(m_indicator);

    m_editArea->installEventFilter(this);
    QMetaObject::connectSlotsByName(this);

    // The children live as long as this row, and so do these connections.
    QObject::connect(m_value, &QLineEdit::textEdited, this,
                     [this](const QString& text) { textEdited.emit(true, text.toStdString()); });
    // The committed text passed along is ignored and the editor's getText() is reported, so
    // listeners receive the same value as getValue() returns.
    m_value->textCommitted.connect([this](const std::string&) { textChanged.emit(true, m_value->getText()); });
    m_value->focusChanged.connect([this](bool editing) {
        // The row's look is brought up to date first and focusChanged goes out last, so a listener
        // finds the properties, indicator and postfix already matching the new focus state.
        for (QWidget* widget : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_value),
                                static_cast<QWidget*>(m_postfix)})
            updateStyleSheetState(widget, "inputFocus", editing);
        showEditIndicator();
        showPostfix(editing);
        focusChanged.emit(true, editing);
    });
    m_indicator->indicatorClicked.connect([this] {
        editIndicatorClicked.emit(true);
        // The click is reported in any case, but it moves the focus into the editor only with the
        // indicator enabled and the value editable.
        if (m_indicatorEnabled && !m_value->isReadOnly())
            m_value->setFocus(Qt::TabFocusReason);
    });
    m_value->mousePressed.connect([this] { mousePressed.emit(true); });
}

LabeledEditableTextQWidget::~LabeledEditableTextQWidget()
{
    // Qt clears the focus while this row is half destroyed; the editor must
    // not call back into it then.
    QObject::disconnect(m_value, nullptr, this, nullptr);
    // These listeners capture this row and use its members, so they are removed while the row and
    // its children still exist; the row's own signals follow, so outside listeners hear nothing of
    // the teardown.
    m_value->textCommitted.disconnect_all(false);
    m_value->focusChanged.disconnect_all(false);
    m_value->mousePressed.disconnect_all(false);
    m_indicator->indicatorClicked.disconnect_all(false);
    m_editArea->removeEventFilter(this);
    textChanged.disconnect_all(false);
    textEdited.disconnect_all(false);
    focusChanged.disconnect_all(false);
    editIndicatorClicked.disconnect_all(false);
    mousePressed.disconnect_all(false);
}

void LabeledEditableTextQWidget::setTitle(const std::string& text)
{
    m_title->setText(QString::fromStdString(text));
}

std::string LabeledEditableTextQWidget::getTitle() const
{
    return m_title->text().toStdString();
}

void LabeledEditableTextQWidget::setValue(const std::string& text, bool flag)
{
    m_value->setEditableText(text, flag);
    // Postfix visibility depends on whether there is text, so it is recomputed after the value has
    // changed.
    showPostfix(false);
}

std::string LabeledEditableTextQWidget::getValue() const
{
    return m_value->getText();
}

void LabeledEditableTextQWidget::setDisplayText(const std::string& text)
{
    m_value->setDisplayText(text);
}

void LabeledEditableTextQWidget::setPostfix(const std::string& text)
{
    m_postfix->setText(QString::fromStdString(text));
    // The editor gets the same suffix as the label, so both have to be set together here.
    m_value->setRangeSuffix(m_postfix->text());
    showPostfix(false);
}

std::string LabeledEditableTextQWidget::getPostfix() const
{
    return m_postfix->text().toStdString();
}

void LabeledEditableTextQWidget::setPlaceholderText(const std::string& text)
{
    m_value->setPlaceholderText(QString::fromStdString(text));
}

std::string LabeledEditableTextQWidget::getPlaceholderText() const
{
    return m_value->placeholderText().toStdString();
}

void LabeledEditableTextQWidget::setEditAreaToolTip(const std::string& text)
{
    m_editArea->setToolTip(QString::fromStdString(text));
}

std::string LabeledEditableTextQWidget::getEditAreaToolTip() const
{
    return m_editArea->toolTip().toStdString();
}

void LabeledEditableTextQWidget::setValueToolTip(const std::string& text)
{
    m_value->setToolTip(QString::fromStdString(text));
}

std::string LabeledEditableTextQWidget::getValueToolTip() const
{
    return m_value->toolTip().toStdString();
}

void LabeledEditableTextQWidget::setEditable(bool editable)
{
    m_value->setEditable(editable);
}

bool LabeledEditableTextQWidget::getEditable() const
{
    return !m_value->isReadOnly();
}

void LabeledEditableTextQWidget::setEnableEditIndicator(bool enable)
{
    m_indicatorEnabled = enable;
}

void LabeledEditableTextQWidget::setValidator(int validator)
{
    switch (validator) {
    case Validators::None:
        m_value->setValidator(nullptr);
        break;
    case Validators::Double:
        // QLineEdit does not take ownership of a validator, so the editor is passed as its parent
        // and deletes it along with itself.
        m_value->setValidator(new Validators::DoubleValidatorWithEmpty(m_value));
        break;
    case Validators::Integer:
        m_value->setValidator(new Validators::IntegerValidatorWithEmpty(m_value));
        break;
    default:
        break;
    }
}

void LabeledEditableTextQWidget::setValidationRegexStr(const std::string& pattern, bool caseInsensitive)
{
    m_value->setValidationRegexStr(pattern, caseInsensitive);
}

void LabeledEditableTextQWidget::setQValidator(const QValidator* validator)
{
    m_value->setValidator(validator);
}

void LabeledEditableTextQWidget::updateStyleSheetState(QWidget* widget, const char* name, bool value)
{
    widget->setProperty(name, value);
    // Setting the same style again makes the widget repolish; without it a selector on the new
    // property value would not take effect.
    widget->setStyle(widget->style());
}

void LabeledEditableTextQWidget::showEditIndicator()
{
    // The indicator invites editing, so it disappears once the editor has focus: a hovered,
    // enabled row shows it, and clicking into the value hides it through focusChanged.
    const bool show = m_indicatorEnabled && !m_value->hasFocus() && m_hovered && isEnabled();
    updateStyleSheetState(m_indicator, "editIndicatorVisible", show);
    updateStyleSheetState(m_value, "editIndicatorVisible", show);
}

void LabeledEditableTextQWidget::showPostfix(bool editing)
{
    // With the postfix "mm", an empty value hides the unit until editing begins, while the value
    // "12" shows it in both states. An empty postfix stays hidden throughout.
    m_postfix->setVisible(!m_postfix->text().isEmpty() && (!m_value->text().isEmpty() || editing));
}

bool LabeledEditableTextQWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editArea) {
        // The else branch is reached only by a mouse release on a disabled row. Enter and Leave
        // are handled in either state, so m_hovered stays current while the row is disabled;
        // showEditIndicator() checks isEnabled() itself.
        if (isEnabled() || event->type() != QEvent::MouseButtonRelease) {
            if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
                m_hovered = event->type() == QEvent::Enter;
                showEditIndicator();
                // Consumes the event, so the edit area itself does not see Enter or Leave.
                return true;
            }
        } else if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // A disabled value can still be copied.
            m_value->selectAll();
            // The filter runs before the disabled widget discards mouse events, which is why the
            // menu can be offered from here. createStandardContextMenu() leaves ownership with the
            // caller, and popup() returns at once, so the menu is set to delete itself on closing.
            QMenu* menu = m_value->createStandardContextMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(m_value->mapToGlobal(m_value->rect().bottomLeft()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kvon::uiplatform::qt
