#pragma once

// The configuration of the outside geometry engine that may sit beside the
// generator worker. This build has no such engine and no registry: the
// configuration is read when present, and the engine counts as not
// installed.

#include <string>

namespace kvon {

class StavroCoreEngineConfig {
public:
    // Reads "ParametricGenerator/Tobrin Server/Configuration/Vorn.xml" of the
    // application folder; every field stays empty when it cannot be read.
    StavroCoreEngineConfig();
    explicit StavroCoreEngineConfig(const std::wstring& configurationFile);

    const std::wstring& key() const { return m_key; }
    const std::wstring& client() const { return m_client; }
    const std::wstring& clientVersion() const { return m_clientVersion; }
    const std::wstring& registryKey() const { return m_registryKey; }

    // Always false: there is no registry to record an installation here.
    static bool IsStavroVornInstalled();

private:
    void read(const std::wstring& configurationFile);

    std::wstring m_key;
    std::wstring m_client;
    std::wstring m_clientVersion;
    std::wstring m_registryKey;
};

} // namespace kvon
