#pragma once

// The Qt widget of a panel section: a title bar (status bar, title, collapse
// button) over a scroll area that holds the rows. The section implementation
// fills it and sets the dynamic properties the style sheets select on.

#include <QWidget>

#include <string>

class QFrame;
class QPushButton;
class QVBoxLayout;
class SectionQScrollArea;

namespace kvon {

namespace uiplatform::qt {
class QElideLabel;
}

class SectionImpl;

class SectionQWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment titleAlignment READ titleAlignment WRITE setTitleAlignment DESIGNABLE true
                   SCRIPTABLE true STORED true)
    Q_PROPERTY(Qt::Alignment collapsedButtonAlignment READ collapsedButtonAlignment WRITE
                   setCollapsedButtonAlignment DESIGNABLE true SCRIPTABLE true STORED true)

public:
    explicit SectionQWidget(SectionImpl* section);
    ~SectionQWidget() override;

    QVBoxLayout* getChildrenVerticalLayout() const;
    QPushButton* getCollapseButton() const;
    SectionQScrollArea* getScrollArea() const;
    QWidget* getStatusBarCenter() const;
    QFrame* getTitleBar() const;

    // An empty title hides the title label.
    void setTitle(const std::string& title);
    // True unless the widget sits in a panel widget that has another section last.
    bool isLastSection() const;
    void setVerticalScrollBarNeeded(bool needed);

    Qt::Alignment titleAlignment() const { return m_titleAlignment; }
    // Moves the title label to the end of the title bar with this alignment.
    void setTitleAlignment(Qt::Alignment alignment);
    Qt::Alignment collapsedButtonAlignment() const { return m_collapsedButtonAlignment; }
    void setCollapsedButtonAlignment(Qt::Alignment alignment);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void realignInTitleBar(QWidget* widget, Qt::Alignment alignment);

    SectionImpl* m_section;
    Qt::Alignment m_titleAlignment = Qt::AlignLeft;
    Qt::Alignment m_collapsedButtonAlignment = Qt::AlignRight;

    QFrame* m_titleBar = nullptr;
    QWidget* m_statusBarCenter = nullptr;
    uiplatform::qt::QElideLabel* m_title = nullptr;
    QPushButton* m_collapseButton = nullptr;
    SectionQScrollArea* m_scrollArea = nullptr;
    QWidget* m_contents = nullptr;
    QVBoxLayout* m_childrenLayout = nullptr;
};

} // namespace kvon
