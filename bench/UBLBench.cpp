// Writing and reading a 1,000-line UBL-TR invoice through the model, against
// bare QXmlStreamWriter and QXmlStreamReader passes over the same content.
// Goals: writing within 3x, reading within 4x of the bare pass.
#include "BenchmarkProgram.h"
#include "einvoice/UBLTR21.h"
#include "platform/soap/values/XmlNode.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

namespace {

using namespace UBLTR21;

// An invoice of kLines lines is built through the typed model before each timed loop starts. For
// writing, InvoiceToXml is set against writeBare, which walks a tree parsed from that same output;
// for reading, InvoiceFromXml is set against a plain pull-reader pass over the same bytes. Small
// templates wrap values into element objects, line() assembles them into one invoice line, and
// invoice() collects the lines. Ownership moves upward through unique_ptr, so a part must not be
// used through its old pointer once it is set. Each benchmark also reports its throughput in
// bytes.
const int kLines = bench::size(1000, 20);

// For elements whose Text member takes a string directly; number() serves those whose Text is an
// owned XsDecimal.
template <class T> std::unique_ptr<T> text(const QString& value)
{
    auto e = std::make_unique<T>();
    e->Text = value;
    return e;
}

// The decimal is handed over as text, so this code never rounds it through a double.
template <class T> std::unique_ptr<T> number(const QString& value)
{
    auto e = std::make_unique<T>();
    e->Text = std::make_unique<soap::XsDecimal>(value);
    return e;
}

// Builds on number() and adds the currency attribute, so T needs both a decimal Text and
// setcurrencyID.
template <class T> std::unique_ptr<T> money(const QString& value)
{
    auto e = number<T>(value);
    e->setcurrencyID(QStringLiteral("TRY"));
    return e;
}

std::unique_ptr<InvoiceLine> line(int i)
{
    auto l = std::make_unique<InvoiceLine>();
    l->setID(text<ID>(QString::number(i)));
    auto quantity = number<InvoicedQuantity>(QString::number(i % 7 + 1));
    quantity->setunitCode(QStringLiteral("C62"));
    l->setInvoicedQuantity(std::move(quantity));
    l->setLineExtensionAmount(money<LineExtensionAmount>(QStringLiteral("%1.50").arg(i)));
    auto tax = std::make_unique<TaxTotalType>();
    tax->setTaxAmount(money<TaxAmount>(QStringLiteral("%1.10").arg(i / 5)));
    auto sub = std::make_unique<TaxSubtotalType>();
    sub->setTaxableAmount(money<TaxableAmount>(QStringLiteral("%1.50").arg(i)));
    sub->setTaxAmount(money<TaxAmount>(QStringLiteral("%1.10").arg(i / 5)));
    sub->setPercent(number<Percent>(QStringLiteral("20")));
    auto category = std::make_unique<TaxCategoryType>();
    category->setTaxScheme(std::make_unique<TaxSchemeType>());
    // The scheme is already owned by the category here and is filled through the getter, which
    // works only because setTaxScheme ran first.
    category->TaxScheme()->setName_(text<Name_>(QStringLiteral("KDV")));
    category->TaxScheme()->setTaxTypeCode(text<TaxTypeCode>(QStringLiteral("0015")));
    sub->setTaxCategory(std::move(category));
    Array_Of_TaxSubtotalType subs;
    // The array holds owning pointers, so the subtotal has to be moved in, and the array itself is
    // moved into the tax total below.
    subs.push_back(std::move(sub));
    tax->setTaxSubtotal(std::move(subs));
    l->setTaxTotal(std::move(tax));
    auto item = std::make_unique<ItemType>();
    // The name contains a letter outside ASCII, so the passes do not run over plain ASCII text
    // alone.
    item->setName_(text<Name_>(QStringLiteral("Konaklama gecesi %1, oda kahvaltı").arg(i)));
    l->setItem(std::move(item));
    auto price = std::make_unique<PriceType>();
    price->setPriceAmount(money<PriceAmount>(QStringLiteral("%1.50").arg(i)));
    l->setPrice(std::move(price));
    return l;
}

std::unique_ptr<InvoiceType> invoice()
{
    // The model's types are registered before the first object is made; every benchmark calls
    // invoice(), so this runs repeatedly in one process.
    RegisterUBLTR21({});
    auto inv = std::make_unique<InvoiceType>();
    inv->setUBLVersionID(text<UBLVersionID>(QStringLiteral("2.1")));
    inv->setProfileID(text<ProfileID>(QStringLiteral("TEMELFATURA")));
    inv->setID(text<ID>(QStringLiteral("FTR2024000000001")));
    Array_Of_InvoiceLine lines;
    for (int i = 1; i <= kLines; ++i)
        lines.push_back(line(i));
    inv->setInvoiceLine(std::move(lines));
    return inv;
}

// The bare writer: the same elements, attributes and texts, from a parsed tree.
void writeBare(QXmlStreamWriter& out, const soap::XmlNode& node)
{
    // A node that is no element carries only text and ends the recursion.
    if (!node.isElement()) {
        out.writeCharacters(node.textValue());
        return;
    }
    out.writeStartElement(node.ns(), node.name());
    for (const soap::XmlAttribute& a : node.attributes())
        out.writeAttribute(a.ns, a.name, a.value);
    // Text held by the element itself is written only when it has no children; otherwise the text
    // comes from the child nodes in the loop below, and writing it here as well could double it.
    if (node.children().empty() && !node.textValue().isEmpty()) out.writeCharacters(node.textValue());
    for (const soap::XmlNode& c : node.children())
        writeBare(out, c);
    out.writeEndElement();
}

void BM_BareWriterPass(benchmark::State& state)
{
    // Building and parsing happen before the loop, so only the writing is timed. Taking the tree
    // from the model's own output gives both writers the same content.
    const soap::XmlNode tree = soap::XmlNode::parse(InvoiceToXml(*invoice()));
    qsizetype size = 0;
    for (auto _ : state) {
        QByteArray bytes;
        QXmlStreamWriter out(&bytes);
        out.writeStartDocument();
        writeBare(out, tree);
        out.writeEndDocument();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    // The output has the same size each round, so the last size times the round count gives the
    // total.
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_WriteInvoice(benchmark::State& state)
{
    const auto inv = invoice();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = InvoiceToXml(*inv);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_BareReaderPass(benchmark::State& state)
{
    const QByteArray bytes = InvoiceToXml(*invoice());
    for (auto _ : state) {
        QXmlStreamReader reader(bytes);
        qsizetype chars = 0;
        // atEnd() also turns true after a parse error, so the loop ends on malformed input too.
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement())
                chars += reader.name().size() + reader.attributes().size();
            else if (reader.isCharacters())
                chars += reader.text().size();
        }
        // The sum exists so that the compiler cannot drop the reads of names, attributes and
        // texts.
        benchmark::DoNotOptimize(chars);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_ReadInvoice(benchmark::State& state)
{
    const QByteArray bytes = InvoiceToXml(*invoice());
    for (auto _ : state) {
        const auto inv = InvoiceFromXml(bytes);
        // A reader that lost lines would look fast, so the count is checked each round against
        // kLines.
        if (inv->InvoiceLine().size() != std::size_t(kLines)) state.SkipWithError("wrong line count");
        benchmark::DoNotOptimize(inv);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(BM_BareWriterPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteInvoice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReaderPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadInvoice)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The ratios refer to benchmarks by name as text; renaming a function above means changing its
    // name here too.
    return bench::runBenchmarksWithRatios(
        argc, argv,
        {{"BM_WriteInvoice", "BM_BareWriterPass", "3x"}, {"BM_ReadInvoice", "BM_BareReaderPass", "4x"}});
}
