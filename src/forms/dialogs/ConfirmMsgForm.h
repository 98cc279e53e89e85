#pragma once

#include "core/messages/MessageDialogs.h"
#include "forms/base/FormMLU.h"

#include <QVariantList>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// The one message window of the program: information, warning, error and
// yes/no(/cancel) questions. Reached through its class methods, which the
// message wrappers of core call through the UI services. The window grows
// with its text, shows the message's dictionary translation in
// multi-language mode and copies its text to the clipboard.
class TFConfirmMsgForm : public TFormML
{
    Q_OBJECT

public:
    explicit TFConfirmMsgForm(QWidget* Owner = nullptr);

    // True when "&Evet" was pressed.
    static bool Confirm(const QString& Msg);
    static bool Confirm(const QString& Msg, const QVariantList& Args);
    // With CanCancel the third button "&Vazgeç" stops the caller's action
    // (stop::SilentAbort after the window is freed).
    static bool Confirm(const QString& Msg, bool CanCancel);
    static bool Confirm(const QString& Msg, bool CanCancel, const QVariantList& Args);
    static void ShowMsg(const QString& Msg);
    static void ShowMsg(const QString& Msg, const QVariantList& Args);
    static void ShowWarning(const QString& Msg);
    static void ShowWarning(const QString& Msg, const QVariantList& Args);
    // Shows the error, then stops the caller's action: never returns.
    [[noreturn]] static void ShowError(const QString& Msg);
    [[noreturn]] static void ShowError(const QString& Msg, const QVariantList& Args);

    // Creates, shows modally and frees the window for Request; no abort here.
    // A format mismatch of Msg throws text::FormatError before the window shows.
    static ui::Answer Execute(const TMessageRequest& Request);

    void FormCreate() override;
    void FormShow() override;
    void BitBtn1Click();

    QScrollArea* cxScrollBox1;
    QLabel* Image1; // question
    QLabel* Image2; // information
    QLabel* Image3; // error
    QLabel* Image4; // warning
    QWidget* pBottom;
    QWidget* pTop;
    QWidget* pLeft;
    QWidget* pRight;
    QWidget* Panel2; // button band
    QWidget* Panel3;
    QPushButton* BtnPost;
    QPushButton* btnNo;
    QPushButton* btnCancel;
    QWidget* Panel4;
    QWidget* Panel5;
    QScrollArea* cxScrollBox2; // message area
    QLabel* lblmsg;
    QWidget* Panel1;
    QWidget* Panel6;
    QWidget* Panel7;
    QToolButton* BitBtn1;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Prepare(const TMessageRequest& Request);
    void SetUpButtonsAndPicture(const TMessageRequest& Request);
    void TranslateMessage(const TMessageRequest& Request);
    void FitToMessage();
    void KeepProportions(int ButtonWidthRatio, int ButtonHeightRatio, int BandRatio, int ImageWidthRatio,
                         int ImageHeightRatio);
    void PlaceEdgePanels();
    QWidget* FMessageArea = nullptr;
};
