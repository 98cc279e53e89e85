/*
 * Expands one detail band line into finished report lines. ExpandDetailBand takes the line apart
 * and hands it to BandExpansion, which parses the bracketed markers once and then walks the data
 * set, filling a copy of the template for each record. Markers are numbered from 1, left to right,
 * and that number is also the slot in the four total arrays, so computed markers can refer to
 * other columns. Totals are added while a line is being filled, before a key change is noticed;
 * the break code therefore subtracts the current record again. Output goes in at the caller's
 * index, which moves along with it.
 */
#include "reporting/textreport/DetailBand.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/FieldKindSet.h"
#include "platform/text/DelphiFormat.h"
#include "reporting/textreport/PrinterCodes.h"
#include "reporting/textreport/TextLayout.h"

#include <cmath>
#include <vector>

namespace {

using textlayout::Align;

constexpr QChar SplitChar = QChar(0x00E9); // "é" splits a generated line in two
constexpr QChar Euro = QChar(0x20AC);

// Decides where markerValue takes a column's value from: the data set, the record counter, other
// slots of the same line, or the accumulated totals.
enum class MarkerKind
{
    Field,
    RowNumber,
    Computed,
    RunningDifference
};

// One bracketed marker of the template. start and width are positions in the unexpanded template,
// so they hold for a line only while each replacement has exactly the marker's width.
struct BandMarker
{
    qsizetype start = 0;
    int width = 0;
    // Kept apart from align and kind because totalLine chooses the totalled columns by this
    // character: '>' aligns like '+' and '|' like '~', yet neither of the two gets a total.
    QChar kindChar;
    MarkerKind kind = MarkerKind::Field;
    Align align = Align::Left;
    bool groupKey = false;
    bool subGroupKey = false;
    int decimals = 0;
    bool tildeDigit = false;
    bool balanceMark = false; // "BA"
    bool times = false;
    bool divide = false;
    // Operand slots of a computed marker, counted from 1; 0 stands for an unreadable operand and
    // yields 0.0 in entry().
    int left = 0;
    int right = 0;
    QChar op;
    QString name;
    // Not owned. It is looked up once at parse time and used for the whole walk, so the data set
    // must keep its fields until run() ends.
    db::Field* field = nullptr;
    bool number = false;
    bool currency = false;
};

// Fields of these kinds are formatted as numbers and totalled; a field of another kind prints as
// text and adds nothing.
constexpr db::FieldKindSet BandNumberKinds{db::FieldKind::SmallInt, db::FieldKind::Integer,
                                           db::FieldKind::Word,     db::FieldKind::Float,
                                           db::FieldKind::Currency, db::FieldKind::BCD};

// Needs no length check: mid() past the end gives a short or empty string, which fails to convert
// and returns 0.
int twoDigits(const QString& s, qsizetype at)
{
    bool ok = false;
    const int n = s.mid(at, 2).toInt(&ok);
    return ok ? n : 0;
}

// Reads the kind character at index 1 and blanks it, so that it does not end up in the field name.
// An unknown character stays, being the first letter of the name. The caller makes sure that s has
// more than two characters.
void readKind(BandMarker& m, QString& s)
{
    const QChar kind = s[1];
    m.kindChar = kind;
    bool blank = true;
    if (kind == QLatin1Char('^')) {
        m.groupKey = true;
    } else if (kind == QLatin1Char('_')) {
        m.subGroupKey = true;
    } else if (kind == QLatin1Char('+') || kind == QLatin1Char('>')) {
        m.align = Align::Right;
    } else if (kind == QLatin1Char('~') || kind == QLatin1Char('|')) {
        m.align = Align::Right;
        // A digit right after the kind character is the number of decimals: '~' followed by 3
        // prints three. It is blanked as well, or the name would begin with it.
        m.tildeDigit = s.size() > 3 && s[2].isDigit();
        if (m.tildeDigit) {
            m.decimals = s[2].digitValue();
            s[2] = QLatin1Char(' ');
        }
    } else if (kind == QLatin1Char('$') || kind == Euro) {
        m.align = Align::Right;
        m.decimals = 2;
    } else if (kind == QLatin1Char(':')) {
        m.align = Align::Center;
    } else {
        blank = false;
    }
    if (blank) s[1] = QLatin1Char(' ');
}

// Reads operand, operator, operand at fixed positions. With one '&' at index 2, "03-04" starts at
// index 3 and gives left 3, op '-', right 4; a second '&' moves everything one place on and
// selects the running difference.
void readComputed(BandMarker& m, QString& s)
{
    m.kind = s.size() > 3 && s[3] == QLatin1Char('&') ? MarkerKind::RunningDifference : MarkerKind::Computed;
    m.balanceMark = s.contains(QLatin1String("BA"));
    m.decimals = 2;
    // Only the default alignment is changed, so a centred marker stays centred.
    if (m.align == Align::Left) m.align = Align::Right;
    if (m.kind == MarkerKind::RunningDifference) {
        m.left = twoDigits(s, 4);
        m.op = s.size() > 6 ? s[6] : QChar();
        m.right = twoDigits(s, 7);
    } else {
        m.left = twoDigits(s, 3);
        m.op = s.size() > 5 ? s[5] : QChar();
        m.right = twoDigits(s, 6);
    }
}

BandMarker parseBandMarker(const QString& Marker, qsizetype Start, const db::Dataset& DataSet)
{
    BandMarker m;
    m.start = Start;
    m.width = int(Marker.size());
    QString s = textlayout::MarkerBody(Marker, m.times, m.divide);
    // Must come before the tests for '#' and '&': it sets alignment and group flags that the early
    // returns below carry along.
    if (s.size() > 2) readKind(m, s);
    if (s.size() > 3 && s[2] == QLatin1Char('#')) {
        m.kind = MarkerKind::RowNumber;
        return m;
    }
    if (s.size() > 3 && s[2] == QLatin1Char('&')) {
        readComputed(m, s);
        return m;
    }
    // Drops each colon from index 2 on together with the character after it, so "AB:2CD" looks up
    // the field ABCD. A colon at index 1 has already been used up as the centring sign.
    for (qsizetype colon = s.indexOf(QLatin1Char(':'), 2); colon >= 0; colon = s.indexOf(QLatin1Char(':'), 2))
        s.remove(colon, 2);
    s.remove(QLatin1Char(' '));
    m.name = s;
    // A null result is no error here; markerValue asks about it when the first record is written,
    // so an empty data set raises no question.
    m.field = textlayout::FindMarkerField(DataSet, s);
    if (m.field) {
        m.number = BandNumberKinds.contains(m.field->kind());
        m.currency = m.field->kind() == db::FieldKind::Currency;
        if (m.currency) m.decimals = 2;
    }
    return m;
}

// These layouts total only records whose KODU has three characters, see addTotals. The comparison
// is exact, including case.
bool isTrialBalanceLayout(const QString& Key)
{
    static const QStringList names = {"FMIZAN.LST",     "FMIZAN0.LST",  "FMIZAN1.LST",
                                      "FMIZANKUM0.LST", "FMIZAN2.LST",  "FMIZAN3.LST",
                                      "FMIZANX.LST",    "FMUHFISI.RPF", "YEVDEF.RPR"};
    return names.contains(Key);
}

// A subset of the trial balance layouts. For these, run() may replace grand totals 5 and 6 by the
// difference of 3 and 4.
bool isNettingLayout(const QString& Key)
{
    static const QStringList names = {"FMIZAN.LST", "FMIZAN2.LST", "FMIZANKUM0.LST", "FMIZAN3.LST",
                                      "FMIZANX.LST"};
    return names.contains(Key);
}

// Restores the walked data set: first record, controls enabled.
class WalkGuard
{
public:
    explicit WalkGuard(db::Dataset& DataSet) : m_dataSet(DataSet)
    {
        // Comes before disableControls() on purpose: if it throws, the destructor does not run,
        // and the controls have not been disabled yet.
        m_dataSet.first();
        m_dataSet.disableControls();
    }
    ~WalkGuard()
    {
        // The destructor may run while another exception is unwinding, and one leaving it would
        // end the program. Swallowing it here also lets enableControls() run in every case.
        try {
            m_dataSet.first();
        } catch (...) {
        }
        m_dataSet.enableControls();
    }
    // A copy would enable the controls a second time for a single disable.
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    db::Dataset& m_dataSet;
};

// One expansion of a band line over its data set.
class BandExpansion
{
public:
    // Lines, Index, DataSet and Context are held by reference and must outlive the object.
    // Context.Format is dereferenced here and must not be null.
    BandExpansion(QStringList& Lines, int& Index, db::Dataset& DataSet, const TTextReportContext& Context,
                  const QString& BandLine, int MinimumLines)
        : m_lines(Lines), m_index(Index), m_dataSet(DataSet), m_context(Context), m_fs(*Context.Format),
          m_minimumLines(MinimumLines), m_layoutKey(Context.layoutKey())
    {
        m_bracePos = BandLine.indexOf(QLatin1Char('{'));
        m_template = BandLine;
        // The braces become blanks instead of being removed, so the columns and the marker
        // positions stay where the layout has them. The position of "{" is saved first for the
        // separator line.
        m_template.replace(QLatin1Char('{'), QLatin1Char(' '));
        m_template.replace(QLatin1Char('}'), QLatin1Char(' '));
        m_bandLength = int(m_template.size());
        m_splitPos = m_template.indexOf(SplitChar);
        m_trialBalance = isTrialBalanceLayout(m_layoutKey);
        parseMarkers();
        // Slot 0 stays unused, hence the extra entry. At least 7 entries are kept because the
        // netting in run() touches slots 3 to 6 even when the band has fewer markers.
        const size_t entries = std::max<size_t>(m_markers.size() + 1, 7);
        m_grand.assign(entries, 0);
        m_group.assign(entries, 0);
        m_subGroup.assign(entries, 0);
        m_current.assign(entries, 0);
        m_fontField = m_dataSet.findField(QStringLiteral("Font"));
    }

