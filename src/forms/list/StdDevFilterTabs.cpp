/*
 * Turns a list's tab settings into captions, puts them on a tab strip and turns the chosen caption
 * back into an SQL condition. The caption text is the only link between the two halves: what the
 * caption builders write as "&n value" is what FilterTabCondition later takes apart. A change to
 * the caption format therefore has to be made on both sides.
 */
#include "forms/list/StdDevFilterTabs.h"

#include "core/data/DDSet.h"
#include "core/data/SQLHelpers.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/stop/UserError.h"

#include <QDate>
#include <QRegularExpression>
#include <QTabBar>
#include <stdexcept>

namespace {

// The caption without its "&n " prefix, cut at ":: " and ": ".
QString tabValue(const QString& Caption)
{
    // "&2 10:: Ankara" becomes "10:: Ankara" and then "10". The longer mark has to be cut first,
    // as ": " alone would leave "10:". A caption without a space is kept whole, because indexOf
    // gives -1 and the cut starts at 0.
    QString value = Caption.mid(Caption.indexOf(QLatin1Char(' ')) + 1);
    for (const QLatin1String cut : {QLatin1String(":: "), QLatin1String(": ")}) {
        const int at = value.indexOf(cut);
        if (at >= 0) value.truncate(at);
    }
    return value;
}

bool isNumber(const QString& Text)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return number.match(Text).hasMatch();
}

QDate tabDate(const QString& Text)
{
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy"}) {
        const QDate date = QDate::fromString(Text.trimmed(), QLatin1String(format));
        if (date.isValid()) return date;
    }
    throw stop::UserError(QStringLiteral("'%1' is not a valid date").arg(Text));
}

QStringList firstColumnValues(const QString& Sql)
{
    std::unique_ptr<TDDSet> query;
    QStringList values;
    // A query that does not open looks the same as one without rows, so FilterTabCaptions goes on
    // to the fixed Tabs lines.
    if (!OpenSQLDataSet(query, Sql)) return values;
    for (query->first(); !query->eof(); query->next())
        values << query->field(0).asString();
    return values;
}

} // namespace

QString AllFilterTabCaption()
{
    return QStringLiteral("&0 HEPSI");
}

QStringList NumberedFilterTabCaptions(const QStringList& Values, const QString& AllCaption)
{
    QStringList captions{AllCaption};
    // Numbers start at 1 because "&0" belongs to the "all" tab: the values A and B give "&1 A" and
    // "&2 B".
    for (int i = 0; i < Values.size(); ++i)
        captions << QLatin1Char('&') + QString::number(i + 1) + QLatin1Char(' ') + Values.at(i);
    return captions;
}

QStringList FilterTabCaptions(const QString& Field, const QString& TabSql, const QString& Tabs)
{
    if (Field.isEmpty()) return {};
    if (!TabSql.isEmpty()) {
        const QStringList values = firstColumnValues(TabSql);
        if (!values.isEmpty()) return NumberedFilterTabCaptions(values);
    }
    if (Tabs.isEmpty()) return {};
    QStringList lines = Tabs.split(QRegularExpression(QStringLiteral("\r?\n")));
    // A line break at the end of the setting would otherwise add a blank tab.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    lines.prepend(AllFilterTabCaption());
    return lines;
}

void ShowFilterTabs(QTabBar& Strip, const QStringList& Captions, int TabWidth)
{
    while (Strip.count() > 0)
        Strip.removeTab(0);
    if (TabWidth > 0) Strip.setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(TabWidth));
    if (Captions.isEmpty()) {
        Strip.hide();
        return;
    }
    for (const QString& caption : Captions)
        Strip.addTab(caption);
    Strip.setFixedHeight(24);
    Strip.show();
}

QString FilterTabCondition(const db::SqlDialect& Dialect, const QString& Field, const QString& Caption)
{
    const QString value = tabValue(Caption);
    const QString upper = value.toUpper();
    if (upper.startsWith(QLatin1String("HEPS")) || upper.startsWith(QLatin1String("ALL"))) return {};
    if (Field.compare(QLatin1String("TARIH"), Qt::CaseInsensitive) == 0)
        return Dialect.comparableDateTime(Field) + QLatin1Char('=') +
               Dialect.comparableDateTime(Dialect.dateLiteral(tabDate(value)));
    // A "::" key goes bare only as a number; anything else is a literal.
    if (Caption.contains(QLatin1String("::")) && isNumber(value)) return Field + QLatin1Char('=') + value;
    // For a field KOD, "&1 10:: Ankara" gives KOD=10 above, while "&1 10" has no "::" and comes
    // here as quoted text.
    return Field + QLatin1Char('=') + db::SqlDialect::quoted(value);
}
