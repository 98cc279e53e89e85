#pragma once

// Tables of the hotel's front-office product that some windows read from the
// same database; the program itself never creates them.
namespace testsupport {

// The guests of the hotel's reservations; DURUM 'I' for a guest in house.
inline constexpr const char* StayingGuestsTable =
    "CREATE TABLE QFO4_REZKISI (REZKISIID INTEGER PRIMARY KEY, SIRA INT, KNO INT, MID INT, "
    "KLIMITI FLOAT, KCIN DATETIME, KCO DATETIME, BAKIYE FLOAT, MKARTNO NVARCHAR(25), "
    "DURUM NVARCHAR(1), KISI INT, ODANO NVARCHAR(15), KODU NVARCHAR(40), CITARIHI DATETIME, "
    "COUTTARIHI DATETIME, GELDI BIT, AYRILDI BIT, ADI NVARCHAR(61), AD NVARCHAR(30), "
    "SOYAD NVARCHAR(30), GRUP NVARCHAR(15), VNO NVARCHAR(50), UNVANI NVARCHAR(55), "
    "CINSIYETI NVARCHAR(5), UYRUK NVARCHAR(15), ADRES1 NVARCHAR(80), ADRES2 NVARCHAR(80), "
    "MESLEGI NVARCHAR(30), KIMLIKNO NVARCHAR(50), VATNO NVARCHAR(15), ISYERI NVARCHAR(50))";

} // namespace testsupport
