#pragma once

#include <QString>

class QObject;
class QWidget;

// TODO: ShowFormWithRight (the rest of the form router comes with the
// standard list form: the sender hand-over and the router's refusal text)
// Creates the window of FormClass, opens its page control "PC" on
// PageIndex and shows it modally when the logged-in user may open it
// (PageIndex 0 needs the list right, others the edit right; "FLogin" is
// always allowed); a refusal is shown. Form points at the window while it is
// shown; the window is freed afterwards. The modal result, or 0 when the
// class is not registered, the window is no dialog or it was refused.
int ShowFormWithRight(const QString& FormClass, QWidget*& Form, int PageIndex, QObject* Sender = nullptr);
