#include "reporting/queryform/RaporTas.h"

#include "core/audit/AuditLog.h"
#include "core/data/Config.h"
#include "core/data/ConfigInteger.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/helpers/ProgramDate.h"
#include "core/helpers/TranslateSentence.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/security/Passwords.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/util/TextUtils.h"
#include "core/windows/FormClasses.h"
#include "core/windows/InputDialogs.h"
#include "core/windows/WaitForms.h"
#include "forms/base/RaiseError.h"
#include "forms/list/AdoXmlWriter.h"
#include "platform/db/Connection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/FieldKindSet.h"
#include "platform/db/sql/QueryText.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/columns/GridColumn.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/export/GridExport.h"
#include "platform/grid/layout/GridLayout.h"
#include "platform/grid/print/GridPrintLink.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DocumentOpener.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/UiServices.h"
#include "reporting/export/ExcelExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

bool IsStatementForbidden(const QString& Sql)
{
    const QString upper = Sql.toUpper();
    return upper.contains(QLatin1String("PTARIH")) || upper.contains(QLatin1String("USER")) ||
           upper.contains(QLatin1String("CONFIG")) ||
           (upper.contains(QLatin1String("FOLYOISL")) &&
            (upper.contains(QLatin1String("DELETE")) || upper.contains(QLatin1String("UPDATE"))));
}

bool OnSqlServer()
{
    return FSDM->DB->dialect().kind() == db::SqlDialect::Kind::SqlServer;
}

QString TableListQuery()
{
    return OnSqlServer()
               ? QStringLiteral("SELECT name FROM sys.tables ORDER BY name")
               : QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                                "'sqlite_%' ORDER BY name");
}

// The marker of a column in the generated layout: the field's kind decides
// its prefix and type suffix.
QString MarkerOf(const db::Field* Field, const QString& Name)
{
    if (!Field) return Name;
    const db::FieldKind kind = Field->kind();
    if (db::isIntegerKind(kind) || kind == db::FieldKind::Boolean) return u'>' + Name + QStringLiteral(":N");
    if (db::isFloatKind(kind)) return u'$' + Name + QStringLiteral(":N");
    if (db::DateTimeKinds.contains(kind)) return Name + QStringLiteral(":D");
    return Name;
}

} // namespace

TFRaporTas::TFRaporTas(QWidget* Owner) : TFormML(Owner), ds(new db::DataSource(this))
{
    setObjectName(QStringLiteral("FRaporTas"));
    setWindowTitle(QStringLiteral("Rapor Tasarim "));
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* tableLabel = new QLabel(QStringLiteral("Tablo :"), this);
    bar->addWidget(tableLabel);
    tableCB = new QComboBox(this);
    tableCB->setObjectName(QStringLiteral("tableCB"));
    tableCB->setEditable(true);
    tableLabel->setBuddy(tableCB);
    bar->addWidget(tableCB, 1);
    BitBtn2 = new QPushButton(QStringLiteral("Tablo Yapısı "), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BtnAlanSec = new QPushButton(QStringLiteral("Alanları Seç"), this);
    BtnAlanSec->setObjectName(QStringLiteral("BtnAlanSec"));
    cb1 = new QCheckBox(QStringLiteral("Word Wrap"), this);
    cb1->setObjectName(QStringLiteral("cb1"));
    CBOto = new QCheckBox(QStringLiteral("Oto.Kolon Genişliği"), this);
    CBOto->setObjectName(QStringLiteral("CBOto"));
    EBaslik = new QLineEdit(this);
    EBaslik->setObjectName(QStringLiteral("EBaslik"));
    // The title edit has no label: named as the save step asks for it.
    EBaslik->setAccessibleName(QStringLiteral("Rapor Adı/Başlığı"));
    for (QWidget* widget : std::initializer_list<QWidget*>{BitBtn2, BtnAlanSec, cb1, CBOto, EBaslik})
        bar->addWidget(widget);
    layout->addLayout(bar);
    auto* ruler = new QLabel(
        QStringLiteral(".........1.........2.........3.........4.........5.........6.........7....."
                       "....8.........9.........100(A4).......110"),
        this);
    ruler->setObjectName(QStringLiteral("Ruler"));
    layout->addWidget(ruler);
    MM = new QPlainTextEdit(this);
    MM->setObjectName(QStringLiteral("MM"));
    MM->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control, as the other memos do; the text takes spaces.
    MM->setTabChangesFocus(true);
    layout->addWidget(MM, 1);
    RCLABEL = new QLabel(QStringLiteral("Kayıt  : "), this);
    RCLABEL->setObjectName(QStringLiteral("RCLABEL"));
    layout->addWidget(RCLABEL);
    DBG = new grid::GridTableView(this);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->setFilterRowVisible(true);
    DBG->setNavigatorVisible(true);
    // Editing is switched on from the menu only.
    DBG->setEditing(false);
    DBG->setInserting(false);
    dxStdPrinterLink1 = new grid::GridPrintLink(DBG, this);
    dxStdPrinterLink1->setObjectName(QStringLiteral("dxStdPrinterLink1"));
    CreateActions();
    CreateTasPanel(layout);
    layout->addWidget(DBG, 1);
    CreateMenus();
    layout->setMenuBar(MainMenu1);

    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { BitBtn1Click(); }));
    connect(BtnAlanSec, &QPushButton::clicked, this, ui::guarded([this] { BtnAlanSecClick(); }));
    connect(cb1, &QCheckBox::toggled, this, ui::guarded([this] { cb1Click(); }));
    connect(CBOto, &QCheckBox::toggled, this, ui::guarded([this] { CBOtoClick(); }));
    tableCB->installEventFilter(this);
}

