/*
 * Turns the option words written in contract descriptions into bit masks. The three public parsers
 * differ in their word lists and in the name used for errors; parseWords does the splitting and
 * matching for them.
 */
#include "platform/soap/Descriptors.h"

#include "platform/soap/SoapError.h"

#include <QRegularExpression>
#include <QStringList>

namespace soap {

namespace {

struct Word
{
    const char* text;
    unsigned bit;
};

// Splits on runs of blanks and commas and combines the matching bits, so "optional, nillable"
// gives Optional | Nillable. Order and repetition do not change the result, and matching is
// case-sensitive. Null or empty input gives 0.
unsigned parseWords(const char* words, std::initializer_list<Word> known, const char* what)
{
    unsigned result = 0;
    const QStringList list = QString::fromUtf8(words ? words : "")
                                 .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    for (const QString& w : list) {
        bool found = false;
        for (const Word& k : known)
            if (w == QLatin1String(k.text)) {
                result |= k.bit;
                found = true;
            }
        // A misspelt word raises an error instead of silently dropping its flag.
        if (!found) throw SoapError(QStringLiteral("unknown %1 \"%2\"").arg(QLatin1String(what), w));
    }
    return result;
}

} // namespace

MemberFlags parseMemberFlags(const char* words)
{
    return parseWords(words,
                      {{"optional", Optional},
                       {"unbounded", Unbounded},
                       {"nillable", Nillable},
                       {"unqualified", Unqualified},
                       {"attribute", Attribute},
                       {"text", Text},
                       {"qualified", Qualified},
                       {"ref", Ref}},
                      "member flag");
}

// Shares the splitting rules of the member flags, but a word from another list is unknown here and
// throws.
SerializeOptions parseSerializeOptions(const char* words)
{
    return parseWords(
        words,
        {{"holder-class", HolderClass}, {"inline-arrays", InlineArrays}, {"literal-parameter", LiteralParam}},
        "serialization option");
}

InvokeOptions parseInvokeOptions(const char* words)
{
    return parseWords(words,
                      {{"document", Document},
                       {"literal", Literal},
                       {"has-namespace", HasNamespace},
                       {"http-port", HttpPort}},
                      "invoke option");
}

} // namespace soap
