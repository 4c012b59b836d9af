#pragma once

// The proposals of a model: named lines of revisions over the change
// journal (internal to Oriv_Data; other code uses Database's proposal
// members). Every journal step is also a revision: kvon_rev(id, parent,
// parent2, changeset, time, text) holds the changeset from its parent,
// kvon_rev_file(id, path, before_sha1, after_sha1) its files (contents in
// kvon_blob). kvon_proposal(name, head, created) names the head of each
// proposal; kvon_meta "ActiveProposal" the active one (none: "master").
// The active proposal's head is always the journal's last commit id.
// The tables appear with the first step (or proposal operation) of a model.
//
// Switching applies the changesets between the two heads (inverted up to
// their common revision, then forward) and rewrites the changed files, in
// one transaction; the undo history is forgotten and the new head becomes
// the journal's baseline.

#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class ChangeJournal;
class IDiffReadCallback;
struct DiffStat;

struct ProposalFileChange {
    QString path;   // relative to the files folder
    QString before; // sha1; empty: did not exist
    QString after;  // sha1; empty: removed
};

class ProposalStore {
public:
    using TableLookup = std::function<std::shared_ptr<const fdo::TableDef>(const std::wstring&)>;
    static const wchar_t* const Master; // L"master"

    // A name a proposal may have: 1..64 characters, no control character,
    // none of / \ : * ? " ' < > |, not starting or ending with a space or a
    // dot. "master" always exists and is never created.
    static bool ValidName(const std::wstring& name);

    // Journal hooks, run inside the journal's transaction on the writer:
    // a new step `id` on top of `parent`, and a move of the active head
    // from one state to another by an applied changeset (undo, redo, flush).
    static bool RecordStep(const fdo::Database& w, const std::string& parent, const std::string& id,
                           const QByteArray& cs, const std::vector<ProposalFileChange>& files,
                           const std::string& text);
    static bool MoveHead(const fdo::Database& w, const std::string& from, const std::string& to,
                         const QByteArray& cs, const std::vector<ProposalFileChange>& files);
    // Blobs that revisions still name (kept by the journal's clean-up).
    static bool HasTables(const fdo::Database& c);

    // Readers (any connection of the model).
    static bool List(const fdo::Database& c, std::vector<std::wstring>& names, std::wstring& active);
    static std::wstring Active(const fdo::Database& c);
    // A revision by name: "head"/"HEAD" (the active head), a proposal's
    // name (its head) or a 40-hex id the store knows.
    static bool Resolve(const fdo::Database& c, const std::wstring& ref, std::string& id);
    static bool MergeBase(const fdo::Database& c, const std::string& a, const std::string& b, std::string& out);
    // The time of a revision (seconds since 1970, UTC) and its text.
    static bool RevisionInfo(const fdo::Database& c, const std::string& id, int64_t& time, std::string& text);
    // The changeset from revision `from` to `to` and the changed files
    // (path -> sha1 at `from`, sha1 at `to`; empty: absent).
    static bool Changes(const fdo::Database& c, const std::string& from, const std::string& to, QByteArray& cs,
                        std::map<QString, std::pair<QString, QString>>& files);

    ProposalStore(fdo::Database& writer, ChangeJournal& journal, TableLookup lookup);

    // Each first closes pending changes into a step. Failures change nothing.
    bool Create(const std::wstring& name);   // branches the active head; makes it active
    bool Switch(const std::wstring& name, DiffStat& diff);
    // Applies what `from` changed since its merge base with the active
    // proposal. A row changed on both sides is a conflict: each is reported
    // to `conflicts` and nothing is merged (false).
    bool Merge(const std::wstring& from, DiffStat& diff, IDiffReadCallback* conflicts);
    bool Delete(const std::wstring& name); // not "master", not the active one
    // Reports every change from one revision to another (see Resolve).
    bool Diff(const std::wstring& from, const std::wstring& to, IDiffReadCallback& reader);

private:
    bool prepare(); // closes pending changes, makes the tables
    fdo::Database& m_w;
    ChangeJournal& m_journal;
    TableLookup m_lookup;
};

} // namespace kvon
