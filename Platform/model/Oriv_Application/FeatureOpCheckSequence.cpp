/*
 * Combines the states of several checks into one state that is itself a check, so sequences can
 * nest. Each held check is linked both ways: its stateChanged signal calls evaluate(), and its
 * m_sequences list points back here so that a dying check can call forgetCheck(). Adding and
 * removing keep both links in step and then evaluate again.
 */
#include "FeatureOpCheckSequence.h"

#include <algorithm>

namespace kvon {

FeatureOpCheckSequence::FeatureOpCheckSequence()
{
    // A new check starts Undetermined; evaluating the still empty list turns that into Passing.
    evaluate();
}

FeatureOpCheckSequence::~FeatureOpCheckSequence()
{
    // The checks may outlive the sequence, so both links are cut; otherwise a check would later
    // call into a destroyed object.
    for (Member& member : m_members) {
        auto& sequences = member.check->m_sequences;
        sequences.erase(std::remove(sequences.begin(), sequences.end(), this), sequences.end());
        member.connection.disconnect(true);
    }
}

void FeatureOpCheckSequence::addCheck(IFeatureOpCheck* check)
{
    if (!check || check == this)
        return;
    if (std::any_of(m_members.begin(), m_members.end(), [check](const Member& m) { return m.check == check; }))
        return;
    signals::connection connection = check->stateChanged.connect([this](IFeatureOpCheck*) { evaluate(); });
    m_members.push_back(Member{check, connection});
    check->m_sequences.push_back(this);
    evaluate();
}

void FeatureOpCheckSequence::removeCheck(IFeatureOpCheck* check)
{
    auto it = std::find_if(m_members.begin(), m_members.end(), [check](const Member& m) { return m.check == check; });
    if (it == m_members.end())
        return;
    auto& sequences = check->m_sequences;
    sequences.erase(std::remove(sequences.begin(), sequences.end(), this), sequences.end());
    // No waiting: this may run inside a notification of the check itself.
    it->connection.disconnect(false);
    m_members.erase(it);
    evaluate();
}

void FeatureOpCheckSequence::forgetCheck(IFeatureOpCheck* check)
{
    // The destructor of the check calls this after emptying its own m_sequences, so only the entry
    // and connection held here remain to be dropped.
    auto it = std::find_if(m_members.begin(), m_members.end(), [check](const Member& m) { return m.check == check; });
    if (it == m_members.end())
        return;
    it->connection.disconnect(false);
    m_members.erase(it);
    evaluate();
}

void FeatureOpCheckSequence::evaluate()
{
    bool failing = false;
    bool pending = false;
    bool undetermined = false;
    for (const Member& member : m_members) {
        switch (member.check->state()) {
        case CheckState::Failing: failing = true; break;
        case CheckState::Pending: pending = true; break;
        case CheckState::Undetermined: undetermined = true; break;
        case CheckState::Passing: break;
        }
    }
    // Rank decides, not order: Passing, Undetermined and Pending together give Pending; one
    // Failing added gives Failing.
    const CheckState state = failing        ? CheckState::Failing
                             : pending      ? CheckState::Pending
                             : undetermined ? CheckState::Undetermined
                                            : CheckState::Passing;
    setState(state, false);
}

} // namespace kvon
