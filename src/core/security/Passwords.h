#pragma once

#include <QString>

// Stored passwords, the system-password prompts and the counter-code prompt.
//
// User passwords (USER.SIFRESI) keep the suite's stored form, since the
// suite's other programs read the same rows: ScramblePassword's digits while
// PasswordsScrambled, otherwise the text as typed. Nothing here logs or shows
// a password.

// The reference a typed password is compared with (exactly): the unscrambled
// stored value in upper case while PasswordsScrambled, else the stored value.
QString ReferencePassword(const QString& StoredPassword);
// The stored form of a new password.
QString StoredPasswordForm(const QString& Password);

// The installation's temporary password, which forces a change at login and
// is refused as a new password (installation setting [Guvenlik] "Gecici
// Sifre"); empty when not set: then no password is temporary.
QString TemporaryPassword();

// Asks for the system password stored under CONFIG Sistem/Key (default
// Default) in the password window titled Translate(Key) + Translate(" Giriniz").
// True without asking when no password is stored; a refusal shows
// "Bu İşlemi Yapmak İçin Yetkiniz Yok !".
bool AskSystemPassword(const QString& Key, const QString& Default);
// Asks for CONFIG Sistem/"Sistem Şifresi" ("Please Enter System Password");
// with none stored an empty entry passes. A refusal shows the same message.
bool AskMainSystemPassword();

// The challenge of the maintenance locks: shows a random security code and
// accepts only its counter code, the keyed hash of the shown code under the
// installation's secret (installation setting [Guvenlik] "Karsi Kod
// Anahtari"). With no secret configured every answer is refused. No message
// on refusal.
bool AskCounterCode();
// The counter code of a security code under Secret (what support staff
// compute for a caller); -1 for an empty secret.
qint64 CounterCodeOf(const QString& SecurityCode, const QString& Secret);

// The password window: shows a modal password entry titled Caption and gives
// the typed text; false when it was cancelled. The forms layer registers its
// window class "TFSifreGir"; without it the UI services ask.
bool EnterPassword(const QString& Caption, QString& Password);
