#include "platform/ui/StandardButtonTexts.h"

#include "platform/ui/TextTable.h"

#include <QCoreApplication>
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

class StandardButtonTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* Context, const char* SourceText, const char* /*Disambiguation*/,
                      int /*N*/) const override
    {
        if (!Context || !SourceText || !isButtonContext(Context)) return {};
        const QString source = withoutMnemonic(SourceText);
        const TextTable& table = standardButtonTexts();
        for (size_t i = 0; i < std::size(entries); ++i) {
            if (withoutMnemonic(entries[i].english) != source) continue;
            const QString& text = table.text(i);
            return text == QString::fromUtf8(entries[i].english) ? QString() : text;
        }
        return {};
    }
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
