/*
 * Shows one modal message or question, with text, buttons and picture taken from a
 * TMessageRequest, and turns the way it closed into a ui::Answer. The static calls build a request
 * and go through Execute, which creates a form, lets Prepare fill it, runs it and frees it. The
 * size is settled only in FormShow: FitToMessage measures the final label text, then
 * KeepProportions scales buttons, pictures and band from the new window size. ShowError, and
 * Confirm on a cancelled question, throw stop::SilentAbort only after Execute has returned, so the
 * form is gone when the caller unwinds.
 */
#include "forms/dialogs/ConfirmMsgForm.h"

#include "core/messages/Translate.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/TextUtils.h"
#include "forms/base/CaptionFit.h"
#include "forms/base/FormFactory.h"
#include "platform/stop/SilentAbort.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/NamedButton.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sizes of the design, from which the proportions of the grown window follow.
constexpr QSize DesignClientSize(424, 120);
constexpr QSize DesignButtonSize(96, 25);
constexpr QSize DesignImageSize(37, 40);
// The pictures are drawn from this size down to the label's.
constexpr QSize SourceImageSize(64, 64);
constexpr int DesignBandWidth = 41;
constexpr int BandHeight = 41;
// Equals the content row's left margin of 12 plus the design picture width of 37; FitToMessage
// counts it into the width a message needs.
constexpr int MessageAreaLeft = 49;
constexpr int LabelLeft = 3;
constexpr int MinimumLabelTop = 17;
// Lies above the design width of 424, so a message needing 425 to 450 pixels still leaves the
// window at 424.
constexpr int WidenThreshold = 450;
// Buttons grow with the window but stay inside the button band.
constexpr int MaxButtonHeight = BandHeight - 6;

QWidget* spacer(const QString& name, QWidget* parent, int width)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setFixedWidth(width);
    return w;
}

QPushButton* bandButton(const QString& name, const QString& caption, QWidget* parent)
{
    QPushButton* button = ui::namedButton(parent, name, caption);
    button->setFixedSize(DesignButtonSize);
    return button;
}

// Each picture starts hidden; SetUpButtonsAndPicture shows the one that fits the request.
QLabel* picture(const QString& name, QStyle::StandardPixmap icon, QWidget* parent)
{
    auto* image = new QLabel(parent);
    image->setObjectName(name);
    image->setFixedSize(DesignImageSize);
    // Drawn in the label's size with the picture's own proportions.
    image->setScaledContents(true);
    image->setPixmap(parent->style()->standardIcon(icon).pixmap(SourceImageSize));
    image->hide();
    return image;
}

QWidget* edgePanel(const QString& name, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    // A plain child widget does not paint its palette's Window colour unless it fills its
    // background, so without this the edge would not appear red.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::red);
    panel->setPalette(palette);
    panel->hide();
    return panel;
}

// The \r\n alternative comes first so that a Windows line end counts as one break. One trailing
// break adds no line: "a\r\nb\n" splits into "a", "b" and "" and gives 2. An empty text still
// counts as 1.
int lineCount(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    return int(lines.size());
}

// The full geometry of the primary screen, including any space a taskbar takes. Without a screen,
// 1024 x 768 keeps the size calculations going.
QRect screenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// BtnPost closes with mrOk whether it reads "&Evet" or "&Tamam", so mrOk means Yes here. Any
// result not named counts as Cancel, never as consent.
ui::Answer answerOf(int modalResult)
{
    switch (modalResult) {
    case mrOk:
    case mrYes:
        return ui::Answer::Yes;
    case mrNo:
        return ui::Answer::No;
    default:
        return ui::Answer::Cancel;
    }
}

bool isQuestion(const TMessageRequest& request)
{
    return request.Kind == TMessageDialogKind::Question;
}

bool confirm(const QString& msg, std::optional<QVariantList> args, bool canCancel, bool bringToFront)
{
    const ui::Answer answer = TFConfirmMsgForm::Execute(
        {TMessageDialogKind::Question, msg, std::move(args), canCancel, bringToFront});
    // Cancel stops the caller only if a cancel button was offered. Without one, a Cancel result
    // becomes false, the same as No.
    if (canCancel && answer == ui::Answer::Cancel) throw stop::SilentAbort();
    return answer == ui::Answer::Yes;
}

} // namespace

