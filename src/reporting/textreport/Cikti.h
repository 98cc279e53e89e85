#pragma once

#include "forms/base/FormMLU.h"

#include <QStringList>

class QAction;
class QFontDialog;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;
class QToolButton;

// The text report viewer: the finished report full-screen, saved, opened,
// printed through the printer driver or raw, mailed.
class TFCikti : public TFormML
{
    Q_OBJECT

public:
    explicit TFCikti(QWidget* Owner = nullptr);

    void FormCreate() override;
    void FormShow() override;
    void FormKeyDown(QKeyEvent* Event, int& Key) override;

    void SetLines(const QStringList& Lines);
    QStringList Lines() const;

    // F1 ... F9 and the tool-bar double-click.
    void KaydetClick();
    void FontClick();
    void AcClick();
    void GrafikClick();
    void TextClick();
    void SendMail1Execute();
    void AyarlarClick();
    void KapatClick();
    void ToolBar1DblClick();
    void FontuDegistir1Click();

    // The viewer's driver-print page length and font size (ESS, EFB).
    int PageLength() const;
    int PrintFontSize() const;

    QPlainTextEdit* M;
    QToolBar* ToolBar1;
    QGroupBox* GroupBox1;
    QLineEdit* ESS;
    QLineEdit* EFB;
    QStatusBar* StatusBar;
    QMenu* PopupMenu1;
    QAction* SendMail1;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QToolButton* addButton(const QString& Name, const QString& Caption, const QString& Hint,
                           void (TFCikti::*Handler)());
    void chooseFont(bool Preset);
};
