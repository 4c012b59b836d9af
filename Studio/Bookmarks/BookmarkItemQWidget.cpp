#include "BookmarkItemQWidget.h"

#include <UIPlatform/API/Qt/HoverFade.h>
#include <UIPlatform/API/Qt/QElidePlainTextEdit.h>
#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

namespace kvon {

namespace {

QString bookmarkItemFormTr(const char* text)
{
    return QCoreApplication::translate("BookmarkItem", text);
}

QPushButton* bookmarkItemButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return button;
}

} // namespace

BookmarkItemQWidget::BookmarkItemQWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BookmarkItem"));
    setWindowTitle(bookmarkItemFormTr("Form"));
    resize(353, 120);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout_2"));
    layout->setContentsMargins(0, 0, 0, 0);

    auto* info = new QFrame(this);
    info->setObjectName(QStringLiteral("info"));
    info->setFrameShape(QFrame::StyledPanel);
    info->setFrameShadow(QFrame::Raised);
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->setObjectName(QStringLiteral("verticalLayout"));
    infoLayout->setContentsMargins(0, 0, 0, 0);

    m_title = new uiplatform::qt::QElidePlainTextEdit(info, true);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_title->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    infoLayout->addWidget(m_title);
    infoLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_actions = new QFrame(info);
    m_actions->setObjectName(QStringLiteral("actions"));
    m_actions->setFrameShape(QFrame::StyledPanel);
    m_actions->setFrameShadow(QFrame::Raised);
    m_actions->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* actionsLayout = new QHBoxLayout(m_actions);
    actionsLayout->setObjectName(QStringLiteral("horizontalLayout"));
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    m_btnPanorama = bookmarkItemButton(m_actions, "btnPanorama");
    m_btnFavorite = new QPushButton(m_actions);
    m_btnFavorite->setObjectName(QStringLiteral("btnFavorite"));
    m_btnFavorite->hide(); // no favourites here
    m_btnDelete = bookmarkItemButton(m_actions, "btnDelete");
    m_btnDelete->setToolTip(bookmarkItemFormTr("Delete bookmark"));
    actionsLayout->addWidget(m_btnPanorama);
    actionsLayout->addWidget(m_btnFavorite);
    actionsLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    actionsLayout->addWidget(m_btnDelete);
    infoLayout->addWidget(m_actions);
    layout->addWidget(info);

    m_thumbnail = new QLabel(this);
    m_thumbnail->setObjectName(QStringLiteral("thumbnail"));
    m_thumbnail->setMinimumSize(0, 0);
    m_thumbnail->setBaseSize(0, 0);
    m_thumbnail->setAlignment(Qt::AlignCenter);
    m_thumbnail->setText(bookmarkItemFormTr("thumbnail"));
    layout->addWidget(m_thumbnail);

    // The buttons show only while the pointer is over the row.
    m_actionsOpacity = new QGraphicsOpacityEffect(this);
    m_actionsOpacity->setOpacity(0.0);
    m_actions->setGraphicsEffect(m_actionsOpacity);
    m_fade = new uiplatform::qt::HoverFade(m_actionsOpacity, this);

    m_editConnection = m_title->editFinished.connect([this](bool accepted) {
        if (accepted)
            titleEdited.emit(true, m_title->text().toUtf8().toStdString());
    });
    connect(m_btnPanorama, &QPushButton::clicked, this, [this] { panoramaClicked.emit(true); });
    connect(m_btnDelete, &QPushButton::clicked, this, [this] { confirmDelete(); });
}

BookmarkItemQWidget::~BookmarkItemQWidget()
{
    m_editConnection.disconnect(true);
}

int BookmarkItemQWidget::animationDuration() const
{
    return m_fade->duration();
}

void BookmarkItemQWidget::setAnimationDuration(int milliseconds)
{
    m_fade->setDuration(milliseconds);
}

void BookmarkItemQWidget::setTitleText(const QString& text)
{
    m_title->setText(text);
}

QString BookmarkItemQWidget::titleText() const
{
    return m_title->text();
}

void BookmarkItemQWidget::setThumbnail(const std::string& base64)
{
    QPixmap picture;
    if (!base64.empty())
        picture.loadFromData(QByteArray::fromBase64(QByteArray::fromStdString(base64)));
    if (picture.isNull())
        m_thumbnail->setPixmap(QPixmap());
    else
        m_thumbnail->setPixmap(picture);
}

void BookmarkItemQWidget::setPanoramaState(bool on)
{
    m_btnPanorama->setProperty("toggled", on);
    m_btnPanorama->setToolTip(on ? QCoreApplication::translate("kvon::BookmarkItemQWidget",
                                                               "Disable panorama view for the web")
                                 : QCoreApplication::translate("kvon::BookmarkItemQWidget",
                                                               "Enable panorama view for the web"));
    // Rules on [toggled="true"] take effect only when the sheet is applied again.
    setStyleSheet(styleSheet());
    m_btnPanorama->style()->unpolish(m_btnPanorama);
    m_btnPanorama->style()->polish(m_btnPanorama);
}

bool BookmarkItemQWidget::panoramaState() const
{
    return m_btnPanorama->property("toggled").toBool();
}

void BookmarkItemQWidget::setPanoramaVisible(bool visible)
{
    m_btnPanorama->setVisible(visible);
}

void BookmarkItemQWidget::setEditableLook(bool enabled)
{
    m_title->setEditable(enabled);
    m_btnDelete->setVisible(enabled);
    m_btnPanorama->setEnabled(enabled);
}

void BookmarkItemQWidget::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    m_fade->fade(true);
}

void BookmarkItemQWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_fade->fade(false);
}

void BookmarkItemQWidget::confirmDelete()
{
    const QString text = QCoreApplication::translate("BookmarkItemQWidget", "Are you sure you want to delete \"%1\"?")
                             .arg(titleText());
    modal.emit(true, true);
    uiplatform::StandardButton answer = uiplatform::StandardButton::Cancel;
    {
        uiplatform::ModalMessageBox box(text.toStdString(),
                                        uiplatform::StandardButton::OK | uiplatform::StandardButton::Cancel, true,
                                        std::wstring(), std::wstring());
        box.setButtonText(uiplatform::StandardButton::OK,
                          QCoreApplication::translate("BookmarkItemQWidget", "Delete").toStdString());
        answer = box.show();
    }
    modal.emit(true, false);
    if (answer == uiplatform::StandardButton::OK)
        deleteConfirmed.emit(true);
}

} // namespace kvon
