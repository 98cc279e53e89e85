/*
 * Runs a stored report from a form: it reads the report file, takes conditions, order and grouping
 * from the user, builds the SQL and sends the rows to a printed report, a chart, an Excel file or
 * Fast Report. FormShow calls RaporuOku, which must come first because it sets the SQL, the field
 * list and the layout file that the other handlers use. On the first page, Raporla leads through
 * BuildConditions to RunReportQuery. ReportSql stays as read, while WorkingSql is rebuilt from it
 * for a run. On the second page the same button saves the edited report text and reads the file
 * again.
 */
#include "reporting/queryform/Filitre.h"

#include "core/DataModuleCreate.h"
#include "core/FtpHook.h"
#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/ConfigInteger.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/desktop/FormRouter.h"
#include "core/helpers/ProgramDate.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/security/Passwords.h"
#include "core/security/Rights.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/windows/FormClasses.h"
#include "core/windows/WaitForms.h"
#include "forms/base/RaiseError.h"
#include "forms/dialogs/UploadAccessCode.h"
#include "forms/list/StdDev.h"
#include "platform/db/GuidText.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/sql/QueryText.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/export/GridExport.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/text/FormatSettings.h"
#include "platform/text/TurkishText.h"
#include "platform/ui/DocumentOpener.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/NamedButton.h"
#include "reporting/hosts/SDMReports.h"
#include "reporting/queryform/FilitreSql.h"
#include "reporting/queryform/RaporTas.h"
#include "reporting/textreport/TextReport.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/ui/ReportingToolMain.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

using namespace Filitre;

namespace {

// The position of a caption is the id of its radio button and the value of ListOutputType, so the
// order must match the constants below. The digit in a caption is one higher than its id: "&5
// Grafik Çiz" has id 4.
const char* const OutputTypeCaptions[] = {"&1 Ekran I",      "&2 Ekran II",    "&3 Excele Gönder",
                                          "&4 Dosyaya Ekle", "&5 Grafik Çiz",  "&6 XML Oluştur",
                                          "&7 Fast Report",  "&8 Fast Report3"};
constexpr int ChartOutput = 4;
constexpr int FastReportOutput = 6;
constexpr int FastReport3Output = 7;
constexpr int ExcelOutput = 2;

QString DateText(const QDate& Date)
{
    return Date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Qt numbers the days from 1 for Monday to 7 for Sunday, while the name table starts with Sunday.
// The remainder maps Sunday, 7 % 7, to entry 0 and leaves Monday to Saturday at 1 to 6.
QString DayName(const QDate& Date)
{
    return text::FormatSettings::turkish().longDayNames[Date.dayOfWeek() % 7];
}

// The period macros of the personnel module.
QString ExpandPeriodMacros(const QString& Sql)
{
    // In other modules the text goes back unchanged, macros included.
    if (ModuleId != 128) return Sql;
    QString result = Sql;
    const QString month = QString::number(PersonnelPeriodMonth);
    const QString year = QString::number(PersonnelPeriodYear);
    const QString company = QString::number(PersonnelPeriodCompanyId);
    // The equals sign is part of the search text and is put back with the value: for month 5,
    // "DONEMAY=AKTIFDONEMAY" becomes "DONEMAY=5". A space after the sign prevents the match.
    const std::pair<const char*, const QString*> rules[] = {{"=(SELECT MAX(DONEMAY) FROM DONEM)", &month},
                                                            {"=AKTIFDONEMAY", &month},
                                                            {"=(SELECT MAX(DONEMYIL) FROM DONEM)", &year},
                                                            {"=AKTIFDONEMYIL", &year},
                                                            {"=AKTIFFIRMAID", &company}};
    for (const auto& [macro, value] : rules)
        result.replace(QLatin1String(macro), u'=' + *value, Qt::CaseInsensitive);
    // The bracketed forms may stand anywhere in the statement and lose their brackets:
    // "[AKTIFDONEMAY]" becomes 5. The first pass does not touch "=[AKTIFDONEMAY]", because the
    // bracket follows the equals sign there.
    const std::pair<const char*, const QString*> bracketed[] = {
        {"[(SELECT MAX(DONEMAY) FROM DONEM)]", &month},
        {"[AKTIFDONEMAY]", &month},
        {"[(SELECT MAX(DONEMYIL) FROM DONEM)]", &year},
        {"[AKTIFDONEMYIL]", &year},
        {"[AKTIFFIRMAID]", &company}};
    for (const auto& [macro, value] : bracketed)
        result.replace(QLatin1String(macro), *value, Qt::CaseInsensitive);
    return result;
}

QLineEdit* ValueEdit(QWidget* Parent, const QString& Name)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(Name);
    return edit;
}

QLabel* NameLabel(QWidget* Parent, const QString& Name)
{
    auto* label = new QLabel(Parent);
    label->setObjectName(Name);
    return label;
}

} // namespace

