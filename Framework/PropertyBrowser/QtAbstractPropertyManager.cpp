#include "QtAbstractPropertyManager.h"

#include "QtProperty.h"

namespace {

// QtProperty's constructor is protected: only managers make properties.
class GridProperty : public QtProperty {
public:
    explicit GridProperty(QtAbstractPropertyManager* manager) : QtProperty(manager) {}
};

} // namespace

QtAbstractPropertyManager::QtAbstractPropertyManager(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<QtProperty*>(); // for queued connections to the signals
}

QtAbstractPropertyManager::~QtAbstractPropertyManager()
{
    clear();
}

void QtAbstractPropertyManager::clear() const
{
    while (!m_properties.isEmpty())
        delete m_properties.first();
}

QtProperty* QtAbstractPropertyManager::addProperty(const QString& name)
{
    QtProperty* property = createProperty();
    if (!property)
        return nullptr;
    property->m_name = name;
    m_properties.append(property);
    initializeProperty(property);
    return property;
}

void QtAbstractPropertyManager::forgetProperty(QtProperty* property)
{
    if (!m_properties.removeOne(property))
        return;
    Q_EMIT propertyDestroyed(property);
    uninitializeProperty(property);
}

bool QtAbstractPropertyManager::hasValue(const QtProperty*) const
{
    return true;
}

bool QtAbstractPropertyManager::hasVariousValues(const QtProperty*) const
{
    return false;
}

QIcon QtAbstractPropertyManager::valueIcon(const QtProperty*) const
{
    return QIcon();
}

QString QtAbstractPropertyManager::valueText(const QtProperty*) const
{
    return QString();
}

QString QtAbstractPropertyManager::displayText(const QtProperty* property) const
{
    return valueText(property);
}

QLineEdit::EchoMode QtAbstractPropertyManager::echoMode(const QtProperty*) const
{
    return QLineEdit::Normal;
}

void QtAbstractPropertyManager::uninitializeProperty(QtProperty*) {}

QtProperty* QtAbstractPropertyManager::createProperty()
{
    return new GridProperty(this);
}
