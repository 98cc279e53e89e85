#pragma once

#include <QDialog>
#include <QStringList>
#include <array>

class QAction;
class QComboBox;
class QListWidget;
class QPushButton;
class QTabWidget;
namespace db {
class Connection;
}

// Writes a first SQL for a report: a table or view of the connection, the
// ticked fields in the chosen order and up to six sort fields.
class TFReportingTableWizard : public QDialog
{
    Q_OBJECT

public:
    static constexpr int SortCount = 6;
    static const QString AllFieldsText; // "* (Tümü)"

    explicit TFReportingTableWizard(db::Connection* Cnn, QWidget* Parent = nullptr);

    // Modal; on OK Sql takes the built text, on cancel it is left as it was.
    static void ShowWizard(db::Connection* Cnn, QString& Sql);

    void RefreshTableList();
    void txtTablesPropertiesEditValueChanged();
    // A field item's new check state (Index in the list: "* (Tümü)" first, then the sorted fields).
    void lstFieldsClickCheck(int Index, bool Checked);
    void AUpExecute();
    void ADownExecute();
    void ARemoveExecute();
    void UpdateActions();
    QString BuildSelectSql() const;

    // Entries joined with ","; an entry holding a blank, comma or double quote
    // is enclosed in double quotes with inner double quotes doubled.
    static QString CommaText(const QStringList& Entries);
    // A catalogue name as SQL reads it: bracketed when it is not a plain
    // identifier or is a reserved word.
    static QString SqlName(const QString& Name);
    // The visible fields in output order.
    QStringList VisibleFields() const;

    // Components.
    QComboBox* txtTables;
    QPushButton* btnRefresh;
    QTabWidget* pcFields;
    QListWidget* lstFields;
    QListWidget* lstVisibleFlds;
    QAction* AUp;
    QAction* ADown;
    QAction* ARemove;
    std::array<QComboBox*, SortCount> txtSort;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    // The chosen table's field names in catalogue order.
    QStringList repFieldList;

private:
    void CreateComponents();
    QStringList TableFields(const QString& Table) const;
    void MoveSelected(int Step);
    int FieldItemIndex(const QString& Field) const;
    void AddFieldItem(const QString& Name, int Row);
    // The item at Index is "* (Tümü)".
    bool IsAllFieldsItem(int Index) const;

    db::Connection* FCnn;
    bool FFilling = false;
};
