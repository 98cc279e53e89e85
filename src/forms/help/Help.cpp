/*
 * Shows and edits two text files for a form, the help text and the user's notes, in a single
 * shared window. ShowHelp finds or creates the window and puts the form's name into LDosya;
 * FormShow turns that name into two file paths and loads both. LDosya must therefore be set before
 * the window is shown. The modified flag of the notes decides whether another form may take the
 * window over and whether closing asks first. Closing hides the window, and the next showing reads
 * the files again.
 */
#include "forms/help/Help.h"

#include "core/messages/MessageDialogs.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/windows/FormClasses.h"
#include "forms/base/FormFactory.h"
#include "platform/files/BareFileName.h"
#include "platform/files/ProgramFolderFiles.h"
#include "platform/ui/GuardedHandler.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Both the object name of the window and the key by which ShowHelp finds it again.
const QString SharedName = QStringLiteral("FHelp");
// Added to the component name for the notes: "FFormList" has its help in "FFormList" and its notes
// in "FFormListEk".
const QString NotesSuffix = QStringLiteral("Ek");

// A component name: one path component, no folder part.
bool isComponentName(const QString& name)
{
    return files::isBareFileName(name) && !name.contains(QLatin1String(".."));
}

// The "Help" folder beside the program (found in any letter case), created when missing.
QString helpFolder()
{
    const QString folder = FileInFolder(ProgramFolder(), QStringLiteral("Help"));
    files::createFolders(folder);
    return folder;
}

QPlainTextEdit* pageEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    // Replaces the edit's built-in menu by a signal, which the constructor connects to PopupMenu1.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    return edit;
}

} // namespace

TFHelp::TFHelp(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(SharedName);
    setWindowTitle(QStringLiteral("Help"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    LDosya = new QLabel(QStringLiteral("DosyaAdı"), this);
    LDosya->setObjectName(QStringLiteral("LDosya"));
    layout->addWidget(LDosya);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    HelpText = pageEdit(QStringLiteral("HelpText"), PageControl1);
    KullaniciText = pageEdit(QStringLiteral("KullaniciText"), PageControl1);
    PageControl1->addTab(HelpText, QStringLiteral("Manual"));
    PageControl1->addTab(KullaniciText, QStringLiteral("User Notes"));
    layout->addWidget(PageControl1, 1);

    auto* bar = new QHBoxLayout;
    BtnKapat = new QPushButton(QStringLiteral("&Close"), this);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
    BtnKapat->setAutoDefault(false);
    bar->addStretch();
    bar->addWidget(BtnKapat);
    layout->addLayout(bar);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Kaydet1 = PopupMenu1->addAction(QStringLiteral("Kaydet"));
    Kaydet1->setObjectName(QStringLiteral("Kaydet1"));
    Kaydet1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Kaydet1->setShortcutContext(Qt::WindowShortcut);
    Yazlabilir1 = PopupMenu1->addAction(QStringLiteral("Yazılabilir Yap"));
    Yazlabilir1->setObjectName(QStringLiteral("Yazlabilir1"));
    // The actions also belong to the window itself, so Ctrl+S works while the popup menu is
    // closed.
    addAction(Kaydet1);
    addAction(Yazlabilir1);

    // One menu serves both edits. The position arrives in the coordinates of the edit that was
    // clicked, so that edit is captured to map it.
    for (QPlainTextEdit* edit : {HelpText, KullaniciText})
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit](const QPoint& at) { PopupMenu1->popup(edit->mapToGlobal(at)); });
    connect(Kaydet1, &QAction::triggered, this, ui::guarded([this] { KaydetClick(); }));
    connect(Yazlabilir1, &QAction::triggered, this, ui::guarded([this] { Yazlabilir1Click(); }));
    connect(BtnKapat, &QPushButton::clicked, this, ui::guarded([this] { BtnKapatClick(); }));
}

