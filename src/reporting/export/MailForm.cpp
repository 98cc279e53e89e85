/*
 * Builds the entry form for a mail's recipient, CC, subject and body on the base form's Panel3;
 * the edits are public so that AskMailDetails can read them after the modal run.
 */
#include "reporting/export/MailForm.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

template <class T> T* NamedEdit(QWidget* Parent, const char* Name)
{
    // Parent owns the edit through Qt's object tree, so nothing here has to delete it.
    auto* edit = new T(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    return edit;
}

} // namespace

TFMailForm::TFMailForm(QWidget* Owner) : TFSimple(Owner)
{
    setObjectName(QStringLiteral("FMailForm"));
    setWindowTitle(QStringLiteral("Mail Form"));
    resize(480, 360);
    BtnPost->setText(QStringLiteral("&Gönder"));
    auto* layout = new QFormLayout(Panel3);
    eKime = NamedEdit<QLineEdit>(Panel3, "eKime");
    eCC = NamedEdit<QLineEdit>(Panel3, "eCC");
    eKonu = NamedEdit<QLineEdit>(Panel3, "eKonu");
    eIcerik = NamedEdit<QPlainTextEdit>(Panel3, "eIcerik");
    layout->addRow(QStringLiteral("Kime"), eKime);
    layout->addRow(QStringLiteral("CC"), eCC);
    layout->addRow(QStringLiteral("Konu"), eKonu);
    layout->addRow(QStringLiteral("İçerik"), eIcerik);
    // Focus given to the form lands in the recipient field.
    setFocusProxy(eKime);
}
