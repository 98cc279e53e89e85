#pragma once

// Patterns of a list filter against the names a Turkish database holds; the
// program's connection and the loadable extension answer them alike. The
// rows are stored with ids 1.. in the order of turkishLikeNames.

namespace testsupport {

inline constexpr const char* turkishLikeNames[] = {"Şükrü",    "Ali",  "IŞIK", "istanbul",
                                                   "İSTANBUL", "100%", "1000"};

struct TurkishLikeCase
{
    const char* condition; // what follows "AD "
    const char* ids;       // the ids found, joined by ","
};

inline constexpr TurkishLikeCase turkishLikeCases[] = {
    {"LIKE 'Şükrü'", "1"},
    {"LIKE 'şükrü'", "1"},
    {"LIKE 'ŞÜKRÜ'", "1"},
    {"LIKE 'şük%'", "1"},
    {"LIKE '%ÜKR_'", "1"},
    {"LIKE 'ali'", "2"},
    {"LIKE 'ışık'", "3"},
    {"LIKE 'isik'", ""},        // ı is not i, ş is not s
    {"LIKE 'İstanbul'", "4,5"}, // İ is the capital of i
    {"LIKE 'ISTANBUL'", ""},    // I is the capital of ı
    {"LIKE '_stanbul'", "4,5"},
    {"LIKE '%a%'", "2,4,5"},
    {"LIKE '100%'", "6,7"},
    {"LIKE '100!%' ESCAPE '!'", "6"},
    {"LIKE '%!%' ESCAPE '!'", "6"},
    {"LIKE '100!' ESCAPE '!'", ""}, // a lone escape at the end matches nothing
    {"NOT LIKE '%ş%'", "2,4,5,6,7"},
    {"LIKE NULL", ""},
};

} // namespace testsupport
