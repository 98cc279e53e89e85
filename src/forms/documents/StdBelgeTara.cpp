/*
 * Drives the window that scans a page and files it as a JPEG with the documents of a record.
 * Showing the window fills the device list. A scan opens the chosen device through Scanner(),
 * crops the page into FPicture, shows it scaled and proposes a file name. Saving checks the name,
 * the target window and the picture, writes the file into the target's folder, then has it logged
 * and listed there. Documents must be set before saving. The open device and the last picture are
 * kept between clicks, so options set in one click act on the next scan.
 */
#include "forms/documents/StdBelgeTara.h"

#include "core/helpers/Accounting.h"
#include "core/messages/MessageDialogs.h"
#include "forms/base/RaiseError.h"
#include "forms/documents/DocumentFiles.h"
#include "forms/documents/ScannerOptionsDialog.h"
#include "forms/documents/ShellListView.h"
#include "forms/documents/StdBelge.h"
#include "platform/imaging/SaneScanner.h"
#include "platform/imaging/WhiteCrop.h"
#include "platform/ui/GuardedHandler.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int ScanResolution = 100;
// Added to the counter for the proposed name: a counter value of 7 gives "Form100007", so the
// number keeps six digits up to a counter of 899999.
constexpr qint64 FormNumberBase = 100000;

// Auto-default is off so that Enter, pressed in the name field of a dialog, does not click one of
// these buttons.
QPushButton* barButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// A name of one file in the folder: no separators, no "..".
bool isPlainFileName(const QString& name)
{
    // The last test refuses leading and trailing blanks. "Form1" passes; "a/b", "..b" and "Form1 "
    // do not. An empty name would pass, so btnkaydetClick tests for it first.
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String("..")) &&
           name.trimmed() == name;
}

} // namespace

TFStdBelgeTara::TFStdBelgeTara(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FStdBelgeTara"));
    setWindowTitle(QStringLiteral("Belge Tara"));
    resize(720, 640);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Label7 = new QLabel(QStringLiteral("Tarayıcı"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; its mouse release reaches Label7Click through eventFilter.
    Label7->installEventFilter(this);
    CB_TARAYICISec = new QComboBox(this);
    CB_TARAYICISec->setObjectName(QStringLiteral("CB_TARAYICISec"));
    Label7->setBuddy(CB_TARAYICISec);
    top->addWidget(Label7);
    top->addWidget(CB_TARAYICISec, 1);
    btntara = barButton(QStringLiteral("btntara"), QStringLiteral("Tara"), this);
    BtnAyar = barButton(QStringLiteral("BtnAyar"), QStringLiteral("Ayar"), this);
    top->addWidget(btntara);
    top->addWidget(BtnAyar);
    layout->addLayout(top);

    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("Dosya Adı"), this);
    nameLabel->setObjectName(QStringLiteral("Label1"));
    EFormAdi = new QLineEdit(this);
    EFormAdi->setObjectName(QStringLiteral("EFormAdi"));
    btnkaydet = barButton(QStringLiteral("btnkaydet"), QStringLiteral("Kaydet"), this);
    btnKapat = barButton(QStringLiteral("btnKapat"), QStringLiteral("Kapat"), this);
    nameLabel->setBuddy(EFormAdi);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(EFormAdi, 1);
    nameRow->addWidget(btnkaydet);
    nameRow->addWidget(btnKapat);
    layout->addLayout(nameRow);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Hedef = new QLabel(PageControl1);
    Hedef->setObjectName(QStringLiteral("Hedef"));
    Hedef->setAlignment(Qt::AlignCenter);
    Hedef->setMinimumSize(200, 200);
    PageControl1->addTab(Hedef, QStringLiteral("Taranan Belge"));
    layout->addWidget(PageControl1, 1);
    SetCancelButton(btnKapat);

    connect(btntara, &QPushButton::clicked, this, ui::guarded([this] { btntaraClick(); }));
    connect(BtnAyar, &QPushButton::clicked, this, ui::guarded([this] { BtnAyarClick(); }));
    connect(btnkaydet, &QPushButton::clicked, this, ui::guarded([this] { btnkaydetClick(); }));
    connect(btnKapat, &QPushButton::clicked, this, ui::guarded([this] { btnKapatClick(); }));
}

// Defined here because the header only declares SaneLibrary and SaneScanner, and unique_ptr needs
// the full types to delete them. Members are destroyed in reverse order of declaration, so the
// scanner goes before the library; keep FLibrary declared above FScanner.
TFStdBelgeTara::~TFStdBelgeTara() = default;

bool TFStdBelgeTara::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == Label7 && Event->type() == QEvent::MouseButtonRelease) {
        Label7Click();
        return true;
    }
    return TFormML::eventFilter(Watched, Event);
}

// A plain window: not translated.
void TFStdBelgeTara::FormShow()
{
    RefreshScanners();
}

