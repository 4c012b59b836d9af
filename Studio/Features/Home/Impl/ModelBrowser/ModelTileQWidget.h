#pragma once

// The form of one model tile on the home screen: thumbnail background, name,
// date line, cloud group and account, size, type badge, version warning and
// the open / duplicate / delete buttons. While the pointer is over the tile
// the label group slides up and the bottom group fades in. User actions
// leave as plain signals; ModelTileWidget binds the form to a record.

#include <signals.h>

#include <QParallelAnimationGroup>
#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QPropertyAnimation;
class QPushButton;

namespace kvon {
namespace uiplatform {
namespace qt {
class QElideLabel;
class QElidePlainTextEdit;
} // namespace qt
} // namespace uiplatform

class ModelTileQWidget : public QWidget {
    Q_OBJECT
    // Set by the tile's style sheet; 0 ends the hover animation at once.
    Q_PROPERTY(int animationDuration READ animationDuration WRITE setAnimationDuration)

public:
    // The widgets of the form, owned by the tile through Qt parents.
    struct Form {
        QFrame* m_backgroundFrame = nullptr;
        QFrame* m_foregroundFrame = nullptr;
        QWidget* m_labelGroup = nullptr;
        uiplatform::qt::QElidePlainTextEdit* m_modelNameEditableText = nullptr;
        QLabel* m_modelDateLabel = nullptr;
        QFrame* m_bottomGroup = nullptr;
        uiplatform::qt::QElideLabel* m_modelGroupNameLabel = nullptr;
        QLabel* m_modelAccountNameLabel = nullptr;
        QFrame* m_buttonBar = nullptr;
        QPushButton* m_modelTileOpenModelButton = nullptr;
        QPushButton* m_modelTileDuplicateModelButton = nullptr;
        QPushButton* m_modelTileDeleteModelButton = nullptr;
        QLabel* m_modelSizeLabel = nullptr;
        QPushButton* m_modelTypeButton = nullptr;
    };

    explicit ModelTileQWidget(QWidget* parent = nullptr);
    ~ModelTileQWidget() override;

    void setText(const QString& text);
    QString text() const;
    void setEditable(bool editable);
    bool editable() const;

    // The hover transition: lifts the label group and fades the bottom group in
    // (show) or reverses it.
    void showBottomGroup(bool show, bool animate);

    int animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(int milliseconds) { m_animationDuration = milliseconds; }

    const Form& form() const { return *m_form; }
    QPushButton* warningButton() const { return m_warningButton; }
    bool hovered() const { return m_hovered; }

    // A left or right press on the hovered tile.
    signals::signal<void()> tilePressed;
    signals::signal<void()> openClicked;
    signals::signal<void()> duplicateClicked;
    signals::signal<void()> deleteClicked;
    // An edit of the name ended and was accepted.
    signals::signal<void()> nameEdited;
    signals::signal<void()> typeButtonHovered;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupForm();
    QPoint labelGroupRestPosition(bool shown) const;
    bool nameEditing() const;

    std::unique_ptr<Form> m_form;
    QPushButton* m_warningButton = nullptr;
    bool m_hovered = false;
    bool m_bottomShown = false; // the state showBottomGroup last went to
    int m_animationDuration = 0;
    // Both animations belong to the group.
    QPropertyAnimation* m_fadeAnimation = nullptr;
    QPropertyAnimation* m_slideAnimation = nullptr;
    std::shared_ptr<QParallelAnimationGroup> m_animationGroup;
    signals::connections m_connections;
};

} // namespace kvon