void TFRaporTas::CreateActions()
{
    const auto action = [this](QAction*& Action, const char* Name, const char* Caption,
                               void (TFRaporTas::*Handler)()) {
        Action = new QAction(QString::fromUtf8(Caption), this);
        Action->setObjectName(QString::fromLatin1(Name));
        if (Handler)
            connect(Action, &QAction::triggered, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
        else
            Action->setEnabled(false);
    };
    action(AExceleGonder, "AExceleGonder", "Listeyi Excel e Gonder", &TFRaporTas::AExceleGonderExecute);
    action(AYazdir, "AYazdir", "Yazdır", &TFRaporTas::AYazdirExecute);
    action(HTMLGonder, "HTMLGonder", "Listeyi HTML Gönder", &TFRaporTas::HTMLGonderExecute);
    action(OtoKolonGenis, "OtoKolonGenis", "Otomatik Kolon Genişliği", &TFRaporTas::OtoKolonGenisExecute);
    action(AKaydet, "AKaydet", "Tasarımı Kaydet", &TFRaporTas::AKaydetExecute);
    action(AYukle, "AYukle", "Tasarımı Aç", &TFRaporTas::AYukleExecute);
    action(AKorvanaExcel, "AKorvanaExcel", "Korvana Excel", &TFRaporTas::AKorvanaExcelExecute);
    action(ASQLRun, "ASQLRun", "SQL Çalıştır", &TFRaporTas::ASQLRunExecute);
    action(PDFGonder, "PDFGonder", "Listeyi PDF e Gönder", nullptr);
    action(KaydiOnIzle, "KaydiOnIzle", "Kaydı Yazdır", nullptr);
    action(KolonTasSifirla, "KolonTasSifirla", "Tüm Kolonları Gizle", nullptr);
    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(QStringLiteral("PopupGrid"));
    PopupGrid->addActions({AExceleGonder, HTMLGonder, AKorvanaExcel, PDFGonder, AYazdir, KaydiOnIzle,
                           OtoKolonGenis, KolonTasSifirla, AKaydet, AYukle, ASQLRun});
    DBG->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { PopupGrid->popup(DBG->mapToGlobal(Pos)); });
}

