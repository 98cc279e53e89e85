#include "services/sms/SmsRecipientGrid.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>

namespace {

// The selected rows of an item view, taken when the walk starts.
class TItemViewRecipients : public TSmsRecipientGrid
{
public:
    explicit TItemViewRecipients(QAbstractItemView* View) : FView(View)
    {
        if (QItemSelectionModel* selection = View->selectionModel()) FRows = selection->selectedRows();
        std::sort(FRows.begin(), FRows.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    }

    int SelectedRowCount() const override { return int(FRows.size()); }

    void FocusSelectedRow(int Index) override
    {
        // Moving the focus keeps the selection.
        FView->selectionModel()->setCurrentIndex(FRows.at(Index), QItemSelectionModel::NoUpdate);
    }

private:
    QAbstractItemView* FView;
    QModelIndexList FRows;
};

} // namespace

// TODO: GridTableView (a phone book grid that is no item view needs an adapter of its own here)
std::unique_ptr<TSmsRecipientGrid> RecipientGridOf(QWidget* PhoneBook)
{
    auto* view = PhoneBook ? PhoneBook->findChild<QAbstractItemView*>(QStringLiteral("DBG")) : nullptr;
    if (!view) return nullptr;
    return std::make_unique<TItemViewRecipients>(view);
}
