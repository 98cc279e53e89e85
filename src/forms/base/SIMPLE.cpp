/*
 * Builds the common dialog frame and runs its life from creation to close. Each show copies the
 * caption to the title band, strips the buttons of Return, runs the base show step and then, if
 * configured, applies the user's rights. Save and cancel end the dialog through SetModalResult.
 * The Modal flag, set before showing, decides at close whether the window is to be freed, and the
 * save button's enabled state carries the edit right over to the data controls.
 */
#include "forms/base/SIMPLE.h"

#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/SDM.h"
#include "core/security/Rights.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/util/TextUtils.h"
#include "core/windows/FormTabs.h"
#include "core/windows/StatusText.h"
#include "forms/base/DesignFonts.h"
#include "forms/base/FormSeams_p.h"
#include "forms/components/ComponentWalk.h"
#include "forms/translation/LangDict.h"
#include "platform/text/TurkishText.h"
#include "platform/ui/GuardedHandler.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QPushButton* barButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // No tab stop, but a click takes focus (the field being left is left).
    button->setFocusPolicy(Qt::ClickFocus);
    // Push buttons in a QDialog are auto-default from the start, so Return would press one instead
    // of moving to the next field.
    button->setAutoDefault(false);
    button->setMinimumWidth(100);
    return button;
}

// Climbs from the widget through its parents, so a cell editor nested in a grid counts as inside
// it. The search ends after testing the window itself; a null widget gives false.
bool insideGrid(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (HasComponentRole(widget, crDataGrid)) return true;
        if (widget->isWindow()) break;
    }
    return false;
}

} // namespace

TFSimple::TFSimple(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FSimple"));
    setWindowTitle(QStringLiteral("Dialog"));
    setFont(SimpleDesignFont());
    resize(484, 384);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel2 = new QLabel(QStringLiteral("Adı"), this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(41);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Raised);
    Panel2->setFont(SimpleBandFont());

    // Never shown (a screen reader does not meet it): reachable by its accelerator only.
    SBHelp = new QToolButton(Panel2);
    SBHelp->setObjectName(QStringLiteral("SBHelp"));
    SBHelp->setText(QStringLiteral("&Help"));
    SBHelp->setAutoRaise(true);
    SBHelp->setFocusPolicy(Qt::NoFocus);
    SBHelp->setGeometry(-100, 0, 40, 20);
    SBHelp->hide();
    // A hidden button does not react to its own mnemonic, so a window-wide shortcut made from the
    // same text ("&Help" gives Alt+H) clicks it instead.
    auto* helpKey = new QShortcut(QKeySequence::mnemonic(SBHelp->text()), this);
    connect(helpKey, &QShortcut::activated, SBHelp, &QToolButton::click);

    btnStartDesign = new QToolButton(this);
    btnStartDesign->setObjectName(QStringLiteral("btnStartDesign"));
    btnStartDesign->setFocusPolicy(Qt::NoFocus);
    btnStartDesign->hide();

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch();
    Panel44 = new QWidget(Panel1);
    Panel44->setObjectName(QStringLiteral("Panel44"));
    Panel44->setFixedWidth(281);
    bar->addWidget(Panel44);
    auto* buttons = new QHBoxLayout(Panel44);
    buttons->setContentsMargins(8, 6, 8, 6);
    BtnPost = barButton(QStringLiteral("BtnPost"), QStringLiteral("&Kaydet"), Panel44);
    BtnVazgec = barButton(QStringLiteral("BtnVazgec"), QStringLiteral("&Vazgeç"), Panel44);
    buttons->addWidget(BtnPost);
    buttons->addWidget(BtnVazgec);
    SetCancelButton(BtnVazgec);

    layout->addWidget(Panel2);
    layout->addWidget(Panel3, 1);
    layout->addWidget(Panel1);

    // The lambda calls the virtual method, so a descendant's override runs without connecting the
    // button again.
    connect(BtnPost, &QPushButton::clicked, this, ui::guarded([this] { BtnPostClick(); }));
    connect(BtnVazgec, &QPushButton::clicked, this, ui::guarded([this] { BtnVazgecClick(); }));
    connect(SBHelp, &QToolButton::clicked, this, ui::guarded([this] { SBHelpClick(); }));
}

void TFSimple::FormCreate()
{
    TFormML::FormCreate();
    NoButtonTakesReturn();
}

