// The texts built into the translation lookup: the interface keys that work before the database is open,
// and the words of printed documents. Internal to the lookup.
#pragma once

namespace orv::routines::builtin {

struct Texts {
    const char* key; // upper case
    const char* n; // Dutch
    const char* f; // French; null or empty: the Dutch text
    const char* e; // English
    const char* d; // German
};

const Texts* interfaceText(const char* key);
const Texts* documentWord(const char* key);
// The number of entries, for the tests of the tables themselves.
int interfaceTextCount();
int documentWordCount();

} // namespace orv::routines::builtin
