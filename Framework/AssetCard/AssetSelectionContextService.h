#pragma once

// The process's selection context: which asset, and which part of it, the
// user works on, as a path ("/intersection/region/") with parameters ("cid",
// "fid", "region_index", ...). Whoever changes it announces the change to
// everyone interested; the service only stores and compares contexts.
//
// Paths are kept in unified form, ending with "/". Main thread only.

#include <Oriv_Platform/ClassFeatureID.h>

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

namespace kvon {

class AssetSelectionContextService : public QObject {
    Q_OBJECT

public:
    using Params = QMap<QString, QVariant>;

    explicit AssetSelectionContextService(QObject* parent = nullptr);
    ~AssetSelectionContextService() override;

    static AssetSelectionContextService* Instance();

    static QString UnifyContextString(const QString& path);
    // Invalid unless the map holds both "cid" and "fid".
    static ClassFeatureID ClassFeatureIDFromParams(const Params& params);

    // Announces the new context unless it equals the current one.
    void changeContext(const QString& path, const Params& params);
    // With "cid" and "fid" of the identity; an invalid one changes nothing.
    void changeContext(const QString& path, const ClassFeatureID& id);
    // "/" without parameters.
    void reset();

    QString currentContext(Params& params) const;
    ClassFeatureID classFeatureID() const;
    bool isInContext(const QString& path) const;
    bool isInContext(const QString& path, const Params& params) const;
    // The current path lies at or below `path` and holds every given
    // parameter with an equal value (it may hold more).
    bool isInSubContext(const QString& path, const Params& params) const;

Q_SIGNALS:
    // Emitted after the new context is stored.
    void selectionContextChanged(QString path, QMap<QString, QVariant> params, QString oldPath,
                                 QMap<QString, QVariant> oldParams);

private:
    QString m_path;
    Params m_params;
};

} // namespace kvon
