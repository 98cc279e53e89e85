#pragma once

#include "forms/base/FormMLU.h"
#include "forms/help/HelpTextFile.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The help window of a form: the help text "Help/<name>" and the user notes
// "Help/<name>Ek" beside the program, where the name (LDosya) is the form's
// component name. One shared instance, "FHelp", shown non-modally and kept.
class TFHelp : public TFormML
{
    Q_OBJECT

public:
    explicit TFHelp(QWidget* Owner = nullptr);

    // Loads both files (the window is not translated).
    void FormShow() override;
    // Escape closes without saving.
    void FormKeyDown(QKeyEvent* Event, int& Key) override;
    // The window is kept when it closes.
    void FormClose(TCloseAction& Action) override;
    // Saves both files after a question.
    void KaydetClick();
    // The help text becomes editable.
    void Yazlabilir1Click();
    // Saves the notes (after a question when they changed) and closes; a
    // refused or failed save keeps the window open.
    void BtnKapatClick();

    // The shared window, created on first use, for the component name of Form.
    static void ShowHelp(const QWidget* Form);

    QLabel* LDosya;
    QTabWidget* PageControl1;
    QPlainTextEdit* HelpText;
    QPlainTextEdit* KullaniciText;
    QPushButton* BtnKapat;
    QMenu* PopupMenu1;
    QAction* Kaydet1;
    QAction* Yazlabilir1;

private:
    bool SaveFile(const THelpTextFile& File, const QPlainTextEdit* Edit);

    THelpTextFile FHelpFile;
    THelpTextFile FNotesFile;
};
