#include <UIPlatform/API/Qt/MessageBarWithTimerQWidget.h>

#include <UIPlatform/API/Qt/MessageBarWithTimerQWidgetEventFilter.h>
#include <UIPlatform/API/Qt/UIPlatformFadingEffect.h>
#include <UIPlatform/API/WidgetImpl.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace kvon {

namespace {

struct MessageBarTypeLook {
    const char* icon;
    const char* title;
    const char* isType;
};

// Indexed by type - 1.
const MessageBarTypeLook kMessageBarTypeLooks[] = {
    {":/Icons/Common/Error_message.png", QT_TRANSLATE_NOOP("kvon::MessageBarWithTimerQWidget", "Failure"), "error"},
    {":/Icons/Common/Warning_message.png", QT_TRANSLATE_NOOP("kvon::MessageBarWithTimerQWidget", "Warning"), "warning"},
    {":/Icons/Common/Conf_message.png", QT_TRANSLATE_NOOP("kvon::MessageBarWithTimerQWidget", "Success"), "success"},
    {":/Icons/Common/Tip_message.png", QT_TRANSLATE_NOOP("kvon::MessageBarWithTimerQWidget", "Tip"), "tip"},
    {":/Icons/Common/Info_message.png", QT_TRANSLATE_NOOP("kvon::MessageBarWithTimerQWidget", "Information"),
     "information"},
};

// Past this many characters a plain text is wrapped too: a bar wider than
// its window would lose both ends of the sentence.
constexpr int kMessageBarOneLineChars = 160;

void setMessageBarLabelText(QLabel& label, const QString& text)
{
    label.setWordWrap(Qt::mightBeRichText(text) || text.size() > kMessageBarOneLineChars);
    label.setText(text);
}

} // namespace

MessageBarWithTimerQWidget::MessageBarWithTimerQWidget()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The attribute only keeps Qt from delivering mouse events to the bar; the
    // window system must also pass them to the window below.
    setWindowFlag(Qt::WindowTransparentForInput, true);

    setupForm();
    uiplatform::styles::StyleSheetReader::ApplyStyle(this, L"MessageBarWithTimer.qss", std::wstring());
    m_fadingEffect = std::make_unique<uiplatform::qt::UIPlatformFadingEffect>(this);

    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* candidate : topLevels) {
        if (candidate == this || !candidate->inherits("QMainWindow"))
            continue;
        // Its own flags keep the bar a tool window above the main window; it
        // is destroyed with it.
        setParent(candidate, windowFlags());
        if (auto* filter = MessageBarWithTimerQWidgetEventFilter::Instance()) {
            // The filter sees a resize before the main window's layout does:
            // place the bar once the central widget has its new size.
            m_filterConnections += filter->mainWindowGeometryChanged.connect([this] {
                QMetaObject::invokeMethod(this, [this] { updatePosition(); }, Qt::QueuedConnection);
            });
        }
        break;
    }
}

MessageBarWithTimerQWidget::~MessageBarWithTimerQWidget()
{
    signals::disconnect_all(m_filterConnections);
    m_fadingEffect.reset();
}

void MessageBarWithTimerQWidget::setupForm()
{
    setObjectName(QStringLiteral("MessageBar"));
    resize(188, 38);

    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    // The bar always has the size of its contents.
    m_verticalLayout->setSizeConstraint(QLayout::SetFixedSize);

    m_Frame = new QFrame(this);
    m_Frame->setObjectName(QStringLiteral("m_Frame"));
    m_verticalLayout->addWidget(m_Frame);

    m_horizontalLayout = new QHBoxLayout(m_Frame);
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setSpacing(0);
    m_horizontalLayout->setContentsMargins(0, 0, 0, 0);

    m_horizontalLayout_2 = new QHBoxLayout();
    m_horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_horizontalLayout->addLayout(m_horizontalLayout_2);

    m_pixmap = new QLabel(m_Frame);
    m_pixmap->setObjectName(QStringLiteral("m_pixmap"));
    m_pixmap->setMargin(0);
    m_horizontalLayout_2->addWidget(m_pixmap);

    m_verticalLayout_2 = new QVBoxLayout();
    m_verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    m_horizontalLayout_2->addLayout(m_verticalLayout_2);

    m_Title = new QLabel(m_Frame);
    m_Title->setObjectName(QStringLiteral("m_Title"));
    QFont titleFont = m_Title->font();
    titleFont.setBold(true);
    titleFont.setWeight(75);
    m_Title->setFont(titleFont);
    m_Title->setFrameShape(QFrame::NoFrame);
    m_Title->setBaseSize(QSize(20, 6));
    m_verticalLayout_2->addWidget(m_Title);

    m_Contents = new QLabel(m_Frame);
    m_Contents->setObjectName(QStringLiteral("m_Contents"));
    m_Contents->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    m_verticalLayout_2->addWidget(m_Contents);

    m_Contents->setText(QCoreApplication::translate("MessageBarWithTimer", "m_Contents"));
}

