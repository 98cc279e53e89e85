/*
 * Turns a text template with a braced line of bracketed field markers into a column list, and then
 * into memos on the bands of a report. AlanlariBelirle scans the template lines for the title and
 * the marker line, and ParseTemplateBand fills State.Alanlar from the markers. AlanlariYarat
 * afterwards scales those character widths to the page and places header, data and total memos.
 * The two stages share only TTemplateLayoutState, so the scan has to come first. AlanSayisi is the
 * index of the last column, not a count, and -1 means that there is none.
 */
#include "reporting/hosts/TemplateLayout.h"

#include "platform/report/ReportError.h"
#include "platform/report/data/DataSet.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/Report.h"

#include <cmath>

namespace {

// Changes only a to z and leaves Turkish letters alone, so "Listesi" becomes "LISTESI" and not
// "LİSTESİ". That is why the word lists hold plain as well as dotted spellings.
QString AsciiUpper(const QString& Text)
{
    QString result = Text;
    for (QChar& c : result)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return result;
}

bool ContainsAny(const QString& Text, std::initializer_list<const char*> Words)
{
    for (const char* word : Words)
        if (Text.contains(QString::fromUtf8(word))) return true;
    return false;
}

// Looks for substrings, so "LIST" also covers "Listesi" and "Price list". Spaced-out headings need
// their own entries.
bool IsTitleLine(const QString& Line)
{
    return ContainsAny(AsciiUpper(Line), {"LİSTESİ", "R A P O R U", "RAPORU", "L İ S T E S İ", "L I S T",
                                          "LIST", "R E P O R T", "REPORT"});
}

bool IsAnalysisLine(const QString& Line)
{
    const QString upper = AsciiUpper(Line);
    return ContainsAny(upper, {"A N A L İ Z İ", "ANALİZİ"}) || ContainsAny(upper, {"A N A L Y ", "ANALY"});
}

AlanR& Entry(TTemplateLayoutState& State, int Index)
{
    // Growing the list can move its elements, so the returned reference is good only until the
    // next call. Existing entries are returned with their old values.
    if (State.Alanlar.size() <= Index) State.Alanlar.resize(Index + 1);
    return State.Alanlar[Index];
}

// M is the character after the opening bracket and Next the one following it. Markers outside the
// numeric set leave DFormat as it was, so a reused entry keeps its earlier format unless
// AlanlariSifirla has reset it.
void ApplyMarkerKind(AlanR& Column, QChar M, QChar Next)
{
    Column.Alignment = QStringView(u"$+>|~€").contains(M) ? QStringLiteral("Right") : QStringLiteral("Left");
    if (QStringView(u"+>|~").contains(M)) Column.DFormat = QStringLiteral("###,###");
    // A digit sets the decimals: "[~3TUTAR]" gives "###,###.###". Without a digit, or with 2, two
    // decimals remain.
    if (M == u'~' || M == u'|') {
        Column.DFormat = QStringLiteral("###,###.##");
        if (Next == u'1')
            Column.DFormat = QStringLiteral("###,###.#");
        else if (Next == u'3')
            Column.DFormat = QStringLiteral("###,###.###");
        else if (Next == u'4')
            Column.DFormat = QStringLiteral("###,###.####");
    }
    if (M == u'$' || M == u'€') Column.DFormat = QStringLiteral("###,###.##");
    // Only these three ask for totals: "+" without decimals, "$" and "~" with them. The signs ">",
    // "|" and "€" format the column but add no sum.
    Column.AltToplam = M == u'$' || M == u'+' || M == u'~';
}

QString FieldNameOfMarker(QString Name, const report::DataSet* FirstDataSet)
{
    // Name still has its brackets, so index 2 is the decimals digit: "[~3TUTAR]" loses the 3 here
    // and ends as "TUTAR".
    if ((Name.contains(u'~') || Name.contains(u'|')) && Name.size() > 2 && Name[2] >= u'1' && Name[2] <= u'9')
        Name.remove(2, 1);
    // Drops an underscore only at the very start, as in "[_KOD]"; the one in "[STOK_KODU]" belongs
    // to the field name.
    const qsizetype underscore = Name.indexOf(u'_');
    if (underscore == 0 || underscore == 1) Name.remove(underscore, 1);
    Name.remove(u'$');
    Name.remove(u'€');
    // Removes each colon with the character after it, so "[TUTAR:2]" ends as "TUTAR".
    for (qsizetype colon = Name.indexOf(u':'); colon >= 0; colon = Name.indexOf(u':'))
        Name.remove(colon, 2);
    for (QChar c : QStringView(u">~|^+ []"))
        Name.remove(c);
    // A leading dot picks a field by position, counted from 0: ".03" is the fourth field. Text
    // that is not a number selects field 0. Without a data set, or beyond its last field, the name
    // is empty and AddColumns leaves the column out.
    if (!Name.startsWith(u'.')) return Name;
    bool ok = false;
    const int index = Name.mid(1, 2).toInt(&ok);
    const int fieldIndex = ok ? index : 0;
    if (!FirstDataSet || fieldIndex < 0 || fieldIndex >= FirstDataSet->fieldCount()) return QString();
    return FirstDataSet->fieldName(fieldIndex);
}

// Overwrites exactly Width characters, padding or cutting Text, so the positions of later markers
// don't shift. "[+TUTAR ]" becomes "TUTAR" and four spaces.
void ReplaceColumns(QString& Line, qsizetype From, qsizetype Width, const QString& Text)
{
    if (Line.size() < From + Width) Line = Line.leftJustified(From + Width);
    Line.replace(From, Width, Text.leftJustified(Width, u' ', true));
}

report::MemoView* Memo(report::Report& Report, const char* Name)
{
    return Report.findObject<report::MemoView>(QString::fromLatin1(Name));
}

// Case-sensitive, and a date word wins over a time word: "SAAT" is a time, while "DateTime" is
// not.
bool IsTimeFieldName(const QString& Name)
{
    const bool time = Name.contains(QStringLiteral("TIME")) || Name.contains(QStringLiteral("Time")) ||
                      Name.contains(QStringLiteral("SAAT"));
    const bool date = Name.contains(QStringLiteral("Date")) || Name.contains(QStringLiteral("Tarih")) ||
                      Name.contains(QStringLiteral("Tarıh"));
    return time && !date;
}

// A missing data set or field gives Unknown, so the column is still placed but takes no format
// from its kind.
report::FieldKind KindOf(const report::DataSet* DataSet, const QString& Name)
{
    if (!DataSet) return report::FieldKind::Unknown;
    const int index = DataSet->fieldIndex(Name);
    return index < 0 ? report::FieldKind::Unknown : DataSet->fieldKind(index);
}

void SetNumericFormat(report::MemoView& Memo, const QString& Format)
{
    Memo.displayFormat()->setKind(report::DisplayKind::Numeric);
    Memo.displayFormat()->setFormatString(Format);
}

report::HAlign AlignmentOf(const AlanR& Column)
{
    return Column.Alignment == QLatin1String("Right") ? report::HAlign::Right : report::HAlign::Left;
}

report::MemoView* AddMemo(report::Band* Band, const QRectF& Geometry, const QString& Text)
{
    auto* memo = Band->addObject<report::MemoView>();
    memo->setGeometry(Geometry);
    memo->setText(Text);
    // Small type without wrapping keeps each value on one line in bands about 16 units high.
    memo->setFontSize(8);
    memo->setWordWrap(false);
    return memo;
}

void ApplyGroup(const TTemplateLayoutState& State, report::Report& Report)
{
    auto* header = qobject_cast<report::Band*>(Report.findComponent(QStringLiteral("GroupHeader1")));
    auto* footer = qobject_cast<report::Band*>(Report.findComponent(QStringLiteral("GroupFooter1")));
    // Without a group field both group bands are deleted, so the report has no empty grouping.
    // Deleting a null pointer does nothing, so a design without them works too.
    if (State.GrupAlani.isEmpty()) {
        delete header;
        delete footer;
        return;
    }
    // For the group field BOLUM the header condition is frDB."BOLUM", and GMemo shows the same
    // reference in square brackets.
    const QString field = QStringLiteral("frDB.\"%1\"").arg(State.GrupAlani);
    if (header) header->setCondition(field);
    if (auto* memo = Memo(Report, "GMemo")) memo->setText(QLatin1Char('[') + field + QLatin1Char(']'));
}

void EnsureUnvan1(report::Report& Report, const QString& InstallationName)
{
    auto* unvan = Memo(Report, "Unvan1");
    // A design without this memo gets one in its title band, named so that later lookups find it.
    // If the title band is missing as well, the text is left out.
    if (!unvan) {
        auto* title = qobject_cast<report::Band*>(Report.findComponent(QStringLiteral("ReportTitle1")));
        if (!title) return;
        unvan = AddMemo(title, QRectF(0, 0, 400, 32), QString());
        unvan->setName(QStringLiteral("Unvan1"));
    }
    unvan->setText(QStringLiteral("Korvana \n") + InstallationName);
}

void AddColumns(const TTemplateLayoutState& State, report::Report& Report,
                const report::DataSet* FirstDataSet)
{
    auto band = [&Report](const char* Name) {
        return qobject_cast<report::Band*>(Report.findComponent(QString::fromLatin1(Name)));
    };
    report::Band* header = band("Header1");
    report::Band* data = band("MasterData1");
    report::Band* footer = band("Footer1");
    // The footer is looked up only for a grouped template, in step with ApplyGroup, which deletes
    // the band otherwise.
    report::Band* groupFooter = State.GrupAlani.isEmpty() ? nullptr : band("GroupFooter1");
    double x = 0;
    // AlanSayisi is an index, hence the <=. The size test guards the list, which can also hold
    // more entries than this template uses.
    for (int i = 0; i <= State.AlanSayisi && i < State.Alanlar.size(); ++i) {
        const AlanR& column = State.Alanlar[i];
        if (column.AlanAdi.isEmpty()) continue;
        const int w = ScaledColumnWidth(column.GenisLik, State.OlcekKatsayisi);
        const bool lineNumber = column.AlanAdi == QLatin1String("#");
        const QString field = lineNumber ? QStringLiteral("LINE#") : column.AlanAdi;
        const report::FieldKind kind = KindOf(FirstDataSet, field);
        const bool isFloat = report::isFloatFieldKind(kind);
        // A format without a dot, such as "###,###", shows no decimals. Any format with a dot
        // gives two in the memos, whether it was ".#" or ".####".
        const bool wholeNumbers = !column.DFormat.contains(u'.');
        if (header) {
            auto* memo = AddMemo(header, QRectF(x, 1, w, 16), column.KolonBaslik);
            memo->setFillColor(QColor(0x80, 0, 0));
            memo->setFontColor(Qt::white);
        }
        if (data) {
            const QString text =
                lineNumber ? QStringLiteral("[Line#]") : QStringLiteral("[frDB.\"%1\"]").arg(field);
            auto* memo = AddMemo(data, QRectF(x, 2, w, 15), text);
            memo->setHAlign(AlignmentOf(column));
            // The field's kind comes before the marker's format: dates and times ignore DFormat,
            // and the numeric format applies only to float fields.
            if (report::isDateTimeFieldKind(kind)) {
                memo->displayFormat()->setKind(report::DisplayKind::DateTime);
                memo->displayFormat()->setFormatString(IsTimeFieldName(field) ? QStringLiteral("HH:MM")
                                                                              : QStringLiteral("dd.mm.yyyy"));
            } else if (isFloat && !column.DFormat.isEmpty()) {
                SetNumericFormat(*memo, wholeNumbers ? QStringLiteral("%2.0n") : QStringLiteral("%2.2n"));
            }
        }
        if (column.AltToplam) {
            // Sums the field over the rows of MasterData1; the page and group footers use the same
            // expression and differ only in the band that holds it.
            const QString sum = QStringLiteral("[SUM(<frDB.\"%1\">,MasterData1)]").arg(field);
            if (footer) {
                auto* memo = AddMemo(footer, QRectF(x, 2, w, 16), sum);
                memo->setHAlign(AlignmentOf(column));
                if (isFloat)
                    SetNumericFormat(*memo, wholeNumbers ? QStringLiteral("%2.0f") : QStringLiteral("%2.2f"));
            }
            if (groupFooter) {
                auto* memo = AddMemo(groupFooter, QRectF(x, 2, w, 16), sum);
                memo->setHAlign(AlignmentOf(column));
                // Group totals always show two decimals, even where the column itself shows whole
                // numbers.
                if (isFloat) SetNumericFormat(*memo, QStringLiteral("%2.2f"));
            }
        }
        // Adds the 3-unit gap that AlanlariYarat subtracted when it worked out the scale. Columns
        // without a name are skipped before this and take up no room.
        x += w + 3;
    }
}

} // namespace

