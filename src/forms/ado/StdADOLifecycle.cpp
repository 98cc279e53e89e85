// The older list form's creation, showing, closing, page switching, rights and record card.
#include "forms/ado/StdADO.h"

#include "core/DataModuleCreate.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "core/helpers/Accounting.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/schema/DMSetupTablo.h"
#include "core/security/Rights.h"
#include "core/settings/IniValues.h"
#include "core/settings/UsersCfg.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/windows/FormClasses.h"
#include "core/windows/FormTabs.h"
#include "core/windows/StatusText.h"
#include "core/windows/WaitForms.h"
#include "forms/translation/LangDict.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/stop/SilentAbort.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/FormatSettings.h"
#include "platform/ui/FocusChain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Takes the form from creation to closing and keeps its datasets in step with the page in front.
// FormShow is the main sequence: it reads the layout, opens the list, fits the widths, removes
// pages that have no use, selects the opening page and then applies the user's rights. PCChange
// and RecordShow later open and close the detail and record lines as pages change. The tAcik flags
// carry whether a dataset was already open, and closing consults them before shutting it. Silent
// stops are passed on, while other database errors lead to a message, a repair or a second try.
bool isConnectionError(const QString& Text)
{
    return Text.contains(QLatin1String("Bağlantı ")) || Text.toUpper().contains(QLatin1String("CONNECTION"));
}

// Components of the record panel that belong to the base form.
const QStringList BaseRecordControls = {QStringLiteral("SCB"), QStringLiteral("RDBD"),
                                        QStringLiteral("PAltToplam")};

} // namespace

void TFStdAdo::FormCreate()
{
    ReadCreationSettings();
    TFormML::FormCreate();
}

// Reads what is needed before the form is shown. The current StdRecordCount is passed as the
// default, so it stands when the file has no value.
void TFStdAdo::ReadCreationSettings()
{
    // The maximized flag is added to the present window state, so its other flags are kept.
    if (ReadTnmValue(Name8(), QStringLiteral("Gorunum"),
                     QStringLiteral("Ilk Form Buyuklugu (1:Normal,2:Max)"),
                     QStringLiteral("1")) == QLatin1String("2"))
        setWindowState(windowState() | Qt::WindowMaximized);
    StdRecordCount =
        ReadTnmValue(Name8(), QStringLiteral("Max"), QStringLiteral("Açılırken Max Kayıt"), StdRecordCount);
}

// Forms named FGeneric are told apart by their window title, which must therefore be set before
// the settings are first read. Only the first eight characters count, so names that agree in them
// share one layout file.
QString TFStdAdo::Name8() const
{
    const QString name = objectName() == QLatin1String("FGeneric") ? windowTitle() : objectName();
    return SafeFileName(name.left(8));
}

QString TFStdAdo::Name7() const
{
    return Name8().left(7);
}

void TFStdAdo::FormShow()
{
    const HourglassScope hourglass;
    TabFilitresi.clear();
    TarihFilitresi.clear();
    AllTab = LanguageCode == QLatin1String("tr") ? QStringLiteral("&0 HEPSI") : QStringLiteral("&0 ALL");
    BtnVazgec->setVisible(true);
    AlanlariOku();
    OpenListOnShow();
    // Needs the list opened by the line above, because the widths are measured from the column
    // contents.
    WriteFittedListWidths();
    OpenRecordLinesOnShow();
    FocusOpeningPage();
    Secildi = false;
    // Comes before ApplyOpeningPage, which checks whether the wanted page is still there.
    RemoveUnusedPages();
    ApplyOpeningPage();
    // Follows AlanlariOku, since the rights narrow the list's editing state that the layout file
    // has just set.
    Yetkilendirme(FSDM->UserG, TranslationSourceCaption(this), StdMenu);
    CentrePanel3();
    ApplySearchField();
    CaptionKaydet();
    ui::hideTabBar(PC);
    if (MultiLanguage) setWindowTitle(QStringLiteral("BELVAN"));
    // Taken after the list has been opened, so it holds the filter as it stands once the form is
    // ready.
    OrgEFilter = tDBG->eFilter;
    GuvenlikImage->setVisible(RightsActive);
    LogImage->setVisible(FSDM && !FSDM->DB->eUserCode.isEmpty());
    TFormML::FormShow();
}