void TFRaporTas::CreateTasPanel(QLayout* Layout)
{
    TasPanel = new QWidget(this);
    TasPanel->setObjectName(QStringLiteral("TasPanel"));
    auto* buttons = new QHBoxLayout(TasPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    const auto button = [this, buttons](const char* Name, const char* Caption, QAction* Action,
                                        void (TFRaporTas::*Handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(Caption), TasPanel);
        b->setObjectName(QString::fromLatin1(Name));
        b->setAutoDefault(false);
        if (Action) {
            b->setEnabled(Action->isEnabled());
            connect(b, &QPushButton::clicked, Action, &QAction::trigger);
        } else {
            connect(b, &QPushButton::clicked, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
        }
        buttons->addWidget(b);
    };
    button("cxButton1", "Excel Std", AExceleGonder, nullptr);
    button("cxButton3", "HTML Gönder", HTMLGonder, nullptr);
    button("cxButton4", "Korvana Excel", AKorvanaExcel, nullptr);
    button("cxButton5", "Yazdır", AYazdir, nullptr);
    button("cxButton6", "Oto Genişlik", OtoKolonGenis, nullptr);
    button("cxButton2", "Tümünü Gizle", KolonTasSifirla, nullptr);
    button("cxButton10", "Refresh Columns", nullptr, &TFRaporTas::cxButton10Click);
    button("cxButton7", "Tasarımı Kaydet", AKaydet, nullptr);
    button("cxButton8", "Tasarımı Aç", AYukle, nullptr);
    buttons->addStretch(1);
    Layout->addWidget(TasPanel);
}

void TFRaporTas::CreateMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    const auto item = [this](QWidget* Menu, const char* Name, const char* Caption,
                             void (TFRaporTas::*Handler)(), QKeySequence Key = {}) {
        auto* action = new QAction(QString::fromUtf8(Caption), Menu);
        action->setObjectName(QString::fromLatin1(Name));
        action->setShortcut(Key);
        action->setShortcutContext(Qt::WindowShortcut);
        if (Handler)
            connect(action, &QAction::triggered, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
        Menu->addAction(action);
        addAction(action);
        return action;
    };
    QMenu* system = MainMenu1->addMenu(QStringLiteral("Sistem"));
    item(system, "YeniRaporaBala1", "Yeni Rapora Basla", &TFRaporTas::YeniRaporaBala1Click);
    item(system, "SQLOlustur1", "SQL Olustur", nullptr);
    ListeyiEditEt1 =
        item(system, "ListeyiEditEt1", "Liste Değişiklik Yapılabilir", &TFRaporTas::ListeyiEditEt1Click);
    ListeyiEditEt1->setCheckable(true);
    item(system, "FontDeitir1", "Font Degistir", &TFRaporTas::FontDeitir1Click);
    item(system, "ktlarEkrandaGster1", "Çiktilari Ekranda Göster", &TFRaporTas::ktlarEkrandaGster1Click);
    item(system, "ktlarDOSModundaYazdr1", "Çiktilari DOS Modunda Yazdir",
         &TFRaporTas::ktlarDOSModundaYazdr1Click);
    item(system, "XMLOlarakKaydet1", "XML Olarak Kaydet", &TFRaporTas::XMLOlarakKaydet1Click);
    item(system, "Kapat1", "Kapat", &TFRaporTas::Kapat1Click);
    item(MainMenu1, "RaporuYkle1", "F1 Raporu Seç", &TFRaporTas::RaporuYkle1Click, QKeySequence(Qt::Key_F1));
    item(MainMenu1, "N2RaporuYkle1", "F2 SQL Çalıştır", &TFRaporTas::N2RaporuYkle1Click,
         QKeySequence(Qt::Key_F2));
    item(MainMenu1, "TasarmHazrla1", "F3 Şablonu Oluştur", &TFRaporTas::TasarmHazrla1Click,
         QKeySequence(Qt::Key_F3));
    item(MainMenu1, "N3RaporuGster1", "F4 Raporu Göster", &TFRaporTas::N3RaporuGster1Click,
         QKeySequence(Qt::Key_F4));
    item(MainMenu1, "N4RaporTasarmnKaydet1", "F5 Tasarımı Kaydet", &TFRaporTas::N4RaporTasarmnKaydet1Click,
         QKeySequence(Qt::Key_F5));
    item(MainMenu1, "F6DilDeitir1", "F6 Dil Değiştir (EN)", &TFRaporTas::F6DilDeitir1Click,
         QKeySequence(Qt::Key_F6));
    item(MainMenu1, "xx1", "xx", &TFRaporTas::xx1Click);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    const auto tool = [this](const char* Name, const char* Caption, void (TFRaporTas::*Handler)()) {
        QAction* action = ToolBar1->addAction(QString::fromUtf8(Caption));
        action->setObjectName(QString::fromLatin1(Name));
        connect(action, &QAction::triggered, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
    };
    tool("ToolButton1", "Yeni Rapor", &TFRaporTas::YeniRaporaBala1Click);
    tool("ToolButton2", "Rapor Seç", &TFRaporTas::RaporuYkle1Click);
    tool("ToolButton3", "SQL Çalıştır", &TFRaporTas::ASQLRunExecute);
    tool("ToolButton9", "Raporu Göster", &TFRaporTas::ToolButton9Click);
    tool("ToolButton4", "Tasarımı Kaydet", &TFRaporTas::N4RaporTasarmnKaydet1Click);
    tool("ToolButton5", "Kapat", &TFRaporTas::ToolButton5Click);
    static_cast<QBoxLayout*>(layout())->insertWidget(0, ToolBar1);

    PopupMM = new QMenu(this);
    PopupMM->setObjectName(QStringLiteral("PopupMM"));
    item(PopupMM, "SQLOlutur2", "SQL Olustur", &TFRaporTas::SQLOlutur2Click);
    item(PopupMM, "RaporSablonunuHazirla1", "Rapor Sablonunu Hazirla", &TFRaporTas::TasarmHazrla1Click);
    item(PopupMM, "SeiliSatrlarBirletir1", "Seçili Satirlari Birlestir",
         &TFRaporTas::SeiliSatrlarBirletir1Click);
    item(PopupMM, "SeiliSatrlarBykHarfeevir1", "Seçili Satirlari Büyük Harfe Çevir",
         &TFRaporTas::SeiliSatrlarBykHarfeevir1Click);
    MM->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MM, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { PopupMM->popup(MM->mapToGlobal(Pos)); });
}

bool TFRaporTas::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == tableCB)
        ui::runGuarded([&] {
            if (Event->type() == QEvent::MouseButtonPress) TableCBDropDown();
            if (Event->type() == QEvent::KeyPress) tableCBKeyDown(static_cast<QKeyEvent*>(Event)->key());
        });
    return TFormML::eventFilter(Watched, Event);
}

