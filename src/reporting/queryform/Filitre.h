#pragma once

#include "reporting/settings/ReportingGlobals.h"

#include "forms/base/FormMLU.h"

#include <array>

class QButtonGroup;
class QComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
namespace grid {
class GridTableView;
}
struct TQueryFormRequest;

// The unit's report texts, kept between showings (Filitre::ReportSql,
// WorkingSql, FieldDeclarations, ReportPath, ReportTitle): rows of
// reporting/settings/ReportingGlobals.def.

// The legacy query form: runs an RPR report (one SQL line, an output type and
// a text layout) with up to seven typed conditions, a free condition,
// grouping and ordering; its second page edits the RPR file.
class TFFilitre : public TFormML
{
    Q_OBJECT
    Q_PROPERTY(QString RaporAdi MEMBER RaporAdi)
    Q_PROPERTY(QString EkSQL MEMBER EkSQL)

public:
    static constexpr int RowCount = 7;

    explicit TFFilitre(QWidget* Owner = nullptr);
    ~TFFilitre() override;

    // Reads the RPR file RaporAdi names and prepares the form.
    void RaporuOku();
    void TarihseBul() {}

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void PCChange();
    void RaporShow();
    void RaporlaClick();
    void VazgecClick();
    void BitBtn1Click();
    void RGCiktiTuruClick();
    void BDizaynClick();
    void GroupBox7Click();
    void SpeedButton1Click();
    void btnDownloadClick();
    void btnUploadClick();
    void btnNewReportStyleClick();
    void TableCB0Change();
    void ListBox1DblClick();
    // Up and Down in a value edit look up the previous or next value.
    void EDeger0KeyDown(QLineEdit* Sender, int Key);
    void BtnCopy0Click(int Row);
    void cb1Click();

    // The conditions into WorkingSql (stops with a message on a bad entry).
    void BuildConditions();
    // Runs WorkingSql to the chosen output.
    void RunReportQuery();

    // The report title the title panel shows.
    QString TitleText() const;
    const QStringList& FieldList() const { return FFields; }

    QString RaporAdi;
    QString EkSQL;

    QTabWidget* PC;
    QWidget* Rapor;
    QWidget* Tasarim;
    QPlainTextEdit* MMTasarim;
    QLabel* NRaporAdi;
    std::array<QComboBox*, RowCount> TableCB;
    std::array<QLineEdit*, RowCount> EDeger;
    std::array<QLineEdit*, RowCount> EDegerS;
    std::array<QPushButton*, RowCount> BtnCopy;
    std::array<QLabel*, RowCount> EDegerAdi;
    std::array<QLabel*, RowCount> EDegerSAdi;
    std::array<QGroupBox*, RowCount> RGBaglac;
    std::array<QRadioButton*, RowCount> RGBaglacVeya;
    std::array<QComboBox*, RowCount> KosulCB;
    QComboBox* OrderByEdit;
    QComboBox* GruplaE;
    QLineEdit* ESS;
    QGroupBox* GroupBox7;
    QLineEdit* EkWhere;
    QGroupBox* RGCiktiTuru;
    QButtonGroup* CiktiButtons;
    QWidget* cxStdGrid;
    grid::GridTableView* DBG;
    QWidget* PDepartman;
    QListWidget* ListBox1;
    QWidget* Panel1;
    QLabel* Panel1Caption;
    QPushButton* SpeedButton1;
    QPushButton* btnDownload;
    QPushButton* btnUpload;
    QCheckBox* cb1;
    QWidget* Panel3;
    QPushButton* btnNewReportStyle;
    QPushButton* Raporla;
    QPushButton* Vazgec;
    QPushButton* BitBtn1;
    QPushButton* BDizayn;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateConditionRows(QWidget* Parent);
    void CreateOutputTypes(QWidget* Parent);
    void CreateButtons();
    void ConnectHandlers();
    void ResolveReportPath();
    void PinBranch();
    void FillFieldCombos();
    void PrefillStockCount();
    void CheckReportRights() const;
    TQueryFormRequest ConditionRequest() const;
    void SaveGroupedLayout(const QString& Field);
    void SaveDesign();
    void ExportResultToExcel();
    void PrintResult();
    void LookUpDateValue(QLineEdit* Edit, QLabel* Label, int Key);
    void LookUpValue(QLineEdit* Edit, QLabel* Label, const QString& Field, int Key);
    int RowOf(const QLineEdit* Edit) const;
    QLabel* LabelOf(const QLineEdit* Edit) const;
    QString DesignName() const;
    bool IsPerRecordLayout() const;

    QStringList FFields;
    bool FStockCount = false;
    bool FBranchPinned = false;
};
