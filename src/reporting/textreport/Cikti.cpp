/*
 * Shows a finished text report in an editor window and sends that text on: to a file, to a Windows
 * or DOS printer, or to the mail program. Toolbar buttons and function keys lead to the same
 * handlers, which all work on the current contents of the editor, so changes made on screen go out
 * too. Fonts, page length and switches are kept as text in one section of the computer's
 * configuration. They are read when the window is shown or when a handler needs them.
 */
#include "reporting/textreport/Cikti.h"

#include "core/state/ProgramGlobals.h"
#include "platform/files/FileError.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/text/IntegerText.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/WholeToolBars.h"
#include "reporting/settings/SettingValues.h"

#include "core/DataModuleCreate.h"
#include "core/data/Config.h"
#include "core/desktop/FormRouter.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/settings/ProgramFolders.h"
#include "core/util/KrvUtils.h"
#include "forms/base/FormFactory.h"
#include "forms/controls/TPrnCom.h"
#include "platform/printsupport/PrintModule.h"
#include "platform/ui/UiServices.h"
#include "reporting/textreport/DosCikti.h"
#include "reporting/textreport/DosOutput.h"
#include "reporting/textreport/TextReport.h"
#include "reporting/textreport/ViewerPrint.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPagedPaintDevice>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTextStream>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// Shared by setting() and chooseFont(), so a font is written to the section it is later read from.
const QString PrinterSection = QStringLiteral("Printer");

using reporting::NumberOr;
// Gives the value as text, whatever it stands for; callers convert numbers with NumberOr and
// compare switches with "1".
QString setting(const QString& Key, const QString& Default)
{
    return ReadComputerConfig(PrinterSection, Key, Default);
}

} // namespace