TFRaporTas::~TFRaporTas()
{
    if (FRaporTas == this) FRaporTas = nullptr;
}

void TFRaporTas::FormShow()
{
    MM->setFocus();
    QFont font(ReadComputerConfig(QStringLiteral("Printer"), QStringLiteral("Ekran Çıktı Font Adı"),
                                  QStringLiteral("Courier")));
    bool ok = false;
    const int size = ReadComputerConfig(QStringLiteral("Printer"),
                                        QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("9"))
                         .toInt(&ok);
    font.setPointSize(ok && size > 0 ? size : 9);
    MM->setFont(font);
    TFormML::FormShow();
}

void TFRaporTas::FormClose(TCloseAction& Action)
{
    if (q) q->close();
    TFormML::FormClose(Action);
}

QString TFRaporTas::SqlLine() const
{
    return MM->toPlainText().section(u'\n', 0, 0);
}

void TFRaporTas::SetSqlLine(const QString& Sql)
{
    QStringList lines = MM->toPlainText().split(u'\n');
    if (lines.isEmpty() || (lines.size() == 1 && lines[0].isEmpty()))
        lines = {Sql};
    else
        lines[0] = Sql;
    MM->setPlainText(lines.join(u'\n'));
}

QString TFRaporTas::ExpandDesignerMacros(const QString& Sql) const
{
    QString text = Sql + u' ';
    const QString date = text.contains(QLatin1String("BUGUN")) ? SQLProgramDate() : QString();
    text.replace(QLatin1String(" BUGUN "), u' ' + date + u' ');
    text.replace(QLatin1String("=BUGUN "), u'=' + date + u' ');
    text.replace(QLatin1String("=BUGUN)"), u'=' + date + QStringLiteral(" )"));
    text.replace(QLatin1String(">BUGUN "), u'>' + date + u' ');
    if (!OnSqlServer()) text.replace(QLatin1String("DATEDIFF(d"), QLatin1String("DATEDIFF(\"d\""));
    return text;
}

void TFRaporTas::ASQLRunExecute()
{
    MM->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QString line = SqlLine();
    if (IsStatementForbidden(line)) ShowError(QStringLiteral("Bu tablolarla bu islemler yapilamaz"));
    const QString sql = ExpandDesignerMacros(line);
    // Every statement the designer runs gets its audit row (secrets redacted there).
    WriteLog(QStringLiteral("SQL"), QString(), QStringLiteral("UPDDEL"), sql.left(100));
    if (!db::isSelectOrTransform(sql)) {
        RunSQL(sql);
        ShowMsg(QStringLiteral("İşlem Başarıyla Tamamlandı"));
        return;
    }
    DBG->setDataSource(nullptr);
    q = std::make_unique<db::Dataset>(QStringLiteral("q"));
    q->setConnection(FSDM->DB);
    q->setSql(sql);
    q->setCommandTimeout(
        ReadConfigInteger(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), 300));
    q->open();
    ds->setDataset(q.get());
    DBG->setDataSource(ds);
    DBG->columns().clear();
    DBG->createColumnsForFields();
    RCLABEL->setText(QStringLiteral(" Listelenen  : ") + QString::number(q->recordCount()));
    if (EBaslik->text().isEmpty()) {
        const QString table = sql.section(QStringLiteral("FROM "), 1, 1, QString::SectionCaseInsensitiveSeps)
                                  .simplified()
                                  .section(u' ', 0, 0);
        EBaslik->setText(table + QStringLiteral(" Listesi"));
    }
    cb1Click();
}

QStringList TFRaporTas::TemplateLines() const
{
    QStringList captions;
    QStringList dashes;
    QStringList markers;
    for (const grid::GridColumn* column : DBG->columns().visibleColumns()) {
        if (column->width() <= 7) continue;
        int width = column->width() < 168 ? column->width() / 8 : 20;
        const db::Field* field = q ? q->findField(column->fieldName()) : nullptr;
        const QString marker = MarkerOf(field, column->fieldName());
        width = qMax(width, int(marker.size()) + 2);
        captions << grid::shownCaption(*column, field).leftJustified(width);
        dashes << QString(width, u'-');
        markers << u'[' + marker.leftJustified(width - 2) + u']';
    }
    const QString blanks(78, u' ');
    return {QString(),
            QStringLiteral("Korvana"),
            blanks + QStringLiteral("Tarih       : [BUGUN   ]"),
            blanks + QStringLiteral("Saat        :   [BUSAAT]"),
            blanks + QStringLiteral("Alındığı T. : [GTARIH  ]"),
            QString(),
            QString(25, u' ') + QStringLiteral("............      LİSTESİ  "),
            QString(),
            QString(),
            u' ' + captions.join(u' '),
            u' ' + dashes.join(u' '),
            QStringLiteral("{ ") + markers.join(u' ') + u'}'};
}

