#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

namespace kvon {

// A progress bar with a description line, an optional cancel button and an
// optional expander that shows a detail widget below the bar.
//
// The range (0, -1) is the busy form: the bar shows motion instead of a
// value. The bar never cancels anything itself: the cancel button (when the
// bar is cancelable) raises `interrupted`, and the owner answers with
// `setInterrupted` once the work has taken the request.
class ProgressBarEx : public QWidget {
    Q_OBJECT

public:
    explicit ProgressBarEx(bool cancelable = false, QWidget* parent = nullptr);
    ~ProgressBarEx() override;

    void setRange(int minimum, int maximum);
    int minimum() const;
    int maximum() const;
    int value() const;
    bool isBusy() const;

    void setDescription(const QString& description);
    QString description() const;

    // Shows that cancelling was asked for; the cancel button is off meanwhile.
    void setInterrupted(bool interrupted);
    bool isInterrupted() const;

    void setCancelable(bool cancelable);
    bool isCancelable() const;

    void setExpanderButtonVisible(bool visible);
    bool isExpanderButtonVisible() const;

    // The bar takes ownership; a widget set earlier is deleted.
    void setExpandedWidget(QWidget* widget);
    QWidget* expandedWidget() const;

    void setExpanded(bool expanded);
    bool isExpanded() const;

public Q_SLOTS:
    void setValue(int value);

Q_SIGNALS:
    // The user asked to cancel.
    void interrupted();

private:
    void updateCancelButton();

    QLabel* m_description = nullptr;
    QToolButton* m_expander = nullptr;
    QProgressBar* m_bar = nullptr;
    QToolButton* m_cancel = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_expanded;
    int m_minimum = 0;
    int m_maximum = 100;
    bool m_cancelable = false;
    bool m_interrupted = false;
};

} // namespace kvon
