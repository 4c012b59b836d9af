#pragma once

// A function of the editor whose text comes from an interaction (drawing in
// a view, say) rather than from typing. The editor calls execute(), waits for
// succeeded() or canceled() and then inserts getResult() (after success only).

#include <QObject>
#include <QString>

namespace kvon {

class AFunctionCallback : public QObject {
    Q_OBJECT

public:
    explicit AFunctionCallback(const QString& name, QObject* parent = nullptr);
    ~AFunctionCallback() override;

    const QString& name() const { return m_name; }

    virtual bool execute() = 0;
    virtual QString getResult() = 0;

    void emitSucceeded();
    void emitCanceled();

Q_SIGNALS:
    void succeeded();
    void canceled();

private:
    QString m_name;
};

} // namespace kvon
