#include <UIPlatform/API/impl/Widget/LinkImageImpl.h>

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>
#include <UIPlatform/API/styles/StyleSheetReaderOptions.h>

#include <QPixmap>
#include <QPushButton>
#include <QVariant>

namespace kvon {

namespace {

const QSize linkImageIconSize(60, 60);

void linkImageSetEditableLook(QWidget* widget, bool editable)
{
    widget->setProperty("editable", editable);
}

} // namespace

LinkImageImpl::LinkImageImpl(const std::wstring& styleSheet)
    : WidgetImpl(std::wstring(), std::wstring())
    , m_widget(new LinkImageQWidget())
{
    linkImageSetEditableLook(m_widget->imageButton(), true);
    setStyleSheetFileName(styleSheet.empty() ? std::wstring(L"LinkImage.qss") : styleSheet, std::wstring());
    // The row's signals end with it, and this object deletes it.
    m_widget->actionOneClicked.connect([this] { actionOneClicked.emit(true); });
    m_widget->actionTwoClicked.connect([this] { actionTwoClicked.emit(true); });
    m_widget->linkClicked.connect([this] { linkClicked.emit(true); });
    m_widget->imageClicked.connect([this] { imageClicked.emit(true); });
    m_widget->infoLabel()->hide();
    m_widget->actionOneButton()->hide();
    m_widget->actionTwoButton()->hide();
}

LinkImageImpl::~LinkImageImpl()
{
    delete m_widget.data();
    actionOneClicked.disconnect_all(true);
    actionTwoClicked.disconnect_all(true);
    linkClicked.disconnect_all(true);
    imageClicked.disconnect_all(true);
}

QWidget* LinkImageImpl::getQWidget() const
{
    return m_widget.data();
}

void LinkImageImpl::applyStyle()
{
    if (!m_widget)
        return;
    auto options = std::make_shared<uiplatform::styles::StyleSheetReaderOptions>();
    options->setImageMapper([this](const std::string&, const std::string& image) {
        if (image == "tmpIconActionTwo" && !m_actionTwoIconPath.empty())
            return m_actionTwoIconPath;
        if (image == "tmpIconActionOne" && !m_actionOneIconPath.empty())
            return m_actionOneIconPath;
        return std::string();
    });
    uiplatform::styles::StyleSheetReader::ApplyStyle(m_widget, getStyleSheetFileName(), getConfigStyleSheetFileName(),
                                                     options);
}

void LinkImageImpl::setEditable(bool editable)
{
    if (!m_widget)
        return;
    QPushButton* link = m_widget->linkButton();
    QPushButton* image = m_widget->imageButton();
    link->setEnabled(editable);
    linkImageSetEditableLook(link, editable);
    if (editable) {
        linkImageSetEditableLook(image, true);
    } else {
        linkImageSetEditableLook(image, m_imageEnabled);
    }
    if (editable || m_imageEnabled) {
        image->setCursor(Qt::PointingHandCursor);
        if (editable && m_linkEnabled)
            link->setCursor(Qt::PointingHandCursor);
        else
            link->unsetCursor();
    } else {
        image->unsetCursor();
        link->unsetCursor();
    }
    uiplatform::styles::StyleSheetReader::ApplyStyle(m_widget, getStyleSheetFileName(), getConfigStyleSheetFileName());
}

void LinkImageImpl::setLinkEnabled(bool enabled)
{
    m_linkEnabled = enabled;
    if (!m_widget)
        return;
    if (enabled)
        m_widget->linkButton()->setCursor(Qt::PointingHandCursor);
    else
        m_widget->linkButton()->unsetCursor();
}

void LinkImageImpl::setImageEnabled(bool enabled)
{
    m_imageEnabled = enabled;
    if (m_widget)
        setEditable(m_widget->linkButton()->isEnabled());
}

void LinkImageImpl::setImage(const QColor& color)
{
    QPixmap swatch(linkImageIconSize);
    swatch.fill(color);
    setImage(QIcon(swatch));
}

void LinkImageImpl::setImage(const QIcon& icon)
{
    m_imagePath.clear();
    if (!m_widget)
        return;
    m_widget->imageButton()->setIcon(icon);
    m_widget->imageButton()->setIconSize(linkImageIconSize);
}

void LinkImageImpl::setImagePath(const std::string& path)
{
    if (path == m_imagePath)
        return;
    m_imagePath = path;
    if (!m_widget)
        return;
    m_widget->imageButton()->setIcon(QIcon(QPixmap(QString::fromStdString(path))));
    m_widget->imageButton()->setIconSize(linkImageIconSize);
}

void LinkImageImpl::setImageToolTip(const std::string& text)
{
    if (m_widget)
        _setToolTip(text, m_widget->imageButton());
}

void LinkImageImpl::setActionOneToolTip(const std::string& text)
{
    if (m_widget)
        _setToolTip(text, m_widget->actionOneButton());
}

void LinkImageImpl::setActionTwoToolTip(const std::string& text)
{
    if (m_widget)
        _setToolTip(text, m_widget->actionTwoButton());
}

void LinkImageImpl::setLinkText(const std::string& text)
{
    if (m_widget)
        m_widget->linkButton()->setText(QString::fromStdString(text));
}

std::string LinkImageImpl::linkText() const
{
    return m_widget ? m_widget->linkButton()->plainText().toStdString() : std::string();
}

void LinkImageImpl::setLinkInfo(const std::string& text)
{
    if (m_widget)
        m_widget->infoLabel()->setText(QString::fromStdString(text));
}

std::string LinkImageImpl::linkInfo() const
{
    return m_widget ? m_widget->infoLabel()->text().toStdString() : std::string();
}

void LinkImageImpl::setLinkInfoVisible(bool visible)
{
    if (m_widget)
        m_widget->infoLabel()->setVisible(visible);
}

bool LinkImageImpl::getLinkInfoVisible() const
{
    return m_widget && !m_widget->infoLabel()->isHidden();
}

void LinkImageImpl::setActionOneVisible(bool visible)
{
    if (m_widget)
        m_widget->actionOneButton()->setVisible(visible);
}

bool LinkImageImpl::getActionOneVisible() const
{
    return m_widget && !m_widget->actionOneButton()->isHidden();
}

void LinkImageImpl::setActionTwoVisible(bool visible)
{
    if (m_widget)
        m_widget->actionTwoButton()->setVisible(visible);
}

bool LinkImageImpl::getActionTwoVisible() const
{
    return m_widget && !m_widget->actionTwoButton()->isHidden();
}

void LinkImageImpl::setActionOneIconPath(const std::string& path)
{
    if (path == m_actionOneIconPath)
        return;
    m_actionOneIconPath = path;
    if (!path.empty())
        applyStyle();
}

void LinkImageImpl::setActionTwoIconPath(const std::string& path)
{
    if (path == m_actionTwoIconPath)
        return;
    m_actionTwoIconPath = path;
    if (!path.empty())
        applyStyle();
}

} // namespace kvon