// Opens the list through Filitrele. A list that is already open is left as it is, with its filter
// and position, and tAcik tells FormClose not to close it.
void TFStdAdo::OpenListOnShow()
{
    if (tDBG->isActive()) {
        tAcik = true;
        return;
    }
    tAcik = false;
    tDBG->setFiltered(false);
    tDBG->setFilterText({});
    // The SQL text is kept if the dataset asks for that or if its filter is exactly " 1=1 ",
    // spaces included.
    if (!tDBG->eNotClrCT && tDBG->eFilter != QLatin1String(" 1=1 ")) tDBG->setSql({});
    try {
        Filitrele();
    } catch (const stop::SilentAbort&) {
        throw;
    } catch (const std::exception& Error) {
        const QString text = QString::fromUtf8(Error.what());
        // An error that doesn't look like a lost connection is taken as a problem with the table,
        // and the user is offered a repair instead of a retry.
        if (!isConnectionError(text)) {
            AskTableRepair(*tDBG, text);
            return;
        }
        // The connection is closed and opened again, and the list gets one more try below. If that
        // fails too, the error goes to the caller.
        if (db::Connection* connection = tDBG->connection()) {
            connection->close();
            connection->open();
        }
        SetStatusText(QStringLiteral("Bağlantı Açılıp Kapatıldı"), 0);
        Panel1->setStyleSheet(QStringLiteral("background-color: maroon;"));
        tDBG->open();
    }
}

void TFStdAdo::AskTableRepair(TDDSet& DataSet, const QString& Error)
{
    if (AskYesNo(
            Translate(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?")) +
            QLatin1Char('\n') + Translate(QStringLiteral("Hata Mesajı")) + QStringLiteral(" : ") + Error))
        CreateTableFromDataSet(DataSet);
}

// Opens the record lines if the form starts on the record page, and otherwise closes them unless
// they are marked as already open.
void TFStdAdo::OpenRecordLinesOnShow()
{
    TDDSet* lines = RecordLinesDataSet();
    if (!lines) return;
    try {
        if (OnRecordPage() || AP == 1) {
            // Noted before open(), after which isActive() could no longer tell who opened the
            // lines.
            tAcikRD = lines->isActive();
            lines->open();
        } else if (!tAcikRD) {
            lines->close();
        }
    } catch (const stop::SilentAbort&) {
        throw;
    } catch (const std::exception& Error) {
        ShowMsg(QString::fromUtf8(Error.what()) + QStringLiteral(" :  Table Açılamadı"));
    }
}

void TFStdAdo::FocusOpeningPage()
{
    if (AP == 0) {
        EAra->setFocus();
    } else if (AP == 1 && HasRecordPage()) {
        PC->setCurrentWidget(TSR);
        // The focus chain runs through the whole window, so the next widget is used only if it
        // lies inside the record page.
        if (QWidget* first = TSR->nextInFocusChain(); first && TSR->isAncestorOf(first)) first->setFocus();
    } else if (AP == 2 && EAraD->isVisible()) {
        EAraD->setFocus();
    }
}

// Tells whether the record panel has a direct child widget that is neither one of the base form's
// nor named in Extra. Children that aren't widgets are passed over.
bool TFStdAdo::PanelHoldsOwnControls(const QStringList& Extra) const
{
    for (QObject* child : Panel3->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !BaseRecordControls.contains(widget->objectName()) &&
            !Extra.contains(widget->objectName()))
            return true;
    }
    return false;
}

void TFStdAdo::RemoveUnusedPages()
{
    if (!DBD->dataSource()) RemovePage(TSD);
    // A card generated by RFOlustur is the page's content too.
    if (!PanelHoldsOwnControls({}) && !SCB->widget()) RemovePage(TSR);
    RDBD->setVisible(RDBD->dataSource() != nullptr);
}

// removeTab takes the page out of the tabs without deleting it, so its controls remain usable;
// CentrePanel3 still reads the height of TSR afterwards. A page that was already removed is just
// hidden.
void TFStdAdo::RemovePage(QWidget* Page)
{
    const int index = PC->indexOf(Page);
    if (index >= 0) PC->removeTab(index);
    Page->hide();
}

void TFStdAdo::ApplyOpeningPage()
{
    const QList<QWidget*> pages = {TSG, TSR, TSD};
    // A value outside 0 to 2 leaves the current page alone, and so does a page that
    // RemoveUnusedPages has taken out.
    QWidget* page = AP >= 0 && AP < 3 ? pages[AP] : nullptr;
    if (page && PC->indexOf(page) >= 0) PC->setCurrentWidget(page);
    SetCaptionBar(AP == 1 ? CTSR : AP == 2 ? CTSD_Olustur() : CTSG);
    if (AP == 2) BtnDetayClick();
    if (AP != 1) return;
    // A form opened straight on the card may find its dataset already inserting. That case is
    // marked as a new record, and other states as a change to an existing one.
    if (tDBG->state() == db::DatasetState::Insert) {
        IslemMode = QStringLiteral("EKLE");
        FillOldRecord(tDBG.get(), true);
    } else {
        IslemMode = QStringLiteral("YENILE");
        FillOldRecord(tDBG.get(), false);
    }
}