    void run()
    {
        WalkGuard guard(m_dataSet);
        bool firstRecord = true;
        while (!m_dataSet.eof()) {
            writeRecord(firstRecord);
            firstRecord = false;
            m_dataSet.next();
        }
        // No record is being filled any more. Without clearing, the closing breaks would subtract
        // the last record from its own group.
        std::fill(m_current.begin(), m_current.end(), 0.0);
        // The sub-group is closed before the group, so its total stands inside it. With AtEnd set
        // neither call opens a new header.
        if (m_hasSubGroupKey && m_subGroupCount > 0) writeSubGroupBreak(SubGroupMode::Normal, true);
        writeGroupBreak(QString(), true);
        writeSeparator();
        // Nets the two sides in the grand total only: with 500 in slot 3 and 300 in slot 4, slot 5
        // becomes 200 and slot 6 becomes 0. The group totals are already written by now.
        if (m_context.BalanceColumnsByDifference && isNettingLayout(m_layoutKey)) {
            const double debit = m_grand[3];
            const double credit = m_grand[4];
            m_grand[5] = std::max(0.0, debit - credit);
            m_grand[6] = std::max(0.0, credit - debit);
        }
        insertSplit(totalLine(m_grand, nullptr, false, true));
        // Pads by records listed, not by lines written: a minimum of 20 with 15 records adds 5
        // blank lines below the total, whatever headers were inserted.
        for (int n = m_listed; n < m_minimumLines; ++n)
            insert(QString());
        if (m_context.WriteListedCount && !m_layoutKey.contains(QLatin1String(".RPF"))) {
            insert(QStringLiteral(" "));
            insert(QStringLiteral(" _______________"));
            insert(m_context.translated(QStringLiteral(" Listelenen")) +
                   text::format(QStringLiteral("%5d"), {m_listed}, m_fs));
        }
    }

private:
    enum class SubGroupMode
    {
        Normal,
        NoTitle, // "No Baslik"
        NoTotal  // "No Toplam"
    };

