#pragma once

// A request to the cloud service. Execute runs it, true on success, after
// which the operation holds its result; an operation run asynchronously
// announces its end with OperationFinished instead.

#include <QObject>

namespace kvon {

class HttpOperationBase : public QObject {
    Q_OBJECT

public:
    explicit HttpOperationBase(QObject* parent = nullptr);
    ~HttpOperationBase() override;

    virtual bool Execute() = 0;

Q_SIGNALS:
    void OperationFinished();
};

} // namespace kvon
