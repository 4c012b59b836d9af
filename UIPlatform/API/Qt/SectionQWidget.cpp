/*
 * Builds the widget tree of a section and keeps its scroll area in step with its rows. The
 * constructor creates the form first, since everything after it uses the widgets made there. The
 * section code then reaches the parts through the getters and puts its rows into the inner
 * children layout. From there an event filter takes over: a resized viewport fixes the width of
 * the contents, and a layout request from the contents makes the outer layout ask for the size
 * again.
 */
#include <UIPlatform/API/Qt/SectionQWidget.h>

#include <UIPlatform/API/Qt/PanelQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/SectionQScrollArea.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kvon {

SectionQWidget::SectionQWidget(SectionImpl* section)
    : QWidget(nullptr)
    , m_section(section)
{
    buildForm();
    // A section starts without a title: the placeholder set at the end of buildForm is cleared and
    // the label stays hidden until setTitle gets a non-empty text.
    m_title->hide();
    m_title->setText(QString());
    m_scrollArea->setSection(m_section);
    // The filters go in after buildForm, because eventFilter compares against m_scrollArea and
    // m_contents.
    m_scrollArea->viewport()->installEventFilter(this);
    m_contents->installEventFilter(this);
}

SectionQWidget::~SectionQWidget() = default;

// Widgets and layouts are owned through Qt's parent chain, so the raw member pointers are never
// deleted here. The object names are what style sheets and findChild select on.
void SectionQWidget::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SectionQWidget"));
    resize(670, 171);

    auto* verticalLayout2 = new QVBoxLayout(this);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(0);
    verticalLayout2->setContentsMargins(0, 0, 0, 0);

    m_titleBar = new QFrame(this);
    m_titleBar->setObjectName(QStringLiteral("m_SectionTitleBar"));
    auto* titleBarLayout = new QHBoxLayout(m_titleBar);
    titleBarLayout->setObjectName(QStringLiteral("m_sectionTitleBarHorizontalLayout"));
    titleBarLayout->setSpacing(0);
    titleBarLayout->setContentsMargins(0, 0, 0, 0);

    auto* statusBar = new QWidget(m_titleBar);
    statusBar->setObjectName(QStringLiteral("m_SectionStatusBar"));
    auto* verticalLayout3 = new QVBoxLayout(statusBar);
    verticalLayout3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout3->setSpacing(0);
    verticalLayout3->setContentsMargins(0, 0, 0, 0);
    auto* statusTop = new QWidget(statusBar);
    statusTop->setObjectName(QStringLiteral("m_SectionStatusBarTop"));
    verticalLayout3->addWidget(statusTop);
    // Only the centre of the three stacked status parts is kept in a member, for
    // getStatusBarCenter; the other two can be reached by object name.
    m_statusBarCenter = new QWidget(statusBar);
    m_statusBarCenter->setObjectName(QStringLiteral("m_SectionStatusBarCenter"));
    verticalLayout3->addWidget(m_statusBarCenter);
    auto* statusBottom = new QWidget(statusBar);
    statusBottom->setObjectName(QStringLiteral("m_SectionStatusBarBottom"));
    verticalLayout3->addWidget(statusBottom);
    titleBarLayout->addWidget(statusBar);

    m_title = new uiplatform::qt::QElideLabel(m_titleBar);
    m_title->setObjectName(QStringLiteral("m_SectionTitle"));
    m_title->setIndent(0);
    titleBarLayout->addWidget(m_title);

    m_collapseButton = new QPushButton(m_titleBar);
    m_collapseButton->setObjectName(QStringLiteral("m_SectionCollapsedButton"));
    m_collapseButton->setCheckable(true);
    m_collapseButton->setFlat(false);
    titleBarLayout->addWidget(m_collapseButton);
    verticalLayout2->addWidget(m_titleBar);

    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    m_scrollArea = new SectionQScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("m_scrollArea"));
    m_scrollArea->setSizePolicy(policy);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the scroll area resize the contents with its viewport instead of leaving them at the
    // geometry set below.
    m_scrollArea->setWidgetResizable(true);

    // Created without a parent; setWidget takes ownership further down.
    m_contents = new QWidget();
    m_contents->setObjectName(QStringLiteral("m_scrollAreaWidgetContents"));
    m_contents->setGeometry(QRect(0, 0, 668, 83));
    m_contents->setSizePolicy(policy);
    auto* verticalLayout = new QVBoxLayout(m_contents);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_childrenLayout = new QVBoxLayout();
    m_childrenLayout->setObjectName(QStringLiteral("m_childrenVerticalLayout"));
    m_childrenLayout->setSpacing(0);
    verticalLayout->addLayout(m_childrenLayout);
    // Called after the contents have their layout: Qt requires that order, and a layout added
    // later would leave the contents invisible.
    m_scrollArea->setWidget(m_contents);
    verticalLayout2->addWidget(m_scrollArea);

    m_title->setText(QCoreApplication::translate("SectionQWidget", "m_SectionTitle"));
    QMetaObject::connectSlotsByName(this);
}