    // Collects the markers in reading order, which fixes their slot numbers. An opening bracket
    // without a closing one ends the search, and the rest stays plain text.
    void parseMarkers()
    {
        qsizetype pos = 0;
        for (;;) {
            const qsizetype open = m_template.indexOf(QLatin1Char('['), pos);
            if (open < 0) break;
            const qsizetype close = m_template.indexOf(QLatin1Char(']'), open);
            if (close < 0) break;
            m_markers.push_back(parseBandMarker(m_template.mid(open, close - open + 1), open, m_dataSet));
            pos = close + 1;
        }
    }

    void insert(const QString& Line)
    {
        // Inserting at the index and stepping on keeps the lines in order and leaves the index on
        // the blanked band line, also if an exception ends the walk.
        m_lines.insert(m_index, Line);
        ++m_index;
    }

    void insertSplit(const QString& Line)
    {
        const qsizetype split = Line.indexOf(SplitChar);
        if (split < 0) {
            insert(Line);
            return;
        }
        insert(Line.left(split));
        insert(Line.mid(split + 1));
    }

    QString balanceMark(double Value, int Decimals) const
    {
        // Rounds to the printed decimals first, so the mark agrees with the visible figure: 0.004
        // at two decimals shows as zero and gets "(-)", not "(B)".
        const double shown = std::round(Value * std::pow(10.0, Decimals));
        if (shown > 0) return QStringLiteral(" (B)");
        if (shown < 0) return QStringLiteral(" (A)");
        return QStringLiteral(" (-)");
    }

