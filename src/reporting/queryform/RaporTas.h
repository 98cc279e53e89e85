#pragma once

#include "reporting/settings/ReportingGlobals.h"

#include "forms/base/FormMLU.h"
#include "forms/dialogs/AlanSec.h"

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFont;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
namespace db {
class Dataset;
}
namespace db {
class DataSource;
}
namespace grid {
class GridPrintLink;
class GridTableView;
enum class GridExportFormat;
} // namespace grid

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
    // F1: a report file into MM.
    void RaporuYkle1Click();
    void N2RaporuYkle1Click() { ASQLRunExecute(); }
    // F4: MM saved under the user code and run in the query form.
    void N3RaporuGster1Click();
    // F6: the layout's captions, title and header words to English.
    void F6DilDeitir1Click();
    void YeniRaporaBala1Click();
    void Kapat1Click();
    void ToolButton5Click();
    void ToolButton9Click() { N3RaporuGster1Click(); }
    void tableCBKeyDown(int Key);
    void FontDeitir1Click();
    void SetMemoFont(const QFont& Font);
    void SeiliSatrlarBirletir1Click();
    void SeiliSatrlarBykHarfeevir1Click();
    void ktlarEkrandaGster1Click();
    void ktlarDOSModundaYazdr1Click();
    void XMLOlarakKaydet1Click();
    void ListeyiEditEt1Click();
    void CBOtoClick();
    void AExceleGonderExecute();
    void HTMLGonderExecute();
    void WordeGonderExecute();
    void OtoKolonGenisExecute();
    // The grid view and line 1 of MM into RprX\<title>.
    void AKaydetExecute();
    // A saved view: its SQL runs and the grid view comes back.
    void AYukleExecute();
    // The grid's print preview with the title as the page header's centre text;
    // the header keeps the grid's font (its print settings hold none).
    void AYazdirExecute();
    void AKorvanaExcelExecute();
    void cxButton10Click();
    void cxButton2Click();
    void xx1Click() {}
    void DBGDblClick() {}
    void Button1Click() {}
    void BtnTasGonderClick() {}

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
    grid::GridPrintLink* dxStdPrinterLink1;
    QMenuBar* MainMenu1;
    QToolBar* ToolBar1;
    QMenu* PopupMM;
    QMenu* PopupGrid;
    QWidget* TasPanel;
    QAction* ListeyiEditEt1;
    // The grid's actions (TasPanel buttons and the grid's pop-up menu).
    QAction *AExceleGonder, *AYazdir, *HTMLGonder, *OtoKolonGenis, *AKaydet, *AYukle, *AKorvanaExcel,
        *ASQLRun;
    // Without handlers: disabled.
    QAction *PDFGonder, *KaydiOnIzle, *KolonTasSifirla;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QString ExpandDesignerMacros(const QString& Sql) const;
    void CreateMenus();
    void CreateActions();
    void CreateTasPanel(QLayout* Layout);
    void ExportGrid(grid::GridExportFormat Format, const QString& Extension);
    QString RprXFolder() const;
    // The designer's translation of one text: confirmed by the user and stored.
    QString TranslateToEnglish(const QString& Text);
};

// The texts of a text layout translated (F6): the caption line above the
// first dash line, column by column, the title three lines above it and the
// words of the lines above that, down to the second line. Translate gets a
// text and gives its translation fitted to the text's length.
QStringList TranslateLayoutTexts(const QStringList& Lines,
                                 const std::function<QString(const QString&)>& Translate);
// A translation fitted to the length of Text: padded with at most 18 blanks, or cut.
QString FitTranslation(const QString& Translation, const QString& Text);
// Stores an English translation of a text (its key form) in LANGSENT/LANGSENTD.
void StoreEnglishTranslation(const QString& Key, const QString& Translation);

// FRaporTas: rows of reporting/settings/ReportingGlobals.def.

// The designer on a command text, modally (the list forms' "Rapor Tasarım").
void ShowLegacyDesigner(const QString& CommandText);