TFConfirmMsgForm::TFConfirmMsgForm(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FConfirmMsgForm"));
    setWindowTitle(QStringLiteral("Message"));
    // CustomizeWindowHint drops the default title bar buttons and only the title is asked for, so
    // the user is led to the buttons of the band.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    QFont designFont(QStringLiteral("Tahoma"));
    designFont.setPixelSize(12);
    // FitToMessage reads this font for its line height, while the label is drawn in its own font,
    // set below; a change here alters the window's height.
    setFont(designFont);
    resize(DesignClientSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    cxScrollBox1 = new QScrollArea(this);
    cxScrollBox1->setObjectName(QStringLiteral("cxScrollBox1"));
    cxScrollBox1->setFrameShape(QFrame::NoFrame);
    cxScrollBox1->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 10, 9, 0);
    row->setSpacing(0);
    auto* pictures = new QVBoxLayout;
    pictures->setContentsMargins(0, 7, 0, 0);
    Image1 = picture(QStringLiteral("Image1"), QStyle::SP_MessageBoxQuestion, content);
    Image2 = picture(QStringLiteral("Image2"), QStyle::SP_MessageBoxInformation, content);
    Image3 = picture(QStringLiteral("Image3"), QStyle::SP_MessageBoxCritical, content);
    Image4 = picture(QStringLiteral("Image4"), QStyle::SP_MessageBoxWarning, content);
    for (QLabel* image : {Image1, Image2, Image3, Image4})
        pictures->addWidget(image);
    pictures->addStretch();
    row->addLayout(pictures);

    cxScrollBox2 = new QScrollArea(content);
    cxScrollBox2->setObjectName(QStringLiteral("cxScrollBox2"));
    cxScrollBox2->setFrameShape(QFrame::NoFrame);
    // The area keeps the size FitToMessage gives it instead of following the viewport, so scroll
    // bars appear when the label is larger than the space left.
    cxScrollBox2->setWidgetResizable(false);
    FMessageArea = new QWidget;
    lblmsg = new QLabel(FMessageArea);
    lblmsg->setObjectName(QStringLiteral("lblmsg"));
    QFont labelFont(QStringLiteral("MS Sans Serif"));
    labelFont.setPixelSize(13);
    lblmsg->setFont(labelFont);
    lblmsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Left to itself, QLabel guesses the format, and a message containing tags could be rendered
    // as markup rather than shown as written.
    lblmsg->setTextFormat(Qt::PlainText);
    lblmsg->move(LabelLeft, 10);
    cxScrollBox2->setWidget(FMessageArea);
    row->addWidget(cxScrollBox2, 1);
    cxScrollBox1->setWidget(content);
    layout->addWidget(cxScrollBox1, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(BandHeight);
    auto* band = new QHBoxLayout(Panel2);
    band->setContentsMargins(0, 0, 0, 0);
    band->setSpacing(0);
    Panel1 = new QWidget(Panel2);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(DesignBandWidth);
    BitBtn1 = new QToolButton(Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoRaise(true);
    // Keeps the copy button out of the tab order, so copying does not move the focus away from the
    // answer buttons.
    BitBtn1->setFocusPolicy(Qt::NoFocus);
    BitBtn1->setToolTip(QStringLiteral("Mesajı clipboarda kopyalar."));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    BitBtn1->setGeometry(5, 5, 31, 32);
    band->addWidget(Panel1);
    band->addStretch();
    Panel3 = new QWidget(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* buttons = new QHBoxLayout(Panel3);
    buttons->setContentsMargins(0, 6, 4, 6);
    buttons->setSpacing(0);
    BtnPost = bandButton(QStringLiteral("BtnPost"), QStringLiteral("&Evet"), Panel3);
    Panel4 = spacer(QStringLiteral("Panel4"), Panel3, 6);
    btnNo = bandButton(QStringLiteral("btnNo"), QStringLiteral("&Hayır"), Panel3);
    Panel5 = spacer(QStringLiteral("Panel5"), Panel3, 6);
    btnCancel = bandButton(QStringLiteral("btnCancel"), QStringLiteral("&Vazgeç"), Panel3);
    Panel6 = spacer(QStringLiteral("Panel6"), Panel3, 6);
    Panel7 = spacer(QStringLiteral("Panel7"), Panel3, 4);
    btnCancel->hide();
    BtnPost->setDefault(true);
    for (QWidget* w : {static_cast<QWidget*>(BtnPost), Panel4, static_cast<QWidget*>(btnNo), Panel5,
                       static_cast<QWidget*>(btnCancel), Panel6, Panel7})
        buttons->addWidget(w);
    band->addWidget(Panel3);
    layout->addWidget(Panel2);

    // The edges belong to no layout; PlaceEdgePanels positions them. They must exist before the
    // form is shown, because Qt delivers the resize event of a hidden widget at that point.
    pTop = edgePanel(QStringLiteral("pTop"), this);
    pBottom = edgePanel(QStringLiteral("pBottom"), this);
    pLeft = edgePanel(QStringLiteral("pLeft"), this);
    pRight = edgePanel(QStringLiteral("pRight"), this);

    connect(BtnPost, &QPushButton::clicked, this, ui::guarded([this] { SetModalResult(mrOk); }));
    connect(btnNo, &QPushButton::clicked, this, ui::guarded([this] { SetModalResult(mrNo); }));
    connect(btnCancel, &QPushButton::clicked, this, ui::guarded([this] { SetModalResult(mrCancel); }));
    connect(BitBtn1, &QToolButton::clicked, this, ui::guarded([this] { BitBtn1Click(); }));
}

void TFConfirmMsgForm::FormCreate()
{
    TFormML::FormCreate();
    NoShowInWindowList = true;
}

void TFConfirmMsgForm::BitBtn1Click()
{
    // Takes the label's text, so the clipboard gets the message as displayed, with arguments
    // filled in and translated where a translation applied.
    QApplication::clipboard()->setText(lblmsg->text());
}

ui::Answer TFConfirmMsgForm::Execute(const TMessageRequest& Request)
{
    QPointer<TFConfirmMsgForm> form = CreateForm<TFConfirmMsgForm>();
    // Frees the form on every way out, including an exception from Prepare when the arguments do
    // not match the format.
    const auto freeAtEnd = qScopeGuard([&form] { DestroyForm(form); });

    form->Prepare(Request);
    if (isQuestion(Request)) {
        form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (Request.BringToFront) {
            form->raise();
            form->activateWindow();
        }
    }
    const int result = form->exec();
    // A plain message offers no choice, so however it was closed the answer is Yes.
    return isQuestion(Request) ? answerOf(result) : ui::Answer::Yes;
}

void TFConfirmMsgForm::Prepare(const TMessageRequest& Request)
{
    // The test is whether Args is present, not whether it holds anything: an empty list still goes
    // through FormatText, while a message without Args is shown literally. TranslateMessage runs
    // last because it may replace this text.
    lblmsg->setText(Request.Args ? FormatText(Request.Msg, *Request.Args) : Request.Msg);
    OrgMsg = Request.Msg;
    SetUpButtonsAndPicture(Request);
    TranslateMessage(Request);
}

void TFConfirmMsgForm::SetUpButtonsAndPicture(const TMessageRequest& Request)
{
    // A question keeps the "&Evet" caption from the constructor. For the other kinds BtnPost
    // becomes the single "&Tamam" button.
    if (isQuestion(Request)) {
        btnNo->show();
        Image1->show();
        btnCancel->setVisible(Request.CanCancel);
        return;
    }
    btnNo->hide();
    BtnPost->setText(QStringLiteral("&Tamam"));
    BtnPost->setDefault(true);
    switch (Request.Kind) {
    case TMessageDialogKind::Warning:
        Image4->show();
        break;
    case TMessageDialogKind::Error:
        for (QWidget* edge : {pTop, pBottom, pLeft, pRight})
            edge->show();
        // Error and ErrorPlain share the error picture; only Error also gets the four red edges.
        [[fallthrough]];
    case TMessageDialogKind::ErrorPlain:
        Image3->show();
        break;
    default:
        Image2->show();
        break;
    }
}

// The lookup key is made from the unformatted message, so one dictionary entry serves every set of
// arguments. A result that folds back to the key brings nothing new, and the label then keeps the
// text from Prepare with its own letters and case.
void TFConfirmMsgForm::TranslateMessage(const TMessageRequest& Request)
{
    if (!MultiLanguage) return;
    const QString key = FoldTurkishChars(Request.Msg).toUpper();
    const QString translated = Translate(key, tkMessage);
    if (FoldTurkishChars(translated).toUpper() == key) return;
    lblmsg->setText(Request.Args ? FormatTranslated(translated, Request.Msg, *Request.Args) : translated);
}

void TFConfirmMsgForm::FormShow()
{
    // Whole-number divisions of the design sizes: 424 / 96 = 4, 120 / 25 = 4, 424 / 41 = 10, 424 /
    // 37 = 11 and 120 / 40 = 3. The remainders are dropped, so even an unwidened window gets
    // buttons of 424 / 4 = 106 pixels, not 96.
    const int buttonWidthRatio = DesignClientSize.width() / DesignButtonSize.width();
    const int buttonHeightRatio = DesignClientSize.height() / DesignButtonSize.height();
    const int bandRatio = DesignClientSize.width() / DesignBandWidth;
    const int imageWidthRatio = DesignClientSize.width() / DesignImageSize.width();
    const int imageHeightRatio = DesignClientSize.height() / DesignImageSize.height();

    TFormML::FormShow();
    if (MultiLanguage) {
        if (BtnPost->text() == QLatin1String("&Evet"))
            BtnPost->setText(QStringLiteral("&Yes"));
        else if (BtnPost->text() == QLatin1String("&Tamam"))
            BtnPost->setText(QStringLiteral("&OK"));
        btnNo->setText(QStringLiteral("&No"));
    }
    setWindowTitle(ProgramName + QStringLiteral(" Message"));
    // The order matters: KeepProportions reads the window size set here, FitControlsToText needs
    // the final captions and button sizes, and centring needs the finished window.
    FitToMessage();
    KeepProportions(buttonWidthRatio, buttonHeightRatio, bandRatio, imageWidthRatio, imageHeightRatio);
    FitControlsToText(this);
    const QRect screen = screenArea();
    move(screen.center() - rect().center());
}

void TFConfirmMsgForm::FitToMessage()
{
    lblmsg->adjustSize();
    const QRect screen = screenArea();
    int width = DesignClientSize.width();
    // The label does not wrap, so its width is that of its longest line. A label of 300 needs 49 +
    // 300 + 3 + 50 = 402 and the window stays at 424; one of 400 needs 502 and widens it to 502.
    const int neededWidth = MessageAreaLeft + lblmsg->width() + LabelLeft + 50;
    if (neededWidth > WidenThreshold) width = neededWidth;
    const int centredLeft = (screen.width() - DesignClientSize.width()) / 2;
    // The check starts from the left edge of a centred design window. On a 1920 pixel screen that
    // edge is (1920 - 424) / 2 = 748, so any width above 1172 is replaced by 1820.
    if (centredLeft + width > screen.width()) width = screen.width() - 100;

    const int lines = lineCount(lblmsg->text());
    const int lineHeight = QFontMetrics(font()).height();
    // The text's height is added to the whole design height: three lines of 15 pixels give 120 +
    // 45 + 2 = 167. Past the screen height the window is capped and the message is reached by
    // scrolling.
    int height = DesignClientSize.height() + lines * lineHeight + 2;
    if (screen.height() < height) {
        height = screen.height();
        lblmsg->resize(lblmsg->width(), lines * lineHeight);
    }
    // The constructor puts the label at 10, so the first pass moves it down to 17. This has to
    // precede the sizing of FMessageArea, which includes the label's position.
    if (lblmsg->y() <= 16) lblmsg->move(lblmsg->x(), MinimumLabelTop);
    // The message area scrolls over the whole label.
    FMessageArea->resize(lblmsg->x() + lblmsg->width(), lblmsg->y() + lblmsg->height());
    resize(width, height);
}

// Runs after FitToMessage, since it divides the current window size by the design ratios. A 424 x
// 167 window gives 106 x 35 buttons (167 / 4 = 41, capped at 35), 38 x 55 pictures and a Panel1 of
// 42.
void TFConfirmMsgForm::KeepProportions(int ButtonWidthRatio, int ButtonHeightRatio, int BandRatio,
                                       int ImageWidthRatio, int ImageHeightRatio)
{
    const QSize button(width() / ButtonWidthRatio, std::min(height() / ButtonHeightRatio, MaxButtonHeight));
    for (QPushButton* b : {BtnPost, btnNo, btnCancel})
        b->setFixedSize(button);
    const QSize image(width() / ImageWidthRatio, height() / ImageHeightRatio);
    for (QLabel* i : {Image1, Image2, Image3, Image4})
        i->setFixedSize(image);
    Panel1->setFixedWidth(width() / BandRatio);
    // The outer scroll box resizes its content, but not below this minimum. The window width caps
    // it, so a very long label scrolls in the inner area instead.
    cxScrollBox1->widget()->setMinimumWidth(std::min(Panel1->width() + lblmsg->width(), width()));
}

void TFConfirmMsgForm::resizeEvent(QResizeEvent* Event)
{
    TFormML::resizeEvent(Event);
    PlaceEdgePanels();
}

void TFConfirmMsgForm::PlaceEdgePanels()
{
    pTop->setGeometry(0, 0, width(), 1);
    pBottom->setGeometry(0, height() - 1, width(), 1);
    pLeft->setGeometry(0, 0, 1, height());
    pRight->setGeometry(width() - 1, 0, 1, height());
    // The edges overlap the widgets of the layout, so they are raised to keep their one-pixel
    // lines visible.
    for (QWidget* edge : {pTop, pBottom, pLeft, pRight})
        edge->raise();
}

bool TFConfirmMsgForm::Confirm(const QString& Msg)
{
    // The overloads without CanCancel ask for the window to be brought to the front; those with it
    // do not.
    return confirm(Msg, std::nullopt, false, true);
}

bool TFConfirmMsgForm::Confirm(const QString& Msg, const QVariantList& Args)
{
    return confirm(Msg, Args, false, true);
}

bool TFConfirmMsgForm::Confirm(const QString& Msg, bool CanCancel)
{
    return confirm(Msg, std::nullopt, CanCancel, false);
}

bool TFConfirmMsgForm::Confirm(const QString& Msg, bool CanCancel, const QVariantList& Args)
{
    return confirm(Msg, Args, CanCancel, false);
}

void TFConfirmMsgForm::ShowMsg(const QString& Msg)
{
    Execute({TMessageDialogKind::Information, Msg});
}

void TFConfirmMsgForm::ShowMsg(const QString& Msg, const QVariantList& Args)
{
    Execute({TMessageDialogKind::Information, Msg, Args});
}

void TFConfirmMsgForm::ShowWarning(const QString& Msg)
{
    Execute({TMessageDialogKind::Warning, Msg});
}

void TFConfirmMsgForm::ShowWarning(const QString& Msg, const QVariantList& Args)
{
    Execute({TMessageDialogKind::Warning, Msg, Args});
}

void TFConfirmMsgForm::ShowError(const QString& Msg)
{
    Execute({TMessageDialogKind::Error, Msg});
    throw stop::SilentAbort();
}

void TFConfirmMsgForm::ShowError(const QString& Msg, const QVariantList& Args)
{
    // With arguments the kind is ErrorPlain, so this window lacks the red edges of the overload
    // above.
    Execute({TMessageDialogKind::ErrorPlain, Msg, Args});
    throw stop::SilentAbort();
}
