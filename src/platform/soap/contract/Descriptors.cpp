/*
 * Translates the word lists of the contract tables into bit masks. The public parsers differ in
 * their word table and in the noun used for the error text; one shared scanner walks the
 * characters, collects the bit of each known word and throws SoapError at the first unknown one.
 * Results are not cached here, so each call scans its text again.
 */
#include "platform/soap/contract/Descriptors.h"

#include "platform/soap/SoapError.h"

#include <cstring>

namespace soap {

namespace {

struct Word
{
    const char* text;
    unsigned bit;
};

bool isSeparator(char c)
{
    return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Words separated by blanks or commas; called for every row at registration, so no allocation.
unsigned parseWords(const char* words, std::initializer_list<Word> known, const char* what)
{
    // Null or empty text gives 0, and a repeated word changes nothing. As an example, "nillable,
    // unbounded" yields 4 | 2 = 6.
    unsigned result = 0;
    for (const char* p = words ? words : ""; *p;) {
        if (isSeparator(*p)) {
            ++p;
            continue;
        }
        const char* end = p;
        while (*end && !isSeparator(*end))
            ++end;
        const std::size_t length = std::size_t(end - p);
        bool found = false;
        // The word at p is not terminated at its end, so strncmp alone would accept "opt" for
        // "optional"; the equal length rules that out.
        for (const Word& k : known)
            if (std::strlen(k.text) == length && std::strncmp(k.text, p, length) == 0) {
                result |= k.bit;
                found = true;
            }
        if (!found)
            throw SoapError(QStringLiteral("unknown %1 \"%2\"")
                                .arg(QLatin1String(what), QString::fromUtf8(p, qsizetype(length))));
        p = end;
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
