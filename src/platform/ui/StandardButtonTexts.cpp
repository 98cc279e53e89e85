#include "platform/ui/StandardButtonTexts.h"

#include "platform/ui/TextTable.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace ui {

namespace {

constexpr TextEntry entries[] = {
#define STANDARD_BUTTON_TEXT(Button, ResourceName, English, Turkish) {ResourceName, English, Turkish},
#include "platform/ui/StandardButtonTexts.def"
};

constexpr QDialogButtonBox::StandardButton buttons[] = {
#define STANDARD_BUTTON_TEXT(Button, ResourceName, English, Turkish) QDialogButtonBox::Button,
#include "platform/ui/StandardButtonTexts.def"
};

// The contexts in which Qt's platform themes translate the button texts.
bool isButtonContext(const char* Context)
{
    return qstrcmp(Context, "QPlatformTheme") == 0 || qstrcmp(Context, "QGnomeTheme") == 0;
}

// A theme may mark another letter than the table's English: texts match without their mnemonics.
QString withoutMnemonic(const char* Text)
{
    return QString::fromUtf8(Text).remove(QLatin1Char('&'));
}

// Whether the table holds a localizer's texts rather than its English defaults.
bool tableIsLocalized()
{
    const TextTable& table = standardButtonTexts();
    for (size_t i = 0; i < std::size(entries); ++i)
        if (table.text(i) != QString::fromUtf8(entries[i].english)) return true;
    return false;
}

// Answers Qt's button texts from the table and, while the table is localized,
// Qt's other own texts (edit menus, tab bar buttons) from Qt's Turkish catalogue.
class StandardButtonTranslator : public QTranslator
{
public:
    explicit StandardButtonTranslator(QObject* Parent) : QTranslator(Parent)
    {
        (void)m_qtTexts.load(QStringLiteral("qtbase_tr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }

    bool isEmpty() const override { return false; }

    QString translate(const char* Context, const char* SourceText, const char* Disambiguation,
                      int N) const override
    {
        if (!Context || !SourceText) return {};
        if (!isButtonContext(Context)) {
            const QString text = m_qtTexts.translate(Context, SourceText, Disambiguation, N);
            return tableIsLocalized() ? text : QString();
        }
        const QString source = withoutMnemonic(SourceText);
        const TextTable& table = standardButtonTexts();
        for (size_t i = 0; i < std::size(entries); ++i) {
            if (withoutMnemonic(entries[i].english) != source) continue;
            const QString& text = table.text(i);
            return text == QString::fromUtf8(entries[i].english) ? QString() : text;
        }
        return {};
    }

private:
    QTranslator m_qtTexts;
};

} // namespace

TextTable& standardButtonTexts()
{
    return tableOver<entries>();
}

std::span<const QDialogButtonBox::StandardButton> standardButtons()
{
    return buttons;
}

void translateStandardButtons()
{
    static QPointer<StandardButtonTranslator> installed;
    if (installed || !QCoreApplication::instance()) return;
    installed = new StandardButtonTranslator(QCoreApplication::instance());
    QCoreApplication::installTranslator(installed);
}

} // namespace ui
