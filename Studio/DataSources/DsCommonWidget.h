#pragma once

// The strip at the top of the configuration dialog: name, kind of source,
// description and the feature class the sources import into.

#include "DsCfgWidget.h"

#include <QMap>

#include <string>

namespace kvon {

class MultiStringListValue;
class MultiStringValue;

class DsCommonWidget : public DsCfgWidget {
    Q_OBJECT

public:
    explicit DsCommonWidget(QWidget* parent);
    ~DsCommonWidget() override;

    QString caption() const override { return QString(); }
    int order() const override { return -1; }

public Q_SLOTS:
    bool update() override;
    virtual void onTypeModified();

Q_SIGNALS:
    // The user chose another target class; emitted before modified().
    void typeModified();

private:
    QMap<std::wstring, QString> m_classes;
    MultiStringValue* m_name = nullptr;
    MultiStringValue* m_description = nullptr;
    MultiStringValue* m_source = nullptr;
    MultiStringListValue* m_type = nullptr;
};

} // namespace kvon
