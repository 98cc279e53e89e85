/*
 * Names the system locale as "language (territory)" and looks for Turkish words in it; a match in
 * either half is enough.
 */
#include "core/messages/SystemLanguage.h"

#include <QLocale>

QString SystemLanguageName()
{
    const QLocale system = QLocale::system();
    const QString name = QLocale::languageToString(system.language()) + QStringLiteral(" (") +
                         QLocale::territoryToString(system.territory()) + QLatin1Char(')');
    return name.left(50);
}

bool IsTurkishLanguageName(const QString& Name)
{
    // Both spellings are listed because the search is case-sensitive, which avoids case rules for
    // the dotted and dotless i.
    static const char16_t* const words[] = {u"TURKISH", u"TURKEY", u"TÜRKİYE", u"TÜRKÇE",
                                            u"Turkish", u"Turkey", u"Türkiye", u"Türkçe"};
    for (const char16_t* word : words) {
        if (Name.contains(QString::fromUtf16(word), Qt::CaseSensitive)) return true;
    }
    return false;
}

bool IsTurkishSystem()
{
    return IsTurkishLanguageName(SystemLanguageName());
}
