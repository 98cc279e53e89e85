#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;
class TDDSet;

// What the form router may find a window to be.
enum class TRoutedFormKind
{
    Plain,     // a window of the multi-language base
    Dialog,    // the dialog base
    ListForm,  // the standard list form
    OlderList, // the older list form
};

// The part of a window the form router sets and reads. The forms layer's
// base windows implement it; the router finds it with dynamic_cast, so a
// window without it is opened and freed but gets nothing set.
class TRoutedForm
{
public:
    virtual ~TRoutedForm() = default;

    virtual TRoutedFormKind RoutedFormKind() const = 0;
    // The opener (every base window).
    virtual void SetFCSRSender(QWidget* Sender) = 0;
    // The list data set of a list form (the data set of its main grid view); null for other windows.
    virtual TDDSet* ListDataSet() { return nullptr; }
    // The opening page of a list form.
    virtual void SetAP(int Page) { Q_UNUSED(Page); }
    // Shown modally (list forms and dialogs).
    virtual void SetModal(bool Modal) { Q_UNUSED(Modal); }
    // Selection mode and whether a record was chosen (list forms).
    virtual void SetSecModu(bool SecModu) { Q_UNUSED(SecModu); }
    virtual bool RecordChosen() const { return false; }
    // The router's filter argument (list forms and dialogs); the standard list form also keeps it as
    // OrgEFilter.
    virtual void SetOrgEFilter(const QString& Filter) { Q_UNUSED(Filter); }
    virtual void SetFCSRFilitre(const QString& Filter) { Q_UNUSED(Filter); }
    // The window is being freed (its destroy handler has run).
    virtual bool IsBeingDestroyed() const = 0;
};

// The router's view of a window; null when the window has none.
TRoutedForm* RoutedFormOf(QWidget* Form);