    QString numberText(const BandMarker& m, double Value) const
    {
        double shown = Value;
        if (m.times) shown *= 1000000;
        if (m.divide) shown /= 1000000;
        QString text = textlayout::FormatNumber(shown, m.decimals, m_fs);
        if (m.balanceMark) text += balanceMark(shown, m.decimals);
        return text;
    }

    // Runs for the first record only. Names starting with '3' pass silently; otherwise a "no", or
    // a context without a question callback, aborts the expansion with an exception.
    void askAboutMissingField(const BandMarker& m)
    {
        if (m.name.startsWith(QLatin1Char('3'))) return;
        const QString question =
            m.name + m_context.translated(QStringLiteral(" isimli alan hatali ; Devam Edilsin mi ?"));
        if (!m_context.AskYesNo || !m_context.AskYesNo(question))
            throw TTextReportError(QStringLiteral("Field '%1' not found").arg(m.name));
    }

    void addTotals(size_t k, double Value)
    {
        // Set before the KODU test, so computed markers of the same line can use the value even if
        // the record is left out of the totals.
        m_current[k] = Value;
        if (m_trialBalance) {
            const db::Field* code = m_dataSet.findField(QStringLiteral("KODU"));
            if (!code) throw TTextReportError(QStringLiteral("Field 'KODU' not found"));
            if (code->asString().size() != 3) return;
            m_grand[k] += Value;
            m_group[k] += Value;
            return;
        }
        m_grand[k] += Value;
        m_group[k] += Value;
        m_subGroup[k] += Value;
    }

    // Gives 0.0 for slot 0 and for slots beyond the markers, so a wrong operand in a layout cannot
    // read outside the array.
    double entry(const std::vector<double>& Values, int k) const
    {
        return k > 0 && size_t(k) < Values.size() ? Values[k] : 0.0;
    }

    double compute(QChar Op, double Left, double Right) const
    {
        switch (Op.unicode()) {
        case '+':
            return Left + Right;
        case '-':
            return Left - Right;
        case '*':
            return Left * Right;
        case '/':
            // A zero divisor prints as 0 rather than as infinity, which would also spoil the
            // totals it is added to.
            return Right == 0 ? 0.0 : Left / Right;
        default:
            return 0.0;
        }
    }

