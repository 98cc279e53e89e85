/*
 * A number pad for mouse, touch or keyboard. Both ways of input meet in the buttons: a key press
 * is mapped to a pad button by PadKeyFor and clicked, and the button's handler then changes
 * edtTutar. The edit is read-only, so KeyClick is the one place where typed characters are added
 * and can keep the amount to a single comma.
 */
#include "forms/dialogs/RakamGir.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/NamedButton.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* padButton(const QString& name, const QString& caption, QWidget* parent)
{
    QPushButton* button = ui::namedButton(parent, name, caption);
    // Pad buttons never take the focus, so a click does not move it away from where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(56, 44);
    return button;
}

} // namespace

TFRakamGir::TFRakamGir(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FRakamGir"));
    setWindowTitle(QStringLiteral("Sayı Girişi"));
    auto* layout = new QVBoxLayout(this);
    edtTutar = new QLineEdit(this);
    edtTutar->setObjectName(QStringLiteral("edtTutar"));
    edtTutar->setReadOnly(true);
    edtTutar->setAlignment(Qt::AlignRight);
    // The amount is the one value of the window: named by its caption.
    edtTutar->setAccessibleName(windowTitle());
    layout->addWidget(edtTutar);

    auto* pad = new QGridLayout;
    const QString captions[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                QStringLiteral("0"), QStringLiteral(",")};
    for (const QString& caption : captions) {
        // The number of keys made so far gives the cell in a grid three wide. "0" has index 9 and
        // lands in row 3, column 0; "," has index 10 and lands in column 1, which leaves column 2
        // for CE.
        const int index = int(Keys.size());
        const QString name =
            caption == QLatin1String(",") ? QStringLiteral("BtnVirgul") : QStringLiteral("Btn") + caption;
        QPushButton* key = padButton(name, caption, this);
        pad->addWidget(key, index / 3, index % 3);
        // The caption is captured by value, since the captions array is gone once the constructor
        // returns.
        connect(key, &QPushButton::clicked, this, ui::guarded([this, caption] { KeyClick(caption); }));
        Keys << key;
    }
    BtnCE = padButton(QStringLiteral("BtnCE"), QStringLiteral("CE"), this);
    pad->addWidget(BtnCE, 3, 2);
    BtnCik = padButton(QStringLiteral("BtnCik"), QStringLiteral("Çık"), this);
    BtnDevam = padButton(QStringLiteral("BtnDevam"), QStringLiteral("Devam"), this);
    pad->addWidget(BtnCik, 4, 0);
    pad->addWidget(BtnDevam, 4, 1, 1, 2);
    layout->addLayout(pad);
    SetCancelButton(BtnCik);

    connect(BtnCE, &QPushButton::clicked, this, ui::guarded([this] { BtnCEClick(); }));
    connect(BtnCik, &QPushButton::clicked, this, ui::guarded([this] { SetModalResult(mrCancel); }));
    connect(BtnDevam, &QPushButton::clicked, this, ui::guarded([this] { SetModalResult(mrOk); }));
}

void TFRakamGir::FormShow()
{
    TFormML::FormShow();
    // Each showing starts empty, so an amount set by the caller before the show is lost.
    edtTutar->clear();
}

QPushButton* TFRakamGir::PadKeyFor(const QKeyEvent& Event) const
{
    // Ctrl and Alt combinations are left to shortcuts such as a button's mnemonic.
    if (Event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return nullptr;
    switch (Event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return BtnDevam;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return BtnCE;
    default:
        break;
    }
    // The keypad's decimal point is the pad's comma.
    const QString typed = Event.text() == QLatin1String(".") ? QStringLiteral(",") : Event.text();
    // Compares the typed text and not the key code, so the digits of the main row and of the
    // keypad both match.
    for (QPushButton* key : Keys)
        if (!typed.isEmpty() && key->text() == typed) return key;
    return nullptr;
}

void TFRakamGir::FormKeyDown(QKeyEvent* Event, int& Key)
{
    TFormML::FormKeyDown(Event, Key);
    // The pad looks at Event and not at Key, so it acts even if the inherited handler has changed
    // Key.
    if (QPushButton* pressed = PadKeyFor(*Event)) {
        pressed->click();
        Key = 0;
    }
}

void TFRakamGir::KeyClick(const QString& Caption)
{
    // After "12,5" another comma is ignored, while further digits are still appended.
    if (Caption == QLatin1String(",") && edtTutar->text().contains(u',')) return;
    edtTutar->setText(edtTutar->text() + Caption);
}

// Clears the whole amount, not just the last digit; Backspace and Delete come here too.
void TFRakamGir::BtnCEClick()
{
    edtTutar->clear();
}