// The first list column becomes the search field: its field name goes to LBul and its caption onto
// the button. A grid without columns leaves both empty.
void TFStdAdo::ApplySearchField()
{
    const QList<grid::GridColumn*> columns = DBG->columns().all();
    const QString field = columns.isEmpty() ? QString() : columns.first()->fieldName();
    LBul->setText(field);
    const QString title = columns.isEmpty() ? QString() : columns.first()->caption();
    BBul->setText((MultiLanguage ? QStringLiteral("&Find ") : QStringLiteral("&Bul  ")) + title);
    NameSearchBox();
}

// Must run after the button's text is set. The shortcut mark and doubled spaces are removed, so
// "&Bul  Adı" is read as "Bul Adı".
void TFStdAdo::NameSearchBox()
{
    // The search box has no label: a screen reader names it by its button.
    EAra->setAccessibleName(QString(BBul->text()).remove(QLatin1Char('&')).simplified());
}

// The lower limit of 0 keeps the top left corner visible when the panel is larger than its area:
// 600 in 1000 starts at 200, while 600 in 500 starts at 0 and not at -50.
void TFStdAdo::CentrePanel3()
{
    QWidget* area = Panel3->parentWidget();
    Panel3->move(qMax(0, (area->width() - Panel3->width()) / 2),
                 qMax(0, (TSR->height() - Panel5->height() - Panel3->height()) / 2));
}

void TFStdAdo::SetCaptionBar(const QString& Text)
{
    CaptionBar->setText(Text);
}

void TFStdAdo::CaptionKaydet()
{
    AddToUsersCfg(TranslationSourceCaption(this));
}

// Fills the ":FIELD" references in the detail title from the current list record. With KOD 120 and
// AD Kasa, "Hesap :KOD :AD" becomes "Hesap 120 Kasa". A name runs up to the next space or colon,
// so punctuation directly after it counts as part of the name.
QString TFStdAdo::CTSD_Olustur() const
{
    static const QRegularExpression reference(QStringLiteral(":([^\\s:]+)"));
    QString result;
    qsizetype last = 0;
    for (auto it = reference.globalMatch(CTSD); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += CTSD.mid(last, match.capturedStart() - last);
        // An unknown field or a closed list makes the reference vanish from the title rather than
        // fail.
        const db::Field* field = tDBG->isActive() ? tDBG->findField(match.captured(1)) : nullptr;
        if (field) result += field->asString();
        last = match.capturedEnd();
    }
    return result + CTSD.mid(last);
}

