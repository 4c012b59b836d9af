#pragma once

#include <Oriv_TileCache/ITileCacheStorage.h>

#include <QString>

namespace kvon {

// Tile caches in a folder on disk: <folder>/<proposal>/<layer>/ holds a
// cache's tiles and its transaction id. Proposal and layer names are encoded
// into single folder names, so no name reaches outside the folder.
class TileCacheStorage : public ITileCacheStorage {
public:
    explicit TileCacheStorage(const QString& folder);
    ~TileCacheStorage() override;

    const QString& folder() const { return m_folder; }

    std::unique_ptr<ITileCache> openTileCache(const std::wstring& id, const std::wstring& proposal) override;
    void clear(const wchar_t* proposal) override;
    void removeProposal(const std::wstring& proposal) override;

    // The folder name a proposal or layer name is stored under.
    static QString EncodeName(const std::wstring& name);

private:
    QString m_folder;
};

} // namespace kvon
