#pragma once

#include <Framework/FeatureOps/IFeatureOpCheckSingleton.h>

#include <signals.h>

#include <vector>

namespace kvon {

// Passes while the active document is read-only. Meaningful from the
// opening of a document (run level 3); undetermined again once it closes.
class ReadOnlyDocCheck : public IFeatureOpCheckSingleton<ReadOnlyDocCheck, IFeatureOpCheck> {
protected:
    ReadOnlyDocCheck() = default;
    ~ReadOnlyDocCheck() override;

private:
    friend class IFeatureOpCheckSingleton<ReadOnlyDocCheck, IFeatureOpCheck>;
    ReadOnlyDocCheck(const ReadOnlyDocCheck&) = delete;
    ReadOnlyDocCheck(ReadOnlyDocCheck&&) = delete;

    void initImpl() override;
    void update();

    std::vector<signals::connection> m_connections;
};

} // namespace kvon