void MessageBarWithTimerQWidget::setMessageText(const std::wstring& text)
{
    setMessageBarLabelText(*m_Contents, QString::fromStdWString(text));
    WidgetImpl::ForceUpdate(this);
}

std::wstring MessageBarWithTimerQWidget::getMessageText() const
{
    return m_Contents->text().toStdWString();
}

void MessageBarWithTimerQWidget::setTitle(const std::wstring& title)
{
    setMessageBarLabelText(*m_Title, QString::fromStdWString(title));
    WidgetImpl::ForceUpdate(this);
}

void MessageBarWithTimerQWidget::setIcon(const std::wstring& path)
{
    m_pixmap->setPixmap(QPixmap(QString::fromStdWString(path)));
    WidgetImpl::ForceUpdate(this);
}

void MessageBarWithTimerQWidget::setMessageType(int type)
{
    m_messageType = type;
    if (type < 1 || type > static_cast<int>(std::size(kMessageBarTypeLooks)))
        return;
    const MessageBarTypeLook& look = kMessageBarTypeLooks[type - 1];
    setIcon(QString::fromLatin1(look.icon).toStdWString());
    setTitle(tr(look.title).toStdWString());
    m_Title->setProperty("isType", QString::fromLatin1(look.isType));
    // Setting the style again makes the sheet's "isType" selectors apply now.
    m_Title->setStyle(m_Title->style());
}

int MessageBarWithTimerQWidget::getMessageType() const
{
    return m_messageType;
}

void MessageBarWithTimerQWidget::setHorizontalPlacement(int placement)
{
    m_horizontalPlacement = placement;
}

void MessageBarWithTimerQWidget::setVerticalPlacement(int placement)
{
    m_verticalPlacement = placement;
}

void MessageBarWithTimerQWidget::updatePosition()
{
    auto* mainWindow = qobject_cast<QMainWindow*>(parentWidget());
    if (!mainWindow)
        return;

    const QRect area = mainWindow->centralWidget() ? mainWindow->centralWidget()->rect() : mainWindow->rect();
    int x = mainWindow->pos().x();
    int y = mainWindow->pos().y();
    const int windowWidth = mainWindow->rect().width();
    // Never wider than its window, so a long text wraps instead of running off both sides.
    setMaximumWidth(std::max(200, windowWidth - 40));
    const QSize size = sizeHint().boundedTo(maximumSize());

    switch (m_horizontalPlacement) {
    case 1:
        x += 10;
        break;
    case 2:
        x += windowWidth - size.width() - 10;
        break;
    default:
        x = static_cast<int>(x + (windowWidth - size.width()) * 0.5);
        break;
    }

    switch (m_verticalPlacement) {
    case 1:
        y += 100;
        break;
    case 0:
        y = static_cast<int>(y + area.height() * 0.5);
        break;
    default: {
        const int titleBar = mainWindow->isFullScreen()
                                 ? mainWindow->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, mainWindow)
                                 : 0;
        y += area.bottom() - size.height() - titleBar;
        break;
    }
    }

    move(x + 1, y + 16);
}

uiplatform::qt::UIPlatformFadingEffect& MessageBarWithTimerQWidget::fadingEffect()
{
    return *m_fadingEffect;
}

} // namespace kvon
