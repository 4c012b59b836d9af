/*
 * Supplies the version, plug-in folder and message texts of a desktop product, and a manager that
 * reports product and plug-in as absent. The texts take their version from GetKelmoreVersion(),
 * while the manager logs the one passed to its constructor, so the two agree only if the caller
 * passes the same value.
 */
#include "KelmoreManager.h"

#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QDir>

namespace kvon {

QString KelmoreTranslator::GetKelmoreVersion()
{
    return QStringLiteral("2024");
}

// Builds the path beside the executable without checking that it exists. Qt needs the application
// object to exist before applicationDirPath() is called.
QString KelmoreTranslator::GetPluginFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("KelmorePlugin"));
}

// The version is filled in after the lookup, so the source text that serves as the translation key
// stays the same when the version changes.
QString KelmoreTranslator::ProductNotFoundText()
{
    return QCoreApplication::translate("KelmoreTranslator",
                                       "Kelmore %1 was not found on this machine. Local import of 3D model files "
                                       "is not available unless it is installed.")
        .arg(GetKelmoreVersion());
}

QString KelmoreTranslator::PluginMissingTitle()
{
    return QCoreApplication::translate("KelmoreTranslator", "Kelmore Plug-in Missing");
}

QString KelmoreTranslator::PluginMissingDetail()
{
    return QCoreApplication::translate("KelmoreTranslator",
                                       "The translation plug-in of Kelmore %1 is not installed.")
        .arg(GetKelmoreVersion());
}

QString KelmoreTranslator::PluginMissingComment()
{
    return QCoreApplication::translate("KelmoreTranslator",
                                       "Transfer the plug-in to Kelmore to import 3D model files locally.");
}

QString KelmoreTranslator::PluginInstalledText()
{
    return QCoreApplication::translate("KelmoreTranslator", "The Kelmore translation plug-in was installed.");
}

KelmoreManager::KelmoreManager(const QString& version)
    : m_version(version)
{
}

bool KelmoreManager::isProductFound() const
{
    return false;
}

bool KelmoreManager::isPluginReady() const
{
    return false;
}

bool KelmoreManager::copyPlugin(const QString& folder)
{
    KVON_LOG(Log::Warning, L"cannot install the plug-in from '" << folder.toStdWString() << L"': Kelmore "
                                                                 << m_version.toStdWString() << L" is not installed");
    return false;
}

} // namespace kvon
