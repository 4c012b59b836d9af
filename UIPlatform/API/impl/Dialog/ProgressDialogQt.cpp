#include <UIPlatform/API/impl/Dialog/ProgressDialogQt.h>

#include <UIPlatform/API/impl/Dialog/LightBoxBackground.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/Resources/IResourceRenderer.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace kvon {

ProgressDialogQt::ProgressDialogQt(QWidget* parent, bool lightBox, bool nonModal)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_form(std::make_unique<Form>())
{
    if (lightBox)
        m_lightBox = std::make_unique<uiplatform::LightBoxBackground>();
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(nonModal ? Qt::NonModal : Qt::ApplicationModal);
    setupForm();
    connect(m_form->m_cancel, &QPushButton::clicked, this, [this] { cancelClicked.emit(true); });

    m_savedCursor = m_form->m_containerFrame->cursor();
    enableMoving(nonModal);
}

ProgressDialogQt::~ProgressDialogQt()
{
    cancelClicked.disconnect_all(false);
    m_movie.reset();
    m_lightBox.reset();
}

void ProgressDialogQt::setupForm()
{
    const char* const context = "ProgressDialog";
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ProgressDialog"));
    resize(156, 52);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Ignored);
    setMinimumSize(0, 0);
    setWindowTitle(QCoreApplication::translate(context, "Form"));

    Form& f = *m_form;
    f.horizontalLayout1 = new QHBoxLayout(this);
    f.horizontalLayout1->setObjectName(QStringLiteral("horizontalLayout1"));
    f.horizontalLayout1->setSpacing(0);
    f.horizontalLayout1->setContentsMargins(0, 0, 0, 0);

    f.m_containerFrame = new QFrame(this);
    f.m_containerFrame->setObjectName(QStringLiteral("m_containerFrame"));
    f.m_containerFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    f.m_containerFrame->setFrameShape(QFrame::StyledPanel);
    f.m_containerFrame->setFrameShadow(QFrame::Raised);
    f.horizontalLayout1->addWidget(f.m_containerFrame);

    f.verticalLayout = new QVBoxLayout(f.m_containerFrame);
    f.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    f.verticalLayout->setSpacing(0);
    f.verticalLayout->setSizeConstraint(QLayout::SetMinimumSize);
    f.verticalLayout->setContentsMargins(0, 0, 0, 0);

    f.horizontalLayout2 = new QHBoxLayout();
    f.horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout2"));
    f.horizontalLayout2->setSpacing(0);

    f.m_image = new QLabel(f.m_containerFrame);
    f.m_image->setObjectName(QStringLiteral("m_image"));
    f.m_image->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    f.m_image->setFrameShape(QFrame::StyledPanel);
    f.m_image->setLineWidth(0);
    f.m_image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    f.m_image->setText(QCoreApplication::translate(context, "m_image"));
    f.horizontalLayout2->addWidget(f.m_image);

    f.m_progress = new QLabel(f.m_containerFrame);
    f.m_progress->setObjectName(QStringLiteral("m_progress"));
    f.m_progress->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    f.m_progress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    f.m_progress->setText(QCoreApplication::translate(context, "m_progress"));
    f.horizontalLayout2->addWidget(f.m_progress);

    f.m_text = new QLabel(f.m_containerFrame);
    f.m_text->setObjectName(QStringLiteral("m_text"));
    f.m_text->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    f.m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text is the caller's (file and task names): never rich text.
    f.m_text->setTextFormat(Qt::PlainText);
    f.m_text->setText(QCoreApplication::translate(context, "m_text"));
    f.horizontalLayout2->addWidget(f.m_text);
    f.horizontalLayout2->setStretch(2, 100);

    f.verticalLayout->addLayout(f.horizontalLayout2);

    f.m_buttonLayout = new QHBoxLayout();
    f.m_buttonLayout->setObjectName(QStringLiteral("m_buttonLayout"));
    f.m_buttonLayout->setSpacing(0);
    f.m_buttonLayout->setSizeConstraint(QLayout::SetMaximumSize);
    f.buttonSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f.m_buttonLayout->addItem(f.buttonSpacer);

    f.m_buttonContainer = new QFrame(f.m_containerFrame);
    f.m_buttonContainer->setObjectName(QStringLiteral("m_buttonContainer"));
    f.m_buttonContainer->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    f.m_buttonContainer->setMinimumSize(0, 0);
    f.m_buttonContainer->setFrameShape(QFrame::StyledPanel);
    f.m_buttonContainer->setFrameShadow(QFrame::Raised);

    f.horizontalLayout_2 = new QHBoxLayout(f.m_buttonContainer);
    f.horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    f.horizontalLayout_2->setSpacing(0);
    f.horizontalLayout_2->setSizeConstraint(QLayout::SetDefaultConstraint);
    f.horizontalLayout_2->setContentsMargins(0, 0, 0, 0);

    f.m_cancel = new QPushButton(f.m_buttonContainer);
    f.m_cancel->setObjectName(QStringLiteral("m_cancel"));
    f.m_cancel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    f.m_cancel->setText(QCoreApplication::translate(context, "Cancel"));
    f.horizontalLayout_2->addWidget(f.m_cancel);

    f.m_buttonLayout->addWidget(f.m_buttonContainer, 0, Qt::AlignRight);
    f.verticalLayout->addLayout(f.m_buttonLayout);
    f.verticalLayout->setStretch(0, 100);
}