void TTemplateLayoutState::AlanlariSifirla()
{
    // Resets the entries in place; the list keeps its length and AlanSayisi its value.
    for (AlanR& column : Alanlar)
        column = AlanR();
}

int ScaledColumnWidth(int GenisLik, double Factor)
{
    // In the default rounding mode halves go to the even number: 10 characters at a factor of 1.25
    // make 12.5 and give 12.
    return static_cast<int>(std::nearbyint(GenisLik * Factor));
}

void ParseTemplateBand(TTemplateLayoutState& State, QString Band, QString Caption,
                       const report::DataSet* FirstDataSet)
{
    // Each band starts afresh, with no group and with columns from index 0, so a later band in the
    // same template overwrites the earlier one's columns.
    State.GrupAlani.clear();
    const qsizetype open = Band.indexOf(u'{');
    const qsizetype close = Band.indexOf(u'}');
    if (open >= 0 && close > open) {
        // Both texts are cut at the same offsets, because captions are matched to markers by
        // character position alone.
        Band = Band.mid(open, close - open + 1);
        Caption = Caption.mid(open, close - open + 1);
    }
    int index = 0;
    for (;;) {
        const qsizetype p = Band.indexOf(u'[');
        const qsizetype q = Band.indexOf(u']');
        // Stops when no pair is left, and also when a closing bracket comes before the first
        // opening one.
        if (p < 0 || q <= p) break;
        AlanR& column = Entry(State, index);
        const QString marker = Band.mid(p, q - p + 1);
        const QChar m = marker.size() > 1 ? marker[1] : QChar();
        const QChar next = marker.size() > 2 ? marker[2] : QChar();
        // Steps back to the start of a caption word that begins left of its bracket, so the word
        // is taken whole; qMin covers a caption line shorter than the marker line.
        qsizetype start = qMin(p, Caption.size());
        while (start > 0 && Caption[start - 1] != u' ')
            --start;
        column.KolonBaslik = Caption.mid(start, q - start + 1).trimmed();
        ApplyMarkerKind(column, m, next);
        column.GenisLik = static_cast<int>(q - p + 1);
        column.AlanAdi = FieldNameOfMarker(marker, FirstDataSet);
        // The group field also stays an ordinary column. If several markers carry "^", the last
        // one is used.
        if (m == u'^') State.GrupAlani = column.AlanAdi;
        // Overwriting the marker removes its brackets, so the next search finds the following
        // marker. The caption gets the same treatment, which keeps both lines aligned.
        ReplaceColumns(Band, p, column.GenisLik, column.AlanAdi);
        ReplaceColumns(Caption, p, column.GenisLik, column.AlanAdi);
        State.AlanSayisi = index;
        ++index;
    }
}

