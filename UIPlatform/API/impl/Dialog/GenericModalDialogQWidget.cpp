/*
 * Builds the content of the dialog: a title above a row that holds the image column and, beside
 * it, the scrolling message, the check box and the buttons. Optional parts are driven by their
 * values, so an empty title, image name or check box text hides the part. Clicks leave through
 * buttonClicked and check box changes through checkBoxToggled. The widget also owns the optional
 * light box, which goes at the first button click, on releaseLightBox() or with the widget.
 */
#include <UIPlatform/API/impl/Dialog/GenericModalDialogQWidget.h>

#include <UIPlatform/API/impl/Dialog/LightBoxBackground.h>
#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>
#include <UIPlatform/API/impl/Dialog/StandardButton.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kvon {

GenericModalDialogQWidget::GenericModalDialogQWidget(QWidget* parent, bool lightBox)
    : QWidget(parent)
    , m_form(std::make_unique<Form>())
{
    // Created before the form, so the dimming begins with construction and not when the dialog is
    // shown. Without the flag the pointer stays null.
    if (lightBox)
        m_lightBox = std::make_unique<uiplatform::LightBoxBackground>();
    setupForm();

    // setupForm() fills the labels with their own names as placeholder text. From here to the
    // check box call these are cleared or hidden, so a part the caller never sets does not show
    // up.
    m_form->m_Text->setText(QString());
    ModalDialogSupport::SetUpTextLabel(*m_form->m_Text);
    m_form->m_Title->hide();
    setButtonsLeftAligned(false);
    setImage(QString());
    setCheckBoxText(QString());

    ModalDialogSupport::ConnectButtons(*this, *m_form, buttonClicked);
    // The button's number is ignored: whichever one is clicked, the dimming ends.
    m_lightBoxRelease = buttonClicked.connect([this](int) { releaseLightBox(); });
    // stateChanged delivers a Qt::CheckState, where 0 is unchecked and 2 is checked, so anything
    // but 0 counts as checked. It fires for changes made by code as well as for the user's clicks.
    connect(m_form->m_CheckBox, &QCheckBox::stateChanged, this,
            [this](int state) { checkBoxToggled.emit(true, state != 0); });
}

GenericModalDialogQWidget::~GenericModalDialogQWidget()
{
    // Handlers are cut before the light box is destroyed, so none of them runs on a widget that is
    // being taken apart.
    m_lightBoxRelease.disconnect(false);
    buttonClicked.disconnect_all(false);
    checkBoxToggled.disconnect_all(false);
    m_lightBox.reset();
}

