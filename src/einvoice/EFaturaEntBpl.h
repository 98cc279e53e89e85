#pragma once

#include <QString>
#include <cstdint>

// One action (command) of the e-invoice screens.
struct TAksiyon
{
    bool fAktif = false; // enabled
    QString fName;
    QString fCaption;
    QString fImg;
    bool fGrup = false;
    bool fOnlyImg = false; // image only, without caption

    void Clear() { *this = TAksiyon(); }
};

// The action table of the e-invoice screens.
struct TAksiyonlar
{
    std::int32_t fNo = 0;
    TAksiyon feFatura;        // e-invoice
    TAksiyon feArsiv;         // e-archive
    TAksiyon fGonder;         // send
    TAksiyon fSorgula;        // query
    TAksiyon fAl;             // receive
    TAksiyon fXMLAl;          // receive XML
    TAksiyon fUygulamaYaniti; // application response
    TAksiyon fKabul;          // accept
    TAksiyon fRet;            // reject
    TAksiyon fNoVer;          // assign a number
    TAksiyon fFirmalar;       // companies
    TAksiyon fBakim;          // maintenance
    TAksiyon fBakimeFatura;   // e-invoice maintenance
    TAksiyon fBakimeArsiv;    // e-archive maintenance
    TAksiyon fIptaleArsiv;    // cancel an e-archive invoice
    TAksiyon fXMLKaydet;      // save XML
    TAksiyon fYazdir;         // print

    void Clear() { *this = TAksiyonlar(); }
};

// Aksiyonlar, Aksiyon: rows of einvoice/EInvoiceGlobals.def.

// Empties Aksiyonlar and Aksiyon; start-up and shutdown of the e-invoice layer call it.
void ResetEFaturaEntBpl();