// Builds the widgets in code and connects the handlers last. The order matters: adding the first
// tab already emits currentChanged, and PCChange uses Raporla, which does not exist before
// CreateButtons.
TFFilitre::TFFilitre(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FFilitre"));
    setWindowTitle(QStringLiteral("Sorgu"));
    resize(760, 600);
    auto* layout = new QVBoxLayout(this);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* titleBar = new QHBoxLayout(Panel1);
    Panel1Caption = NameLabel(Panel1, QStringLiteral("Panel1Caption"));
    Panel1Caption->setText(QStringLiteral("Alinacak Rapor Adi"));
    Panel1Caption->setAlignment(Qt::AlignCenter);
    titleBar->addWidget(Panel1Caption, 1);
    SpeedButton1 = ui::namedButton(Panel1, "SpeedButton1", QStringLiteral("Yetkiler"));
    btnDownload = ui::namedButton(Panel1, "btnDownload", QStringLiteral("Güncelle"));
    btnUpload = ui::namedButton(Panel1, "btnUpload", QStringLiteral("&Upload"));
    cb1 = new QCheckBox(QStringLiteral("Word Wrap"), Panel1);
    cb1->setObjectName(QStringLiteral("cb1"));
    cb1->hide();
    for (QWidget* widget : std::initializer_list<QWidget*>{SpeedButton1, btnDownload, btnUpload, cb1})
        titleBar->addWidget(widget);
    layout->addWidget(Panel1);

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    Rapor = new QWidget(PC);
    Rapor->setObjectName(QStringLiteral("Rapor"));
    Tasarim = new QWidget(PC);
    Tasarim->setObjectName(QStringLiteral("Tasarim"));
    PC->addTab(Rapor, QStringLiteral("Rapor"));
    PC->addTab(Tasarim, QStringLiteral("&Tasarım"));
    layout->addWidget(PC, 1);

    // This layout has to be on the page before CreateConditionRows, which adds its grid to the
    // layout it finds on the parent.
    auto* reportPage = new QVBoxLayout(Rapor);
    CreateConditionRows(Rapor);
    auto* options = new QGridLayout;
    OrderByEdit = new QComboBox(Rapor);
    OrderByEdit->setObjectName(QStringLiteral("OrderByEdit"));
    OrderByEdit->setEditable(true);
    GruplaE = new QComboBox(Rapor);
    GruplaE->setObjectName(QStringLiteral("GruplaE"));
    GruplaE->setEditable(true);
    ESS = ValueEdit(Rapor, QStringLiteral("ESS"));
    int option = 0;
    const std::pair<const char*, QWidget*> labelled[] = {
        {"Göre &Sırala", OrderByEdit}, {"Göre Grupla", GruplaE}, {"Sayfadaki Satır Sayısı", ESS}};
    for (const auto& [caption, control] : labelled) {
        auto* label = new QLabel(QString::fromUtf8(caption), Rapor);
        label->setBuddy(control);
        options->addWidget(label, option, 0);
        options->addWidget(control, option++, 1);
    }
    reportPage->addLayout(options);
    GroupBox7 = new QGroupBox(QStringLiteral("Ek Koşullar"), Rapor);
    GroupBox7->setObjectName(QStringLiteral("GroupBox7"));
    auto* extra = new QVBoxLayout(GroupBox7);
    EkWhere = ValueEdit(GroupBox7, QStringLiteral("EkWhere"));
    extra->addWidget(EkWhere);
    extra->addWidget(new QLabel(QStringLiteral("Örnek : AND KODU LIKE 'AHMET*' AND YASI>21"), GroupBox7));
    // A plain group box has no clicked signal, so eventFilter watches for the mouse press and
    // calls GroupBox7Click.
    GroupBox7->installEventFilter(this);
    reportPage->addWidget(GroupBox7);
    CreateOutputTypes(Rapor);
    reportPage->addWidget(RGCiktiTuru);
    cxStdGrid = new QWidget(Rapor);
    cxStdGrid->setObjectName(QStringLiteral("cxStdGrid"));
    auto* gridBox = new QVBoxLayout(cxStdGrid);
    gridBox->setContentsMargins(0, 0, 0, 0);
    DBG = new grid::GridTableView(cxStdGrid);
    DBG->setObjectName(QStringLiteral("DBG"));
    gridBox->addWidget(DBG);
    // The grid stays hidden. It serves ExportResultToExcel as the source of columns and rows.
    cxStdGrid->hide();
    reportPage->addWidget(cxStdGrid, 1);

    // This panel is left out of the page layout, because TableCB0Change lays it over the condition
    // rows by setting its geometry.
    PDepartman = new QWidget(Rapor);
    PDepartman->setObjectName(QStringLiteral("PDepartman"));
    auto* departments = new QVBoxLayout(PDepartman);
    ListBox1 = new QListWidget(PDepartman);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    departments->addWidget(ListBox1);
    PDepartman->hide();

    auto* designPage = new QVBoxLayout(Tasarim);
    NRaporAdi = NameLabel(Tasarim, QStringLiteral("NRaporAdi"));
    NRaporAdi->setText(QStringLiteral("Dosya Adi :"));
    designPage->addWidget(NRaporAdi);
    MMTasarim = new QPlainTextEdit(Tasarim);
    MMTasarim->setObjectName(QStringLiteral("MMTasarim"));
    MMTasarim->setLineWrapMode(QPlainTextEdit::NoWrap);
    designPage->addWidget(MMTasarim, 1);

    CreateButtons();
    layout->addWidget(Panel3);
    ConnectHandlers();
}

TFFilitre::~TFFilitre() = default;

// Builds the condition rows: a field, a first and a last value, a button that copies the first to
// the last, and two labels for looked-up names. The object names carry the row number and are read
// back by RowOf, so they are more than decoration.
void TFFilitre::CreateConditionRows(QWidget* Parent)
{
    auto* rows = new QGridLayout;
    for (int i = 0; i < RowCount; ++i) {
        const QString n = QString::number(i);
        TableCB[i] = new QComboBox(Parent);
        TableCB[i]->setObjectName(QStringLiteral("TableCB") + n);
        // RowOf takes the row from the seventh character of the name, as in "EDeger3" or
        // "Edeger0s". The part before the number must therefore stay six letters long, and one
        // digit covers rows 0 to 9.
        EDeger[i] = ValueEdit(Parent, QStringLiteral("EDeger") + n);
        // The second edits of rows 0 and 1 keep their original spelling.
        EDegerS[i] = ValueEdit(Parent, (i < 2 ? QStringLiteral("Edeger") : QStringLiteral("EDeger")) + n +
                                           QStringLiteral("s"));
        BtnCopy[i] = ui::namedButton(Parent, "", QStringLiteral(">"));
        BtnCopy[i]->setObjectName(QStringLiteral("BtnCopy") + n);
        EDegerAdi[i] = NameLabel(Parent, QStringLiteral("EDeger") + n + QStringLiteral("adi"));
        EDegerSAdi[i] = NameLabel(Parent, QStringLiteral("Edeger") + n + QStringLiteral("sadi"));
        // The connector and KosulCB are created hidden and get no cell in the grid.
        // ConditionRequest still reads RGBaglacVeya; with "Ve" checked at the start, a row counts
        // as an "and" row.
        RGBaglac[i] = new QGroupBox(Parent);
        RGBaglac[i]->setObjectName(QStringLiteral("RGBaglac") + n);
        auto* connector = new QHBoxLayout(RGBaglac[i]);
        auto* and_ = new QRadioButton(QStringLiteral("Ve"), RGBaglac[i]);
        and_->setChecked(true);
        RGBaglacVeya[i] = new QRadioButton(QStringLiteral("Veya"), RGBaglac[i]);
        connector->addWidget(and_);
        connector->addWidget(RGBaglacVeya[i]);
        RGBaglac[i]->hide();
        KosulCB[i] = new QComboBox(Parent);
        KosulCB[i]->setObjectName(QStringLiteral("KosulCB") + n);
        KosulCB[i]->hide();
        int column = 0;
        for (QWidget* widget : std::initializer_list<QWidget*>{TableCB[i], EDeger[i], BtnCopy[i], EDegerS[i],
                                                               EDegerAdi[i], EDegerSAdi[i]})
            rows->addWidget(widget, i, column++);
        // Key presses in both value edits reach EDeger0KeyDown through eventFilter, which drives
        // the look-up with the arrow keys.
        for (QLineEdit* edit : {EDeger[i], EDegerS[i]})
            edit->installEventFilter(this);
        // The rows have no labels: a screen reader names their parts as the
        // filter frame's column headers do, with the row's number.
        const QString row = QLatin1Char(' ') + QString::number(i + 1);
        TableCB[i]->setAccessibleName(QStringLiteral("Alan Adı") + row);
        EDeger[i]->setAccessibleName(QStringLiteral("İlk Değer") + row);
        EDegerS[i]->setAccessibleName(QStringLiteral("Son Değer") + row);
    }
    // The cast is unchecked, so Parent must already have a box layout.
    static_cast<QBoxLayout*>(Parent->layout())->addLayout(rows);
}

