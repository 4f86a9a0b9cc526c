/*
 * Declares the eight letter tables in the order written, during static initialisation, so static
 * initialisers in other sources should not count on these references being bound yet.
 */
#include "schema/letters.h"

namespace orv::schema {

const FBrief& f_brief = data::declareTable<FBrief>();
const Autodocs& autodocs = data::declareTable<Autodocs>();
const EmailProfielen& email_profielen = data::declareTable<EmailProfielen>();
const Expdfh& expdfh = data::declareTable<Expdfh>();
const Expdfd& expdfd = data::declareTable<Expdfd>();
const Expvld& expvld = data::declareTable<Expvld>();
const WordVertalingen& word_vertalingen = data::declareTable<WordVertalingen>();
const Autoexp& autoexp = data::declareTable<Autoexp>();

} // namespace orv::schema
