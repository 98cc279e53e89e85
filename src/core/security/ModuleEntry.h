#pragma once

namespace db {
class Dataset;
}

// The per-module entry gate and rights level of the login, on the USER row
// of the logged-in group (GroupRow, open on that row).
//
// With CONFIG Yetkilendirme/"Modul Bazinda Giris Sinirlamasi Devrede" at "1"
// the running module's flag column must be set (after a one-time preparation
// that opens every module to the users where the flags were never used);
// otherwise, and also when GroupRow holds no row, the error "Bu Programa
// Giriş İzniniz Yok!." is raised. The level is YETKISI, or the module's level
// column with CONFIG Yetkilendirme/"Modul Bazinda Yetki Seviyeleri Devrede" at
// "1"; 0 without a row. GroupRow is reopened when a preparation changed the
// table. Returns the level for UserLevel.
int ModuleEntryLevel(db::Dataset& GroupRow);
