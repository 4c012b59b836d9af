#pragma once

// The help tip of a road layout method: its animation above a title and a
// description. The animation fills its label and follows its size.

#include <QWidget>

class QLabel;

namespace kvon {

class RoadLayoutHelpWidget : public QWidget {
    Q_OBJECT
public:
    RoadLayoutHelpWidget(const QString& title, const QString& description, const QString& moviePath,
                         QWidget* parent = nullptr);
    ~RoadLayoutHelpWidget() override;

    QLabel* movieLabel() const { return m_movie; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_movie;
    QLabel* m_title;
    QLabel* m_description;
};

} // namespace kvon
