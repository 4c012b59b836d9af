/*
 * Builds a row of title, date edit and calendar button, and translates between ISO text and the
 * edit's QDate. An empty field has no state of its own: the edit stands at its minimum date and
 * shows a special text instead, so the setters, the getter and the popup all compare with that
 * minimum. Typing, picking in the calendar and setDate() all end in the edit's dateChanged signal,
 * which is passed on as dateEdited with the ISO text. Hover and key releases on the edit arrive
 * through an event filter.
 */
#include <UIPlatform/API/Qt/LabeledDateEditQWidget.h>

#include <UIPlatform/API/Qt/QElideLabel.h>

#include <Oriv_Platform/Units/LocaleSettings.h>

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVariant>
#include <QWidgetAction>

namespace kvon::uiplatform::qt {

namespace {

QString labeledDateEditVariousValues()
{
    return QCoreApplication::translate("LabeledDateEditQWidget", "Various values");
}

// The date part of an ISO 8601 date or date-time; invalid otherwise.
QDate labeledDateEditParse(const QString& text)
{
    // An ISO calendar date fills positions 0 to 9, so a separator at 10 marks a time part:
    // "2024-03-05T10:30:00" is cut to "2024-03-05". Without the cut, the longer text would not
    // parse as a date.
    if (text.size() > 10 && (text.at(10) == QLatin1Char('T') || text.at(10) == QLatin1Char(' ')))
        return QDate::fromString(text.left(10), Qt::ISODate);
    return QDate::fromString(text, Qt::ISODate);
}

} // namespace

LabeledDateEditQWidget::LabeledDateEditQWidget(widget::UIObject*)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LabeledDateEditQWidget"));
    resize(400, 100);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_title = new QElideLabel(this);
    m_title->setObjectName(QStringLiteral("m_Title"));
    QSizePolicy titlePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    titlePolicy.setHorizontalStretch(1);
    m_title->setSizePolicy(titlePolicy);
    outer->addWidget(m_title);
    m_dateWidget = new QWidget(this);
    m_dateWidget->setObjectName(QStringLiteral("m_dateWidget"));
    m_dateWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    outer->addWidget(m_dateWidget);
    auto* inner = new QHBoxLayout(m_dateWidget);
    inner->setObjectName(QStringLiteral("horizontalLayout"));
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    m_dateEdit = new QDateEdit(m_dateWidget);
    m_dateEdit->setObjectName(QStringLiteral("m_dateEdit"));
    m_dateEdit->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    m_dateEdit->setFrame(false);
    m_dateEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_dateEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_dateEdit->setCalendarPopup(false);
    m_dateEdit->setSpecialValueText(QString());
    inner->addWidget(m_dateEdit);
    m_calendarButton = new QPushButton(m_dateWidget);
    m_calendarButton->setObjectName(QStringLiteral("m_calendarButton"));
    m_calendarButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_calendarButton->setFlat(false);
    inner->addWidget(m_calendarButton);
    m_title->setText(QCoreApplication::translate("LabeledDateEditQWidget", "m_Title"));

    // Needs m_calendarButton, and has to come before setLocale() below, which uses the
    // m_calendarWidget created here.
    initCalendarPopup();
    QObject::connect(m_dateEdit, &QDateEdit::dateChanged, this, [this] { onDateChanged(); });
    m_dateEdit->installEventFilter(this);
    m_dateEdit->setContextMenuPolicy(Qt::NoContextMenu);
    setLocale(LocaleSettings::AppLang());
}

LabeledDateEditQWidget::~LabeledDateEditQWidget()
{
    // The edit is a child and is deleted only later by the QWidget destructor, so it is still
    // valid here and its events stop reaching this half-destroyed object.
    m_dateEdit->removeEventFilter(this);
    dateEdited.disconnect_all(false);
}

void LabeledDateEditQWidget::setDate(const kvon::Dom& date)
{
    // Emptying the field can emit dateEdited, and a listener may answer by calling setDate()
    // again; that nested call is dropped so it can't overwrite the state being set.
    if (m_specialTextUpdating)
        return;
    // Stored before parsing, so that Escape can also bring back an array and its "Various values"
    // text.
    m_lastDate = date;
    if (date.isArray()) {
        setSpecialValueText(labeledDateEditVariousValues());
        return;
    }
    const QDate parsed = labeledDateEditParse(QString::fromStdString(date.asString()));
    // The minimum date stands for empty, so it can't be shown as a real day: with Qt's default
    // minimum, "1752-09-14" leaves the field blank, just as unparsable text does.
    if (parsed.isValid() && parsed != getMinimumDate())
        m_dateEdit->setDate(parsed);
    else
        setSpecialValueText(QString());
}

std::string LabeledDateEditQWidget::getDate() const
{
    if (m_dateEdit->date() == getMinimumDate())
        return std::string();
    return m_dateEdit->date().toString(Qt::ISODate).toStdString();
}

