/*
 * Holds one current path with its parameters and funnels every change through the
 * path-and-parameters changeContext(), which normalises the path, drops a change that alters
 * nothing and signals the rest with new and old state. The identity overload and reset() only
 * build arguments for it. The query methods normalise their path the same way, so "/a" and "/a/"
 * compare equal.
 */
#include "AssetSelectionContextService.h"

namespace kvon {

AssetSelectionContextService::AssetSelectionContextService(QObject* parent) : QObject(parent) {}

AssetSelectionContextService::~AssetSelectionContextService() = default;

AssetSelectionContextService* AssetSelectionContextService::Instance()
{
    // Created on the first call and shared after that; the static owns it, so callers must not
    // delete it.
    static AssetSelectionContextService service;
    return &service;
}

QString AssetSelectionContextService::UnifyContextString(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

ClassFeatureID AssetSelectionContextService::ClassFeatureIDFromParams(const Params& params)
{
    const auto cid = params.constFind(QStringLiteral("cid"));
    const auto fid = params.constFind(QStringLiteral("fid"));
    if (cid == params.constEnd() || fid == params.constEnd())
        return ClassFeatureID();
    return ClassFeatureID(ClassID(cid->toInt()), fid->toLongLong());
}

void AssetSelectionContextService::changeContext(const QString& path, const Params& params)
{
    const QString unified = UnifyContextString(path);
    if (unified == m_path && params == m_params)
        return;
    // The old values are copied before the members are overwritten, and the members are set before
    // the signal, so a slot that asks the service sees the new context.
    const QString oldPath = m_path;
    const Params oldParams = m_params;
    m_path = unified;
    m_params = params;
    Q_EMIT selectionContextChanged(m_path, m_params, oldPath, oldParams);
}

void AssetSelectionContextService::changeContext(const QString& path, const ClassFeatureID& id)
{
    if (!id.isValid())
        return;
    Params params;
    params.insert(QStringLiteral("cid"), int(id.classID));
    params.insert(QStringLiteral("fid"), qlonglong(id.featureID));
    changeContext(path, params);
}

void AssetSelectionContextService::reset()
{
    changeContext(QStringLiteral("/"), Params());
}

QString AssetSelectionContextService::currentContext(Params& params) const
{
    params = m_params;
    return m_path;
}

ClassFeatureID AssetSelectionContextService::classFeatureID() const
{
    return ClassFeatureIDFromParams(m_params);
}

bool AssetSelectionContextService::isInContext(const QString& path) const
{
    return UnifyContextString(path) == m_path;
}

bool AssetSelectionContextService::isInContext(const QString& path, const Params& params) const
{
    return isInContext(path) && params == m_params;
}

bool AssetSelectionContextService::isInSubContext(const QString& path, const Params& params) const
{
    // The trailing "/" makes this a match on whole segments: "/inter" becomes "/inter/" and does
    // not match "/intersection/region/", while "/intersection" does.
    if (!m_path.startsWith(UnifyContextString(path)))
        return false;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        const auto found = m_params.constFind(it.key());
        if (found == m_params.constEnd() || *found != it.value())
            return false;
    }
    return true;
}

} // namespace kvon