QString ProgressDialogQt::progressIconName() const
{
    return m_progressIconName;
}

void ProgressDialogQt::setProgressIconName(const QString& name)
{
    m_progressIconName = name;
    const std::wstring relative = name.toStdWString();
    if (!IResourceRenderer::IsNameInsideFolder(relative)) {
        KVON_LOG(Log::Warning, "Progress image name " << relative << " leaves the image folder; not loaded");
        return;
    }
    if (!uiplatform::service::UIPlatform::IsInitialized()) {
        KVON_LOG(Log::Warning, "UI platform is not initialized; cannot load progress image " << relative);
        return;
    }
    const std::wstring path = File::ConcatPaths(
        uiplatform::service::UIPlatform::Instance().getResourceDataPath(), L"ui/images/" + relative);

    auto movie = std::make_unique<QMovie>(QString::fromStdWString(path));
    m_form->m_image->setMovie(movie.get());
    movie->start();
    // The label now shows the new movie; the old one can go.
    m_movie = std::move(movie);
}

bool ProgressDialogQt::setMaxValue(int maxValue)
{
    m_maxValue = maxValue;
    return updateProgress();
}

bool ProgressDialogQt::setCurrentValue(int currentValue)
{
    m_currentValue = currentValue;
    return updateProgress();
}

bool ProgressDialogQt::updateProgress()
{
    QLabel* progress = m_form->m_progress;
    // Every child counts as hidden until its window is first shown; only an
    // explicit hide stops the refresh.
    if (progress->testAttribute(Qt::WA_WState_ExplicitShowHide) && progress->isHidden())
        return false;
    progress->setVisible(m_maxValue > 0);
    if (progress->isVisible()) {
        const int percent = static_cast<int>(std::floor(m_currentValue * 100.0 / m_maxValue));
        progress->setText(QStringLiteral("%1%").arg(percent, 0, 10));
    }
    return true;
}

void ProgressDialogQt::enableMoving(bool enable)
{
    m_movingEnabled = enable;
    m_form->m_containerFrame->setCursor(enable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool ProgressDialogQt::isMovingEnabled() const
{
    return m_movingEnabled;
}

void ProgressDialogQt::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !m_form->m_containerFrame->geometry().contains(event->pos()))
        return;
    m_pressed = true;
    m_pressPosition = event->pos();
    if (m_movingEnabled)
        m_form->m_containerFrame->setCursor(Qt::ClosedHandCursor);
}

void ProgressDialogQt::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (m_pressed && m_movingEnabled && (event->buttons() & Qt::LeftButton))
        move(event->globalPos() - m_pressPosition);
}

void ProgressDialogQt::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    if (m_movingEnabled)
        m_form->m_containerFrame->setCursor(Qt::PointingHandCursor);
    else
        m_form->m_containerFrame->setCursor(m_savedCursor);
}

} // namespace kvon
