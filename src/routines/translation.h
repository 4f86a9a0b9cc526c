// The translation of captions, messages and document texts. A key and a language letter ("N" Dutch, "F"
// French, "E" English, "D" German) give the text to show: built-in interface texts first, then the user's
// translations (vertaalu) and the standard ones (vertaal), then the built-in document words, then the
// current language, then Dutch. Keys that the tables lack are added to vertaal with an empty text, so that
// the tables come to hold every key the program asks for and a translator can fill them in.
//
// The tables of a language are read into memory once, at its first lookup; the translation editor calls
// refreshTranslations() after it writes, so that the next lookup sees the new texts.
#pragma once

#include <QString>
#include <QStringList>

namespace orv::routines {

// The switches of the lookup (properties of the application object).
struct TranslationModes {
    // The translation tables are in use: the dossier lists its languages in table taal.
    bool tables = false;
    // Creation mode: every key asked is registered for every language with its default text.
    bool create = false;
    // Set-up mode: a key without any text comes back as "$" followed by the key.
    bool setup = false;
    // The letters of the languages in use, in list order (the letters of table taal).
    QStringList languages {QStringLiteral("N"), QStringLiteral("F"), QStringLiteral("E"), QStringLiteral("D")};
};
TranslationModes& translationModes();

// The text of `key` in `language`. The first character of the language is used as it stands (a lower-case
// letter matches no language and gives the Dutch texts); the key is trimmed and upper-cased. `noCreate`
// adds no missing keys to vertaal; `defaultText` serves creation mode only; `skipTables` leaves out the
// first table step and the registrations (for the start-up, before the database is open). Texts from the
// tables lose their trailing blanks, built-in ones are exact. Empty when nothing was found ("$" + key in
// set-up mode). The current language is the application's.
QString KiesTaal(const QString& language, const QString& key, bool noCreate = false, const QString& defaultText = {},
                 bool skipTables = false);
// The table step for one language: the user's row, else the standard row (a missing standard row is added
// with the default as its text unless `noCreate`). Gives the default while the tables are not in use.
QString KiesTaalDBU(const QString& language, const QString& key, const QString& defaultText = {},
                    bool noCreate = false);
// The standard-table half of the step.
QString KiesTaalDB(const QString& language, const QString& key, const QString& defaultText = {}, bool noCreate = false);

// One of the texts chosen by the language letter "F", "E", "D", "S" or "I" (exact, upper case); the Dutch
// text for any other letter and whenever the chosen one is empty.
QString Kt(const QString& language, const QString& dutch, const QString& french = {}, const QString& english = {},
           const QString& german = {}, const QString& spanish = {}, const QString& italian = {});

// False for an empty text, blanks only, or a text that begins with "$" (an untranslated key).
bool IsVertaald(const QString& text);

// The unit's text in the language, by its Dutch text in f_ehpx; the Dutch text itself when the unit or
// its text in that language is missing.
QString TaalEH(const QString& language, const QString& dutchUnit);

// The language letter of a weighing badge, else the current language.
QString BadgeTaal(const QString& badge);

// Forgets the translations read into memory (after the translation editor wrote, or another dossier).
void refreshTranslations();

// The translation of a caption key in the current language, or an empty text when it has none: what the
// application's translateKey hook gives the controls.
QString translateCaption(const QString& key, const QString& defaultText);

// Reads the languages in use from table taal: the language letters (upper case) in table order; switches
// the tables on when there are any. Returns the (name, letter) pairs for the language list.
QList<std::pair<QString, QString>> loadLanguages();

} // namespace orv::routines
