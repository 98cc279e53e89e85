#include "services/sms/SmsRecipientGrid.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/grid/view/GridTableView.h"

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

// The selected records of the address book's grid view, taken when the walk
// starts; focusing one moves the view's dataset to it.
class TGridViewRecipients : public TSmsRecipientGrid
{
public:
    explicit TGridViewRecipients(grid::GridTableView* View) : FView(View), FRows(View->selectedBookmarks()) {}

    int SelectedRowCount() const override { return int(FRows.size()); }

    void FocusSelectedRow(int Index) override
    {
        if (db::Dataset* dataSet = FView->dataset()) dataSet->gotoBookmark(FRows.at(Index));
    }

private:
    grid::GridTableView* FView;
    QList<db::Bookmark> FRows;
};

} // namespace

std::unique_ptr<TSmsRecipientGrid> RecipientGridOf(QWidget* PhoneBook)
{
    if (!PhoneBook) return nullptr;
    if (auto* grid = PhoneBook->findChild<grid::GridTableView*>(QStringLiteral("DBG")))
        return std::make_unique<TGridViewRecipients>(grid);
    auto* view = PhoneBook->findChild<QAbstractItemView*>(QStringLiteral("DBG"));
    if (!view) return nullptr;
    return std::make_unique<TItemViewRecipients>(view);
}