void TFFilitre::CreateOutputTypes(QWidget* Parent)
{
    RGCiktiTuru = new QGroupBox(QStringLiteral("Çıktı Şekli"), Parent);
    RGCiktiTuru->setObjectName(QStringLiteral("RGCiktiTuru"));
    auto* types = new QGridLayout(RGCiktiTuru);
    CiktiButtons = new QButtonGroup(RGCiktiTuru);
    for (int i = 0; i < 8; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(OutputTypeCaptions[i]), RGCiktiTuru);
        // The id given here is what checkedId returns in RunReportQuery and what RaporuOku uses to
        // check a button.
        CiktiButtons->addButton(button, i);
        // Two rows of four: id 5 lands in row 1, column 1.
        types->addWidget(button, i / 4, i % 4);
    }
    CiktiButtons->button(0)->setChecked(true);
}

void TFFilitre::CreateButtons()
{
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* buttons = new QHBoxLayout(Panel3);
    btnNewReportStyle = ui::namedButton(Panel3, "btnNewReportStyle", QStringLiteral("Yeni Rapor Formatı"));
    btnNewReportStyle->hide();
    Raporla = ui::namedButton(Panel3, "Raporla", QStringLiteral("&Raporla"));
    Vazgec = ui::namedButton(Panel3, "Vazgec", QStringLiteral("&Kapat"));
    BitBtn1 = ui::namedButton(Panel3, "BitBtn1", QStringLiteral("&Menüye Ekle"));
    BDizayn = ui::namedButton(Panel3, "BDizayn", QStringLiteral("&Dizayn"));
    BDizayn->hide();
    buttons->addWidget(btnNewReportStyle);
    buttons->addStretch(1);
    for (QPushButton* button : {BDizayn, BitBtn1, Raporla, Vazgec})
        buttons->addWidget(button);
}

void TFFilitre::ConnectHandlers()
{
    // Wraps a member handler in ui::guarded, as the other connections below do, so that the
    // handlers share one way of dealing with errors they raise.
    const auto on = [this](QPushButton* Button, void (TFFilitre::*Handler)()) {
        connect(Button, &QPushButton::clicked, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
    };
    on(Raporla, &TFFilitre::RaporlaClick);
    on(Vazgec, &TFFilitre::VazgecClick);
    on(BitBtn1, &TFFilitre::BitBtn1Click);
    on(BDizayn, &TFFilitre::BDizaynClick);
    on(SpeedButton1, &TFFilitre::SpeedButton1Click);
    on(btnDownload, &TFFilitre::btnDownloadClick);
    on(btnUpload, &TFFilitre::btnUploadClick);
    on(btnNewReportStyle, &TFFilitre::btnNewReportStyleClick);
    for (int i = 0; i < RowCount; ++i)
        connect(BtnCopy[i], &QPushButton::clicked, this, ui::guarded([this, i] { BtnCopy0Click(i); }));
    // This signal also fires when code changes the combo. FillFieldCombos and PinBranch therefore
    // block it while they refill or set row 0.
    connect(TableCB[0], &QComboBox::currentTextChanged, this, ui::guarded([this] { TableCB0Change(); }));
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, ui::guarded([this] { ListBox1DblClick(); }));
    // idClicked follows a click on a button, not setChecked. When RaporuOku checks a type,
    // RGCiktiTuruClick does not run, which is why FormShow calls it itself.
    connect(CiktiButtons, &QButtonGroup::idClicked, this, ui::guarded([this] { RGCiktiTuruClick(); }));
    connect(PC, &QTabWidget::currentChanged, this, ui::guarded([this] { PCChange(); }));
    connect(cb1, &QCheckBox::toggled, this, ui::guarded([this] { cb1Click(); }));
}

QString TFFilitre::TitleText() const
{
    return Panel1Caption->text();
}

// Name of the FR3 design that belongs to RaporAdi. It is looked up in the FR3 folder, handed to
// the report tool and also used as the name of the edit right in RGCiktiTuruClick.
QString TFFilitre::DesignName() const
{
    return ReportFileName(RaporAdi, QStringLiteral("FR3"));
}

// True when ".SBL" occurs anywhere in the report name, in upper or lower case. The answer changes
// both how the file is read and how it is printed: once per row instead of once per result.
bool TFFilitre::IsPerRecordLayout() const
{
    return RaporAdi.contains(QLatin1String(".SBL"), Qt::CaseInsensitive);
}

