/*
 * Sets a date-time edit from ISO text and leaves other names, and elements that lead to no such
 * edit, to QWidgetDriver.
 */
#include <UIPlatform/Automation/QDateTimeEditDriver.h>

#include <QDateTimeEdit>

namespace kvon::ui {

QDateTimeEditDriver::QDateTimeEditDriver(const QtDriver* owner) : QWidgetDriver(owner) {}

const char* QDateTimeEditDriver::className() const
{
    return "QDateTimeEdit";
}

bool QDateTimeEditDriver::setProperty(ElementPtr element, const std::string& name, const Dom& value) const
{
    if (element && (name == "dateTime" || name == "date")) {
        if (auto* edit = qobject_cast<QDateTimeEdit*>(getObject(QString::fromStdString(element->getID())))) {
            const QString text = QString::fromStdString(value.isString() ? value.asString(std::string()) : std::string());
            // Both names set the whole value, so text with a date alone also moves the time to the
            // start of that day.
            edit->setDateTime(QDateTime::fromString(text, Qt::ISODate));
            return true;
        }
    }
    return QWidgetDriver::setProperty(element, name, value);
}

} // namespace kvon::ui