// Form must not be null. A hidden window loads the files as it is shown; a visible one gets no new
// show, so FormShow is called directly. If it holds changed notes, or already shows this form, it
// is only brought to the front.
void TFHelp::ShowHelp(const QWidget* Form)
{
    auto* help = qobject_cast<TFHelp*>(FindApplicationWindow(SharedName));
    if (!help) help = CreateForm<TFHelp>();
    const QString name = Form->objectName();
    if (help->isVisible()) {
        // Open notes are never dropped for another form's help.
        if (help->LDosya->text() != name && !help->KullaniciText->document()->isModified()) {
            help->LDosya->setText(name);
            help->FormShow();
        }
    } else {
        help->LDosya->setText(name);
        help->show();
    }
    help->raise();
    help->activateWindow();
}

void TFHelp::FormShow()
{
    const QString name = LDosya->text();
    const QString folder = helpFolder();
    // A name that is no plain component name gives an empty path: both pages stay empty and a save
    // reports an error instead of writing outside the help folder.
    FHelpFile = THelpTextFile(isComponentName(name) ? FileInFolder(folder, name) : QString());
    FNotesFile = THelpTextFile(isComponentName(name) ? FileInFolder(folder, name + NotesSuffix) : QString());
    HelpText->setPlainText(FHelpFile.Load());
    // Takes back an earlier Yazlabilir1Click, so each load starts with a protected manual.
    HelpText->setReadOnly(true);
    KullaniciText->setPlainText(FNotesFile.Load());
    // The loaded text is the baseline; from here on the flag means that the user has typed notes.
    KullaniciText->document()->setModified(false);
    PageControl1->setCurrentIndex(0);
}

bool TFHelp::SaveFile(const THelpTextFile& File, const QPlainTextEdit* Edit)
{
    QString error;
    if (File.Save(Edit->toPlainText(), error)) return true;
    PresentMessage(TMessageRequest(TMessageDialogKind::Error, error));
    return false;
}

void TFHelp::KaydetClick()
{
    // The two files are saved independently: if the first fails, the second is still tried. A file
    // that failed keeps its modified flag, so for the notes BtnKapatClick asks again.
    if (!Confirm(QStringLiteral("Değişiklikler Kaydedilecektir; Emin misiniz ?"))) return;
    if (SaveFile(FHelpFile, HelpText)) HelpText->document()->setModified(false);
    if (SaveFile(FNotesFile, KullaniciText)) KullaniciText->document()->setModified(false);
}

void TFHelp::Yazlabilir1Click()
{
    HelpText->setReadOnly(false);
}

void TFHelp::BtnKapatClick()
{
    // Changed notes must be confirmed and written before the window closes. Unchanged ones close
    // without a question and without an error message.
    const bool modified = KullaniciText->document()->isModified();
    if (modified && !Confirm(QStringLiteral(
                        "Kullanıcı Notlarında Yaptığınız Değişiklikler Kaydedilecektir; Emin misiniz ?")))
        return;
    if (modified) {
        if (!SaveFile(FNotesFile, KullaniciText)) return;
    } else {
        // Unchanged notes are written too; nothing is lost when that fails.
        QString ignored;
        FNotesFile.Save(KullaniciText->toPlainText(), ignored);
    }
    SetModalResult(mrOk);
}

void TFHelp::FormKeyDown(QKeyEvent* Event, int& Key)
{
    if (Key == Qt::Key_Escape) {
        // A zero key marks the press as handled. Typed changes are not saved; the next showing
        // loads the files over them.
        Key = 0;
        SetModalResult(mrCancel);
        return;
    }
    // Ctrl+S while the menu's shortcut is not taken (the window is not the active one).
    if (Key == Qt::Key_S && Event->modifiers() == Qt::ControlModifier) {
        Key = 0;
        KaydetClick();
        return;
    }
    TFormML::FormKeyDown(Event, Key);
}

void TFHelp::FormClose(TCloseAction& Action)
{
    TFormML::FormClose(Action);
    // Set after the base call so that hiding is the final choice; ShowHelp counts on finding the
    // window again.
    Action = TCloseAction::caHide;
}
