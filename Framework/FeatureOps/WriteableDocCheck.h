#pragma once

#include <Framework/FeatureOps/IFeatureOpCheckSingleton.h>

#include <signals.h>

#include <vector>

namespace kvon {

// The negation of ReadOnlyDocCheck: passes while the active document can be
// written. Undetermined and pending states are taken over as they are.
class WriteableDocCheck : public IFeatureOpCheckSingleton<WriteableDocCheck, IFeatureOpCheck> {
protected:
    WriteableDocCheck() = default;
    ~WriteableDocCheck() override;

private:
    friend class IFeatureOpCheckSingleton<WriteableDocCheck, IFeatureOpCheck>;
    WriteableDocCheck(const WriteableDocCheck&) = delete;
    WriteableDocCheck(WriteableDocCheck&&) = delete;

    void initImpl() override;

    std::vector<signals::connection> m_connections;
};

} // namespace kvon
