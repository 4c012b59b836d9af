#pragma once

// Group rows: a caption over sub-properties, without a value.

#include <Framework/PropertyBrowser/QtAbstractPropertyManager.h>

class QtGroupPropertyManager : public QtAbstractPropertyManager {
    Q_OBJECT
public:
    explicit QtGroupPropertyManager(QObject* parent = nullptr);
    ~QtGroupPropertyManager() override;

protected:
    bool hasValue(const QtProperty* property) const override;
    void initializeProperty(QtProperty* property) override;
    void uninitializeProperty(QtProperty* property) override;
};