void TFRaporTas::TasarmHazrla1Click()
{
    if (!q || !q->isActive()) ShowError(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız."));
    if (MM->blockCount() >= 4 && !Confirm(QStringLiteral("Önceki Tasarım Silinmemiş ; Emin misiniz ?  ")))
        return;
    for (const QString& line : TemplateLines())
        MM->appendPlainText(line);
}

void TFRaporTas::N4RaporTasarmnKaydet1Click()
{
    const std::optional<QString> path = ui::uiServices().chooseSaveFile(QStringLiteral("Tasarımı Kaydet"),
                                                                        RPRFolder(), QStringLiteral("*.*"));
    if (!path) return;
    if (QFileInfo(*path).absolutePath() != QFileInfo(RPRFolder()).absolutePath() ||
        SafeFileName(QFileInfo(*path).fileName()) != QFileInfo(*path).fileName())
        RaiseError(QStringLiteral("Geçersiz dosya adı"));
    if (!SaveTextLines(*path, MM->toPlainText().split(u'\n')))
        RaiseError(QStringLiteral("Dosya yazılamadı: ") + *path);
}

void TFRaporTas::TableCBDropDown()
{
    const QString current = tableCB->currentText();
    tableCB->clear();
    std::unique_ptr<db::Dataset> tables = OpenQuery(TableListQuery());
    for (tables->first(); !tables->eof(); tables->next())
        tableCB->addItem(tables->field(0).asString());
    tableCB->setCurrentText(current);
}

QString TFRaporTas::ChosenTable() const
{
    return tableCB->currentText().trimmed();
}

QStringList TFRaporTas::TableFields(const QString& Table)
{
    // Only a table of the catalog's list goes into the statement.
    if (tableCB->findText(Table, Qt::MatchFixedString) < 0) return {};
    std::unique_ptr<db::Dataset> probe =
        OpenQuery(QStringLiteral("SELECT * FROM [") + Table + QStringLiteral("] WHERE 1=0"));
    return probe->fieldNames();
}

void TFRaporTas::SQLOlutur2Click()
{
    if (tableCB->count() == 0) TableCBDropDown();
    if (tableCB->findText(ChosenTable(), Qt::MatchFixedString) < 0) return;
    if (!MM->toPlainText().isEmpty() &&
        !Confirm(QStringLiteral("SQL Yeniden Oluşturulacaktır ; Emin misiniz ?")))
        return;
    MM->clear();
    TFAlanSec chooser(this, this);
    if (chooser.ShowModal() != mrOk) return;
    if (!Confirm(QStringLiteral("SQL Oluşturuldu, Çalıştırılacaktır ; Devam Edilsin mi ?"))) return;
    ASQLRunExecute();
    if (!Confirm(QStringLiteral("SQL Çalıştırıldı, Rapor Şablonu Oluşturulacaktır ; Devam Edilsin mi ?")))
        return;
    TasarmHazrla1Click();
    ShowMsg(QStringLiteral("Gerekli Değişiklikleri Yaptıktan Sonra Tasarımı Kaydetmeyi Unutmayınız"));
}

void TFRaporTas::BtnAlanSecClick()
{
    SQLOlutur2Click();
}

void TFRaporTas::BitBtn1Click()
{
    if (tableCB->count() == 0) TableCBDropDown();
    const QString table = ChosenTable();
    if (tableCB->findText(table, Qt::MatchFixedString) < 0) return;
    if (!Confirm(QStringLiteral("Tablo Yapısı Tasarım Alanına Yazdırılacaktır ; Emin misiniz ?"))) return;
    std::unique_ptr<db::Dataset> probe =
        OpenQuery(QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] WHERE 1=0"));
    QStringList lines{table, QString(), QString(), QStringLiteral("Field Name          Field Type "),
                      QStringLiteral("---------------     ------------")};
    for (int i = 0; i < probe->fieldCount(); ++i) {
        const db::Field& field = probe->field(i);
        QString type;
        switch (field.kind()) {
        case db::FieldKind::String:
            type = QStringLiteral("String(%1)").arg(field.size());
            break;
        case db::FieldKind::Date:
        case db::FieldKind::Time:
        case db::FieldKind::DateTime:
            type = QStringLiteral("Date");
            break;
        case db::FieldKind::AutoInc:
            type = QStringLiteral("AutoNumber");
            break;
        case db::FieldKind::Unknown:
            type = QStringLiteral("UnKnown");
            break;
        default:
            type = db::fieldKindName(field.kind());
        }
        lines << field.name().leftJustified(15) + QStringLiteral(" :  ") + type;
    }
    MM->setPlainText(lines.join(u'\n'));
}

void TFRaporTas::cb1Click()
{
    MM->setLineWrapMode(cb1->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TFRaporTas::tableCBKeyDown(int Key)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) SQLOlutur2Click();
}

void TFRaporTas::RaporuYkle1Click()
{
    const std::optional<QString> file =
        ui::uiServices().chooseOpenFile(QStringLiteral("Rapor Seç"), ProgramSubFolder(QStringLiteral("Rpr")),
                                        QStringLiteral("Rapor Dosyaları (*)"));
    if (file) {
        QStringList lines;
        if (!LoadTextLines(*file, lines)) RaiseError(QStringLiteral("Dosya okunamadı: ") + *file);
        MM->setPlainText(lines.join(u'\n'));
        LastChosenReportFile = *file;
    }
    MM->setFont(QFont(QStringLiteral("Lucida Console"), MM->font().pointSize()));
}

void TFRaporTas::N3RaporuGster1Click()
{
    const HourglassScope hourglass;
    const auto restore = qScopeGuard([shown = q.get()] {
        if (shown) shown->enableControls();
    });
    if (q) q->disableControls();
    if (FSDM->User.isEmpty()) FSDM->User = QStringLiteral("Rapor");
    const QString name = SafeFileName(FSDM->User.left(8));
    const QString path = RPRFolder() + name;
    if (!SaveTextLines(path, MM->toPlainText().split(u'\n')))
        RaiseError(QStringLiteral("Dosya yazılamadı: ") + path);
    QWidget* form = CreateRegisteredForm(QStringLiteral("TFFilitre"), this);
    const auto free = qScopeGuard([form] { DestroyForm(form); });
    form->setProperty("RaporAdi", name);
    if (auto* window = qobject_cast<TFormML*>(form)) window->ShowModal();
}

void TFRaporTas::F6DilDeitir1Click()
{
    const QStringList lines = TranslateLayoutTexts(
        MM->toPlainText().split(u'\n'), [this](const QString& Text) { return TranslateToEnglish(Text); });
    MM->setPlainText(lines.join(u'\n'));
}

QString TFRaporTas::TranslateToEnglish(const QString& Text)
{
    const QString key = FoldTurkishChars(Text.trimmed());
    if (key.isEmpty()) return Text;
    QString translation = TranslateSentence(key, QStringLiteral("EN"));
    bool replaceAll = false;
    if (!ReplaceWordDialog(QStringLiteral("EN Translation"), Text.trimmed(), translation, replaceAll) ||
        translation.isEmpty())
        translation = Text.trimmed();
    StoreEnglishTranslation(key, translation);
    return FitTranslation(translation, Text);
}

void TFRaporTas::YeniRaporaBala1Click()
{
    if (!Confirm(QStringLiteral("Değişiklikleri Kaydetmediyseniz Kaybolacaktır  ; Emin misiniz ?"))) return;
    MM->clear();
    if (q) q->close();
}

void TFRaporTas::Kapat1Click()
{
    close();
}

void TFRaporTas::ToolButton5Click()
{
    if (Confirm(QStringLiteral("Kapatılınca Kaydetmediğiniz Değişiklikler Kaybolacaktır  ; Emin misiniz ?")))
        close();
}

void TFRaporTas::FontDeitir1Click()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, MM->font(), this);
    if (ok) SetMemoFont(font);
}

