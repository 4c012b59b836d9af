#pragma once

// The Qt widget of one section of the validated dialog: a status bar at the
// left that style sheets mark for errors and warnings, and the wrapped
// widget. It paints its own background so that style sheets reach it.

#include <QWidget>

#include <memory>

class QFrame;
class QHBoxLayout;
class QSpacerItem;

namespace kvon {

class DialogSectionQWidget : public QWidget {
    Q_OBJECT

public:
    // The form "DialogSectionQWidget".
    struct Form {
        QHBoxLayout* horizontalLayout = nullptr;
        QWidget* m_leftSpacer = nullptr;
        QHBoxLayout* horizontalLayout_3 = nullptr;
        QWidget* m_statusBar = nullptr;
        QSpacerItem* statusSpacer = nullptr;
        QFrame* m_content = nullptr;
        QHBoxLayout* horizontalLayout_2 = nullptr;
        QHBoxLayout* m_childrenHorizontalLayout = nullptr;
        QWidget* m_rightSpacer = nullptr;
    };

    explicit DialogSectionQWidget(QWidget* parent = nullptr);
    ~DialogSectionQWidget() override;

    const Form& form() const { return *m_form; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setupForm();

    std::unique_ptr<Form> m_form;
};

} // namespace kvon
