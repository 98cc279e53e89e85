/*
 * Builds a settings window for the screen font, the Windows and DOS printer values and the
 * standard output type, and moves those values between its fields and the computer's
 * configuration. FormShow fills the fields, the font buttons only change fields, and BtnPostClick
 * stores them, clears the configuration cache and carries new values over to an open viewer
 * window. The output type is taken from and put back into the global ListOutputType, not the
 * configuration.
 */
#include "reporting/textreport/PrnSetup.h"

#include "core/DataModuleCreate.h"
#include "core/data/Config.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/RadioGroup.h"
#include "reporting/textreport/Cikti.h"

#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// ReadDosOutputSettings reads the same section, so the DOS line count saved here is the one that
// pages raw output.
const QString PrinterSection = QStringLiteral("Printer");

QComboBox* editableList(const QString& Name, const QStringList& Items, QWidget* Parent)
{
    auto* list = new QComboBox(Parent);
    list->setObjectName(Name);
    // A stored value need not be in the list: an editable box shows whatever text setCurrentText
    // is given, while a plain one would ignore a text it does not contain.
    list->setEditable(true);
    list->addItems(Items);
    return list;
}

QLineEdit* edit(const QString& Name, QWidget* Parent)
{
    auto* e = new QLineEdit(Parent);
    e->setObjectName(Name);
    return e;
}

QString read(const QString& Key, const QString& Default)
{
    return ReadComputerConfig(PrinterSection, Key, Default);
}

// An emptied field leaves the stored value as it is instead of overwriting it with nothing.
void writeWhenSet(const QString& Key, const QString& Value)
{
    if (!Value.isEmpty()) WriteComputerConfig(PrinterSection, Key, Value);
}

// Null when no such window is found or it is of another class, so callers must check the result.
TFCikti* openViewer()
{
    return qobject_cast<TFCikti*>(FindApplicationWindow(QStringLiteral("FCikti")));
}

// A "..." button says what it chooses, to the eye and to a screen reader.
void describeFontButton(QPushButton* Button, const QString& Meaning)
{
    Button->setToolTip(Meaning);
    Button->setAccessibleName(Meaning);
}

} // namespace

TFPrnSetup::TFPrnSetup(QWidget* Owner) : TFSimple(Owner)
{
    setObjectName(QStringLiteral("FPrnSetup"));
    setWindowTitle(QStringLiteral("Ekran ve Yazici Ayarlari"));
    // Panel3 comes from TFSimple, whose constructor has already run here; the groups below are
    // stacked on it in the order they are added.
    auto* layout = new QVBoxLayout(Panel3);

    auto* screen = new QGroupBox(QStringLiteral("Ekran Ayarlari"), Panel3);
    auto* screenForm = new QFormLayout(screen);
    EkranFontName = edit(QStringLiteral("EkranFontName"), screen);
    EkranFontSize =
        editableList(QStringLiteral("EkranFontSize"), {"7", "8", "9", "10", "11", "12", "14", "16"}, screen);
    SpeedButton1 = new QPushButton(QStringLiteral("..."), screen);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    describeFontButton(SpeedButton1, QStringLiteral("Ekran Fontunu Seç"));
    screenForm->addRow(QStringLiteral("Font"), EkranFontName);
    screenForm->addRow(QStringLiteral("Büyüklük"), EkranFontSize);
    screenForm->addRow(QString(), SpeedButton1);
    layout->addWidget(screen);

    auto* windows = new QGroupBox(QStringLiteral("Windows Yazici Çiktisi"), Panel3);
    auto* windowsForm = new QFormLayout(windows);
    WinSatS = editableList(QStringLiteral("WinSatS"), {"45", "50", "55", "60", "65", "70", "75", "80", "85"},
                           windows);
    WinFontName = edit(QStringLiteral("WinFontName"), windows);
    WinFontSize =
        editableList(QStringLiteral("WinFontSize"), {"7", "8", "9", "10", "11", "12", "14", "16"}, windows);
    SpeedButton2 = new QPushButton(QStringLiteral("..."), windows);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    describeFontButton(SpeedButton2, QStringLiteral("Windows Yazıcı Fontunu Seç"));
    windowsForm->addRow(QStringLiteral("Satır"), WinSatS);
    windowsForm->addRow(QStringLiteral("Font"), WinFontName);
    windowsForm->addRow(QStringLiteral("Büyüklük"), WinFontSize);
    windowsForm->addRow(QString(), SpeedButton2);
    layout->addWidget(windows);

    auto* dos = new QGroupBox(QStringLiteral("Dos Yazici Çiktisi"), Panel3);
    auto* dosForm = new QFormLayout(dos);
    DosSatS = editableList(QStringLiteral("DosSatS"), {"45", "47", "50", "52", "55", "57", "60"}, dos);
    DosDar = edit(QStringLiteral("DosDar"), dos);
    DosKoyu = edit(QStringLiteral("DosKoyu"), dos);
    dosForm->addRow(QStringLiteral("Satır"), DosSatS);
    dosForm->addRow(QStringLiteral("Dar Yazi"), DosDar);
    dosForm->addRow(QStringLiteral("Koyu Yazi"), DosKoyu);
    layout->addWidget(dos);

    RGCikti = new ui::RadioGroup(QStringLiteral("Standart Çikti Türü"), Panel3);
    RGCikti->setObjectName(QStringLiteral("RGCikti"));
    // An item's position is the number held in ListOutputType, so reordering this list would
    // change what an existing value selects.
    for (const char* item : {"Ekran I", "Ekran II", "Excel", "Dosya"})
        RGCikti->addItem(QString::fromUtf8(item));
    layout->addWidget(RGCikti);

    connect(SpeedButton1, &QPushButton::clicked, this, ui::guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, ui::guarded([this] { SpeedButton2Click(); }));
}

