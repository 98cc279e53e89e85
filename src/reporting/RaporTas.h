#pragma once

#include "forms/base/FormMLU.h"
#include "forms/dialogs/AlanSec.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace db {
class Dataset;
}
namespace db {
class DataSource;
}
namespace grid {
class GridTableView;
}

// The legacy report designer: line 1 of MM is the SQL, the rest a text
// layout; the SQL runs into a grid, the grid's columns make a layout, and
// the whole is saved as an RPR file.
class TFRaporTas : public TFormML, public TAlanSecTarget
{
    Q_OBJECT

public:
    explicit TFRaporTas(QWidget* Owner = nullptr);
    ~TFRaporTas() override;

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    // F2: guard, macros, audit row, then the statement runs into the grid.
    void ASQLRunExecute();
    // F3: appends the layout of the grid's visible columns.
    void TasarmHazrla1Click();
    // F5: the text saved in the RPR folder under a chosen name.
    void N4RaporTasarmnKaydet1Click();
    void TableCBDropDown();
    void SQLOlutur2Click();
    void BtnAlanSecClick();
    void BitBtn1Click();
    void cb1Click();

    // TAlanSecTarget
    QString ChosenTable() const override;
    QStringList TableFields(const QString& Table) override;
    void SetSqlLine(const QString& Sql) override;

    // The first line of MM.
    QString SqlLine() const;
    // The layout lines F3 appends for the grid's visible columns.
    QStringList TemplateLines() const;

    QPlainTextEdit* MM;
    QComboBox* tableCB;
    QLabel* RCLABEL;
    QPushButton* BitBtn2;
    QPushButton* BtnAlanSec;
    QCheckBox* cb1;
    QCheckBox* CBOto;
    QLineEdit* EBaslik;
    grid::GridTableView* DBG;
    std::unique_ptr<db::Dataset> q;
    db::DataSource* ds;

private:
    QString ExpandDesignerMacros(const QString& Sql) const;
};

extern TFRaporTas* FRaporTas;

// The designer on a command text, modally (the list forms' "Rapor Tasarım").
void ShowLegacyDesigner(const QString& CommandText);
