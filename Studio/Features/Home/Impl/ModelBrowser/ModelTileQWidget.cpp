#include "ModelTileQWidget.h"

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QElidePlainTextEdit.h>
#include <UIPlatform/Qt/FadeHelpers.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kvon {

namespace {

template <typename LayoutType>
LayoutType* modelTileLayout(const char* name, QWidget* on = nullptr)
{
    auto* layout = on ? new LayoutType(on) : new LayoutType();
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QFrame* modelTileFrame(const char* name, QWidget* parent, QFrame::Shape shape)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QString modelTileFormText(const char* text)
{
    return QCoreApplication::translate("ModelTileQWidget", text);
}

} // namespace

ModelTileQWidget::ModelTileQWidget(QWidget* parent)
    : QWidget(parent)
    , m_form(std::make_unique<Form>())
{
    setupForm();

    m_fadeAnimation = new QPropertyAnimation();
    m_slideAnimation = new QPropertyAnimation(m_form->m_labelGroup, "pos");
    m_animationGroup = std::make_shared<QParallelAnimationGroup>();
    m_animationGroup->addAnimation(m_slideAnimation);
    m_animationGroup->addAnimation(m_fadeAnimation);

    showBottomGroup(false, false);

    m_warningButton = new QPushButton(this);
    m_warningButton->setProperty("warningButton", true);
    m_warningButton->setObjectName(QStringLiteral("m_modelTileWarningButton"));
    m_warningButton->setEnabled(false);

    m_form->m_modelTileOpenModelButton->setToolTip(tr("Open Model"));
    m_form->m_modelTileDuplicateModelButton->setToolTip(tr("Duplicate Model"));

    connect(m_form->m_modelTileOpenModelButton, &QAbstractButton::clicked, this,
            [this] { openClicked.emit(true); });
    connect(m_form->m_modelTileDuplicateModelButton, &QAbstractButton::clicked, this,
            [this] { duplicateClicked.emit(true); });
    connect(m_form->m_modelTileDeleteModelButton, &QAbstractButton::clicked, this,
            [this] { deleteClicked.emit(true); });

    uiplatform::qt::QElidePlainTextEdit* editor = m_form->m_modelNameEditableText;
    m_connections += editor->editStarted.connect([this] { showBottomGroup(false, true); });
    m_connections.add(editor->editFinished.connect([this](bool accepted) {
        if (accepted)
            nameEdited.emit(true);
    }));

    // Hover events reach a widget only with WA_Hover; the badge's hover is
    // reported even when no style sheet asked for it.
    m_form->m_modelTypeButton->setAttribute(Qt::WA_Hover);
    m_form->m_modelTypeButton->installEventFilter(this);
}

ModelTileQWidget::~ModelTileQWidget()
{
    // The editor is a child and outlives this body; nothing of ours may run.
    // Everything runs on the main thread, so there is no call to wait for
    // (and waiting inside a handler that deletes the tile would hang).
    signals::disconnect_all(m_connections, false);
    m_animationGroup->stop();
    for (signals::signal<void()>* signal :
         {&tilePressed, &openClicked, &duplicateClicked, &deleteClicked, &nameEdited, &typeButtonHovered})
        signal->disconnect_all(false);
}

void ModelTileQWidget::setupForm()
{
    Form& f = *m_form;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ModelTileQWidget"));
    resize(400, 329);

    auto* gridLayout = modelTileLayout<QGridLayout>("gridLayout", this);
    f.m_backgroundFrame = modelTileFrame("m_backgroundFrame", this, QFrame::StyledPanel);
    gridLayout->addWidget(f.m_backgroundFrame, 0, 0, 1, 1);

    auto* verticalLayout_3 = modelTileLayout<QVBoxLayout>("verticalLayout_3", f.m_backgroundFrame);
    f.m_foregroundFrame = modelTileFrame("m_foregroundFrame", f.m_backgroundFrame, QFrame::StyledPanel);
    verticalLayout_3->addWidget(f.m_foregroundFrame);

    auto* verticalLayout_4 = modelTileLayout<QVBoxLayout>("verticalLayout_4", f.m_foregroundFrame);
    verticalLayout_4->addItem(new QSpacerItem(20, 346, QSizePolicy::Minimum, QSizePolicy::Expanding));

    f.m_labelGroup = new QWidget(f.m_foregroundFrame);
    f.m_labelGroup->setObjectName(QStringLiteral("m_labelGroup"));
    auto* labelLayout = modelTileLayout<QVBoxLayout>("_3", f.m_labelGroup);
    f.m_modelNameEditableText = new uiplatform::qt::QElidePlainTextEdit(f.m_labelGroup, true);
    f.m_modelNameEditableText->setObjectName(QStringLiteral("m_modelNameEditableText"));
    labelLayout->addWidget(f.m_modelNameEditableText);
    f.m_modelDateLabel = new QLabel(f.m_labelGroup);
    f.m_modelDateLabel->setObjectName(QStringLiteral("m_modelDateLabel"));
    f.m_modelDateLabel->setWordWrap(true);
    f.m_modelDateLabel->setIndent(0);
    labelLayout->addWidget(f.m_modelDateLabel);
    verticalLayout_4->addWidget(f.m_labelGroup);

    auto* horizontalLayout = modelTileLayout<QHBoxLayout>("horizontalLayout");
    verticalLayout_4->addLayout(horizontalLayout);
    verticalLayout_4->setStretch(0, 1);

    f.m_bottomGroup = modelTileFrame("m_bottomGroup", f.m_foregroundFrame, QFrame::NoFrame);
    horizontalLayout->addWidget(f.m_bottomGroup);
    auto* verticalLayout = modelTileLayout<QVBoxLayout>("verticalLayout", f.m_bottomGroup);
    f.m_modelGroupNameLabel = new uiplatform::qt::QElideLabel(f.m_bottomGroup);
    f.m_modelGroupNameLabel->setObjectName(QStringLiteral("m_modelGroupNameLabel"));
    verticalLayout->addWidget(f.m_modelGroupNameLabel);
    f.m_modelAccountNameLabel = new QLabel(f.m_bottomGroup);
    f.m_modelAccountNameLabel->setObjectName(QStringLiteral("m_modelAccountNameLabel"));
    f.m_modelAccountNameLabel->setWordWrap(true);
    f.m_modelAccountNameLabel->setIndent(0);
    verticalLayout->addWidget(f.m_modelAccountNameLabel);

    f.m_buttonBar = new QFrame(f.m_bottomGroup);
    f.m_buttonBar->setObjectName(QStringLiteral("m_buttonBar"));
    f.m_buttonBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    verticalLayout->addWidget(f.m_buttonBar);
    auto* buttonBarLayout = modelTileLayout<QHBoxLayout>("m_buttonBarLayout", f.m_buttonBar);
    auto button = [&f, buttonBarLayout](const char* name) {
        auto* b = new QPushButton(f.m_buttonBar);
        b->setObjectName(QString::fromLatin1(name));
        buttonBarLayout->addWidget(b);
        return b;
    };
    f.m_modelTileOpenModelButton = button("m_modelTileOpenModelButton");
    f.m_modelTileDuplicateModelButton = button("m_modelTileDuplicateModelButton");
    f.m_modelTileDeleteModelButton = button("m_modelTileDeleteModelButton");
    buttonBarLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.m_modelSizeLabel = new QLabel(f.m_buttonBar);
    f.m_modelSizeLabel->setObjectName(QStringLiteral("m_modelSizeLabel"));
    f.m_modelSizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    buttonBarLayout->addWidget(f.m_modelSizeLabel);

    auto* verticalLayout_2 = modelTileLayout<QVBoxLayout>("verticalLayout_2");
    horizontalLayout->addLayout(verticalLayout_2);
    verticalLayout_2->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    f.m_modelTypeButton = new QPushButton(f.m_foregroundFrame);
    f.m_modelTypeButton->setObjectName(QStringLiteral("m_modelTypeButton"));
    verticalLayout_2->addWidget(f.m_modelTypeButton);

    f.m_modelDateLabel->setText(modelTileFormText("m_modelDateLabel"));
    f.m_modelGroupNameLabel->setText(modelTileFormText("m_modelGroupNameLabel"));
    f.m_modelAccountNameLabel->setText(modelTileFormText("m_modelAccountNameLabel"));
    f.m_modelSizeLabel->setText(modelTileFormText("m_modelSizeLabel"));

    QMetaObject::connectSlotsByName(this);
}

void ModelTileQWidget::setText(const QString& text)
{
    m_form->m_modelNameEditableText->setText(text);
}

QString ModelTileQWidget::text() const
{
    return m_form->m_modelNameEditableText->text();
}

void ModelTileQWidget::setEditable(bool editable)
{
    m_form->m_modelNameEditableText->setEditable(editable);
}

bool ModelTileQWidget::editable() const
{
    return m_form->m_modelNameEditableText->editable();
}

bool ModelTileQWidget::nameEditing() const
{
    return m_form->m_modelNameEditableText->editing();
}

QPoint ModelTileQWidget::labelGroupRestPosition(bool shown) const
{
    const Form& f = *m_form;
    int y = f.m_foregroundFrame->height() - f.m_foregroundFrame->contentsMargins().bottom()
        - f.m_labelGroup->height();
    if (shown)
        y -= f.m_bottomGroup->height();
    return QPoint(0, y);
}

void ModelTileQWidget::showBottomGroup(bool show, bool animate)
{
    if (!m_form->m_bottomGroup || !m_form->m_labelGroup)
        return;
    m_bottomShown = show;
    const QPoint target = labelGroupRestPosition(show);
    m_animationGroup->stop();
    if (animate) {
        animateFadeInOut(*m_form->m_bottomGroup, *m_fadeAnimation, show, m_animationDuration, QEasingCurve::OutCubic,
                         -1);
        m_slideAnimation->setEasingCurve(QEasingCurve::OutCubic);
        m_slideAnimation->setDuration(m_animationDuration);
        m_slideAnimation->setStartValue(m_form->m_labelGroup->pos());
        m_slideAnimation->setEndValue(target);
        m_animationGroup->start();
    } else {
        m_form->m_labelGroup->move(target);
        setOpacity(*m_form->m_bottomGroup, show ? 1.0 : 0.0);
    }
}

void ModelTileQWidget::enterEvent(QEvent* event)
{
    if (nameEditing())
        return;
    showBottomGroup(true, true);
    m_hovered = true;
    QWidget::enterEvent(event);
}

void ModelTileQWidget::leaveEvent(QEvent* event)
{
    if (nameEditing())
        return;
    showBottomGroup(false, true);
    m_hovered = false;
    QWidget::leaveEvent(event);
}

void ModelTileQWidget::mousePressEvent(QMouseEvent* event)
{
    if ((event->button() == Qt::LeftButton || event->button() == Qt::RightButton) && m_hovered)
        tilePressed.emit(true);
    QWidget::mousePressEvent(event);
}

void ModelTileQWidget::moveEvent(QMoveEvent* event)
{
    m_warningButton->move(width() - m_warningButton->width(), 0);
    QWidget::moveEvent(event);
}

bool ModelTileQWidget::event(QEvent* event)
{
    // A tile hidden while hovered (its model opened) gets no leave event:
    // it comes back in its resting state.
    if (event->type() == QEvent::Hide && m_bottomShown) {
        showBottomGroup(false, false);
        m_hovered = false;
    }
    const bool handled = QWidget::event(event);
    // A new layout (a new size text, the tile shown again) puts the label
    // group where the layout has it; it goes back to its place for the state
    // the tile is in, or the buttons cover the name.
    if ((event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) && m_form->m_labelGroup) {
        const QPoint target = labelGroupRestPosition(m_bottomShown);
        if (m_animationGroup->state() == QAbstractAnimation::Running)
            m_slideAnimation->setEndValue(target);
        else
            m_form->m_labelGroup->move(target);
    }
    return handled;
}

bool ModelTileQWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form->m_modelTypeButton && event->type() == QEvent::HoverEnter)
        typeButtonHovered.emit(true);
    return QWidget::eventFilter(watched, event);
}

} // namespace kvon
