#pragma once

// The manager of a model's parametric part instances, as the model core asks
// for one per thread. It keeps the folders it was made with and makes its
// cache folder below the resource cache folder. This build has no worker
// that generates parametric parts: the requests answer nothing (empty file
// names), which callers take as a failed generation.

#include <Oriv_Json/Dom.h>

#include <string>
#include <vector>

namespace kvon {

struct AssemblyGenerationInfo;

class ParametricInstanceManager {
public:
    ParametricInstanceManager(std::wstring modelDataFolder, std::wstring resourceDataPath,
                              std::wstring resourceCacheFolder);
    virtual ~ParametricInstanceManager() = default;

    const std::wstring& modelDataFolder() const { return m_modelDataFolder; }
    const std::wstring& resourceDataPath() const { return m_resourceDataPath; }
    const std::wstring& resourceCacheFolder() const { return m_resourceCacheFolder; }
    // "ParametricInstances/" below the resource cache folder; empty without one.
    const std::wstring& cacheFolder() const { return m_cacheFolder; }

    // Carried by every request as "ContentDomain" when not empty.
    void setContentDomain(const std::wstring& domain) { m_contentDomain = domain; }
    const std::wstring& contentDomain() const { return m_contentDomain; }

    // The cross sections of one size for the overrides `params`, into
    // `result`; the name of the file they came from, empty on failure.
    virtual std::wstring getA2D(const std::wstring& familyId, const std::wstring& sizeId, const Dom& params,
                                Dom& result) const;
    // A series: `differences[i]` against the request before it, `full[i]`
    // complete. `names[i]` stays empty for a request not obtained.
    virtual bool getMultipleA2D(const std::wstring& familyId, const std::wstring& sizeId,
                                const std::vector<Dom>& differences, const std::vector<Dom>& full, const Dom& defaults,
                                std::vector<Dom>& results, std::vector<std::wstring>* names) const;
    // Geometry files of a series, one name per request (empty when not made).
    virtual std::vector<std::wstring> getMultipleSFF(const std::wstring& familyId, const std::wstring& sizeId,
                                                     const std::vector<Dom>& differences, const std::vector<Dom>& full,
                                                     const Dom& defaults,
                                                     const std::vector<const AssemblyGenerationInfo*>& infos,
                                                     bool retrieveParams);

private:
    std::wstring m_modelDataFolder;
    std::wstring m_resourceDataPath;
    std::wstring m_resourceCacheFolder;
    std::wstring m_cacheFolder;
    std::wstring m_contentDomain;
};

} // namespace kvon
