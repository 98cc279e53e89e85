/*
 * Shows the files of a folder through two views stacked on one model and one selection, so
 * changing the style keeps both the rows and what is selected. The root and the mask are the only
 * inputs of Refresh, which rebuilds all rows from disk; nothing watches the folder, so callers
 * must refresh after changing it. The first column of a row also carries the file's full path,
 * from which the selected paths are read.
 */
#include "forms/documents/ShellListView.h"

#include "platform/ui/RadioGroup.h"

#include <QBoxLayout>

#include <QDateTime>
#include <QDir>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QLocale>
#include <QStandardItemModel>
#include <QTreeView>

TShellListView::TShellListView(QWidget* Parent) : QStackedWidget(Parent)
{
    FModel = new QStandardItemModel(0, 4, this);
    FModel->setHorizontalHeaderLabels({QStringLiteral("Ad"), QStringLiteral("Boyut"), QStringLiteral("Tür"),
                                       QStringLiteral("Değiştirilme")});
    ListView = new QListView(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ReportView = new QTreeView(this);
    ReportView->setObjectName(QStringLiteral("ReportView"));
    ReportView->setRootIsDecorated(false);
    ListView->setModel(FModel);
    ReportView->setModel(FModel);
    // Must follow both setModel calls, because setModel gives a view a new selection model and
    // would undo the sharing.
    ReportView->setSelectionModel(ListView->selectionModel());
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(ListView), static_cast<QAbstractItemView*>(ReportView)}) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Whole rows are selected even in the icon and list views, which show one column;
        // SelectedPaths relies on this, since isRowSelected needs every column of the row
        // selected.
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    addWidget(ListView);
    addWidget(ReportView);
    SetViewStyle(ViewStyle::Report);
}

void TShellListView::SetRoot(const QString& Folder)
{
    // SetRoot and SetMask each re-read the folder at once, so setting both lists it twice.
    FRoot = Folder;
    Refresh();
}

void TShellListView::SetMask(const QString& Mask)
{
    FMask = Mask;
    Refresh();
}

// Report switches to the tree view; the other two styles share the list view, which is
// reconfigured before it is brought to the front.
void TShellListView::SetViewStyle(ViewStyle Style)
{
    FStyle = Style;
    if (Style == ViewStyle::Report) {
        setCurrentWidget(ReportView);
        return;
    }
    const bool icons = Style == ViewStyle::Icon;
    ListView->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
    ListView->setIconSize(icons ? QSize(48, 48) : QSize(16, 16));
    ListView->setFlow(icons ? QListView::LeftToRight : QListView::TopToBottom);
    ListView->setWrapping(true);
    ListView->setResizeMode(QListView::Adjust);
    setCurrentWidget(ListView);
}

void TShellListView::SetViewStyleIndex(int Index)
{
    // The order must match the view choice filled in AddDocumentsList: 0 is Icon, 1 List, 2
    // Report. An index of -1 (no choice) keeps the current style.
    static constexpr ViewStyle styles[] = {ViewStyle::Icon, ViewStyle::List, ViewStyle::Report};
    if (Index >= 0 && Index < int(std::size(styles))) SetViewStyle(styles[Index]);
}

void TShellListView::Refresh()
{
    // Removing rows instead of clearing the model keeps the column headings. The selection goes
    // with the rows.
    FModel->removeRows(0, FModel->rowCount());
    // An empty path would make QDir stand for the current directory and list its files.
    if (FRoot.isEmpty()) return;
    QDir folder(FRoot);
    const QStringList masks = FMask.isEmpty() ? QStringList() : QStringList{FMask};
    // Subfolders are left out; names are sorted without regard to case.
    const QFileInfoList files =
        folder.entryInfoList(masks, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    QFileIconProvider icons;
    const QLocale locale;
    for (const QFileInfo& file : files) {
        auto* name = new QStandardItem(icons.icon(file), file.fileName());
        name->setData(file.absoluteFilePath(), Qt::UserRole);
        auto* size = new QStandardItem(locale.formattedDataSize(file.size()));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The model takes ownership of the items. The type is the last suffix in capitals, so
        // "a.tar.gz" shows "GZ".
        FModel->appendRow({name, size, new QStandardItem(file.suffix().toUpper()),
                           new QStandardItem(locale.toString(file.lastModified(), QLocale::ShortFormat))});
    }
}

QStringList TShellListView::FileNames() const
{
    QStringList names;
    for (int row = 0; row < FModel->rowCount(); ++row)
        names << FModel->item(row)->text();
    return names;
}

QStringList TShellListView::SelectedPaths() const
{
    QStringList paths;
    for (int row = 0; row < FModel->rowCount(); ++row) {
        // The selection model is shared, so this also holds for rows selected in the report view.
        if (ListView->selectionModel()->isRowSelected(row, QModelIndex()))
            paths << FModel->item(row)->data(Qt::UserRole).toString();
    }
    return paths;
}

// Replaces the current selection. Names are compared exactly, including case, and those not listed
// are ignored.
void TShellListView::SelectFiles(const QStringList& Names)
{
    QItemSelectionModel* selection = ListView->selectionModel();
    selection->clearSelection();
    for (int row = 0; row < FModel->rowCount(); ++row) {
        if (Names.contains(FModel->item(row)->text()))
            selection->select(FModel->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Returns the list already placed in the layout, but the view choice only created, through the
// reference. Both belong to the layout's parent widget, so the layout must already be installed on
// one.
TShellListView* AddDocumentsList(QBoxLayout& Layout, ui::RadioGroup*& ViewChoice)
{
    QWidget* panel = Layout.parentWidget();
    auto* list = new TShellListView(panel);
    list->setObjectName(QStringLiteral("SLV"));
    Layout.addWidget(list, 1);
    ViewChoice = new ui::RadioGroup(QString(), panel);
    ViewChoice->setObjectName(QStringLiteral("rgtip"));
    for (const char* view : {"Resim", "Liste", "Detay"})
        ViewChoice->addItem(QString::fromLatin1(view));
    // Agrees with the Report style the list starts in; callers connect the signal later, so this
    // sets no style itself.
    ViewChoice->setItemIndex(2);
    return list;
}