void GenericModalDialogQWidget::setupForm()
{
    const char* const context = "GenericModalDialog";
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("GenericModalDialog"));
    // A starting size only; the panel that holds this widget may resize it.
    resize(502, 260);
    setWindowTitle(QCoreApplication::translate(context, "Form"));

    // As the tree is built, each widget gets a Qt parent or is handed to one, so Qt deletes them
    // and the form keeps plain pointers.
    Form& f = *m_form;
    f.horizontalLayout = new QHBoxLayout(this);
    f.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    f.horizontalLayout->setSpacing(0);
    f.horizontalLayout->setContentsMargins(0, 0, 0, 0);

    f.m_frameBg = new QFrame(this);
    f.m_frameBg->setObjectName(QStringLiteral("m_frameBg"));
    f.m_frameBg->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    f.m_frameBg->setFrameShape(QFrame::StyledPanel);
    f.m_frameBg->setFrameShadow(QFrame::Raised);
    f.horizontalLayout->addWidget(f.m_frameBg);

    f.m_frameBgHorizontalLayout = new QHBoxLayout(f.m_frameBg);
    f.m_frameBgHorizontalLayout->setObjectName(QStringLiteral("m_frameBgHorizontalLayout"));
    f.m_frameBgHorizontalLayout->setSpacing(0);
    f.m_frameBgHorizontalLayout->setContentsMargins(0, 0, 0, 0);

    f.m_frameInner = new QFrame(f.m_frameBg);
    f.m_frameInner->setObjectName(QStringLiteral("m_frameInner"));
    f.m_frameInner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    f.m_frameBgHorizontalLayout->addWidget(f.m_frameInner);

    f.verticalLayout = new QVBoxLayout(f.m_frameInner);
    f.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    f.verticalLayout->setSpacing(0);
    f.verticalLayout->setContentsMargins(0, 0, 0, 0);

    f.m_Title = new QLabel(f.m_frameInner);
    f.m_Title->setObjectName(QStringLiteral("m_Title"));
    // Titles carry names from data: never rich text.
    f.m_Title->setTextFormat(Qt::PlainText);
    f.m_Title->setText(QCoreApplication::translate(context, "m_Title"));
    f.verticalLayout->addWidget(f.m_Title);

    // Has no parent yet: it is filled first and joins the vertical layout at the very end of this
    // method.
    f.horizontalLayout_2 = new QHBoxLayout();
    f.horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    f.horizontalLayout_2->setSpacing(11);

    f.m_ImageFrame = new QFrame(f.m_frameInner);
    f.m_ImageFrame->setObjectName(QStringLiteral("m_ImageFrame"));
    f.m_ImageFrame->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    f.verticalLayout_3 = new QVBoxLayout(f.m_ImageFrame);
    f.verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    f.verticalLayout_3->setSpacing(0);
    f.verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    // A flat push button displays the picture as its icon; setImage() supplies the icon and
    // removes the placeholder text.
    f.m_Image = new QPushButton(f.m_ImageFrame);
    f.m_Image->setObjectName(QStringLiteral("m_Image"));
    f.m_Image->setEnabled(true);
    f.m_Image->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    f.m_Image->setAutoFillBackground(true);
    f.m_Image->setFlat(true);
    f.m_Image->setText(QCoreApplication::translate(context, "m_Image"));
    f.verticalLayout_3->addWidget(f.m_Image);
    // Keeps the picture at the top when the message beside it is taller.
    f.imageSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    f.verticalLayout_3->addItem(f.imageSpacer);
    f.horizontalLayout_2->addWidget(f.m_ImageFrame);

    f.m_VerticalLayout = new QVBoxLayout();
    f.m_VerticalLayout->setObjectName(QStringLiteral("m_VerticalLayout"));
    f.m_VerticalLayout->setSpacing(0);
    f.m_VerticalLayout->setContentsMargins(0, 0, 0, 0);

    f.m_TextScrollArea = new QScrollArea(f.m_frameInner);
    f.m_TextScrollArea->setObjectName(QStringLiteral("m_TextScrollArea"));
    f.m_TextScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The contents follow the width of the viewport, so the word-wrapped message grows downwards
    // and a long one scrolls vertically. This is why the horizontal bar can be off, and why the
    // 408 by 199 geometry below is only provisional.
    f.m_TextScrollArea->setWidgetResizable(true);
    f.m_TextScrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    f.scrollAreaWidgetContents = new QWidget();
    f.scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    f.scrollAreaWidgetContents->setGeometry(0, 0, 408, 199);
    f.verticalLayout_2 = new QVBoxLayout(f.scrollAreaWidgetContents);
    f.verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    f.verticalLayout_2->setSpacing(0);
    f.verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    f.m_Text = new QLabel(f.scrollAreaWidgetContents);
    f.m_Text->setObjectName(QStringLiteral("m_Text"));
    f.m_Text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    f.m_Text->setWordWrap(true);
    f.m_Text->setText(QCoreApplication::translate(context, "m_Text"));
    f.verticalLayout_2->addWidget(f.m_Text);
    // Hands the parentless contents to the scroll area, which owns them from now on. It comes
    // after the layout is filled, because a layout added later would not make the contents visible
    // by itself.
    f.m_TextScrollArea->setWidget(f.scrollAreaWidgetContents);
    f.m_VerticalLayout->addWidget(f.m_TextScrollArea);

    f.m_CheckBox = new QCheckBox(f.m_frameInner);
    f.m_CheckBox->setObjectName(QStringLiteral("m_CheckBox"));
    f.m_CheckBox->setCursor(Qt::PointingHandCursor);
    f.m_CheckBox->setChecked(false);
    f.m_CheckBox->setText(QCoreApplication::translate(context, "m_CheckBox"));
    f.m_VerticalLayout->addWidget(f.m_CheckBox);

    // Creates the row and stores its parts in the form, so m_buttonRow can be used only after this
    // call. All three buttons are built here; which of them show is chosen later from the caller's
    // button flags.
    ModalDialogSupport::BuildButtonRow(
        f.m_frameInner, context,
        {uiplatform::StandardButton::Custom, uiplatform::StandardButton::OK, uiplatform::StandardButton::Cancel}, f);
    f.m_VerticalLayout->addWidget(f.m_buttonRow);

    f.horizontalLayout_2->addLayout(f.m_VerticalLayout);
    f.verticalLayout->addLayout(f.horizontalLayout_2);
}

void GenericModalDialogQWidget::setText(const QString& text)
{
    m_form->m_Text->setText(text);
}

void GenericModalDialogQWidget::setTitle(const QString& title)
{
    m_form->m_Title->setText(title);
    // A hidden label takes no room in the layout, so without a title the message row moves up to
    // the top.
    m_form->m_Title->setVisible(!title.isEmpty());
}

void GenericModalDialogQWidget::setCheckBoxText(const QString& text)
{
    m_form->m_CheckBox->setText(text);
    m_form->m_CheckBox->setVisible(!text.isEmpty());
}

void GenericModalDialogQWidget::setCheckBoxChecked(bool checked)
{
    // If this changes the state, stateChanged fires and checkBoxToggled follows; setting the
    // present state again emits nothing.
    m_form->m_CheckBox->setChecked(checked);
}

void GenericModalDialogQWidget::setImage(const QString& name)
{
    // An empty name leaves the old icon in place and only hides the column; the next name replaces
    // the icon before the column is shown again.
    if (!name.isEmpty()) {
        m_form->m_Image->setIcon(QIcon(name));
        // This is an upper bound: QIcon scales larger pictures down to fit but does not enlarge
        // smaller ones.
        m_form->m_Image->setIconSize(QSize(120, 120));
        m_form->m_Image->setText(QString());
    }
    // Hides the whole frame, not just the button, so the spacer goes with it and the message gets
    // the full width. The test is on the name alone: a path that cannot be loaded still shows the
    // column, without a picture.
    m_form->m_ImageFrame->setVisible(!name.isEmpty());
}

void GenericModalDialogQWidget::setButtonsLeftAligned(bool leftAligned)
{
    ModalDialogSupport::SetButtonRowAlignment(*m_form, leftAligned);
}

void GenericModalDialogQWidget::setRichText(bool richText)
{
    ModalDialogSupport::SetRichText(*m_form->m_Text, richText);
}

bool GenericModalDialogQWidget::hasLightBox() const
{
    // Tells whether the dimming is still held: false when none was requested and also after its
    // release.
    return m_lightBox != nullptr;
}

void GenericModalDialogQWidget::releaseLightBox()
{
    // Can be called repeatedly, as happens when a button click and the end of the run both release
    // it; resetting an empty pointer does nothing.
    m_lightBox.reset();
}

} // namespace kvon