void LabeledDateEditQWidget::setDisplayFormat(const std::string& format)
{
    m_dateEdit->setDisplayFormat(QString::fromStdString(format));
}

std::string LabeledDateEditQWidget::getDisplayFormat() const
{
    return m_dateEdit->displayFormat().toStdString();
}

void LabeledDateEditQWidget::setEditable(bool editable)
{
    m_dateEdit->setReadOnly(!editable);
}

bool LabeledDateEditQWidget::getEditable() const
{
    return !m_dateEdit->isReadOnly();
}

void LabeledDateEditQWidget::setTitle(const std::string& title)
{
    m_title->setText(QString::fromStdString(title));
}

std::string LabeledDateEditQWidget::getTitle() const
{
    return m_title->text().toStdString();
}

void LabeledDateEditQWidget::updateStyleSheetState(QWidget* widget, const char* name, bool value)
{
    // A changed dynamic property does not restyle a widget by itself; setting the same style again
    // makes the style sheet's property selectors be evaluated anew.
    widget->setProperty(name, value);
    widget->setStyle(widget->style());
}

QString LabeledDateEditQWidget::getSpecialValueText() const
{
    return m_dateEdit->specialValueText();
}

bool LabeledDateEditQWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_dateEdit)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            setDate(kvon::Dom(""));
            // Reported explicitly because dateChanged stays silent when the edit is already at its
            // minimum, as it is while "Various values" is shown.
            onDateChanged();
        } else if (key == Qt::Key_Escape) {
            // A temporary is passed because setDate() assigns its argument to m_lastDate, which
            // would otherwise be both source and target.
            setDate(kvon::Dom(m_lastDate));
        } else if (getSpecialValueText() == labeledDateEditVariousValues()) {
            setSpecialValueText(QString());
        }
    } else if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        m_mouseOver = event->type() == QEvent::Enter;
        showCalendarButton();
        // Enter and Leave stop here and do not reach the date edit; the key releases above go on
        // to it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LabeledDateEditQWidget::initCalendarPopup()
{
    m_calendarMenu = new QMenu(m_calendarButton);
    m_calendarWidget = new QCalendarWidget(m_calendarMenu);
    m_calendarWidget->setObjectName(QStringLiteral("m_calendarWidget"));
    auto* action = new QWidgetAction(m_calendarMenu);
    action->setDefaultWidget(m_calendarWidget);
    m_calendarMenu->addAction(action);
    m_calendarButton->setMenu(m_calendarMenu);
    QObject::connect(m_calendarMenu, &QMenu::aboutToShow, this, [this] { showPopupCalendar(); });
    QObject::connect(m_calendarWidget, &QCalendarWidget::clicked, this,
                     [this](const QDate& date) { calendarDateSelected(date); });
}

void LabeledDateEditQWidget::showPopupCalendar()
{
    const QDate shown = QDate::fromString(QString::fromStdString(getDate()), Qt::ISODate);
    // An empty field gives an empty text and so an invalid QDate, in which case the calendar opens
    // on today.
    m_calendarWidget->setSelectedDate(shown.isValid() && shown != getMinimumDate() ? shown : QDate::currentDate());
}

void LabeledDateEditQWidget::calendarDateSelected(const QDate& date)
{
    // Going through the edit lets its dateChanged signal report the pick; choosing the day already
    // shown therefore reports nothing.
    m_dateEdit->setDate(date);
    m_calendarMenu->hide();
}

void LabeledDateEditQWidget::onDateChanged()
{
    dateEdited.emit(true, getDate());
}

void LabeledDateEditQWidget::showCalendarButton()
{
    // Evaluated on Enter and Leave, so a change of the enabled or read-only state shows at the
    // next of these.
    updateStyleSheetState(m_calendarButton, "calendarButtonVisible",
                          m_mouseOver && isEnabled() && !m_dateEdit->isReadOnly());
}

void LabeledDateEditQWidget::setSpecialValueText(const QString& text)
{
    // The flag spans the setDate() on the edit, which emits dateChanged at once if the field held
    // a real day: going from 2024-03-05 to empty reports "" while the flag is up.
    m_specialTextUpdating = true;
    // Qt ignores an empty special text and would display the minimum date itself, so a single
    // space stands in for blank; getSpecialValueText() then returns " ", not "".
    m_dateEdit->setSpecialValueText(text.isEmpty() ? QStringLiteral(" ") : text);
    m_dateEdit->setDate(getMinimumDate());
    m_specialTextUpdating = false;
}

QDate LabeledDateEditQWidget::getMinimumDate() const
{
    return m_dateEdit->minimumDate();
}

void LabeledDateEditQWidget::setLocale(const std::wstring& language)
{
    const QLocale locale(QString::fromStdWString(language));
    m_calendarWidget->setLocale(locale);
    m_dateEdit->setLocale(locale);
}

} // namespace kvon::uiplatform::qt
