/*
 * Answers the print and export questions of a list form: the chooser functions read stored flags,
 * while the naming and paper functions work on their arguments alone.
 */
#include "forms/list/ListOutputRules.h"

#include "core/data/ConfigFlag.h"

namespace {

const QString kSystemSection = QStringLiteral(" Sistem");

int ThousandthsOrDefault(const QString& Text, int Default)
{
    bool ok = false;
    const int value = Text.trimmed().toInt(&ok);
    // Text that is not a whole number, or is zero or negative, gives Default; " 148000 " gives
    // 148000.
    return ok && value > 0 ? value : Default;
}

} // namespace

bool UsesDatabaseReportChooser(const QString& ClassName)
{
    return ReadConfigFlag(kSystemSection, ClassName + QStringLiteral(" RaporSecDb Kullan"), false);
}

bool KeepsFileReportChooser(const QString& FirstComponentName)
{
    return ReadComputerConfigFlag(kSystemSection, FirstComponentName + QStringLiteral(" RaporSecDb Kullan"),
                                  true);
}

QString ListExportCaption(const QString& Caption)
{
    QString name = Caption;
    name.replace(u'/', u'_');
    name.replace(u'\\', u'_');
    return name;
}

QString ListExcelFileName(const QString& Caption, const QDate& Date, int Random, bool Xlsx)
{
    // Only the caption is cut, so date and random number stay whole. Month and day are not padded:
    // "A/B" on 5 March 2024 with 7 gives A_B_2024_3_57.xlsx.
    return ListExportCaption(Caption).left(25) +
           QStringLiteral("_%1_%2_%3%4").arg(Date.year()).arg(Date.month()).arg(Date.day()).arg(Random) +
           (Xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".xls"));
}

bool ListPrintPaper(const QString& Value, const QString& Width, const QString& Height,
                    grid::PageSettings& Page)
{
    if (Value == QLatin1String("A4")) {
        Page.paper = grid::PaperCode::A4;
    } else if (Value == QLatin1String("A5")) {
        Page.paper = grid::PaperCode::A5;
    } else if (Value == QLatin1String("Letter")) {
        Page.paper = grid::PaperCode::Letter;
    } else if (Value == QLatin1String("Custom")) {
        Page.paper = grid::PaperCode::Custom;
        Page.customWidth = ThousandthsOrDefault(Width, 210000);
        Page.customHeight = ThousandthsOrDefault(Height, 297000);
    } else {
        // Page has not been touched on this path. The names are compared case-sensitively, so "a4"
        // ends here too.
        return false;
    }
    return true;
}
