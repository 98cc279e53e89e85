// UBL-TR invoice files. An invoice that reads is written; that text reads
// again and is written to the same bytes.
#include "FuzzInput.h"
#include "einvoice/UBLTR21.h"
#include "platform/soap/SoapError.h"

#include <cstdio>

// Reads the input as an invoice, writes it, and repeats both steps on the output. Only an invoice
// that the first read accepts is held to the round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Runs on each input, ahead of the first read.
    UBLTR21::RegisterUBLTR21({});
    std::unique_ptr<UBLTR21::InvoiceType> invoice;
    try {
        invoice = UBLTR21::InvoiceFromXml(fuzz::bytes(data, size));
    } catch (const soap::SoapError&) {
        return 0;
    }
    const QByteArray written = UBLTR21::InvoiceToXml(*invoice);
    std::unique_ptr<UBLTR21::InvoiceType> again;
    try {
        again = UBLTR21::InvoiceFromXml(written);
    } catch (const soap::SoapError& e) {
        std::fprintf(stderr, "the written invoice does not read: %s\n%s\n", e.what(), written.constData());
        __builtin_trap();
    }
    const QByteArray rewritten = UBLTR21::InvoiceToXml(*again);
    // Compares the two outputs with each other, since the input's own layout need not match the
    // writer's.
    if (rewritten != written) {
        std::fprintf(stderr, "read, write, read, write differs:\n%s\n---\n%s\n", written.constData(),
                     rewritten.constData());
        __builtin_trap();
    }
    return 0;
}
