#pragma once

// A titled date field whose date is exchanged as ISO 8601 text. It can be
// empty (the edit's minimum date with a blank special text) or show
// "Various values" for an array; a calendar drops down from the button
// beside the field. Delete empties it and Escape brings back the date last
// set. "calendarButtonVisible" on the button tells the style sheet to show
// it while the mouse is over an enabled, editable field.

#include <Oriv_Json/Dom.h>

#include <QDate>
#include <QWidget>

#include <signals.h>

#include <string>

class QCalendarWidget;
class QDateEdit;
class QMenu;
class QPushButton;

namespace kvon::uiplatform::widget {
class UIObject;
}

namespace kvon::uiplatform::qt {

class QElideLabel;

class LabeledDateEditQWidget : public QWidget {
    Q_OBJECT

public:
    explicit LabeledDateEditQWidget(widget::UIObject* owner = nullptr);
    ~LabeledDateEditQWidget() override;

    // An array shows "Various values"; an ISO date shows that day; anything
    // else empties the field.
    void setDate(const kvon::Dom& date);
    // The ISO date, or the empty text for an empty field.
    std::string getDate() const;
    void setDisplayFormat(const std::string& format);
    std::string getDisplayFormat() const;
    void setEditable(bool editable);
    bool getEditable() const;
    void setTitle(const std::string& title);
    std::string getTitle() const;
    void updateStyleSheetState(QWidget* widget, const char* name, bool value);

    QDateEdit* dateEdit() const { return m_dateEdit; }
    QPushButton* calendarButton() const { return m_calendarButton; }
    QMenu* calendarMenu() const { return m_calendarMenu; }
    QCalendarWidget* calendarWidget() const { return m_calendarWidget; }
    QString getSpecialValueText() const;

    signals::signal<void(const std::string&)> dateEdited;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initCalendarPopup();
    void showPopupCalendar();
    void calendarDateSelected(const QDate& date);
    void onDateChanged();
    void showCalendarButton();
    void setSpecialValueText(const QString& text);
    QDate getMinimumDate() const;
    void setLocale(const std::wstring& language);

    QElideLabel* m_title = nullptr;
    QWidget* m_dateWidget = nullptr;
    QDateEdit* m_dateEdit = nullptr;
    QPushButton* m_calendarButton = nullptr;
    QMenu* m_calendarMenu = nullptr;
    QCalendarWidget* m_calendarWidget = nullptr;
    bool m_mouseOver = false;
    kvon::Dom m_lastDate;
    bool m_specialTextUpdating = false;
};

} // namespace kvon::uiplatform::qt
