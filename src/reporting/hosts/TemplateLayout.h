#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace report {
class DataSet;
class Report;
} // namespace report

// One column of a text template (a Tsr layout) as the default report layout
// builder reads it.
struct AlanR
{
    QString KolonBaslik;                        // caption from the caption line
    QString AlanAdi;                            // field name; "#" is the running line number
    QString Alignment = QStringLiteral("Left"); // "Left" or "Right"
    QString DFormat;                            // "###,###", "###,###.##", ... or empty
    int GenisLik = 0;                           // marker width in characters, brackets included
    bool AltToplam = false;                     // total in the footer (and group footer)
};

// The builder's state of one host class: the parsed columns, the title line,
// the group field and the scale of characters to report units.
struct TTemplateLayoutState
{
    QVector<AlanR> Alanlar;
    int AlanSayisi = -1; // index of the last filled entry
    QString RaporBaslik;
    QString GrupAlani;
    double OlcekKatsayisi = 0;
    QStringList TasarimSatirlari;

    // Empty caption and name, "Left", no total, no format, width 0.
    void AlanlariSifirla();
};

// Reads title, band and caption lines of TasarimSatirlari into the columns.
// FirstDataSet names fields by number ("[.02]"); may be nullptr.
void AlanlariBelirle(TTemplateLayoutState& State, const report::DataSet* FirstDataSet);

// One band line (and its caption line) into the columns, from entry 0.
void ParseTemplateBand(TTemplateLayoutState& State, QString Band, QString Caption,
                       const report::DataSet* FirstDataSet);

// What AlanlariYarat writes besides the columns.
struct TTemplateDesignTexts
{
    QString YetkiliText;    // text of "Yetkili"
    QString YetkiliAdiText; // text of "YetkiliAdi" (empty: left alone)
    QString ConditionsText; // "Kosullar" when not empty
    QString InstallationName;
};

// Fills Report (already holding the template design) with the columns:
// group bands, page orientation, title, header, data and total memos.
// Throws report::ReportError when no column names a field.
void AlanlariYarat(TTemplateLayoutState& State, report::Report& Report, const report::DataSet* FirstDataSet,
                   const TTemplateDesignTexts& Texts);

// w of a column: GenisLik x factor rounded to the nearest integer, halves to even.
int ScaledColumnWidth(int GenisLik, double Factor);