void TFFilitre::FormShow()
{
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    ESS->setText(ReadComputerConfig(QStringLiteral("Printer"),
                                    QStringLiteral("Windows Çıktısında Satır Sayısı"), QStringLiteral("75")));
    // The report must be read before the focus is set, because PinBranch can disable row 0. The
    // focus then goes to row 1.
    RaporuOku();
    if (TableCB[0]->isEnabled())
        TableCB[0]->setFocus();
    else if (TableCB[1]->isEnabled())
        TableCB[1]->setFocus();
    RGCiktiTuruClick();
    TFormML::FormShow();
}

void TFFilitre::FormClose(TCloseAction& Action)
{
    // Conditions and title belong to the last run and are not kept once the form closes.
    ReportConditionsText.clear();
    ReportTitleText.clear();
    TFormML::FormClose(Action);
}

// Turns RaporAdi into ReportPath. A name with a slash or backslash is taken as a path and RaporAdi
// is cut to the bare file name, which the layout copy, the design name and the transfers rely on.
// A bare name is looked for in the report folder.
void TFFilitre::ResolveReportPath()
{
    if (RaporAdi.contains(u'\\') || RaporAdi.contains(u'/')) {
        ReportPath = NormalizePath(RaporAdi);
        RaporAdi = QFileInfo(ReportPath).fileName();
    } else {
        ReportPath = FileInFolder(RPRFolder(), RaporAdi);
    }
    // On SQL Server a file of the same name in RprSS replaces the path found above, even one that
    // was given in full. Saving then writes to that variant too.
    if (SQLServerMode) {
        const QString variant = FileInFolder(ProgramSubFolder(QStringLiteral("RprSS")), RaporAdi);
        if (QFileInfo::exists(variant)) ReportPath = variant;
    }
}

// Loads the report file and resets the form to it. It runs when the form is shown, after saving
// and after a download, so it must also work with a branch row that is already pinned.
void TFFilitre::RaporuOku()
{
    FieldDeclarations.clear();
    const HourglassScope hourglass;
    ResolveReportPath();
    QStringList lines;
    if (!LoadTextLines(ReportPath, lines))
        ShowStopError(ReportPath + u' ' + Translate(QStringLiteral("Rapor Dosyasi Bulunamadi")));
    SaveTextLines(ProgramSubFolder(QStringLiteral("Rprs")) + SafeFileName(RaporAdi), lines);

    const TRprReport report = ReadRprReport(lines, IsPerRecordLayout());
    // A file without an output type leaves ListOutputType at its earlier value.
    if (report.HasOutputType) ListOutputType = report.OutputType;
    // Fast Report3 needs its design file. If that is missing, the Excel type is chosen instead,
    // before the design button's visibility is decided.
    if (ListOutputType == FastReport3Output && !QFileInfo::exists(FileInFolder(FR3Folder(), DesignName())))
        ListOutputType = ExcelOutput;
    BDizayn->setVisible(ListOutputType == FastReport3Output);

    // Two copies with different roles: ReportSql remains the statement as read and is the base of
    // each build, whereas WorkingSql takes the conditions. Building on WorkingSql would pile up
    // the conditions of earlier runs.
    WorkingSql = report.Sql;
    FStockCount = WorkingSql.contains(QLatin1String("QMUH_SAYIM2"), Qt::CaseInsensitive);
    ReportSql = report.Sql;
    // The layout part goes to its own file under the report's name. PrintResult passes this same
    // name to PrintTextReport, and SaveGroupedLayout replaces the file when a group field is
    // chosen.
    SaveTextLines(TSRFolder() + SafeFileName(RaporAdi), report.Layout);
    ReportTitle = report.Title;
    FieldDeclarations = report.FieldDeclarations;
    FFields = report.Fields;

    // The combos are filled before the branch is pinned, because filling clears the enabled ones
    // and would remove the pinned choice.
    FillFieldCombos();
    PinBranch();
    MMTasarim->setPlainText(lines.join(u'\n'));
    NRaporAdi->setText(QStringLiteral("Dosya Adi : ") + ReportPath);
    Panel1Caption->setText(ReportTitle.trimmed());
    PC->setCurrentIndex(0);
    Raporla->setText(Translate(QStringLiteral("&Raporla")));
    // An id without a button returns null, and the checked type then stays as it was.
    if (QAbstractButton* type = CiktiButtons->button(ListOutputType)) type->setChecked(true);
    PrefillStockCount();
}

// Offers the report's fields in the combos, with an empty first entry that stands for no field.
void TFFilitre::FillFieldCombos()
{
    for (QComboBox* combo : TableCB) {
        // A disabled combo is the pinned branch row. Skipping it keeps SUBEID selected when the
        // report is read again.
        if (!combo->isEnabled()) continue;
        QSignalBlocker block(combo);
        combo->clear();
        combo->addItem(QString());
        combo->addItems(FFields);
    }
    for (QComboBox* combo : {OrderByEdit, GruplaE}) {
        combo->clear();
        combo->addItem(QString());
        combo->addItems(FFields);
        combo->setCurrentIndex(0);
    }
}

// Fixes one condition row to the branch of the connection. It does so if the report's SQL mentions
// SUBEID and the connection has a branch; otherwise the rows stay free.
void TFFilitre::PinBranch()
{
    const QString branch = FSDM->DB->eSUBEID;
    if (!ReportSql.contains(QLatin1String("SUBEID"), Qt::CaseInsensitive) || branch.isEmpty()) return;
    // A disabled row with SUBEID means an earlier read has pinned it already. Without this check a
    // second read would use up another row.
    for (int i = 0; i < RowCount; ++i)
        if (!TableCB[i]->isEnabled() && TableCB[i]->currentText() == QLatin1String("SUBEID")) return;
    for (int i = 0; i < RowCount; ++i) {
        if (!TableCB[i]->isEnabled()) continue;
        QSignalBlocker block(TableCB[i]);
        // The combo is not editable, so setCurrentText selects existing entries only. SUBEID must
        // be added first if the report does not list it.
        if (TableCB[i]->findText(QStringLiteral("SUBEID")) < 0) TableCB[i]->addItem(QStringLiteral("SUBEID"));
        TableCB[i]->setCurrentText(QStringLiteral("SUBEID"));
        // The same value as first and last limits the range to this one branch, and disabling the
        // row's controls below keeps the user from changing it.
        EDeger[i]->setText(branch);
        EDegerS[i]->setText(branch);
        for (QWidget* widget : std::initializer_list<QWidget*>{TableCB[i], EDeger[i], EDegerS[i], BtnCopy[i]})
            widget->setEnabled(false);
        // ConditionRequest uses this flag to add SUBEID to the accepted fields, since the report's
        // own list may lack it.
        FBranchPinned = true;
        return;
    }
}