// Posts an unfinished list edit, then releases the datasets. A failed post is reported but doesn't
// keep the form open.
void TFStdAdo::FormClose(TCloseAction& Action)
{
    if (tDBG->isActive() && tDBG->isEditing()) {
        try {
            tDBG->post();
        } catch (const stop::SilentAbort&) {
            throw;
        } catch (const std::exception& Error) {
            ShowMsg(QString::fromUtf8(Error.what()) +
                    QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
        }
    }
    if (tDBG->isFiltered()) {
        // Removing the filter could move the dataset to another row, so the position is remembered
        // and restored; 0 stands for no position.
        const db::Bookmark current = tDBG->isActive() ? tDBG->bookmark() : 0;
        tDBG->setFiltered(false);
        if (current) tDBG->gotoBookmark(current);
    }
    if (!tAcik) tDBG->close();
    SetStatusText({}, 0);
    if (TDDSet* detail = DetailDataSet()) {
        try {
            // An unfinished detail edit is discarded, unlike one in the list, which is posted
            // above.
            if (detail->isEditing()) detail->cancel();
            if (!tAcikD) detail->close();
        } catch (const stop::SilentAbort&) {
            throw;
        } catch (const std::exception& Error) {
            ShowMsg(QString::fromUtf8(Error.what()) + QStringLiteral(" : Table Kapatılamıyor"));
        }
    }
    SecModu = false;
    // As a tab, the form gives up its tab and asks to be freed when it closes.
    if (MDIMode) {
        RemoveFormTab(this);
        Action = TCloseAction::caFree;
    }
    TFormML::FormClose(Action);
}

void TFStdAdo::FormDeactivate()
{
    ClearFormTabSelection();
}

// Keeps the detail dataset open only while its page is in front. Record lines are closed on
// leaving their page unless tAcikRD says they were open already.
void TFStdAdo::PCChange()
{
    const HourglassScope hourglass;
    if (TDDSet* detail = DetailDataSet()) {
        if (OnDetailPage()) {
            try {
                detail->open();
            } catch (const stop::SilentAbort&) {
                throw;
            } catch (const std::exception&) {
                // A failed open leads directly to building the table, without the question that
                // AskTableRepair puts.
                CreateTableFromDataSet(*detail);
            }
            // The dataset may still be closed after the attempt above, and a balance needs open
            // rows.
            if (detail->isActive()) ShowDetailBalance(*detail);
        } else {
            detail->close();
        }
    }
    if (TDDSet* lines = RecordLinesDataSet()) {
        if (OnRecordPage()) {
            if (!lines->isActive()) {
                // The lines are opened here, so the flag is cleared to let them be closed when the
                // page is left.
                tAcikRD = false;
                lines->open();
            }
        } else if (!tAcikRD) {
            lines->close();
        }
    }
    SetCaptionBar(OnRecordPage() ? CTSR : OnDetailPage() ? CTSD_Olustur() : CTSG);
}

// Uses both BORC and ALACAK when the detail has them, otherwise BORC alone; without BORC the label
// keeps its text. An error is shown in the label, so a failed sum doesn't block the page change.
void TFStdAdo::ShowDetailBalance(TDDSet& Detail)
{
    try {
        if (Detail.findField(QStringLiteral("BORC")) && Detail.findField(QStringLiteral("ALACAK"))) {
            QString balance;
            BABHesapla(Detail, QStringLiteral("BORC"), balance, QStringLiteral("ALACAK"));
            DBakiye->setText(balance);
        } else if (Detail.findField(QStringLiteral("BORC"))) {
            const double balance = BakiyeHesapla(Detail, QStringLiteral("BORC"));
            // Turkish separators are used whatever the system's settings: 1234.5 is shown as
            // "Bakiye : 1.234,50".
            DBakiye->setText(
                QStringLiteral("Bakiye : ") +
                text::formatFloat(QStringLiteral("#,##0.00"), balance, text::FormatSettings::turkish()));
        }
    } catch (const stop::SilentAbort&) {
        throw;
    } catch (const std::exception&) {
        DBakiye->setText(QStringLiteral("Bakiye Hesaplanamadı "));
    }
}

// Brings the record card to the front, or puts the focus back in the list when the form has no
// record page.
void TFStdAdo::RecordShow()
{
    RecordNoShow();
    if (!HasRecordPage()) {
        DBG->setFocus();
        return;
    }
    BtnVazgec->setVisible(true);
    PC->setCurrentWidget(TSR);
    // Called directly because selecting a page that is already in front gives no change signal.
    PCChange();
    TDDSet* lines = RecordLinesDataSet();
    if (!lines) return;
    const HourglassScope hourglass;
    try {
        tAcikRD = lines->isActive();
        lines->open();
    } catch (const stop::SilentAbort&) {
        throw;
    } catch (const std::exception& Error) {
        AskTableRepair(*lines, QString::fromUtf8(Error.what()));
    }
}

// Turns the user's rights into enabled buttons and menu items. While rights are inactive nothing
// is changed.
void TFStdAdo::Yetkilendirme(const QString& UG, const QString& FC, QMenuBar* SMenu)
{
    if (!RightsActive) return;
    SetStatusText(QStringLiteral("User : ") + UG + QStringLiteral("    Form : ") + FC +
                      QStringLiteral("  ve  ") + FC + QStringLiteral(" Menu "),
                  0);
    const QString key = RightsFormKey(FC);
    const std::optional<TRightsRow> row = ReadUserRightsRow(UG, key);
    // A user without a rights row for this form gets the rights that go with the user level.
    const QString rights = row ? RightsStringOfRow(*row) : RightsStringOfLevel(UserLevel);
    const struct
    {
        QPushButton* Button;
        char Digit;
    } buttons[] = {{NewRec, '2'},   {EditRec, '3'},  {DeleteRec, '4'}, {SelectRec, '5'},
                   {CloneRec, '6'}, {PrintRec, '7'}, {Report, '8'},    {BtnDetay, '9'}};
    // A button is enabled if its digit occurs in the string: "235" leaves NewRec, EditRec and
    // SelectRec on and turns the other five off.
    for (const auto& button : buttons)
        button.Button->setEnabled(rights.contains(QLatin1Char(button.Digit)));
    // Rights can only take editing away; a list that the layout file has locked stays locked.
    DBG->setEditing(EditRec->isEnabled() && DBG->editing());
    if (!SMenu) return;
    const std::optional<TRightsRow> menuRow = ReadUserRightsRow(UG, key + QStringLiteral(" MENU"));
    const QList<QAction*> items = SMenu->actions();
    constexpr int RaporColumn = 7;
    // The first nine menu items use the column of their own position, and later ones share
    // RaporColumn. Without a menu row, the items need a user level above 1.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setEnabled(menuRow ? (*menuRow)[i < 9 ? i : RaporColumn] : UserLevel > 1);
}