void TFRaporTas::SetMemoFont(const QFont& Font)
{
    MM->setFont(Font);
    WriteComputerConfig(QStringLiteral("Printer"), QStringLiteral("Ekran Çıktı Font Adı"), Font.family());
    WriteComputerConfig(QStringLiteral("Printer"), QStringLiteral("Ekran Çıktı Font Büyüklüğü"),
                        QString::number(Font.pointSize()));
}

void TFRaporTas::SeiliSatrlarBirletir1Click()
{
    QTextCursor cursor = MM->textCursor();
    QString text = cursor.selectedText();
    // A selection's line breaks come as paragraph separators.
    for (const QChar c : {QChar(QChar::ParagraphSeparator), QChar(u'\r'), QChar(u'\n')})
        text.replace(c, u' ');
    cursor.insertText(text);
}

void TFRaporTas::SeiliSatrlarBykHarfeevir1Click()
{
    QTextCursor cursor = MM->textCursor();
    QString text = cursor.selectedText();
    for (QChar& c : text)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 'a' + 'A');
    cursor.insertText(text);
}

void TFRaporTas::ktlarEkrandaGster1Click()
{
    WriteConfig(QStringLiteral("Printer"), QStringLiteral("Çıktıyı Ekranda Göster"), QStringLiteral("1"));
}

