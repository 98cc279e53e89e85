// The skin choice of the data module: a palette over the Fusion style, or the
// platform's own style ("Native").
#include "core/GorunumuAyarla.h"

#include "core/data/Config.h"
#include "core/data/SDM.h"
#include "core/windows/FormClasses.h"
#include "platform/text/DelphiDateTime.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {

struct TSkin
{
    const char* Name;
    // Written as 0xRRGGBB without alpha; QColor's QRgb constructor ignores alpha and makes them
    // opaque.
    QRgb Window, Base, Text, Button, Highlight;
};

// Sorted by name; the menu lists them in this order.
constexpr TSkin Skins[] = {
    {"Caramel", 0xefe4cf, 0xfffaf0, 0x3c2a14, 0xe2cfa8, 0xb5793c},
    {"Lilian", 0xf1ecf6, 0xffffff, 0x2d2438, 0xe3d9ee, 0x9a7bbd},
    {"MoneyTwins", 0xe6edf5, 0xffffff, 0x1e2b3a, 0xcfdbe8, 0x4b7bb0},
    {"Office2010Blue", 0xdfe9f5, 0xffffff, 0x1e395b, 0xc9daf0, 0x3d78c8},
    {"Xmas2008Blue", 0xd9e6f2, 0xffffff, 0x10263f, 0xbcd3ea, 0x2d5f9a},
};

const QString NativeSkin = QStringLiteral("Native");

const TSkin* findSkin(const QString& name)
{
    // Case is ignored, so a theme name typed by hand in the settings still finds its colours.
    for (const TSkin& skin : Skins)
        if (name.compare(QLatin1String(skin.Name), Qt::CaseInsensitive) == 0) return &skin;
    return nullptr;
}

// The style the application started with.
const QString& nativeStyleName()
{
    // Read once, at the first call, and kept. That call must come before any setStyle, or the name
    // of a replaced style would be remembered.
    static const QString name = QApplication::style()->name();
    return name;
}

void useNativeStyle()
{
    // The style is recreated only when another one is active; setStyle takes ownership of the new
    // object.
    if (QApplication::style()->name().compare(nativeStyleName(), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(nativeStyleName()));
    // Takes away the colours an earlier skin left in the application palette.
    QApplication::setPalette(QApplication::style()->standardPalette());
    CurrentSkinName = NativeSkin;
}

// A colour part of the way from one colour to another.
QColor blended(const QColor& from, const QColor& to, qreal part)
{
    // Part 0 gives the first colour, 1 the second; each channel moves in proportion.
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * part,
                            from.greenF() + (to.greenF() - from.greenF()) * part,
                            from.blueF() + (to.blueF() - from.blueF()) * part);
}

// Disabled controls in grey: their texts fade towards the window colour,
// their faces and fields take the window's.
void setDisabledColours(QPalette& palette, const TSkin& skin)
{
    const QColor window(skin.Window);
    // For Caramel the red channel goes from 60 in the text towards 239 in the window: 60 + 179 *
    // 0.55 is about 158.
    const QColor grey = blended(QColor(skin.Text), window, 0.55);
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        palette.setColor(QPalette::Disabled, role, grey);
    palette.setColor(QPalette::Disabled, QPalette::Button, window);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, blended(QColor(skin.Highlight), window, 0.6));
}

void useSkin(const QString& name)
{
    // Called for its side effect: it records the starting style before Fusion replaces it, so that
    // useNativeStyle can return to it.
    nativeStyleName();
    const QString fusion = QStringLiteral("Fusion");
    if (QApplication::style()->name().compare(fusion, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(fusion));
    // Starts from the style's own palette and not the current one, so nothing of the previous skin
    // is carried over. A name without a table row keeps these standard colours.
    QPalette palette = QApplication::style()->standardPalette();
    if (const TSkin* skin = findSkin(name)) {
        palette.setColor(QPalette::Window, QColor(skin->Window));
        palette.setColor(QPalette::Base, QColor(skin->Base));
        palette.setColor(QPalette::AlternateBase, QColor(skin->Window));
        palette.setColor(QPalette::Button, QColor(skin->Button));
        palette.setColor(QPalette::Highlight, QColor(skin->Highlight));
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, QColor(skin->Text));
        // Must follow the colours above: setColor without a group sets the disabled group too and
        // would overwrite the greys.
        setDisabledColours(palette, *skin);
    }
    QApplication::setPalette(palette);
    CurrentSkinName = name;
}

QMenu* skinMenu()
{
    QWidget* mainForm = ApplicationMainForm();
    // During the data module's creation the main window has not been made yet, so there may be no
    // menu; the code using the result accepts nullptr.
    return mainForm ? mainForm->findChild<QMenu*>(QStringLiteral("mnuSkins")) : nullptr;
}

void fillSkinMenu(QMenu& menu)
{
    // The entries are added once; a further GorunumuAyarla call would otherwise double them.
    if (!menu.actions().isEmpty()) return;
    for (const QString& name : AvailableSkinNames())
        menu.addAction(name)->setCheckable(true);
}

void selectInSkinMenu(QMenu* menu, const QString& name)
{
    if (!menu) return;
    // Every action is set, so the former choice loses its tick. "Native" is not among the listed
    // names and leaves them all unticked.
    for (QAction* action : menu->actions())
        action->setChecked(action->text() == name);
}

} // namespace

QStringList AvailableSkinNames()
{
    QStringList names;
    for (const TSkin& skin : Skins)
        names << QLatin1String(skin.Name);
    return names;
}

QString SkinOfDay(const QDate& Day)
{
    // The rotation has its own order, which differs from the Skins table: Office2010Blue comes
    // before MoneyTwins here.
    static const char* const byRemainder[] = {"Caramel", "Lilian", "Office2010Blue", "MoneyTwins",
                                              "Xmas2008Blue"};
    const qint64 dayNumber = text::delphiZeroDate().daysTo(Day);
    // In C++ the remainder of a negative number is negative, hence the second step. Day 7 gives 2,
    // Office2010Blue; day -1 gives -1, then 4, Xmas2008Blue.
    return QLatin1String(byRemainder[((dayNumber % 5) + 5) % 5]);
}

void TFSDM::GorunumuAyarla()
{
    // Right-to-left layouts get the platform's style; the theme settings are not read and the menu
    // is left alone.
    if (QApplication::isRightToLeft()) {
        useNativeStyle();
        return;
    }
    QMenu* menu = skinMenu();
    if (menu) fillSkinMenu(*menu);

    const QString section = QStringLiteral("Gorunum");
    const QString defaultTheme = ReadConfig(section, QStringLiteral("Varsayilan Tema"), QString());
    // The user's own theme comes first, then the common default, then the skin in use. If all are
    // empty, the skin of the day is chosen below.
    const QString theme = ReadConfig(section, User + QStringLiteral(" Tema"),
                                     defaultTheme.isEmpty() ? CurrentSkinName : defaultTheme);
    if (theme == NativeSkin)
        useNativeStyle();
    else
        useSkin(theme.isEmpty() ? SkinOfDay(QDate::currentDate()) : theme);
    // Uses CurrentSkinName, which both branches have just set, because theme may be empty when the
    // day's skin was taken.
    selectInSkinMenu(menu, CurrentSkinName);
}