    // Returns the text of marker k and updates the totals on the way, so it must run exactly once
    // per marker and record, from left to right.
    QString markerValue(const BandMarker& m, size_t k, bool FirstRecord)
    {
        switch (m.kind) {
        case MarkerKind::RowNumber:
            return QString::number(m_rowNumber + 1);
        case MarkerKind::RunningDifference: {
            // Recomputed from the accumulated slots, not added up. Debits of 100 and 50 against
            // credits of 30 and 0 show 70 and then 120. The operands must stand to the left, or
            // they still lack this record's amount.
            for (auto* values : {&m_grand, &m_group, &m_subGroup})
                (*values)[k] = entry(*values, m.left) - entry(*values, m.right);
            // Shows the balance of the innermost level whose key marker has been seen, so it
            // starts anew with each sub-group or group.
            const double shown = m_seenSubGroupKey ? m_subGroup[k] : m_seenGroupKey ? m_group[k] : m_grand[k];
            return numberText(m, shown);
        }
        case MarkerKind::Computed:
            // Uses values of the current line only. An operand further right is still 0 at this
            // point, since writeRecord clears the slots for each record.
            m_current[k] = compute(m.op, entry(m_current, m.left), entry(m_current, m.right));
            m_grand[k] += m_current[k];
            m_group[k] += m_current[k];
            m_subGroup[k] += m_current[k];
            return numberText(m, m_current[k]);
        case MarkerKind::Field:
            break;
        }
        if (!m.field) {
            if (FirstRecord) askAboutMissingField(m);
            return QString();
        }
        // A null field leaves its slot at 0 and prints blank instead of a zero.
        if (m.field->isNull()) return QString();
        if (m.number) {
            // Remembered beyond this line: when the last number printed was a currency, totalLine
            // gives its columns two decimals.
            m_lastNumberCurrency = m.currency;
            const double value = m.field->asFloat();
            addTotals(k, value);
            return numberText(m, value);
        }
        if (textlayout::IsTimeName(m.name) &&
            (m.field->kind() == db::FieldKind::DateTime || m.field->kind() == db::FieldKind::Time))
            return textlayout::TimeText(*m.field, m_fs);
        return m.field->displayText();
    }

    void writeRecord(bool FirstRecord)
    {
        QString line = m_template;
        std::fill(m_current.begin(), m_current.end(), 0.0);
        for (size_t i = 0; i < m_markers.size(); ++i) {
            const BandMarker& m = m_markers[i];
            const QString value = markerValue(m, i + 1, FirstRecord);
            line.replace(m.start, m.width, textlayout::FitValue(value, m.width, m.align));
            if (m.groupKey) {
                m_seenGroupKey = true;
                // Compares the shown text with that of the previous record, so the data set must
                // be sorted by the key; a value that comes back later opens another group.
                if (FirstRecord || value != m_previousGroup) {
                    // The open sub-group is closed without a new title here, because the new
                    // sub-group value may not have been read yet. Clearing the previous value
                    // below makes the check after the loop write that title.
                    if (m_hasSubGroupKey && m_subGroupCount > 0)
                        writeSubGroupBreak(SubGroupMode::NoTitle, false);
                    writeGroupBreak(value, false);
                    if (m_hasSubGroupKey) {
                        m_previousSubGroup.clear();
                        m_subGroupStarted = false;
                    }
                }
                m_previousGroup = value;
            } else if (m.subGroupKey) {
                m_seenSubGroupKey = true;
                m_hasSubGroupKey = true;
                m_currentSubGroup = value;
            }
        }
        // Waits until the whole line is filled, so the sub-group's first record is complete in
        // m_current. A group count of 0 means the group break has just written the old total, so
        // only the title is due.
        if (m_hasSubGroupKey && m_currentSubGroup != m_previousSubGroup) {
            writeSubGroupBreak(m_groupCount == 0 ? SubGroupMode::NoTotal : SubGroupMode::Normal, false);
            m_previousSubGroup = m_currentSubGroup;
        }
        ++m_rowNumber;
        // Done before the split, so in a two-part record bold is switched on in the first part and
        // off at the end of the second.
        if (m_context.BoldByFontField && m_fontField && m_fontField->asInteger() == 1) line = boldLine(line);
        insertSplit(line);
        // Counted after the line is written, so a break caused by the next record reports the
        // finished group without that record.
        ++m_listed;
        ++m_groupCount;
        ++m_subGroupCount;
    }

    QString boldLine(const QString& Line) const
    {
        const QChar esc(27);
        return QString(esc) + PrinterCodeChar(m_context.BoldCode) + Line + esc +
               PrinterCodeChar(m_context.BoldOffCode);
    }

