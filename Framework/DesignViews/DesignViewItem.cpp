/*
 * Shows one design view as a row and turns the user's edits into signals. The hosted widget draws
 * icon, title and delete button and knows nothing of the view; the item around it holds the values
 * as properties and copies them into the widget through setWidgetValue. In the other direction an
 * accepted title edit goes into the name property, which is bound to the view's display name, and
 * a confirmed deletion is passed on as a request. These return paths exist for custom views only.
 */
#include "DesignViewItem.h"

#include "DesignView.h"

#include <UIPlatform/API/Qt/HoverFade.h>
#include <UIPlatform/API/Qt/QElidePlainTextEdit.h>
#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

#include <memory>

namespace kvon {

namespace {

const wchar_t* const kDesignViewItemStyleSheet = L"designviews/DesignViewDropdownRow.qss";

// The object name is what the id selectors of a Qt style sheet match, so renaming a button can
// detach it from its styling.
QPushButton* designViewItemButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

DesignViewItemQWidget::DesignViewItemQWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DesignViewItem"));
    setWindowTitle(QCoreApplication::translate("DesignViewItem", "Form"));
    resize(356, 71);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout_2"));
    layout->setContentsMargins(0, 0, 0, 0);

    m_leftSpacerPushButton = designViewItemButton(this, "m_leftSpacerPushButton");
    m_leftSpacerPushButton->setEnabled(false);
    m_leftSpacerPushButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_leftSpacerPushButton->setMaximumSize(9, 16777215);
    m_leftSpacerPushButton->setText(QCoreApplication::translate("DesignViewItem", "PushButton"));
    m_BulletButton = designViewItemButton(this, "m_BulletButton");
    m_BulletButton->setFlat(true);
    m_viewIconButton = designViewItemButton(this, "m_viewIconButton");
    m_viewIconButton->setFlat(true);
    // Clicks go through to the row, which selects the view.
    for (QPushButton* button : {m_leftSpacerPushButton, m_BulletButton, m_viewIconButton})
        button->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_title = new uiplatform::qt::QElidePlainTextEdit(this, true);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_title->setLineWrapMode(QPlainTextEdit::NoWrap);

    m_deleteButton = designViewItemButton(this, "m_deleteButton");
    m_deleteButton->setIcon(QIcon(QStringLiteral(":/Icons/Common/delete_16.png")));
    // Hovering changes the opacity, not the visibility, so the button keeps its place in the
    // layout and the title does not shift when the pointer enters.
    m_deleteOpacity = new QGraphicsOpacityEffect(this);
    m_deleteOpacity->setOpacity(0.0);
    m_deleteButton->setGraphicsEffect(m_deleteOpacity);

    layout->addWidget(m_leftSpacerPushButton);
    layout->addWidget(m_BulletButton);
    layout->addWidget(m_viewIconButton);
    layout->addWidget(m_title);
    layout->addWidget(m_deleteButton);

    m_fade = new uiplatform::qt::HoverFade(m_deleteOpacity, this);

    // A cancelled edit emits nothing, so the name property is not touched by it.
    m_editConnection = m_title->editFinished.connect([this](bool accepted) {
        if (accepted)
            nameEdited.emit(true, m_title->text().toUtf8().toStdString());
    });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { confirmDelete(); });
}

// The title is a child that QWidget's destructor deletes later, when nameEdited is already
// destroyed. Cutting the connection here keeps a late editFinished from reaching it.
DesignViewItemQWidget::~DesignViewItemQWidget()
{
    m_editConnection.disconnect(true);
}

int DesignViewItemQWidget::animationDuration() const
{
    return m_fade->duration();
}

void DesignViewItemQWidget::setAnimationDuration(int milliseconds)
{
    m_fade->setDuration(milliseconds);
}

void DesignViewItemQWidget::setTitleText(const QString& text)
{
    m_title->setText(text);
}

QString DesignViewItemQWidget::titleText() const
{
    return m_title->text();
}

