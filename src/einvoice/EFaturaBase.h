#pragma once

#include "einvoice/SecretText.h"

#include <QString>
#include <cstdint>

// The e-invoice working mode, as the setting's key lists it.
enum class TEFaturaCalismaYontemi : std::uint8_t
{
    Yok = 0,        // e-invoicing is not used
    Entegrator = 1, // documents go through an outside integrator's service
    Portal = 2,     // the revenue administration's web portal
    DirekEnt = 3    // direct integration with the revenue administration
};

// EFaturaCalismaYontemi and WSDL (the process-wide integrator settings of the
// e-invoice screens and clients): rows of einvoice/EInvoiceGlobals.def.

// Connection settings of an e-invoice integrator. Passwords are SecretText:
// they never appear in the clear in logs, messages or files.
struct TWSDL
{
    bool fisYonGelen = false;   // the direction is incoming (received documents)
    bool fisSubedenOku = false; // the settings are read per branch
    QString fGelenAdres;        // service address for incoming documents
    QString fGelenUserName;
    SecretText fGelenPassword;
    QString fGidenAdres; // service address for outgoing documents
    QString fGidenUserName;
    SecretText fGidenPassword;
    QString feFaturaSubeKodu; // e-invoice branch code
    QString feArsivAdres;     // e-archive service address
    QString feArsivUserName;
    SecretText feArsivPassword;
    QString feArsivSubeKodu;     // e-archive branch code
    QString feArsivKasaKodu;     // e-archive cash-desk code
    QString fGonderenVKN;        // sender's tax identification number
    QString fAliciVKN;           // receiver's tax identification number
    QString fArsivVKN;           // tax identification number of the e-archive
    QString fGondericiEtiketGB;  // sender's alias label ("GB")
    QString fAliciPostaKutusuPK; // receiver's mailbox alias ("PK")
    QString fMerozErpKodu;       // the maker's ERP code
    QString fMerozTicVergiNo;    // the maker's commercial tax number
    QString fBelgeVersiyon;
    QString fTypeVersion;
    QString fFatNoPrefix; // invoice-number prefixes: e-invoice, online, e-archive, ...
    QString fFatNoPrefixOnline;
    QString fFatNoPrefixArsiv;
    QString fFatNoPrefixArsivOnline;
    QString fFatNoPrefixSgk; // invoices to the social-security institution
    std::int32_t fConnectTimeout = 0;
    std::int32_t fSendTimeout = 0;
    std::int32_t fReceiveTimeout = 0;
    bool fisSureGoster = false; // show elapsed times

    // Back to the empty state; the passwords are overwritten.
    void Clear() { *this = TWSDL(); }
};

// Reads the working mode from CONFIG into EFaturaCalismaYontemi. A stored
// value that is not 0..3 gives Yok and goes to the error log; it never stops
// the caller.
void EFaturaCalismaYontemiOku();

// Empties WSDL; start-up and shutdown of the e-invoice layer call it.
void ResetEFaturaBase();
