#pragma once

#include "platform/db/dataset/FieldKind.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TKrvReportDesigner;
namespace db {
class Dataset;
class Field;
class SqlDialect;
} // namespace db
namespace grid {
class GridColumn;
class GridTableView;
} // namespace grid

// A criterion that locks one filter row to a value.
class TFixFilterCriteria
{
public:
    QString FieldName;
    QString Value;
    static TFixFilterCriteria CreateCriteria(const QString& AFieldName, const QString& AValue);
};

// The filter panel of a report: seven rows of field, first and last value,
// a free condition and a hotel list, turned into the WHERE text that wraps
// the report's SQL. Values the program adds are quoted or parsed; the free
// condition must be one condition.
class TfrmFilter : public QFrame
{
    Q_OBJECT

public:
    static constexpr int RowCount = 7;
    // What each row's editors are.
    enum class TEditorKind
    {
        Text,
        Date,
        Spin,
        Currency,
        CheckBox,
        Lookup
    };

    explicit TfrmFilter(QWidget* Owner = nullptr);
    ~TfrmFilter() override;

    void PrepareFilter(TKrvReportDesigner* ADesigner);
    // Empty when nothing is given; a value that is not a number or a free
    // condition that is not one condition is refused (message, then SilentAbort).
    QString GetWhere();
    void AssingSettings(TfrmFilter* AMaster);
    void CopyFrom(TfrmFilter* Source);
    void FreeAll();
    // Opens Q; an error is shown and swallowed. False when it failed.
    bool OpenQ(db::Dataset& Query);

    TKrvReportDesigner* Designer() const { return FDesigner; }
    // The dialect of the definition's connection (SQL Server without one).
    const db::SqlDialect& Dialect() const;
    db::Dataset* Q() const { return FQ.get(); }
    int QRecordLimit() const { return FQLimit; }
    grid::GridTableView* GridView() const;
    // The editor of row n (0-6), first or last value; null when the row has none.
    QWidget* RowEditor(int Row, bool Last) const;
    TEditorKind RowEditorKind(int Row) const;
    // Editor values as text (dates "MM.dd.yyyy"; empty when not given).
    static QString FilterValueText(const QWidget* Editor);
    static void SetEditorText(QWidget* Editor, const QString& Text);
    static void SetEditorValue(QWidget* Editor, const QVariant& Value);
    // One editor's value into another of the same row or panel.
    static void CopyEditorValue(const QWidget* From, QWidget* To);

    QList<TFixFilterCriteria> FixedFilterCriteria;

    // Components.
    QLabel* lblReportTitle;
    QToolButton* SpeedButton1;
    QGroupBox* GBKosul;
    std::array<QComboBox*, RowCount> TableCB;
    std::array<QWidget*, RowCount> EDeger;
    std::array<QWidget*, RowCount> EDegerS;
    std::array<QPushButton*, RowCount> BtnCopy;
    // butOp[1] .. butOp[6] (butOp[0] unused).
    std::array<QPushButton*, RowCount> butOp;
    QLineEdit* txtEkKosul;
    QPushButton* cxButton1;
    QLineEdit* txtOtelAdi;
    QProgressBar* mnuProgress;

    // Handlers.
    void repFieldsPropertiesEditValueChanged(QComboBox* Sender);
    void BtnCopyClick(int Row);
    void butOp1Click(QPushButton* Sender);
    void QFetchProgress(int Progress, int MaxProgress);
    void SpeedButton1Click() {}
    void txtOtelAdiPropertiesButtonClick() {}
    // True when the key was used.
    bool DateEditKeyDown(QWidget* Editor, QKeyEvent* Event);
    bool TextEditKeyDown(QWidget* Editor, QKeyEvent* Event);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TFieldItem
    {
        QString Caption;
        db::Field* Field;
    };
    void CreateComponents();
    void SetRowText(int Row, const QString& Text);
    void FillRowItems(int Row, int ItemCount);
    void ClearRowEditors(int Row);
    TEditorKind EditorKindFor(const db::Field& Field, const grid::GridColumn* Column) const;
    QWidget* MakeEditor(TEditorKind Kind, const grid::GridColumn* Column, QWidget* Panel);
    void ApplyDefault(QWidget* Editor, const grid::GridColumn* Column, bool Last);
    const db::Field* RowField(int Row) const;
    QString FieldCondition(const db::Field& Field, const QString& V1, const QString& V2) const;
    QString NumberLiteral(const db::Field& Field, const QString& Text) const;
    QString DateLiteral(const QString& Text) const;
    QString DateOperand(const QString& Operand, db::FieldKind Kind) const;
    QString HotelCondition() const;
    QString FreeCondition(const QString& SoFar) const;

    TKrvReportDesigner* FDesigner = nullptr;
    QHash<QString, grid::GridColumn*> FFields; // upper-cased field name -> column
    QPointer<QWidget> FGridView;               // a grid::GridTableView
    bool FOwnsGridView = true;
    std::unique_ptr<db::Dataset> FQ;
    int FQLimit = 1;
    QList<TFieldItem> FItems;
    std::array<TEditorKind, RowCount> FRowKinds{};
    bool FBuilding = false;
};
