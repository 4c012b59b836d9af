#pragma once

// The change notifications of one model's styles. The wrapper owns it and
// hands it out shared; listeners connect to it and keep no reference.
//
// Main thread only.

#include <QObject>
#include <QString>

namespace kvon {

class StyleModel : public QObject {
    Q_OBJECT

public:
    explicit StyleModel(QObject* parent = nullptr);
    ~StyleModel() override;

Q_SIGNALS:
    void styleAdded(const QString& styleId);
    void styleChanged(const QString& styleId);
    void styleDeleted(const QString& styleId);
    void styleRenamed(const QString& oldId, const QString& newId);
    void catalogAdded(const QString& catalogId);
    void catalogDeleted(const QString& catalogId);
    void catalogRenamed(const QString& oldId, const QString& newId);
    // The styles were read again as a whole: whatever lists them reads them anew.
    void collectionRefreshed();
};

} // namespace kvon