void AlanlariBelirle(TTemplateLayoutState& State, const report::DataSet* FirstDataSet)
{
    State.RaporBaslik.clear();
    // Only this template's columns count (entries past them keep old values).
    State.AlanSayisi = -1;
    QString caption;
    const QStringList& lines = State.TasarimSatirlari;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // The captions stand two lines above the marker line, with the dashes between them. For
        // the first three lines of a template the caption stays empty.
        if (i > 2) caption = lines[i - 2];
        const bool band = line.contains(u'{') && line.contains(u'}');
        // Later matches replace earlier ones, so the last title line wins. An analysis heading
        // counts even on a line with braces.
        if (!band && IsTitleLine(line)) State.RaporBaslik = line;
        if (IsAnalysisLine(line)) State.RaporBaslik = line;
        State.RaporBaslik = State.RaporBaslik.trimmed();
        if (band) ParseTemplateBand(State, line, caption, FirstDataSet);
        // Tested last, so the line carrying this mark is still read and only the lines after it
        // are ignored.
        if (line.contains(QStringLiteral(">>>>>>>>>"))) break;
    }
}

void AlanlariYarat(TTemplateLayoutState& State, report::Report& Report, const report::DataSet* FirstDataSet,
                   const TTemplateDesignTexts& Texts)
{
    // Widths are in template characters. A total of 0 is refused before the report is changed, and
    // this also keeps the scale below from dividing by zero.
    int totalWidth = 0;
    for (int i = 0; i <= State.AlanSayisi && i < State.Alanlar.size(); ++i)
        if (!State.Alanlar[i].AlanAdi.isEmpty()) totalWidth += State.Alanlar[i].GenisLik;
    if (totalWidth == 0)
        throw report::ReportError(QStringLiteral("Şablonda alan adı taşıyan bir kolon bulunamadı."));
    ApplyGroup(State, Report);
    // From 140 characters on, the page is turned and the wider scale used; below that the page
    // keeps the orientation it had.
    const bool wide = totalWidth >= 140;
    if (auto* page = qobject_cast<report::ReportPage*>(Report.findComponent(QStringLiteral("Page1")));
        page && wide)
        page->setOrientation(report::Orientation::Landscape);
    // Takes the gaps off the usable width first. For widths of 10, 20 and 30 the factor is (718 -
    // 6) / 60, about 11.87, giving 119, 237 and 356, which with two gaps fill exactly 718.
    State.OlcekKatsayisi = ((wide ? 1060.0 : 718.0) - 3.0 * State.AlanSayisi) / totalWidth;
    if (auto* memo = Memo(Report, "Memo1")) memo->setText(State.RaporBaslik);
    // Written even when empty, whereas YetkiliAdi and Kosullar keep the design's text if none is
    // supplied.
    if (auto* memo = Memo(Report, "Yetkili")) memo->setText(Texts.YetkiliText);
    if (auto* memo = Memo(Report, "YetkiliAdi"); memo && !Texts.YetkiliAdiText.isEmpty())
        memo->setText(Texts.YetkiliAdiText);
    if (auto* memo = Memo(Report, "Kosullar"); memo && !Texts.ConditionsText.isEmpty())
        memo->setText(Texts.ConditionsText);
    EnsureUnvan1(Report, Texts.InstallationName);
    // Has to follow both ApplyGroup, which settles the group bands, and the scale, from which the
    // memo widths are computed.
    AddColumns(State, Report, FirstDataSet);
}