void TFStdBelgeTara::RefreshScanners()
{
    // Only the list is rebuilt. An open scanner stays in FScanner and is used again when the same
    // device name is chosen.
    CB_TARAYICISec->clear();
    // The library starts with the window, so it reads its configuration then.
    if (!FLibrary) FLibrary = std::make_unique<imaging::SaneLibrary>();
    // The item shows label and name, but its data is the name alone, which is what SelectedDevice
    // returns and the scanner is opened with.
    for (const imaging::ScannerDevice& device : FLibrary->devices())
        CB_TARAYICISec->addItem(device.label + QStringLiteral(" (") + device.name + u')', device.name);
    if (CB_TARAYICISec->count() > 0) CB_TARAYICISec->setCurrentIndex(0);
}

void TFStdBelgeTara::Label7Click()
{
    RefreshScanners();
}

QString TFStdBelgeTara::SelectedDevice() const
{
    return CB_TARAYICISec->currentIndex() < 0 ? QString() : CB_TARAYICISec->currentData().toString();
}

imaging::SaneScanner& TFStdBelgeTara::Scanner()
{
    const QString device = SelectedDevice();
    if (device.isEmpty()) RaiseError(QStringLiteral("Önce Tarayıcı veya KamerayıSeçiniz"));
    // The device stays open while it is chosen, so its settings hold for the next scan.
    if (!FScanner || FScannerName != device) {
        // The old scanner is destroyed before the new one is made, so two devices are not held at
        // once. If opening throws, FScanner is empty and the next call tries again, whatever
        // FScannerName still says.
        FScanner.reset();
        FScanner = std::make_unique<imaging::SaneScanner>(device);
        FScannerName = device;
    }
    return *FScanner;
}

void TFStdBelgeTara::btntaraClick()
{
    imaging::SaneScanner& scanner = Scanner();
    // A SANE device may offer one resolution or one per axis, so all three names are set. This
    // happens before each scan, so another resolution chosen in the options window does not last.
    scanner.setOption(QStringLiteral("resolution"), ScanResolution);
    scanner.setOption(QStringLiteral("x-resolution"), ScanResolution);
    scanner.setOption(QStringLiteral("y-resolution"), ScanResolution);
    scanner.enableDeskewAndBorderDetection();

    QProgressDialog progress(QStringLiteral("Taranıyor..."), QStringLiteral("Vazgeç"), 0, 100, this);
    progress.setObjectName(QStringLiteral("ScanProgress"));
    // The callback below runs the event loop so that the cancel button works; the modal progress
    // window meanwhile keeps clicks from this window and so from starting a second scan.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    const QImage page = scanner.scan([&progress](int percent) {
        progress.setValue(percent);
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
    progress.close();
    // Without a page the earlier picture and name stay, and no counter value is used up.
    if (page.isNull()) return;
    FPicture = imaging::cropWhiteBorders(page);
    ShowPicture();
    EFormAdi->setText(QStringLiteral("Form") +
                      QString::number(NextCounterValue(QStringLiteral("TarananForm")) + FormNumberBase));
}

void TFStdBelgeTara::ShowPicture()
{
    if (FPicture.isNull()) {
        Hedef->clear();
        return;
    }
    // Scaled from the full picture each time, not from the shown pixmap, so repeated resizing does
    // not blur it and saving keeps the full size.
    Hedef->setPixmap(
        QPixmap::fromImage(FPicture).scaled(Hedef->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFStdBelgeTara::resizeEvent(QResizeEvent* Event)
{
    TFormML::resizeEvent(Event);
    ShowPicture();
}

void TFStdBelgeTara::BtnAyarClick()
{
    TScannerOptionsDialog dialog(Scanner(), this);
    dialog.exec();
}

// All refusals come before the question. Documents is a QPointer, so it is null once the documents
// window has been destroyed.
void TFStdBelgeTara::btnkaydetClick()
{
    const QString name = EFormAdi->text();
    if (name.isEmpty()) RaiseError(QStringLiteral("Önce Form Adını Giriniz !"));
    if (!isPlainFileName(name)) RaiseError(QStringLiteral("Dosya adı bir klasör içeremez !"));
    if (!Documents) RaiseError(QStringLiteral("Belge penceresi kapalı !"));
    if (FPicture.isNull()) RaiseError(QStringLiteral("Önce Belgeyi Tarayınız !"));
    if (!Confirm(QStringLiteral("Kaydetmek İstiyor musunuz ?"))) return;
    const QString folder = Documents->DocumentsFolder();
    EnsureDocumentsFolder(folder);
    // The callback reports whether the JPEG could be encoded. An empty path means that no file was
    // written, so nothing is logged or listed; otherwise the returned path is the one that goes
    // into the log.
    const QString path = WriteDocument(folder, name + QStringLiteral(".jpg"),
                                       [this](QFileDevice& File) { return FPicture.save(&File, "JPG"); });
    if (path.isEmpty()) return;
    Documents->LogDocument(QStringLiteral("EKLE"), path);
    Documents->SLV->Refresh();
}

void TFStdBelgeTara::btnKapatClick()
{
    SetModalResult(mrCancel);
}

// The window is freed when it closes.
void TFStdBelgeTara::FormClose(TCloseAction& Action)
{
    Action = TCloseAction::caFree;
}
