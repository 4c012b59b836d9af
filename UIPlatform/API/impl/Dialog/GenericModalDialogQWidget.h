#pragma once

// The content of a GenericModalDialog (form "GenericModalDialog"): title,
// an optional image at the left, the message in a vertically scrolling
// area, an optional check box and up to three buttons. Button clicks and
// check-box toggles are reported through signals; the first click also
// ends the dimming.

#include <UIPlatform/API/impl/Dialog/ModalDialogSupport.h>

#include <signals.h>

#include <QString>
#include <QWidget>

#include <memory>

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

namespace kvon {

namespace uiplatform {
class LightBoxBackground;
}

class GenericModalDialogQWidget : public QWidget {
    Q_OBJECT

public:
    struct Form : ModalDialogSupport::ButtonRow {
        QHBoxLayout* horizontalLayout = nullptr;
        QFrame* m_frameBg = nullptr;
        QHBoxLayout* m_frameBgHorizontalLayout = nullptr;
        QFrame* m_frameInner = nullptr;
        QVBoxLayout* verticalLayout = nullptr;
        QLabel* m_Title = nullptr;
        QHBoxLayout* horizontalLayout_2 = nullptr;
        QFrame* m_ImageFrame = nullptr;
        QVBoxLayout* verticalLayout_3 = nullptr;
        QPushButton* m_Image = nullptr;
        QSpacerItem* imageSpacer = nullptr;
        QVBoxLayout* m_VerticalLayout = nullptr;
        QScrollArea* m_TextScrollArea = nullptr;
        QWidget* scrollAreaWidgetContents = nullptr;
        QVBoxLayout* verticalLayout_2 = nullptr;
        QLabel* m_Text = nullptr;
        QCheckBox* m_CheckBox = nullptr;
    };

    GenericModalDialogQWidget(QWidget* parent, bool lightBox);
    ~GenericModalDialogQWidget() override;

    const Form& form() const { return *m_form; }

    void setText(const QString& text);
    void setTitle(const QString& title);
    void setCheckBoxText(const QString& text);
    void setCheckBoxChecked(bool checked);
    // Image rule: a name loads its icon (120 x 120) and shows the image
    // column; an empty name only hides the column.
    void setImage(const QString& name);
    void setButtonsLeftAligned(bool leftAligned);
    void setRichText(bool richText);

    bool hasLightBox() const;
    void releaseLightBox();

    signals::signal<void(int)> buttonClicked;
    signals::signal<void(bool)> checkBoxToggled;

private:
    void setupForm();

    std::unique_ptr<Form> m_form;
    std::unique_ptr<uiplatform::LightBoxBackground> m_lightBox;
    signals::connection m_lightBoxRelease;
};

} // namespace kvon
