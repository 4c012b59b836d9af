#pragma once

// The connection page of any provider of the feature store: the user picks
// the provider and types (or picks a file into) a connection string, which
// the generic provider connects.

#include "ConnectionWidget.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace kvon {

namespace api {
class GenericFdoDataProvider;
}

class GenericConnectionWidget : public ConnectionWidget {
    Q_OBJECT

public:
    GenericConnectionWidget(api::CoreModel* model, std::shared_ptr<api::GenericFdoDataProvider> provider,
                            QWidget* parent);
    ~GenericConnectionWidget() override;

    bool isReadyForConnect() const override;
    bool connectToSource(const Sink& sink) override;
    QString sourceName() const override;

    // The trimmed text when a key of it names a file; otherwise what the
    // provider makes of it (a bare path becomes its file).
    static QString connectionString(const QString& text, const QString& providerName);
    // Providers configured through "OGR: " or "SQLite:" take no configuration string.
    static bool takesConfiguration(const QString& providerName);

    const QStringList& lastErrors() const { return m_errors; }

public Q_SLOTS:
    void onSelectProvider(int idx);
    void onConnectionStringChanged(const QString& connectionString);
    void onChooseFile();

private:
    QString providerName() const;

    std::shared_ptr<api::GenericFdoDataProvider> m_generic;
    QComboBox* m_provider = nullptr;
    QLabel* m_configurationLabel = nullptr;
    QLineEdit* m_connection = nullptr;
    QLineEdit* m_configuration = nullptr;
    QStringList m_errors;
};

} // namespace kvon
