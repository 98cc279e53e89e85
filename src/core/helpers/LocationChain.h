#pragma once

#include <QString>

// The location hierarchy of the setup database (table LOCATIONS): countries,
// cities, districts, neighbourhoods and quarters, each level a detail of the
// one above on ID. REFTYPE is a row's level, REFID its parent's ID.
enum class TLocationLevel : int
{
    Ulke = 1,    // TULKE: REFID NULL or -1
    Sehir = 2,   // TSEHIRLER
    Ilce = 3,    // TILCE
    Mahalle = 4, // TMAHALLE
    Semt = 5     // TSEMT
};

// The dataset name and filter of a level ("TULKE", "REFID IS NULL OR REFID = -1").
QString LocationDatasetName(TLocationLevel Level);
QString LocationFilter(TLocationLevel Level);

// The delete guard of a row of a level (and of TDESIGNES, whose rows are
// parents of level 2): stops with "Tanımlı alt kayıtlar olduğundan bu kaydı
// silemezsiniz." when LOCATIONS has a row of the next level under Id.
void CheckLocationDelete(int Level, qint64 Id);