// Reads the configuration on each show, so edits that were not posted are replaced by the stored
// values. The key texts must match those in BtnPostClick letter for letter, or a saved value would
// not come back.
void TFPrnSetup::FormShow()
{
    TFSimple::FormShow();
    EkranFontName->setText(read(QStringLiteral("Ekran Çıktı Font Adı"), QStringLiteral("Courier New")));
    EkranFontSize->setCurrentText(read(QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("9")));
    WinSatS->setCurrentText(read(QStringLiteral("Windows Çıktısında Satır Sayısı"), QStringLiteral("75")));
    WinFontName->setText(
        read(QStringLiteral("Windows Çıktısındaki Font Adı"), QStringLiteral("Courier New")));
    WinFontSize->setCurrentText(
        read(QStringLiteral("Windows Çıktısındaki Font Büyüklüğü"), QStringLiteral("8")));
    DosSatS->setCurrentText(read(QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55")));
    DosKoyu->setText(read(QStringLiteral("DOS Çıktı Koyu Yazı Komutu"), QStringLiteral("027014")));
    DosDar->setText(read(QStringLiteral("DOS Çıktı Dar Yazı Modu"), QStringLiteral("027015")));
    RGCikti->setItemIndex(ListOutputType);
}

// The order matters: the values are stored, the cache is cleared, and only then does the viewer
// get values read back from the configuration.
void TFPrnSetup::BtnPostClick()
{
    writeWhenSet(QStringLiteral("Windows Çıktısında Satır Sayısı"), WinSatS->currentText());
    writeWhenSet(QStringLiteral("Windows Çıktısındaki Font Büyüklüğü"), WinFontSize->currentText());
    writeWhenSet(QStringLiteral("Windows Çıktısındaki Font Adı"), WinFontName->text());
    writeWhenSet(QStringLiteral("Ekran Çıktı Font Adı"), EkranFontName->text());
    writeWhenSet(QStringLiteral("Ekran Çıktı Font Büyüklüğü"), EkranFontSize->currentText());
    writeWhenSet(QStringLiteral("DOS Çıktı Satır Sayısı"), DosSatS->currentText());
    // Unlike the fields above, the two printer commands are written even when empty, so that a
    // command can be removed.
    WriteComputerConfig(PrinterSection, QStringLiteral("DOS Çıktı Koyu Yazı Komutu"), DosKoyu->text());
    WriteComputerConfig(PrinterSection, QStringLiteral("DOS Çıktı Dar Yazı Modu"), DosDar->text());
    // A negative index means that no item is chosen; the current output type then stays.
    if (RGCikti->itemIndex() >= 0) ListOutputType = RGCikti->itemIndex();
    // Must come before the reads for the viewer below, so that they do not return values cached
    // before the save.
    ClearConfigCache();
    TFSimple::BtnPostClick();
    if (TFCikti* viewer = openViewer()) {
        bool ok = false;
        const int size = EkranFontSize->currentText().toInt(&ok);
        QFont font = viewer->M->font();
        // A size that is not a whole number leaves the viewer's font size as it was; the family is
        // set in either case.
        if (ok) font.setPointSize(size);
        font.setFamily(EkranFontName->text());
        viewer->M->setFont(font);
        // Read back and not copied from WinSatS, because an empty field was not stored and the
        // earlier value still holds.
        viewer->ESS->setText(read(QStringLiteral("Windows Çıktısında Satır Sayısı"), QStringLiteral("75")));
        viewer->EFB->setText(
            read(QStringLiteral("Windows Çıktısındaki Font Büyüklüğü"), QStringLiteral("9")));
    }
}

// Does nothing unless the viewer window is open. The chosen font goes only into the fields;
// BtnPostClick stores it and applies it to the viewer. Cancelling the dialog leaves the fields
// unchanged.
void TFPrnSetup::SpeedButton1Click()
{
    if (!openViewer()) return;
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, this);
    if (!ok) return;
    EkranFontSize->setCurrentText(QString::number(font.pointSize()));
    EkranFontName->setText(font.family());
}

// Works like SpeedButton1Click for the Windows printer fields. Of the two values it sets,
// BtnPostClick passes only the size on to the viewer; the family is just stored.
void TFPrnSetup::SpeedButton2Click()
{
    if (!openViewer()) return;
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, this);
    if (!ok) return;
    WinFontSize->setCurrentText(QString::number(font.pointSize()));
    WinFontName->setText(font.family());
}
