#include "StavroCoreEngineConfig.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Xml/DomReaderXml.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

namespace kvon {

namespace {

constexpr qint64 EngineConfigMaxBytes = 1024 * 1024;

} // namespace

StavroCoreEngineConfig::StavroCoreEngineConfig()
{
    read(File::ConcatPaths(File::ApplicationFolder(), L"ParametricGenerator/Tobrin Server/Configuration/Vorn.xml"));
}

StavroCoreEngineConfig::StavroCoreEngineConfig(const std::wstring& configurationFile)
{
    read(configurationFile);
}

void StavroCoreEngineConfig::read(const std::wstring& configurationFile)
{
    QFile file(QString::fromStdWString(configurationFile));
    if (QFileInfo(file).isSymLink() || !file.open(QIODevice::ReadOnly) || file.size() > EngineConfigMaxBytes)
        return;
    Dom value;
    if (!DomReaderXml::FromString(file.readAll().toStdString(), value))
        return;
    const Dom& config = value["VornConfiguration"];
    if (!config.isObject())
        return;
    auto text = [&](const char* name) { return QString::fromStdString(config[name].asString()).toStdWString(); };
    m_key = text("key");
    m_client = text("client");
    m_clientVersion = text("clientversion");
    if (!m_key.empty() && !m_clientVersion.empty())
        m_registryKey = L"SOFTWARE\\Corvane\\StavroEngine\\" + m_clientVersion + L"\\" + m_key;
}

bool StavroCoreEngineConfig::IsStavroVornInstalled()
{
    return false;
}

} // namespace kvon