QVBoxLayout* SectionQWidget::getChildrenVerticalLayout() const
{
    return m_childrenLayout;
}

QPushButton* SectionQWidget::getCollapseButton() const
{
    return m_collapseButton;
}

SectionQScrollArea* SectionQWidget::getScrollArea() const
{
    return m_scrollArea;
}

QWidget* SectionQWidget::getStatusBarCenter() const
{
    return m_statusBarCenter;
}

QFrame* SectionQWidget::getTitleBar() const
{
    return m_titleBar;
}

void SectionQWidget::setTitle(const std::string& title)
{
    m_title->setVisible(!title.empty());
    m_title->setText(QString::fromStdString(title));
}

// A missing parent, or one that is not a PanelQWidget, makes the cast yield null, and the section
// then counts as last.
bool SectionQWidget::isLastSection() const
{
    if (const auto* panel = qobject_cast<const PanelQWidget*>(parentWidget()))
        return panel->isLastSection(this);
    return true;
}

// Switching the bar off also stops SectionQScrollArea::sizeHint from reserving width for it.
void SectionQWidget::setVerticalScrollBarNeeded(bool needed)
{
    m_scrollArea->setVerticalScrollBarPolicy(needed ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// Taking the widget out and adding it again puts it last in the bar. From status, title, button,
// realigning the title gives status, button, title; realigning the button after that restores the
// first order. So the order of the two alignment setters decides which one ends up rightmost.
void SectionQWidget::realignInTitleBar(QWidget* widget, Qt::Alignment alignment)
{
    // The cast relies on buildForm having given the title bar a QHBoxLayout.
    auto* titleBarLayout = static_cast<QHBoxLayout*>(m_titleBar->layout());
    titleBarLayout->removeWidget(widget);
    titleBarLayout->addWidget(widget, 0, alignment);
}

// The member's default is not applied to the layout by buildForm; an alignment takes effect only
// once a setter runs.
void SectionQWidget::setTitleAlignment(Qt::Alignment alignment)
{
    m_titleAlignment = alignment;
    realignInTitleBar(m_title, alignment);
}

void SectionQWidget::setCollapsedButtonAlignment(Qt::Alignment alignment)
{
    m_collapsedButtonAlignment = alignment;
    realignInTitleBar(m_collapseButton, alignment);
}

bool SectionQWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Resize) {
        // Rows never scroll sideways.
        m_contents->setFixedWidth(m_scrollArea->viewport()->width());
    } else if (watched == m_contents && event->type() == QEvent::LayoutRequest) {
        // A layout request means the rows or their hints changed. This makes the layout above ask
        // the scroll area for its size hint again, so the section grows or shrinks with its rows.
        m_scrollArea->updateGeometry();
    }
    // The event is only observed; the base class returns false, so the viewport or contents still
    // handle it.
    return QWidget::eventFilter(watched, event);
}

} // namespace kvon