TFCikti::TFCikti(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FCikti"));
    setWindowTitle(QStringLiteral("Rapor Çiktisi"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addButton(QStringLiteral("TBKaydet"), QStringLiteral("F1 : Kaydet"), QStringLiteral("Kaydet"),
              &TFCikti::KaydetClick);
    addButton(QStringLiteral("TBBuyut"), QStringLiteral("F2 : Büyüt"), QStringLiteral("Fontu Büyüt"),
              &TFCikti::FontClick);
    addButton(QStringLiteral("TBAc"), QStringLiteral("F3 : Aç"), QStringLiteral("Eski Rapor Aç"),
              &TFCikti::AcClick);
    addButton(QStringLiteral("TBGrafik"), QStringLiteral("F4 : Grafik"), QStringLiteral("Windows Çiktisi"),
              &TFCikti::GrafikClick);
    addButton(QStringLiteral("TBText"), QStringLiteral("F5 : Text"), QStringLiteral("Dos Çiktisi"),
              &TFCikti::TextClick);
    SendMail1 = new QAction(QStringLiteral("EMail"), this);
    SendMail1->setObjectName(QStringLiteral("SendMail1"));
    connect(SendMail1, &QAction::triggered, this, ui::guarded([this] { SendMail1Execute(); }));
    addButton(QStringLiteral("TBMail"), QStringLiteral("F7 EMail..."), QStringLiteral("EMail"),
              &TFCikti::SendMail1Execute);
    addButton(QStringLiteral("TBAyarlar"), QStringLiteral("F8 : Ayarlar"), QString(), &TFCikti::AyarlarClick);
    addButton(QStringLiteral("TBKapat"), QStringLiteral("F9 : Kapat"), QStringLiteral("Raporu Kapat"),
              &TFCikti::KapatClick);
    // Lets eventFilter() see double-clicks on the bar, which a QToolBar has no signal for.
    ToolBar1->installEventFilter(this);
    // Every F-key's button in sight: the window is as wide as they need.
    ui::keepToolBarWhole(ToolBar1);
    top->addWidget(ToolBar1, 1);

    GroupBox1 = new QGroupBox(QStringLiteral("Windowsta Yazdirirken"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* group = new QHBoxLayout(GroupBox1);
    ESS = new QLineEdit(GroupBox1);
    ESS->setObjectName(QStringLiteral("ESS"));
    EFB = new QLineEdit(GroupBox1);
    EFB->setObjectName(QStringLiteral("EFB"));
    group->addWidget(new QLabel(QStringLiteral("Satir"), GroupBox1));
    group->addWidget(ESS);
    group->addWidget(new QLabel(QStringLiteral("Font"), GroupBox1));
    group->addWidget(EFB);
    top->addWidget(GroupBox1);
    layout->addLayout(top);

    M = new QPlainTextEdit(this);
    M->setObjectName(QStringLiteral("M"));
    // One report line stays one screen line, however long, so the columns remain aligned.
    M->setLineWrapMode(QPlainTextEdit::NoWrap);
    M->setToolTip(QStringLiteral("Sag tus menüsü ile fontu degistirebilirsiniz."));
    M->setStyleSheet(QStringLiteral("background: white"));
    // A fixed-pitch starting font, with the style hint steering Qt to another monospaced one if
    // this family is not installed. FormShow() later replaces family and size but keeps the other
    // attributes.
    QFont font(QStringLiteral("Lucida Console"));
    font.setPixelSize(15);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    M->setFont(font);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* changeFont = PopupMenu1->addAction(QStringLiteral("Fontu Degistir"));
    changeFont->setObjectName(QStringLiteral("FontuDegistir1"));
    connect(changeFont, &QAction::triggered, this, ui::guarded([this] { FontuDegistir1Click(); }));
    // The custom policy puts PopupMenu1 in place of the editor's built-in copy and paste menu.
    M->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(M, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(M->mapToGlobal(at)); });
    layout->addWidget(M, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    layout->addWidget(StatusBar);
}

// Needs ToolBar1 to exist already, as it is the button's parent. Handler is a member pointer, so
// the slot calls it on this window, inside the guard used for the other handlers.
QToolButton* TFCikti::addButton(const QString& Name, const QString& Caption, const QString& Hint,
                                void (TFCikti::*Handler)())
{
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(Name);
    button->setText(Caption);
    button->setToolTip(Hint);
    button->setStatusTip(Hint);
    connect(button, &QToolButton::clicked, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
    ToolBar1->addWidget(button);
    return button;
}

void TFCikti::FormCreate()
{
    TFormML::FormCreate();
    // Adds the maximized flag to the present state, so other state flags survive.
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Reloads the stored values at every show, so numbers typed into ESS and EFB last only until the
// next one.
void TFCikti::FormShow()
{
    TFormML::FormShow();
    ESS->setText(setting(QStringLiteral("Windows Çıktısında Satır Sayısı"), QStringLiteral("75")));
    EFB->setText(setting(QStringLiteral("Windows Çıktısındaki Font Büyüklüğü"), QStringLiteral("9")));
    QFont font = M->font();
    font.setFamily(setting(QStringLiteral("Ekran Çıktı Font Adı"), QStringLiteral("Courier")));
    // The point size takes over from the pixel size set in the constructor; a stored text that is
    // not a number gives 9.
    font.setPointSize(
        NumberOr(setting(QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("9")), 9));
    M->setFont(font);
    M->setReadOnly(ScreenOutputReadOnly);
}

void TFCikti::SetLines(const QStringList& Lines)
{
    M->setPlainText(Lines.join(QLatin1Char('\n')));
}

// Splitting keeps empty lines, so an empty editor yields one empty string and never an empty list.
QStringList TFCikti::Lines() const
{
    return M->toPlainText().split(QLatin1Char('\n'));
}

// Reads the box and not the stored setting, so a typed value counts for the next print without
// being saved. " 60 " gives 60, while "60x" or an empty box gives 75.
int TFCikti::PageLength() const
{
    return NumberOr(ESS->text(), 75);
}

int TFCikti::PrintFontSize() const
{
    return NumberOr(EFB->text(), 9);
}

// The base class sees the key first, and the lookup uses whatever it leaves in Key. Setting Key to
// 0 tells the caller that the key has been used up.
void TFCikti::FormKeyDown(QKeyEvent* Event, int& Key)
{
    TFormML::FormKeyDown(Event, Key);
    // Keeps Alt+F4 from printing. Only Alt on its own is let through this way; Shift+F4 still
    // reaches GrafikClick().
    if (Event->modifiers() == Qt::AltModifier) return;
    // Must agree with the key names in the button captions, which are plain text and trigger
    // nothing themselves.
    static const QHash<int, void (TFCikti::*)()> handlers = {
        {Qt::Key_F1, &TFCikti::KaydetClick},  {Qt::Key_F2, &TFCikti::FontClick},
        {Qt::Key_F3, &TFCikti::AcClick},      {Qt::Key_F4, &TFCikti::GrafikClick},
        {Qt::Key_F5, &TFCikti::TextClick},    {Qt::Key_F7, &TFCikti::SendMail1Execute},
        {Qt::Key_F8, &TFCikti::AyarlarClick}, {Qt::Key_F9, &TFCikti::KapatClick}};
    // F6 has no button and no handler here; it only tells the user where filtering is found.
    if (Key == Qt::Key_F6) {
        ShowMsg(QStringLiteral("Filitreleme Ekranindayken Cikti Turu Olarak Excel Seciniz"));
        Key = 0;
        return;
    }
    const auto handler = handlers.constFind(Key);
    if (handler == handlers.constEnd()) return;
    Key = 0;
    (this->*(*handler))();
}

void TFCikti::KaydetClick()
{
    const std::optional<QString> chosen = ui::uiServices().chooseSaveFile(
        QString(), ProgramSubFolder(QStringLiteral("Text")), QtFileFilter(QStringLiteral("Text|*.txt")));
    if (!chosen || chosen->isEmpty()) return;
    QString fileName = *chosen;
    // "rapor" becomes "rapor.TXT", while "rapor.prn" keeps its own extension.
    if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".TXT");
    // Asked after the extension is added, so the user confirms the name that is really written.
    if (!AskYesNo(fileName + QStringLiteral(" ") + Translate(QStringLiteral("Kaydedilsin mi ?")))) return;
    try {
        // Written as UTF-8, the encoding AcClick() reads back.
        files::SafeFileWriter::write(fileName, M->toPlainText().toUtf8() + "\n",
                                     files::SafeFileWriter::Target::UserChosen);
    } catch (const files::FileError& e) {
        ShowError(e.message());
    }
}

// With Preset the dialog opens on the editor's current font (F2), without it on the application's
// default font (the pop-up menu). Cancelling changes nothing; otherwise the font is applied at
// once and stored under the keys FormShow() reads.
void TFCikti::chooseFont(bool Preset)
{
    bool ok = false;
    const QFont font =
        Preset ? QFontDialog::getFont(&ok, M->font(), this, QString(), QFontDialog::MonospacedFonts)
               : QFontDialog::getFont(&ok, QFont(), this, QString(), QFontDialog::MonospacedFonts);
    if (!ok) return;
    M->setFont(font);
    WriteComputerConfig(PrinterSection, QStringLiteral("Ekran Çıktı Font Adı"), font.family());
    WriteComputerConfig(PrinterSection, QStringLiteral("Ekran Çıktı Font Büyüklüğü"),
                        QString::number(font.pointSize()));
}

void TFCikti::FontClick()
{
    chooseFont(true);
}

void TFCikti::FontuDegistir1Click()
{
    chooseFont(false);
}

// The chosen file replaces the whole text in M; cancelling the dialog leaves it as it was.
void TFCikti::AcClick()
{
    const std::optional<QString> chosen = ui::uiServices().chooseOpenFile(
        QString(), ProgramSubFolder(QStringLiteral("Text")), QtFileFilter(QStringLiteral("Text|*.txt")));
    if (!chosen || chosen->isEmpty()) return;
    QFile file(*chosen);
    if (!file.open(QIODevice::ReadOnly)) ShowError(*chosen + QStringLiteral(": ") + file.errorString());
    M->setPlainText(QString::fromUtf8(file.readAll()));
}

// Prints through Windows in one of two ways: the editor's own print, or pages built from the lines
// and painted. The orientation is settled first for both.
void TFCikti::GrafikClick()
{
    const std::unique_ptr<printsupport::Printer> chosen =
        printsupport::PrintModule::besideProgram().newPrinter(printsupport::Resolution::Screen);
    if (!chosen->choose(this)) return;
    // A reference into the object chosen owns, so chosen has to live until printing is done.
    QPagedPaintDevice& printer = chosen->device();
    const QStringList lines = Lines();
    // Gets the lines, the printer's present orientation, the limit (105 by default) and the font
    // size. Any question or translation it needs goes through the two functions passed in.
    const bool landscape = AskLandscape(
        lines, printer.pageLayout().orientation() == QPageLayout::Landscape,
        NumberOr(
            setting(QStringLiteral("Windows Çıktısında Yatay Baskıya Geçiş Sınırı"), QStringLiteral("105")),
            105),
        PrintFontSize(), [](const QString& Text) { return AskYesNo(Text); },
        [](const QString& Text) { return Translate(Text); });
    // Set before either path starts painting, so the first page already has the right orientation.
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Here Qt breaks the pages itself from the editor's document, so the page length in ESS is not
    // used.
    if (setting(QStringLiteral("Rich Editten Direk Yazdır"), QStringLiteral("0")) == QLatin1String("1")) {
        chosen->setDocumentName(QStringLiteral("Ekrandan Yazıcıya"));
        M->print(&printer);
        return;
    }
    const bool fixedPitch =
        setting(QStringLiteral("Font Genişliğini Sabitle"), QStringLiteral("1")) == QLatin1String("1");
    // The page length depends on the orientation, so it is worked out only now. Length and size
    // come from the boxes, the font name from the settings, apart from the screen font.
    PaintViewerText(printer, PrintViewerText(lines, ViewerPageLength(PageLength(), landscape), ModuleId),
                    setting(QStringLiteral("Windows Çıktısındaki Font Adı"), QStringLiteral("Courier New")),
                    PrintFontSize(), fixedPitch);
}

void TFCikti::TextClick()
{
    // Held guarded: the job is sent while events are processed.
    const QPointer<TFDosCikti> dialog = CreateForm<TFDosCikti>(this);
    if (dialog->ShowModal() == mrOk) {
        // Lines() returns a new list, so nothing done to it while printing can alter the editor.
        QStringList lines = Lines();
        const TBandHeadLines& head = LastTextReportHeadLines();
        const QString printer = dialog->PCB->currentText();
        WriteDosOutput(lines, head.TitleLine, head.SeparatorLine, printer);
    }
    // Reached after OK and after cancel alike; the printer name has been copied out of the dialog
    // by then.
    DestroyForm(dialog);
}

// Opens a new message in the user's mail program with the report as its body and no recipient;
// nothing is sent from here.
void TFCikti::SendMail1Execute()
{
    QUrl mail(QStringLiteral("mailto:"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("body"), M->toPlainText());
    mail.setQuery(query);
    QDesktopServices::openUrl(mail);
}

void TFCikti::AyarlarClick()
{
    QWidget* form = nullptr;
    ShowFormWithRight(QStringLiteral("TFPrnSetup"), form, 0);
}

void TFCikti::KapatClick()
{
    close();
}

// Tells the user the number of lines and roughly how many DOS pages they fill.
void TFCikti::ToolBar1DblClick()
{
    bool ok = false;
    // Converted here and not with NumberOr, so that a wrong setting is reported instead of
    // silently becoming the default.
    const int perPage =
        setting(QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55")).trimmed().toInt(&ok);
    const int lines = int(Lines().size());
    if (!ok) {
        ShowMsg(text::notAnIntegerMessage(
            setting(QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55"))));
        return;
    }
    // Two lines of each page are not counted as text. With 55 per page, 120 lines give 120 / 53 =
    // 2, the remainder being dropped; a setting of 2 or less gives 0 and avoids dividing by zero.
    const int pages = perPage - 2 > 0 ? lines / (perPage - 2) : 0;
    ShowMsg(Translate(QStringLiteral("Satir Sayisi:")) + QString::number(lines) + QStringLiteral("  ") +
            Translate(QStringLiteral("Yaklaşık Sayfa Sayısı:")) + QString::number(pages));
}

bool TFCikti::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == ToolBar1 && Event->type() == QEvent::MouseButtonDblClick) {
        // Qt calls the filter directly and not through a guarded connection, so the guard is
        // applied here. Returning true ends the event's handling.
        ui::runGuarded([this] { ToolBar1DblClick(); });
        return true;
    }
    return TFormML::eventFilter(Watched, Event);
}