    // Totals of Values (less Current, for the running group arrays) in the marker columns.
    QString totalLine(const std::vector<double>& Values, const std::vector<double>* Current, bool WithEuro,
                      bool WithBalanceMark) const
    {
        QString line = m_template;
        for (size_t i = 0; i < m_markers.size(); ++i) {
            const BandMarker& m = m_markers[i];
            const QChar kind = m.kindChar;
            // The euro column is totalled for groups and sub-groups, but stays blank in the grand
            // total, where WithEuro is false.
            const bool totalled = kind == QLatin1Char('+') || kind == QLatin1Char('~') ||
                                  kind == QLatin1Char('$') || (WithEuro && kind == Euro);
            if (!totalled) {
                line.replace(m.start, m.width, QString(m.width, QLatin1Char(' ')));
                continue;
            }
            int decimals = 0;
            if (kind == QLatin1Char('$') || kind == Euro || m_lastNumberCurrency ||
                (m.kind == MarkerKind::Computed && m.balanceMark))
                decimals = 2;
            else if (kind == QLatin1Char('~'))
                decimals = m.tildeDigit ? m.decimals : 2;
            double value = Values[i + 1];
            // Takes out the record that has already been added but belongs to the next group. The
            // tiny addend lifts a rounding residue such as -3E-17 above zero, so that it does not
            // count as negative.
            if (Current) value = value - (*Current)[i + 1] + 1E-11;
            QString text = textlayout::FormatNumber(value, decimals, m_fs);
            if (WithBalanceMark && m.balanceMark) text += balanceMark(value, decimals);
            line.replace(m.start, m.width, textlayout::FitValue(text, m.width, Align::Right));
        }
        return line;
    }

    // Pads Start with Fill up to Length; a longer Start is returned uncut.
    QString rule(QChar Fill, int Length, const QString& Start = QString()) const
    {
        QString text = Start;
        if (text.size() < Length) text.append(QString(Length - text.size(), Fill));
        return text;
    }

    // Both count texts are 12 characters wide for counts up to 9999, so they replace the first 12
    // columns without moving the totals. A five-digit count shifts the line by one.
    QString withCount(const QString& Count, const QString& Line) const { return Count + Line.mid(12); }

    // Closes the running group, if there is one, and opens the next. For amounts 10 and 20 in one
    // group and 5 in the next, standing left of the key, m_group holds 35 and m_current 5 at the
    // break: 30 is printed and the new group starts at 5.
    void writeGroupBreak(const QString& Value, bool AtEnd)
    {
        if (m_groupStarted) {
            // With the two end characters the rule is one column shorter than the band: 79 for a
            // band of 80. In a split band it ends at the split position.
            const int length = m_splitPos >= 0 ? int(m_splitPos) + 1 - 3 : m_bandLength - 3;
            insert(QStringLiteral(" ") + rule(QLatin1Char('_'), length) + QStringLiteral("_"));
            const QString count = text::format(QStringLiteral(" Adet : %4d"), {m_groupCount}, m_fs);
            insertSplit(withCount(count, totalLine(m_group, &m_current, true, true)));
            insert(QString());
        }
        if (!AtEnd) {
            QString header;
            if (m_layoutKey.contains(QLatin1String("YEVDEF"))) {
                header = QStringLiteral(" ") + Value.left(std::max(0, m_bandLength - 4));
                if (m_context.BoldByFontField) header = boldLine(header);
            } else {
                header = QStringLiteral(" Grup : ") + Value.left(std::max(0, m_bandLength - 12));
            }
            insert(header);
            insert(QStringLiteral(" ") + rule(QLatin1Char('.'), int(header.size()) - 1));
        }
        m_group = m_current;
        m_groupCount = 0;
        m_groupStarted = true;
    }

    void writeSubGroupBreak(SubGroupMode Mode, bool AtEnd)
    {
        // NoTotal skips the total and still writes the title; NoTitle does the reverse. The
        // counters start over in either case.
        if (m_subGroupStarted && Mode != SubGroupMode::NoTotal) {
            insert(QStringLiteral(" ") + rule(QLatin1Char('.'), m_bandLength - 3, QStringLiteral("  ")) +
                   QStringLiteral("."));
            const QString count = text::format(QStringLiteral("   Adet:%4d"), {m_subGroupCount}, m_fs);
            insert(withCount(count, totalLine(m_subGroup, &m_current, true, false)));
            insert(QString());
        }
        if (!AtEnd && Mode != SubGroupMode::NoTitle) {
            const QString header =
                QStringLiteral("   Alt Grup : ") + m_currentSubGroup.left(std::max(0, m_bandLength - 12));
            insert(rule(QLatin1Char('.'), m_bandLength - 1, header));
        }
        m_subGroup = m_current;
        m_subGroupCount = 0;
        m_subGroupStarted = true;
    }