// For stock count reports with a TARIH field, sets row 1 to the latest count date of the user's
// branch.
void TFFilitre::PrefillStockCount()
{
    if (!FStockCount || !FFields.contains(QStringLiteral("TARIH"), Qt::CaseInsensitive)) return;
    try {
        // The 0 before the branch keeps the statement valid: branch 3 gives "SUBEID=03", which
        // equals 3 as a number, and an empty branch gives "SUBEID=0". OpenSQLTimeout leaves its
        // result in q2.
        OpenSQLTimeout(QStringLiteral("SELECT MAX(TARIH) AS MAXTAR FROM SAYIM2 WHERE SUBEID=0") +
                       UserBranchId);
        const QDate date = FSDM->q2->field(0).asDateTime().date();
        // MAX over no rows yields NULL. Without a valid date the row is left alone.
        if (!date.isValid()) return;
        TableCB[1]->setCurrentText(QStringLiteral("TARIH"));
        EDeger[1]->setText(DateText(date));
        EDegerS[1]->setText(DateText(date));
    } catch (const std::exception&) {
        // The pre-fill is a convenience; the form works without it.
    }
}

// One button with two jobs: it runs the report on the first page and saves the design text on the
// second. BuildConditions has to come first, as RunReportQuery executes the WorkingSql it leaves.
void TFFilitre::RaporlaClick()
{
    if (PC->currentIndex() == 0) {
        BuildConditions();
        RunReportQuery();
        return;
    }
    SaveDesign();
}

void TFFilitre::SaveDesign()
{
    if (!AskYesNo(QStringLiteral("Rapor Tasarımında Değişiklikleri kaydetmek İstiyor musunuz"))) return;
    cb1->setChecked(false);
    if (!SaveTextLines(ReportPath, MMTasarim->toPlainText().split(u'\n')))
        RaiseError(QStringLiteral("Dosya yazılamadı: ") + ReportPath);
    ShowMsg(QStringLiteral("Yaptığınız Değişiklikler Kaydedildi."));
    // Reading the file again brings the SQL, fields and layout copy in line with the saved text
    // and returns to the first page.
    RaporuOku();
}

// Decides by words in the report's own SQL which list right is needed. A word counts wherever it
// occurs, even inside a longer name.
void TFFilitre::CheckReportRights() const
{
    const QString upper = ReportSql.toUpper();
    if ((upper.contains(QLatin1String("FOLYO")) || upper.contains(QLatin1String("DEPISL"))) &&
        !HasListRight(FSDM->UserG, QStringLiteral("Folyo Islem Listesi")))
        ShowStopError(Translate(QStringLiteral("Folyo Islem Listesini Görme Yetkiniz Yok")));
    if (upper.contains(QLatin1String("GYR")) &&
        !HasListRight(FSDM->UserG, QStringLiteral("Gunluk Yonetim Raporu")))
        ShowStopError(Translate(QStringLiteral("Gunluk Yonetim Raporunu Görme Yetkiniz Yok")));
}

// Collects the form's entries for BuildQueryFormSql without changing the form. Period macros are
// already expanded in the SQL it passes on.
TQueryFormRequest TFFilitre::ConditionRequest() const
{
    TQueryFormRequest request;
    request.ReportSql = ExpandPeriodMacros(ReportSql);
    request.FieldDeclarations = FieldDeclarations;
    request.Fields = FFields;
    if (FBranchPinned) request.Fields << QStringLiteral("SUBEID");
    // Rows are handed over in screen order and unfiltered, including those without a field.
    for (int i = 0; i < RowCount; ++i)
        request.Rows.append({TableCB[i]->currentText().trimmed(), EDeger[i]->text().trimmed(),
                             EDegerS[i]->text().trimmed(), RGBaglacVeya[i]->isChecked()});
    request.ExtraCondition = EkWhere->text();
    request.OrderBy = OrderByEdit->currentText().trimmed();
    request.GroupBy = GruplaE->currentText().trimmed();
    const QString upper = ReportSql.toUpper();
    // The branch condition needs all three: the setting, module 16 and one of the three words in
    // the SQL. An empty BranchFilter is replaced by " 1=1 ", which is true for all rows and so
    // limits nothing.
    if (ReadConfigFlag(QStringLiteral("Raporlama"),
                       QStringLiteral("Sube SQL fatura,CariISLEM ve CekBordro Rap Ekle"), false) &&
        ModuleId == 16 &&
        (upper.contains(QLatin1String("FATURA")) || upper.contains(QLatin1String("CARIISLEM")) ||
         upper.contains(QLatin1String("CEKBORDRO"))))
        request.BranchCondition = BranchFilter.isEmpty() ? QStringLiteral(" 1=1 ") : BranchFilter;
    return request;
}

// Checks the report, then builds WorkingSql and the text of the conditions from the form. The
// table check covers both the report's SQL and the user's extra condition, and it comes before
// anything is built.
void TFFilitre::BuildConditions()
{
    if (QueryFormTouchesForbiddenTable(ReportSql) || QueryFormTouchesForbiddenTable(EkWhere->text()))
        ShowStopError(Translate(QStringLiteral("Bu tablolarla rapor alinamaz")));
    CheckReportRights();
    // The results of the last run are reset before the build. If building fails, WorkingSql is the
    // plain report SQL and no old condition text remains.
    EkSQL.clear();
    WorkingSql = ReportSql;
    ReportConditionsText.clear();
    ReportTitleText.clear();
    const TQueryFormRequest request = ConditionRequest();
    TQueryFormSql built;
    try {
        built = BuildQueryFormSql(request, SQLProgramDate(), !SQLServerMode);
    } catch (const TQueryFormError& error) {
        ShowStopError(error.Message());
    }
    WorkingSql = built.Sql;
    EkSQL = built.Condition;
    ReportConditionsText = built.ConditionsText;
    // Grouping needs a layout with a group as well as a matching sort order. The combo then shows
    // the order that was really built into the statement.
    if (!request.GroupBy.isEmpty()) {
        SaveGroupedLayout(request.GroupBy);
        OrderByEdit->setCurrentText(built.OrderBy);
    }
}

