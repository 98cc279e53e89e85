#pragma once

// Start-up: the settings the data module reads into the program's globals.

// MenuFileName: the MNU file of this computer, or of the logon user when
// CONFIG says the user-defined reports follow the user.
void ReadMenuFileName();
// The base and main currency codes and the main rate; the base currency's
// DOVIZ row is added when missing.
void ReadCurrencies();
// One "KORVANA" row of the suite-wide password flag, "1" when any program's
// row said so; PasswordsScrambled from it.
void NormalisePasswordFlag();
// The run settings (report SQL display, rights message, record count, audit
// switch, caption recording, balance columns, screen output, MDI mode ...).
void ReadStartupSettings();
// The stand-ins' Turkish texts from "<exe dir>DB/Turkce.ini", shipped when
// missing; loaded unless the run is multi-language or Turkish forms are off.
void ApplyTurkishLocalizer();