    void writeSeparator()
    {
        QString text;
        if (m_splitPos < 0)
            text = rule(QLatin1Char('='), m_bandLength - 2,
                        QString(std::max<qsizetype>(m_bracePos, 0), QLatin1Char(' ')));
        else
            text = rule(QLatin1Char('='), int(m_splitPos) - 1);
        insert(QStringLiteral(" ") + text + QStringLiteral("="));
    }

    QStringList& m_lines;
    int& m_index;
    db::Dataset& m_dataSet;
    const TTextReportContext& m_context;
    const text::FormatSettings& m_fs;
    int m_minimumLines;
    QString m_layoutKey;
    QString m_template;
    qsizetype m_bracePos = 0;
    qsizetype m_splitPos = -1;
    int m_bandLength = 0;
    bool m_trialBalance = false;
    std::vector<BandMarker> m_markers;
    std::vector<double> m_grand, m_group, m_subGroup, m_current;
    const db::Field* m_fontField = nullptr;
    int m_listed = 0;
    int m_groupCount = 0;
    int m_subGroupCount = 0;
    int m_rowNumber = 0;
    QString m_previousGroup, m_previousSubGroup, m_currentSubGroup;
    bool m_hasSubGroupKey = false;
    bool m_seenGroupKey = false;
    bool m_seenSubGroupKey = false;
    bool m_groupStarted = false;
    bool m_subGroupStarted = false;
    bool m_lastNumberCurrency = false;
};

// The minimum body line count after "}" and the line cut after "}".
QString cutBandLine(const QString& Line, int& MinimumLines)
{
    // Looks for "}" from the opening brace on, and falls back to the first one in the line if that
    // finds nothing.
    const qsizetype close = Line.indexOf(QLatin1Char('}'), Line.indexOf(QLatin1Char('{')));
    const qsizetype brace = close >= 0 ? close : Line.indexOf(QLatin1Char('}'));
    const QString after = Line.mid(brace + 1);
    MinimumLines = 0;
    // The number takes two characters and needs at least one more behind it: "}20 " gives 20,
    // while "}20" at the end of the line gives 0.
    if (after.size() >= 3) {
        bool ok = false;
        const int n = after.left(2).toInt(&ok);
        MinimumLines = ok ? n : 0;
    }
    return Line.left(brace + 1);
}

} // namespace

void ExpandDetailBand(QStringList& Lines, int& Index, db::Dataset* DetailDataSet,
                      const TTextReportContext& Context, TBandHeadLines& HeadLines)
{
    if (Index < 0 || Index >= Lines.size() || !IsDetailBandLine(Lines[Index])) return;
    int minimumLines = 0;
    const QString bandLine = cutBandLine(Lines[Index], minimumLines);
    HeadLines.TitleLine = Index >= 2 ? Lines[Index - 2] : QString();
    HeadLines.SeparatorLine = Index >= 1 ? Lines[Index - 1] : QString();

    const QString key = Context.layoutKey();
    const QString conditions = Context.ConditionsText.trimmed();
    if ((key.contains(QLatin1String(".RPR")) || key.contains(QLatin1String(".LST"))) &&
        !conditions.isEmpty()) {
        // The conditions and a blank line go above the two header lines, cut to one less than the
        // band's width. Index then moves by 2 to stay on the band line.
        const int at = std::max(0, Index - 2);
        Lines.insert(at,
                     (QStringLiteral(" ") + conditions).left(std::max<qsizetype>(bandLine.size() - 1, 0)));
        Lines.insert(at + 1, QString());
        Index += 2;
    }
    // Blanked before the data set is checked, so without an open data set the report shows an
    // empty line and not the raw markers.
    Lines[Index] = QStringLiteral(" ");
    if (!DetailDataSet || !DetailDataSet->isActive()) return;
    BandExpansion(Lines, Index, *DetailDataSet, Context, bandLine, minimumLines).run();
}