void TFFilitre::SaveGroupedLayout(const QString& Field)
{
    QStringList lines;
    if (!LoadTextLines(ReportPath, lines))
        ShowStopError(ReportPath + u' ' + Translate(QStringLiteral("Rapor Dosyasi Bulunamadi")));
    // Starts from the report file and not from the saved layout copy, so choosing another group
    // field does not add a second group to the first.
    const TRprReport report = ReadRprReport(lines, IsPerRecordLayout());
    SaveTextLines(TSRFolder() + SafeFileName(RaporAdi), GroupedLayout(report.Layout, Field));
}

// Runs WorkingSql on the shared dataset and passes the rows to the chosen output. Whatever reads
// the rows has to finish before this method returns.
void TFFilitre::RunReportQuery()
{
    const HourglassScope hourglass;
    db::Dataset& q = *FSDM->q;
    // Closes the dataset on every way out, including errors and the early returns below.
    const auto closeAtEnd = qScopeGuard([&q] { q.close(); });
    if (ShowReportSQLWithFilters) ShowMsg(WorkingSql);
    // A statement that returns no rows is executed, and the run ends there without output.
    if (!db::isSelectOrTransform(WorkingSql)) {
        RunSQL(WorkingSql);
        return;
    }
    q.close();
    q.setConnection(FSDM->DB);
    q.setSql(WorkingSql);
    {
        // The capture stores the old timeout before the next statement changes it. The inner block
        // ends right after open, so the report timeout, 300 unless configured, applies to this
        // query and not to later users of the dataset.
        const auto restore =
            qScopeGuard([&q, timeout = q.commandTimeout()] { q.setCommandTimeout(timeout); });
        q.setCommandTimeout(
            ReadConfigInteger(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), 300));
        q.open();
    }
    activateWindow();
    // The user may have picked another type since the file was read, so the checked button decides
    // here.
    ListOutputType = CiktiButtons->checkedId();
    switch (ListOutputType) {
    case ChartOutput:
        FSDM->dsGrafik->setDataset(&q);
        ShowFormWithRight(QStringLiteral("TFGrafik"), 0, this);
        return;
    case FastReportOutput:
    case FastReport3Output:
        ReportTitleText = TitleText();
        RunFormReport(DesignName(), &q);
        return;
    case ExcelOutput:
        // With this setting the rows go straight to a file. Without it the Excel type leaves the
        // switch and is handled by PrintResult, as are types 0, 1, 3 and 5.
        if (ReadComputerConfigFlag(QStringLiteral("Excel"),
                                   QStringLiteral("Excel Ciktisini Once Kaydedip Sonra Goster"), false)) {
            ReportTitleText = TitleText();
            ExportResultToExcel();
            return;
        }
        break;
    default:
        break;
    }
    PrintResult();
}

// Exports the open query through the hidden grid, with columns made afresh from its fields, and
// then opens the file.
void TFFilitre::ExportResultToExcel()
{
    db::DataSource source;
    source.setDataset(FSDM->q.get());
    DBG->setDataSource(&source);
    // Declared after source and therefore run before source is destroyed, also when the export
    // fails. The grid never keeps a pointer to the local object.
    const auto detach = qScopeGuard([view = DBG] { view->setDataSource(nullptr); });
    DBG->columns().clear();
    DBG->createColumnsForFields();
    EnsureUserFolder();
    const QString name = SafeFileName(QFileInfo(RaporAdi).completeBaseName()) + QStringLiteral(".xls");
    grid::GridExportOptions options;
    options.title = TitleText();
    const QString written = grid::exportGrid(*DBG, UserFolder + name, grid::GridExportFormat::Xlsx, options);
    // The delayed call holds its own copy of the path and is bound to the application, not to the
    // form. It still opens the file if the form is closed within that second.
    QTimer::singleShot(1000, qApp, [written] { ui::openWithDefaultProgram(written); });
}

void TFFilitre::PrintResult()
{
    // The line count goes into the computer's settings before printing, because the calls to
    // PrintTextReport do not pass it.
    WriteComputerConfig(QStringLiteral("Printer"), QStringLiteral("Windows Çıktısında Satır Sayısı"),
                        ESS->text());
    db::Dataset& q = *FSDM->q;
    const QString layout = SafeFileName(RaporAdi);
    if (IsPerRecordLayout()) {
        const QString printer =
            ReadConfig(QStringLiteral("Printer"), QStringLiteral("Şablon Standart Printer"), QString());
        // One print per row: three rows give three calls. The loop moves the cursor of the same
        // dataset that is being printed, so PrintTextReport must leave it on the current row.
        for (q.first(); !q.eof(); q.next())
            PrintTextReport(layout, &q, &q, printer);
    } else {
        PrintTextReport(layout, &q, &q);
    }
    ESS->setText(ReadComputerConfig(QStringLiteral("Printer"),
                                    QStringLiteral("Windows Çıktısında Satır Sayısı"), QStringLiteral("75")));
}

// Returns the digit after the six letters of the name: 3 for "EDeger3", 0 for "Edeger0s". A
// shorter name or another character gives -1, which EDeger0KeyDown rejects.
int TFFilitre::RowOf(const QLineEdit* Edit) const
{
    const QString name = Edit->objectName();
    return name.size() > 6 ? name[6].digitValue() : -1;
}

// Finds the label beside a value edit. A null result also tells eventFilter that the edit is not
// part of the condition rows.
QLabel* TFFilitre::LabelOf(const QLineEdit* Edit) const
{
    for (int i = 0; i < RowCount; ++i) {
        if (Edit == EDeger[i]) return EDegerAdi[i];
        if (Edit == EDegerS[i]) return EDegerSAdi[i];
    }
    return nullptr;
}