// Runs at creation and again at every show, because descendants may add buttons in between.
// findChildren searches all depths, so buttons on nested panels are covered too.
void TFSimple::NoButtonTakesReturn()
{
    const QList<QPushButton*> buttons = findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void TFSimple::FormShow()
{
    Panel2->setText(windowTitle());
    NoButtonTakesReturn();
    TFormML::FormShow();
    // Rights are applied only when this setting is on; it is off by default. The lookup uses the
    // caption's source text, not the translated title, so it does not change with the language.
    if (ReadConfigFlag(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), false))
        Yetkilendirme(FSDM ? FSDM->UserG : QString(), TranslationSourceCaption(this));
    CaptionKaydet();
}

// Does nothing while rights are inactive. Otherwise the row found for the user and form decides
// through its rcEKLE entry. Without a row UserLevel decides: level 0 disables saving, level 1
// enables it.
void TFSimple::Yetkilendirme(const QString& UG, const QString& FC)
{
    if (!RightsActive) return;
    SetStatusText(QStringLiteral("User : ") + UG + QStringLiteral("    Form : ") + FC +
                      QStringLiteral("  ve  ") + FC + QStringLiteral(" Menu "),
                  0);
    const std::optional<TRightsRow> row = ReadUserRightsRow(UG, RightsFormKey(FC));
    BtnPost->setEnabled(row ? (*row)[rcEKLE] : UserLevel >= 1);
    ApplyRightsToDataControls(BtnPost->isEnabled());
    // Cancel stays usable whatever the rights are, so the user can leave the dialog.
    BtnVazgec->setEnabled(true);
}

// Save and cancel are skipped because Yetkilendirme sets them itself. Grids are tested before
// plain data controls and only have their editing switched, while other data controls are enabled
// or disabled whole. A component with the crDataControl role must be a QWidget, since the cast is
// unchecked.
void TFSimple::ApplyRightsToDataControls(bool CanEdit)
{
    ForEachComponent(this, [this, CanEdit](QObject* component, const TComponentAdapter&) {
        if (component == BtnPost || component == BtnVazgec) return;
        if (HasComponentRole(component, crDataGrid)) {
            SetComponentEditing(component, CanEdit);
        } else if (HasComponentRole(component, crDataControl)) {
            static_cast<QWidget*>(component)->setEnabled(CanEdit);
        }
    });
}

// Leaves at once while the setting is "0", which is also its default. A missing Users.Cfg counts
// as an empty list, so the first caption creates it.
void TFSimple::CaptionKaydet()
{
    if (ReadConfig(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("0")) ==
        QLatin1String("0"))
        return;
    const QString caption = windowTitle();
    const QString path = FileInFolder(ProgramFolder(), QStringLiteral("Users.Cfg"));
    QStringList lines;
    if (QFileInfo::exists(path) && !LoadTextLines(path, lines))
        return; // an unreadable file is never overwritten
    // Compared by Turkish case rules, so a caption that differs from a stored line only in case is
    // not added twice.
    const bool known = std::any_of(lines.cbegin(), lines.cend(), [&caption](const QString& line) {
        return text::turkishCompareCaseInsensitive(line, caption) == 0;
    });
    if (!known) SaveTextLines(path, lines << caption);
}

// The base handler goes first and may set Key to 0, in which case the Return test fails and focus
// stays put.
void TFSimple::FormKeyDown(QKeyEvent* Event, int& Key)
{
    TFormML::FormKeyDown(Event, Key);
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
    // Inside a grid Return is left to the grid, so focus does not jump out of it.
    if (insideGrid(focusWidget())) return;
    focusNextChild();
}

// With Modal set, Action stays as it was passed in. Otherwise the tab is removed and caFree asks
// for the window to be freed.
void TFSimple::FormClose(TCloseAction& Action)
{
    // The size store of the base form does not run for dialogs.
    if (!Modal) {
        RemoveFormTab(this);
        Action = TCloseAction::caFree;
    }
}

void TFSimple::FormDestroy()
{
    TFormML::FormDestroy();
    // Also covers windows that are destroyed without going through the non-modal branch of
    // FormClose.
    RemoveFormTab(this);
}

void TFSimple::BtnPostClick()
{
    SetModalResult(mrOk);
}

// Escape ends up here too, as BtnVazgec is set as the cancel button.
void TFSimple::BtnVazgecClick()
{
    SetModalResult(mrCancel);
}

void TFSimple::SBHelpClick()
{
    // An empty Help entry makes the button do nothing.
    if (const auto& help = FormHotKeyWindows().Help) help(this);
}
