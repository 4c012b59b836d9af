#include "QtGroupPropertyManager.h"

QtGroupPropertyManager::QtGroupPropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent)
{
}

QtGroupPropertyManager::~QtGroupPropertyManager()
{
    clear();
}

bool QtGroupPropertyManager::hasValue(const QtProperty*) const
{
    return false;
}

void QtGroupPropertyManager::initializeProperty(QtProperty*) {}

void QtGroupPropertyManager::uninitializeProperty(QtProperty*) {}