bool TFFilitre::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == GroupBox7 && Event->type() == QEvent::MouseButtonPress) {
        ui::runGuarded([this] { GroupBox7Click(); });
        // Returning false lets the group box receive the press as usual.
        return false;
    }
    if (Event->type() == QEvent::KeyPress)
        if (auto* edit = qobject_cast<QLineEdit*>(Watched); edit && LabelOf(edit)) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            ui::runGuarded([&] { EDeger0KeyDown(edit, key); });
            // Up and Down are used up by the look-up. Other keys go on to the edit, so the handler
            // has seen the text as it was before the key took effect.
            if (key == Qt::Key_Up || key == Qt::Key_Down) return true;
        }
    return TFormML::eventFilter(Watched, Event);
}

void TFFilitre::EDeger0KeyDown(QLineEdit* Sender, int Key)
{
    const int row = RowOf(Sender);
    QLabel* label = LabelOf(Sender);
    if (row < 0 || row >= RowCount || !label) return;
    const QString field = TableCB[row]->currentText().trimmed();
    if (field.isEmpty()) return;
    // A declaration such as "TARIH:D" marks a date field, which is stepped by calendar day without
    // a query. Other fields are looked up in the report's data.
    if (FieldDeclarations.contains(field + QStringLiteral(":D"), Qt::CaseInsensitive))
        LookUpDateValue(Sender, label, Key);
    else
        LookUpValue(Sender, label, field, Key);
}

// Up goes one day back and Down one day forward. An empty edit first takes today's date: if today
// is 01.03.2024, Up gives 29.02.2024, and the label adds the name of the day.
void TFFilitre::LookUpDateValue(QLineEdit* Edit, QLabel* Label, int Key)
{
    if (Edit->text().trimmed().isEmpty()) Edit->setText(DateText(QDate::currentDate()));
    if (Key == Qt::Key_Left || Key == Qt::Key_Right) return;
    // Left and Right keep the label, as they do not alter the text. Other keys may do so, and the
    // day name would then no longer fit.
    if (Key != Qt::Key_Up && Key != Qt::Key_Down) {
        Label->clear();
        return;
    }
    QDate date = ParseDDMMYYYY(Edit->text().trimmed());
    if (!date.isValid()) date = QDate::currentDate();
    date = date.addDays(Key == Qt::Key_Up ? -1 : 1);
    Edit->setText(DateText(date));
    Label->setText(DateText(date) + u' ' + DayName(date));
}

// Replaces the value by the next smaller one in the report's data on Up and the next larger one on
// Down, and shows a matching name if the row has one.
void TFFilitre::LookUpValue(QLineEdit* Edit, QLabel* Label, const QString& Field, int Key)
{
    if (Key != Qt::Key_Up && Key != Qt::Key_Down) {
        Label->clear();
        return;
    }
    // Only a field of the layout's list goes into the statement.
    if (!FFields.contains(Field, Qt::CaseInsensitive)) return;
    QString sql = ReportSql;
    // SQL Server does not accept a plain ORDER BY in a derived table, so the statement is cut at
    // its last ORDER before it is wrapped in parentheses.
    if (const QList<qsizetype> orders = SqlTokenPositions(sql, QStringLiteral("ORDER")); !orders.isEmpty())
        sql = sql.left(orders.last()).trimmed();
    sql = ExpandQueryMacros(ExpandPeriodMacros(sql), SQLProgramDate(), !SQLServerMode);
    const bool up = Key == Qt::Key_Up;
    // For field KODU, text A5 and Down, the query takes the first row with KODU > 'A5' ordered by
    // KODU. Up turns the comparison round and sorts descending; without DESC it would find the
    // smallest value instead of the nearest one below. The value comes first in the select list,
    // which is why field 0 is read afterwards.
    const QString lookup = QStringLiteral("SELECT TOP 1 ") + Field +
                           QStringLiteral(" AS XYZALANI, * FROM (") + sql +
                           QStringLiteral(") AS TBL1 WHERE ") + Field +
                           (up ? QStringLiteral(" < ") : QStringLiteral(" > ")) + QuotedSQL(Edit->text()) +
                           QStringLiteral(" ORDER BY ") + Field + (up ? QStringLiteral(" DESC") : QString());
    try {
        if (!SQLExists(lookup)) return;
        const db::Dataset& found = *FSDM->qRapor;
        Edit->setText(found.field(0).asString());
        // The first existing field wins: for KODU these are KODUADI, KODUNAME and ADI in turn. If
        // none exists, the label keeps its text.
        for (const QString& name :
             {Field + QStringLiteral("ADI"), Field + QStringLiteral("NAME"), QStringLiteral("ADI")})
            if (const db::Field* nameField = found.findField(name)) {
                Label->setText(nameField->asString());
                break;
            }
    } catch (const std::exception&) {
        // A look-up that the report's SQL cannot serve changes nothing.
    }
}

// Makes the range a single value by using the first value as the last one.
void TFFilitre::BtnCopy0Click(int Row)
{
    EDegerS[Row]->setText(EDeger[Row]->text());
    EDegerS[Row]->setFocus();
}

// Offers a list of departments for one particular report, recognised by its title, when row 0 is
// set to DEPADI.
void TFFilitre::TableCB0Change()
{
    if (TitleText() != QLatin1String("AYLIK DEVAM CIZELGESI RAPORU") ||
        TableCB[0]->currentText() != QLatin1String("DEPADI"))
        return;
    ListBox1->clear();
    std::unique_ptr<db::Dataset> departments = OpenQuery(QStringLiteral("SELECT * FROM [PDEPARTMAN]"));
    for (departments->first(); !departments->eof(); departments->next())
        ListBox1->addItem(departments->fieldByName(QStringLiteral("DEPADI")).asString());
    // The rectangle reaches from the first combo to the last label, so the list covers the
    // condition rows until a double click hides it.
    PDepartman->setGeometry(TableCB[0]->geometry().united(EDegerSAdi[RowCount - 1]->geometry()));
    PDepartman->show();
    PDepartman->raise();
}

