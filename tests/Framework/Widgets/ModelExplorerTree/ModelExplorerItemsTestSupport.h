#pragma once

#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/FeatureOps/WriteableDocCheck.h>

#include <QList>
#include <QStandardItem>

#include <vector>

namespace kvon::mxtest {

// Makes the process's ModelCanBeEditedByUser check pass or fail for the life
// of the scope: no document is open in these tests, so its writeable-document
// member is swapped for a check of fixed state, and put back afterwards.
class ModelEditingScope {
public:
    explicit ModelEditingScope(bool editable)
        : m_fixed(editable ? CheckState::Passing : CheckState::Failing)
    {
        editing().removeCheck(&WriteableDocCheck::Get());
        editing().addCheck(&m_fixed);
    }
    ~ModelEditingScope()
    {
        editing().removeCheck(&m_fixed);
        editing().addCheck(&WriteableDocCheck::Get());
    }
    ModelEditingScope(const ModelEditingScope&) = delete;
    ModelEditingScope& operator=(const ModelEditingScope&) = delete;

private:
    struct FixedCheck : IFeatureOpCheck {
        explicit FixedCheck(CheckState state) { setState(state, true); }
    };
    static ModelCanBeEditedByUser& editing()
    {
        return IFeatureOpCheckSingleton<ModelCanBeEditedByUser, FeatureOpCheckSequence>::Get();
    }

    FixedCheck m_fixed;
};

// The flags of the cells that createRow builds.
constexpr int EmptyCell = Qt::ItemIsSelectable;
constexpr int CheckCell = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
constexpr int LockedSelectabilityCell = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

// The flags of columns 1 to 5 of a row.
inline std::vector<int> cellFlags(const QList<QStandardItem*>& row)
{
    std::vector<int> flags;
    for (int column = 1; column < row.size(); ++column)
        flags.push_back(int(row[column]->flags()));
    return flags;
}

} // namespace kvon::mxtest
