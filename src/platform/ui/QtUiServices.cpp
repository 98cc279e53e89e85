/*
 * Runs each prompt as a modal Qt dialog and turns its outcome into a plain result: an Answer, or
 * an optional string that is nullopt when the user backs out. Small helpers choose the parent,
 * caption and icon for the dialogs. Calls return only after the dialog closes, and a QApplication
 * must exist by then, on whose GUI thread they run.
 */
#include "platform/ui/QtUiServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace ui {

namespace {

QWidget* dialogParent()
{
    // Null when no window of the program is active, and the dialog then opens without a parent.
    return QApplication::activeWindow();
}

QString captionOr(const QString& caption)
{
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        break;
    }
    // Placed after the switch so that a kind outside the listed ones also gets a valid icon.
    return QMessageBox::Information;
}

std::optional<QString> chosenFile(const QString& fileName)
{
    // Qt's file dialogs return an empty name when cancelled.
    if (fileName.isEmpty()) return std::nullopt;
    return fileName;
}

} // namespace

void QtUiServices::message(MessageKind kind, const QString& text, const QString& caption)
{
    QMessageBox box(iconOf(kind), captionOr(caption), text, QMessageBox::Ok, dialogParent());
    box.exec();
}

Answer QtUiServices::ask(const QString& text, bool withCancel, const QString& caption)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) buttons |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, captionOr(caption), text, buttons, dialogParent());
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Any other result counts as Cancel only if Cancel was offered, so a caller that did not
        // ask for it never receives it.
        return withCancel ? Answer::Cancel : Answer::No;
    }
}

std::optional<QString> QtUiServices::inputText(const QString& caption, const QString& prompt,
                                               const QString& initial, bool password)
{
    bool accepted = false;
    const QString text =
        QInputDialog::getText(dialogParent(), captionOr(caption), prompt,
                              password ? QLineEdit::Password : QLineEdit::Normal, initial, &accepted);
    // Confirming an empty field and cancelling both give an empty string, and only the flag tells
    // them apart.
    if (!accepted) return std::nullopt;
    return text;
}

std::optional<QString> QtUiServices::chooseOpenFile(const QString& caption, const QString& folder,
                                                    const QString& filter)
{
    return chosenFile(QFileDialog::getOpenFileName(dialogParent(), captionOr(caption), folder, filter));
}

std::optional<QString> QtUiServices::chooseSaveFile(const QString& caption, const QString& folder,
                                                    const QString& filter)
{
    return chosenFile(QFileDialog::getSaveFileName(dialogParent(), captionOr(caption), folder, filter));
}

} // namespace ui