void TFFilitre::ListBox1DblClick()
{
    if (QListWidgetItem* item = ListBox1->currentItem()) {
        EDeger[0]->setText(item->text());
        // The last value gets a trailing dot: DEPO gives the pair DEPO and "DEPO.", and the second
        // sorts after the name itself.
        EDegerS[0]->setText(item->text() + u'.');
    }
    PDepartman->hide();
}

// Sets the visibility of the design button. From level 6 on it follows the Fast Report3 choice;
// below that, this handler can show the button if the setting and the edit right allow it,
// whatever type is checked.
void TFFilitre::RGCiktiTuruClick()
{
    if (UserLevel < 6) {
        if (ReadConfigFlag(QStringLiteral("Raporlar"),
                           QStringLiteral("Menudeki Raporlar Dizayn Yetkisi Sinirli"), false) &&
            HasEditRight(FSDM->UserG, DesignName()))
            BDizayn->setVisible(true);
        return;
    }
    BDizayn->setVisible(CiktiButtons->checkedId() == FastReport3Output);
}

void TFFilitre::BDizaynClick()
{
    db::Dataset& q = *FSDM->q;
    q.close();
    q.setConnection(FSDM->DB);
    // After a run this statement includes the last conditions; before the first run it is the
    // report's SQL as read. The dataset is handed over without being opened here.
    q.setSql(WorkingSql);
    DesignFormReport(DesignName(), &q);
}

// Adapts the shared button and the window to the current page. RaporlaClick looks at the page
// index itself, so the caption set here is for the user alone.
void TFFilitre::PCChange()
{
    if (PC->currentIndex() == 0) {
        Raporla->setText(Translate(QStringLiteral("&Raporla")));
        setWindowState(windowState() & ~Qt::WindowMaximized);
        cb1->hide();
        btnNewReportStyle->hide();
        return;
    }
    if (ReadConfigFlag(QStringLiteral("Yetkilendirme"), QStringLiteral("Raporlama Sistemi Sifreli"), false) &&
        !AskCounterCode()) {
        // Going back emits currentChanged at once, so this method runs again inside the call and
        // restores the first page's state before the message appears.
        PC->setCurrentIndex(0);
        ShowStopError(Translate(QStringLiteral("Yetkili Değilsiniz. Bu Modulu Kullanamazsınız...")));
    }
    setWindowTitle(RaporAdi);
    Raporla->setText(Translate(QStringLiteral("Kayde&t")));
    setWindowState(windowState() | Qt::WindowMaximized);
    cb1->show();
    btnNewReportStyle->show();
}

void TFFilitre::RaporShow()
{
    btnNewReportStyle->hide();
}

void TFFilitre::BitBtn1Click()
{
    if (!AskYesNo(QStringLiteral("Seçtiğiniz Rapor Raporlar Menüsüne Eklenecek ; Emin misiniz ?"))) return;
    QStringList menu;
    LoadTextLines(MenuFileName, menu);
    const QString title = TitleText().trimmed();
    // A menu line has the form title=file, for example "Stok=STOK.RPR". Without a title the file
    // name stands on both sides, so the entry still has a caption.
    menu << (title.isEmpty() ? RaporAdi : title) + u'=' + RaporAdi;
    if (!SaveTextLines(MenuFileName, menu)) RaiseError(QStringLiteral("Dosya yazılamadı: ") + MenuFileName);
    ShowMsg(QStringLiteral("Seçtiğiniz Rapor Raporlar Menüsüne Eklendi."));
}

void TFFilitre::SpeedButton1Click()
{
    if (!AskMainSystemPassword()) return;
    OpenRightsEditor(this, RaporAdi, QStringLiteral("FORM=") + QuotedSQL(RaporAdi));
}

// Fetches the report file and its FR3 design, passed as two folder\name entries joined by a
// semicolon, and then reads the report again so that the form shows the new content.
void TFFilitre::btnDownloadClick()
{
    if (!AskYesNo(QStringLiteral("Dosya Meroz Bilişim sitesinden güncellenecek. Emin misiniz?"))) return;
    FtpDosyalariIndir(RPRFolderName + u'\\' + RaporAdi + u';' + FR3FolderName + u'\\' + DesignName(),
                      QString());
    RaporuOku();
}

void TFFilitre::btnUploadClick()
{
    if (!AskUploadAccessCode()) return;
    QString files = RPRFolderName + u'\\' + RaporAdi;
    // The design is added only if it exists locally, since a report can do without one. The
    // download, in contrast, asks for both.
    if (QFileInfo::exists(FileInFolder(FR3Folder(), DesignName())))
        files += u';' + FR3FolderName + u'\\' + DesignName();
    FtpDosyalariYukle(files, QString());
}

// Opens the report already made from this file, if there is one, and otherwise creates one from
// ReportPath. This avoids a second report for the same file name.
void TFFilitre::btnNewReportStyleClick()
{
    if (const auto Existing = GetReportByRprName(RaporAdi, true)) {
        ShowReportById(db::guidText(Existing->ReportId()));
        return;
    }
    const auto Created = TKrvReportDesigner::CreateNewReportFromRprFile(ModuleId, ReportPath, QString());
    if (!Created) return;
    // The new report gets its connections before the designer opens with it.
    Created->SetCnn(FSDM->DB);
    Created->SetCnnList(FSDM->DB);
    TFReportingToolMain::DesignReport(Created.get(), QStringLiteral("DIVEROVIVI"));
}

// Opens the older designer after a password. It loads the text from disk, so unsaved changes on
// the design page are not included.
void TFFilitre::GroupBox7Click()
{
    if (!AskSystemPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi"), QString())) return;
    QStringList lines;
    if (!LoadTextLines(ReportPath, lines)) return;
    ShowLegacyDesigner(lines.join(u'\n'));
}

// Also runs when SaveDesign clears the box, because toggled reacts to changes made by code.
// Wrapping affects the view and adds no line breaks to the saved text.
void TFFilitre::cb1Click()
{
    MMTasarim->setLineWrapMode(cb1->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TFFilitre::VazgecClick()
{
    close();
}