// Hiding the button, as opposed to making it transparent, takes it out of the layout, so a
// preset's title gets that room and hovering its row reveals nothing.
void DesignViewItemQWidget::setEditableLook(bool enabled)
{
    m_title->setEditable(enabled);
    m_deleteButton->setVisible(enabled);
}

void DesignViewItemQWidget::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    m_fade->fade(true);
}

void DesignViewItemQWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_fade->fade(false);
}

// Blocks in the modal box until the user answers. The signal comes last and no member is used
// after it, so a listener's reaction cannot disturb the rest of the method.
void DesignViewItemQWidget::confirmDelete()
{
    const QString text =
        QCoreApplication::translate("DesignviewItemQWidget", "Are you sure you want to delete \"%1\"?").arg(titleText());
    uiplatform::ModalMessageBox box(text.toStdString(), uiplatform::StandardButton::OK | uiplatform::StandardButton::Cancel,
                                    true, std::wstring(), std::wstring());
    box.setButtonText(uiplatform::StandardButton::OK,
                      QCoreApplication::translate("DesignviewItemQWidget", "Delete").toStdString());
    if (box.show() == uiplatform::StandardButton::OK)
        deleteConfirmed.emit(true);
}

// A null view gives a row with an empty id and empty texts that is treated like a preset. The
// enabled property carries whether the view is custom and thereby decides if the row can be
// edited.
DesignViewItem::DesignViewItem(DesignView* view)
    : QtHostWidget(std::make_unique<DesignViewItemQWidget>(), kDesignViewItemStyleSheet, std::string())
    , m_viewId(view ? view->id() : std::string())
{
    const bool custom = view && view->isCustomView();
    createProperty(PropertyEnabled, Dom(custom), Property::ReadWrite);
    const std::shared_ptr<Property> name =
        createProperty(PropertyName, Dom(view ? view->displayNameLocalized() : std::string()), Property::ReadWrite);
    createProperty(PropertyIcon, Dom(view ? view->displayIconNameExtended() : std::string()), Property::ReadWrite);
    if (!custom)
        return;

    DesignViewItemQWidget* widget = itemWidget();
    m_widgetConnections += widget->deleteConfirmed.connect([this] { deleteRequested.emit(true); });
    // A name the view refuses puts the current one back into the title.
    m_widgetConnections +=
        widget->nameEdited.connect([this](const std::string& text) { onWidgetValueChanged(PropertyName, Dom(text)); });
    // Reached for custom views only, so `view` is not null here. The binding is what carries a
    // rename from the row to the view.
    view->displayName()->bind(name.get(), true);
}

// The hosted widget belongs to the base class and outlives this object's members; its signals
// capture `this` and must be cut before those members go.
DesignViewItem::~DesignViewItem()
{
    signals::disconnect_all(m_widgetConnections, true);
}

std::string DesignViewItem::getType() const
{
    return "DesignViewItem";
}

// The static cast holds because the constructor hosts a DesignViewItemQWidget and nothing else; a
// null host stays null.
DesignViewItemQWidget* DesignViewItem::itemWidget() const
{
    return static_cast<DesignViewItemQWidget*>(getHostedQWidget());
}

// Values of the wrong type fall back to "not editable" or to empty text, and names other than the
// three properties are ignored.
void DesignViewItem::setWidgetValue(const std::string& name, const Dom& value)
{
    DesignViewItemQWidget* widget = itemWidget();
    if (!widget)
        return;
    if (name == PropertyEnabled) {
        widget->setEditableLook(value.asBool(false));
    } else if (name == PropertyName) {
        widget->setTitleText(QString::fromStdString(value.isString() ? value.asString() : std::string()));
    } else if (name == PropertyIcon) {
        uiplatform::styles::StyleSheetReader::ApplyAliasImageStyle(
            widget->viewIconButton(), value.isString() ? value.asString() : std::string(), getStyleSheetFileName(),
            getConfigStyleSheetFileName());
    }
}

} // namespace kvon
