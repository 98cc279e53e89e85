/*
 * Upper-cases typed text by rewriting it in a textEdited handler.
 */
#include "platform/ui/UpperCaseTyping.h"

#include <QLineEdit>

namespace ui {

void setUpperCaseTyping(QLineEdit* edit, bool upper)
{
    QObject::disconnect(edit, &QLineEdit::textEdited, edit, nullptr);
    if (!upper) return;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upperText = text.toUpper();
        if (upperText == text) return;
        const int cursor = edit->cursorPosition();
        // setText emits no textEdited, so the handler does not re-enter, but it moves the cursor,
        // hence the saved position.
        edit->setText(upperText);
        edit->setCursorPosition(cursor);
    });
    edit->setText(edit->text().toUpper());
}

} // namespace ui
