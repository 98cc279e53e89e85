#pragma once

#include <QString>

namespace report {
class Report;
}

// The address book's print designs over its data set "frDB": "Etiket"
// (address labels, one per row), "KZarf" and "BZarf" (small and large
// envelopes, one per row and page) with name, company and business address.
enum class TAddressDesign
{
    Etiket,
    KZarf,
    BZarf
};

// The design's file name in the report folder ("Etiket.FR3").
QString AddressDesignFileName(TAddressDesign Design);
// Builds the design into an empty report.
void BuildAddressDesign(TAddressDesign Design, report::Report& Report);
// Writes the design into Folder when the file is missing there.
void EnsureAddressDesign(TAddressDesign Design, const QString& Folder);
