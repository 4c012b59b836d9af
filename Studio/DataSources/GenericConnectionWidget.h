#pragma once

// The connection page of any registered feature-data provider: the user
// picks the provider and types (or picks a file into) a connection string.

#include "ConnectionWidget.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace kvon {

class GenericConnectionWidget : public ConnectionWidget {
    Q_OBJECT

public:
    GenericConnectionWidget(api::CoreModel* model, QWidget* parent);
    ~GenericConnectionWidget() override;

    bool isReadyForConnect() const override;
    bool connectToSource(const Sink& sink) override;
    QString sourceName() const override;

    // The trimmed text when a key of it names a file; otherwise the text is
    // taken as the path of the provider's file.
    static QString connectionString(const QString& text);
    // Providers configured through "OGR: " or "SQLite:" take no configuration string.
    static bool takesConfiguration(const QString& providerName);

    const QStringList& lastErrors() const { return m_errors; }

public Q_SLOTS:
    void onSelectProvider(int idx);
    void onConnectionStringChanged(const QString& connectionString);
    void onChooseFile();

private:
    QString providerName() const;

    QComboBox* m_provider = nullptr;
    QLabel* m_configurationLabel = nullptr;
    QLineEdit* m_connection = nullptr;
    QLineEdit* m_configuration = nullptr;
    QStringList m_errors;
};

} // namespace kvon
