/*
 * Asks the user for text in modal dialogs. ReplaceWordDialog builds its own window, with positions
 * scaled to the font, and reports acceptance by its result. AskText uses the registered class
 * "TFBilgiSor" when there is one and the UI services otherwise, and returns only the text, so a
 * cancelled question looks the same as an empty answer.
 */
#include "core/windows/InputDialogs.h"

#include "core/windows/FormClasses.h"
#include "platform/ui/UiServices.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Delphi's MulDiv: Number * Numerator / Denominator, rounded.
int mulDiv(int number, int numerator, int denominator)
{
    // Adding half the denominator rounds to the nearest whole for values that are not negative: 38
    // * 7 / 4 is 66.5 and gives 67. The 64-bit product avoids an overflow before the division.
    return int((qint64(number) * numerator + denominator / 2) / denominator);
}

// Average width of the 52 ASCII letters and the text height of a font.
QSize averageCharSize(const QFontMetrics& metrics)
{
    QString letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters += QLatin1Char(c);
    for (char c = 'a'; c <= 'z'; ++c)
        letters += QLatin1Char(c);
    return {metrics.horizontalAdvance(letters) / 52, metrics.height()};
}

// The text question "TFBilgiSor" of the small dialogs: its group takes the
// caption. Core on its own (no forms layer) asks through the UI services.
QString askWithBilgiSor(const QString& caption)
{
    QWidget* form = CreateFormOfClass(QStringLiteral("TFBilgiSor"));
    if (!form) {
        const std::optional<QString> answer =
            ui::uiServices().inputText(QStringLiteral("Bilgi Sor"), caption, {});
        return answer.value_or(QString());
    }
    auto* dialog = qobject_cast<QDialog*>(form);
    auto* group = form->findChild<QGroupBox*>(QStringLiteral("GBBaslik"));
    auto* edit = form->findChild<QLineEdit*>(QStringLiteral("TEdit"));
    if (group) group->setTitle(caption);
    QString text;
    // The text must be read before DestroyForm. If the window is no dialog or has no "TEdit", it
    // is not shown and the result stays empty.
    if (dialog && edit && dialog->exec() == QDialog::Accepted) text = edit->text();
    DestroyForm(form);
    return text;
}

} // namespace

// Value fills the edit at the start. Value and ReplaceAll are written only when the dialog is
// accepted; on false both keep what the caller had. The controls are children of the local dialog
// and are freed with it.
bool ReplaceWordDialog(const QString& Caption, const QString& Prompt, QString& Value, bool& ReplaceAll)
{
    QDialog dialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setWindowTitle(Caption);
    // Sizes are given in quarters of the average character width and eighths of the text height.
    // With a character 7 wide and 16 high, a width of 164 becomes 287 pixels and a height of 14
    // becomes 28.
    const QSize unit = averageCharSize(dialog.fontMetrics());
    const int w = unit.width(), h = unit.height();

    auto* prompt = new QLabel(Prompt, &dialog);
    prompt->setWordWrap(true);
    // The width must be fixed before adjustSize, so that the height fits the wrapped text. The
    // controls below are placed from that height.
    prompt->setFixedWidth(mulDiv(164, w, 4));
    prompt->adjustSize();
    prompt->move(mulDiv(8, w, 4), mulDiv(8, h, 8));

    auto* edit = new QLineEdit(Value, &dialog);
    edit->setObjectName(QStringLiteral("Edit"));
    // A longer initial text is cut to this length too.
    edit->setMaxLength(255);
    // QRect's bottom is the last row inside the rectangle, so the 1 leads to the first free row
    // and the 5 is the gap. The lines below use the same pattern.
    edit->setGeometry(prompt->x(), prompt->geometry().bottom() + 1 + 5, mulDiv(164, w, 4),
                      edit->sizeHint().height());
    edit->selectAll();

    auto* replaceAll = new QCheckBox(QStringLiteral("Tüm aynı kelimeleri değiştir."), &dialog);
    replaceAll->setObjectName(QStringLiteral("ReplaceAll"));
    replaceAll->adjustSize();
    replaceAll->move(prompt->x(), edit->geometry().bottom() + 1 + 5);

    const int buttonTop = replaceAll->geometry().bottom() + 1 + 15;
    auto* ok = new QPushButton(QStringLiteral("Tamam"), &dialog);
    ok->setObjectName(QStringLiteral("Tamam"));
    ok->setDefault(true);
    // The buttons cover 38 to 88 and 92 to 142 of the 180 units, which leaves 38 on each side and
    // centres the pair.
    ok->setGeometry(mulDiv(38, w, 4), buttonTop, mulDiv(50, w, 4), mulDiv(14, h, 8));
    auto* cancel = new QPushButton(QStringLiteral("İptal"), &dialog);
    cancel->setObjectName(QStringLiteral("Iptal"));
    // Otherwise this button would become the default while it has the focus, and Enter would
    // cancel.
    cancel->setAutoDefault(false);
    cancel->setGeometry(mulDiv(92, w, 4), buttonTop, mulDiv(50, w, 4), mulDiv(14, h, 8));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    // The height follows from the last row of controls, since a long prompt pushes everything
    // down.
    dialog.setFixedSize(mulDiv(180, w, 4), ok->geometry().bottom() + 1 + 13);
    edit->setFocus();
    if (dialog.exec() != QDialog::Accepted) return false;
    Value = edit->text();
    ReplaceAll = replaceAll->isChecked();
    return true;
}

QString AskText(const QString& Caption)
{
    return askWithBilgiSor(Caption);
}
