#pragma once

#include <Oriv_Application/IFeatureOpCheck.h>

#include <vector>

namespace kvon {

// A check that passes while every check in it passes (and when it is empty).
// Otherwise: Failing when one fails, else Pending when one is pending, else
// Undetermined. It does not own its checks; a check that is destroyed first
// leaves the sequence by itself.
class FeatureOpCheckSequence : public IFeatureOpCheck {
public:
    FeatureOpCheckSequence();
    ~FeatureOpCheckSequence() override;

    // Null, the sequence itself and a check already held are ignored.
    virtual void addCheck(IFeatureOpCheck* check);
    virtual void removeCheck(IFeatureOpCheck* check);

private:
    friend class IFeatureOpCheck;
    struct Member {
        IFeatureOpCheck* check;
        signals::connection connection;
    };

    void forgetCheck(IFeatureOpCheck* check);
    void evaluate();

    std::vector<Member> m_members;
};

} // namespace kvon
