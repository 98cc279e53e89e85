#pragma once

#include <QStackedWidget>
#include <QStringList>

class QBoxLayout;
class QListView;
class QStandardItemModel;
class QTreeView;
namespace ui {
class RadioGroup;
}

// The files of one folder (hidden ones too) in large icons, a list or a
// detailed report; a mask limits the names shown. Re-read with refresh().
class TShellListView : public QStackedWidget
{
    Q_OBJECT

public:
    enum class ViewStyle
    {
        Icon,
        List,
        Report
    };

    explicit TShellListView(QWidget* Parent = nullptr);

    void SetRoot(const QString& Folder);
    const QString& Root() const { return FRoot; }
    // A file mask ("123*"); empty shows every file.
    void SetMask(const QString& Mask);
    void SetViewStyle(ViewStyle Style);
    ViewStyle Style() const { return FStyle; }
    // The style of a view choice "Resim", "Liste", "Detay" (0 to 2); others change nothing.
    void SetViewStyleIndex(int Index);
    void Refresh();

    // The file names shown, in order.
    QStringList FileNames() const;
    // The full paths of the selected files, in list order.
    QStringList SelectedPaths() const;
    // Selects the files of these names (tests, and keyboard-free callers).
    void SelectFiles(const QStringList& Names);

    QListView* ListView;
    QTreeView* ReportView;

private:
    QStandardItemModel* FModel;
    QString FRoot;
    QString FMask;
    ViewStyle FStyle = ViewStyle::Report;
};

// The documents windows' file list "SLV", added to Layout's widget with the
// view choice "rgtip" ("Resim", "Liste", "Detay"; Detay chosen) for the caller to place.
TShellListView* AddDocumentsList(QBoxLayout& Layout, ui::RadioGroup*& ViewChoice);