void TFRaporTas::ktlarDOSModundaYazdr1Click()
{
    WriteComputerConfig(QStringLiteral("Printer"), QStringLiteral("Çıktıyı Ekranda Göster"),
                        QStringLiteral("0"));
    WriteComputerConfig(QStringLiteral("Printer"), QStringLiteral("Dos Çıktısı Kullan"), QStringLiteral("1"));
}

void TFRaporTas::XMLOlarakKaydet1Click()
{
    if (!q || !q->isActive()) ShowError(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız."));
    SaveDataSetAsAdoXml(*q, ProgramFolder() + QStringLiteral("Rapor.XML"));
}

void TFRaporTas::ListeyiEditEt1Click()
{
    // The check follows the grid, whatever the click did to it.
    ListeyiEditEt1->setChecked(DBG->editing());
    if (UserLevel <= 6) RaiseError(QStringLiteral("Yetki Seviyeni Yetersiz !"));
    if (!AskMainSystemPassword()) RaiseError(QStringLiteral("Şifreyi Bilmiyorsunuz !"));
    const bool editable = !DBG->editing();
    ListeyiEditEt1->setChecked(editable);
    DBG->setEditing(editable);
    DBG->setInserting(editable);
}

void TFRaporTas::CBOtoClick()
{
    DBG->setColumnAutoWidth(CBOto->isChecked());
}

void TFRaporTas::ExportGrid(grid::GridExportFormat Format, const QString& Extension)
{
    grid::GridExportOptions options;
    options.title = windowTitle();
    const QString written = grid::exportGrid(
        *DBG, ProgramFolder() + SafeFileName(windowTitle().trimmed()) + Extension, Format, options);
    QTimer::singleShot(1000, qApp, [written] { ui::openWithDefaultProgram(written); });
}

void TFRaporTas::AExceleGonderExecute()
{
    ExportGrid(grid::GridExportFormat::Xlsx, QStringLiteral(".xls"));
}

void TFRaporTas::HTMLGonderExecute()
{
    ExportGrid(grid::GridExportFormat::Html, QStringLiteral(".html"));
}

void TFRaporTas::WordeGonderExecute()
{
    ExportGrid(grid::GridExportFormat::Text, QStringLiteral(".txt"));
}

void TFRaporTas::OtoKolonGenisExecute()
{
    DBG->bestFit();
}

void TFRaporTas::cxButton10Click()
{
    DBG->columns().clear();
    DBG->createColumnsForFields();
}

void TFRaporTas::cxButton2Click()
{
    for (grid::GridColumn* column : DBG->columns().visibleColumns())
        column->setVisible(false);
}

void TFRaporTas::AYazdirExecute()
{
    grid::PageSettings page = dxStdPrinterLink1->pageSettings();
    page.headerTexts[1] = EBaslik->text();
    dxStdPrinterLink1->setPageSettings(page);
    dxStdPrinterLink1->preview(this);
}

void TFRaporTas::AKorvanaExcelExecute()
{
    if (!q || !q->isActive()) return;
    const HourglassScope hourglass;
    const auto restore = qScopeGuard([&shown = *q] {
        for (int i = 0; i < shown.fieldCount(); ++i)
            shown.field(i).setVisible(true);
    });
    for (int i = 0; i < q->fieldCount(); ++i) {
        const grid::GridColumn* column = DBG->columns().byFieldName(q->field(i).name());
        q->field(i).setVisible(column && column->isVisible());
    }
    ExportDataSetToExcel(q.get(), windowTitle());
}

QString TFRaporTas::RprXFolder() const
{
    return ProgramSubFolder(QStringLiteral("RprX"));
}

void TFRaporTas::AKaydetExecute()
{
    const QString title = EBaslik->text().trimmed();
    if (title.isEmpty()) {
        EBaslik->setFocus();
        ShowError(QStringLiteral("Lütfen Rapor Adını/Başlığını Giriniz"));
    }
    if (SafeFileName(title) != title || title.contains(u'\\'))
        RaiseError(QStringLiteral("Geçersiz dosya adı: ") + title);
    if (!Confirm(title + QStringLiteral(" Adlı Rapor Tasarımı Saklanacak ; Emin misiniz ?"))) return;
    const QString path = RprXFolder() + title;
    if (QFileInfo::exists(path) &&
        !Confirm(title + QStringLiteral(" Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?")))
        return;
    ini::IniFile file(path);
    grid::GridLayout::save(*DBG, file, DBG->objectName());
    file.writeString(QStringLiteral("Rapor Tasarim"), QStringLiteral("SQL"), SqlLine());
}

void TFRaporTas::AYukleExecute()
{
    const std::optional<QString> path =
        ui::uiServices().chooseOpenFile(QStringLiteral("Tasarımı Aç"), RprXFolder(), QStringLiteral("*"));
    if (!path) return;
    ini::IniFile file(*path);
    MM->setPlainText(file.readString(QStringLiteral("Rapor Tasarim"), QStringLiteral("SQL"), QString()));
    ASQLRunExecute();
    grid::GridLayout::restore(*DBG, file, DBG->objectName());
    EBaslik->setText(QFileInfo(*path).fileName());
}

QString FitTranslation(const QString& Translation, const QString& Text)
{
    if (Translation.size() >= Text.size()) return Translation.left(Text.size());
    return Translation + QString(qMin<qsizetype>(18, Text.size() - Translation.size()), u' ');
}

namespace {

// Line with Text written over it from Position (the line grows when shorter).
QString WrittenOver(QString Line, qsizetype Position, const QString& Text)
{
    if (Line.size() < Position) Line = Line.leftJustified(Position);
    return Line.left(Position) + Text + Line.mid(Position + Text.size());
}

QString TranslatedCaptions(const QString& Captions, const QString& Dashes,
                           const std::function<QString(const QString&)>& Translate)
{
    QString line = Captions;
    qsizetype start = Dashes.indexOf(u'-');
    while (start >= 0 && start < line.size()) {
        qsizetype end = Dashes.indexOf(u' ', start);
        const bool last = end < 0 || Dashes.indexOf(u'-', end) < 0;
        const qsizetype width = (end < 0 ? Dashes.size() : end) - start;
        const QString caption = last ? line.mid(start) : line.mid(start, width);
        if (!caption.trimmed().isEmpty()) {
            QString translated = Translate(caption);
            if (translated.size() < width)
                translated += QString(qMin<qsizetype>(25, width - translated.size()), u' ');
            line = WrittenOver(line, start, translated);
        }
        if (last) break;
        start = Dashes.indexOf(u'-', end + 1);
    }
    return line;
}

QString TranslatedWords(const QString& Line, const std::function<QString(const QString&)>& Translate)
{
    QString line = Line;
    qsizetype position = 0;
    for (const QString& word : Line.split(u' ', Qt::SkipEmptyParts)) {
        position = line.indexOf(word, position);
        if (word == QLatin1String("[") || word == QLatin1String("]") || word.startsWith(u'[')) {
            position += word.size();
            continue;
        }
        const QString translated = Translate(word);
        line = WrittenOver(line, position, translated);
        position += translated.size();
    }
    return line;
}

} // namespace

QStringList TranslateLayoutTexts(const QStringList& Lines,
                                 const std::function<QString(const QString&)>& Translate)
{
    QStringList lines = Lines;
    qsizetype dash = -1;
    for (qsizetype i = 0; i < lines.size() && dash < 0; ++i)
        if (lines[i].contains(QLatin1String("----"))) dash = i;
    if (dash < 1 || lines[dash - 1].trimmed().isEmpty()) return lines;
    lines[dash - 1] = TranslatedCaptions(lines[dash - 1], lines[dash], Translate);
    if (dash - 3 >= 1) {
        const QString title = lines[dash - 3];
        if (!title.trimmed().isEmpty())
            lines[dash - 3] =
                QString(qMin<qsizetype>(45, title.size() / 2), u' ') + Translate(title.trimmed());
    }
    for (qsizetype i = dash - 4; i >= 1; --i)
        lines[i] = TranslatedWords(lines[i], Translate);
    return lines;
}

void StoreEnglishTranslation(const QString& Key, const QString& Translation)
{
    db::Connection& setup = *FSDM->DBSetup;
    const QString find = QStringLiteral("SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT=?");
    db::ResultSet found = setup.query(find, {Key});
    if (found.rows.empty()) {
        setup.execute(QStringLiteral("INSERT INTO LANGSENT (FORMNAME,COMPNAME,LANGSENT) VALUES ('','',?)"),
                      {Key});
        found = setup.query(find, {Key});
    }
    if (found.rows.empty()) return;
    const QVariant id = found.rows[0][0];
    const db::ResultSet english = setup.query(
        QStringLiteral("SELECT LANGSENTDID FROM LANGSENTD WHERE LANGSENTID=? AND LANGCODE='EN'"), {id});
    if (english.rows.empty())
        setup.execute(QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID,LANGCODE,TRANSLATION,TRANSLATED) "
                                     "VALUES (?,'EN',?,1)"),
                      {id, Translation});
    else
        setup.execute(QStringLiteral("UPDATE LANGSENTD SET TRANSLATION=?, TRANSLATED=1 WHERE LANGSENTDID=?"),
                      {Translation, english.rows[0][0]});
}

void ShowLegacyDesigner(const QString& CommandText)
{
    if (!FRaporTas) FRaporTas = new TFRaporTas(QApplication::activeWindow());
    const auto free = qScopeGuard([] {
        delete FRaporTas;
        FRaporTas = nullptr;
    });
    FRaporTas->MM->appendPlainText(CommandText);
    FRaporTas->ShowModal();
}
