/*
 * Builds the code lists of the program, looks codes and texts up in them and refills two of them
 * from the dossier's tables. While CodeLists is being constructed, each CodeList pads its declared
 * rows, copies them into its working rows and registers itself with its owner, so that find and
 * reset can walk over all of them. The lookups read the working rows, which setRows replaces and
 * reset restores from the declared ones. The loaders go through a data session of their own, so
 * they need an open database, while the built-in rows are there from the first call of lists().
 */
#include "session/codelists.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "schema/shell.h"
#include "schema/translation.h"

#include <QStringList>

namespace orv::session {

namespace {

// Decodes the literals below as UTF-8, because some hold characters outside ASCII, such as "één",
// "1°" and "m²". Read byte by byte, "één" would become five characters instead of three and the
// padding to a fixed width would come out wrong.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

// The owner is used while it is itself still under construction, which works because its register
// of lists already exists by then. A list never leaves that register, so it has to live as long as
// its owner.
CodeList::CodeList(CodeLists* owner, const char* name, int width, std::initializer_list<CodeRow> rows)
    : name_(QString::fromUtf8(name)), width_(width), declared_(rows)
{
    // The declared rows themselves are padded, so a reset gives padded texts again. With width 19,
    // "Partikulier" (11 characters) gets 8 blanks, while "Belastingsplichtige" fills the width
    // exactly.
    if (width_ > 0)
        for (CodeRow& r : declared_)
            r.text = text::padRight(r.text, width_);
    // The copy has to come after the padding; taken earlier, the working rows would hold the short
    // texts until the first reset.
    rows_ = declared_;
    // The address stays valid because a list can be neither copied nor moved. The order of
    // registration is the order in which find searches and all() lists.
    owner->all_.push_back(this);
}

// An unknown code and a row whose text is empty give the same answer; use contains or indexOf
// where the difference matters. In `soort`, "P " gives "Partikulier" with its padding, but "P"
// gives nothing, because the stored code ends in a blank.
QString CodeList::text(const QString& code) const
{
    const int i = indexOf(code);
    return i < 0 ? QString() : rows_[static_cast<size_t>(i)].text;
}

// Compares the whole code, case and blanks included, so callers must pass it as stored and not
// trimmed. When rows share a code, the first one wins, and later ones can be reached by index
// only.
int CodeList::indexOf(const QString& code) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].code == code)
            return static_cast<int>(i);
    // -1 is no valid row index: row() would turn it into a huge unsigned number and throw, so test
    // the result before using it.
    return -1;
}

// Keeps the order of the rows, so position i here belongs to position i of codes() and to row(i).
// The padding stays in the texts, and a list without rows gives an empty result.
QStringList CodeList::texts() const
{
    QStringList out;
    for (const CodeRow& r : rows_)
        out.append(r.text);
    return out;
}

// The codes come out exactly as stored, trailing blanks included, so one picked from here can go
// straight back into text() or indexOf(). The result is a copy and does not follow a later setRows
// or reset.
QStringList CodeList::codes() const
{
    QStringList out;
    for (const CodeRow& r : rows_)
        out.append(r.code);
    return out;
}

// Takes the rows as they are: the width given at construction is not applied to them, and the
// declared rows stay untouched for reset. References obtained earlier from rows() or row() must
// not be used after this call, since the old rows are gone.
void CodeList::setRows(std::vector<CodeRow> rows)
{
    rows_ = std::move(rows);
}

// Copies and does not move, so that the declared rows can be restored any number of times. As with
// setRows, do not hold references to rows across the call.
void CodeList::reset()
{
    rows_ = declared_;
}

// The one shared instance is built at the first call and lives until the program ends. Changes
// made through the reference, such as loaded languages, are seen by every other caller.
CodeLists& lists()
{
    static CodeLists l;
    return l;
}

// Blanks around the wanted name and its case are ignored. Since case does not count, the list
// registered first wins when names differ in nothing else: "tarttype" finds tArtType with its four
// rows, and the three-row list tarttype is reached through its member.
const CodeList* CodeLists::find(const QString& name) const
{
    const QString wanted = name.trimmed();
    for (const CodeList* l : all_)
        if (l->name().compare(wanted, Qt::CaseInsensitive) == 0)
            return l;
    // A name from a stored definition may match no list, so callers have to check for null before
    // using the result.
    return nullptr;
}

// Shares the search with the const overload. Without std::as_const the call would pick this same
// overload and recurse without end; the cast only gives back the write access that the registered
// pointers have anyway.
CodeList* CodeLists::find(const QString& name)
{
    return const_cast<CodeList*>(std::as_const(*this).find(name));
}

// Also undoes what was loaded from tables or set through setRows. A list declared without rows,
// such as tbtw, becomes empty again, so whatever filled it has to run once more afterwards.
void CodeLists::reset()
{
    for (CodeList* l : all_)
        l->reset();
}

// Codes are upper-cased because the lookups compare exactly: a table row with code "f" is then
// found as "F". Texts are trimmed and upper-cased and do not get the padding of the built-in rows,
// so a text from this list can be shorter than ten characters.
void CodeLists::loadLanguages(data::DataSession& session)
{
    const schema::Taal& t = schema::taal;
    // A second session on the same database keeps the caller's work areas, with their order and
    // position, out of this loop.
    data::DataSession own(session.databasePtr());
    data::WorkArea& area = own.select(t);
    // Drops any index order, so the rows come in table order.
    area.setOrder(-1);
    std::vector<CodeRow> rows;
    for (area.goTop(); !area.eof(); area.skip())
        rows.push_back({text::upper(area[t.tl_oms].trimmed()), text::upper(area[t.tl_taal]), {}});
    // An empty table has to reset the list and not just leave it, or the languages of an earlier
    // load would remain.
    if (rows.empty())
        talen.reset();
    else
        talen.setRows(std::move(rows));
}

// Works like loadLanguages, but takes text and code unchanged, without trimming or upper-casing,
// so the codes match the values in the table exactly.
void CodeLists::loadOrderTypes(data::DataSession& session)
{
    const schema::OrderType& t = schema::order_type;
    data::DataSession own(session.databasePtr());
    data::WorkArea& area = own.select(t);
    area.setOrder(-1);
    std::vector<CodeRow> rows;
    for (area.goTop(); !area.eof(); area.skip())
        rows.push_back({area[t.ot_oms], area[t.ot_type], {}});
    // Without order types the list keeps one empty row, as before the login.
    if (rows.empty())
        ttypeorder.reset();
    else
        ttypeorder.setRows(std::move(rows));
}

// The lists are constructed in the order in which the header declares them, whatever the order
// here, and that fixes the search order of find. A new list needs a member in the header and an
// entry here, whose name string is what find compares. Trailing blanks belong to a code, so "B "
// must not be tidied to "B". A letter has meaning only within its list: "G" is "Gewone klant" in
// tklstatus but "Geannuleerd" in tArtType. An empty `{}` declares no rows at all, while
// `{{QString(), QString()}}` declares one blank row.
CodeLists::CodeLists()
    : tdagen(this, "tdagen", 0,
             {{u("Maandag"), u("1"), u("Lundi")},
              {u("Dinsdag"), u("2"), u("Mardi")},
              {u("Woensdag"), u("3"), u("Mercredi")},
              {u("Donderdag"), u("4"), u("Jeudi")},
              {u("Vrijdag"), u("5"), u("Vendredi")},
              {u("Zaterdag"), u("6"), u("Samedi")},
              {u("Zondag"), u("7"), u("Dimanche")}}),
      tklstatus(this, "tklstatus", 0,
                {{u("Gewone klant"), u("G")}, {u("Prospect klant"), u("P")}, {u("Klant buiten gebruik"), u("B")}}),
      talen(this, "talen", 10,
            {{u("Nederlands"), u("N")}, {u("Frans"), u("F")}, {u("Engels"), u("E")}, {u("Duits"), u("D")}}),
      soort(this, "soort", 19,
            {{u("Belastingsplichtige"), u("B ")},
             {u("Partikulier"), u("P ")},
             {u("Vrijgestelde"), u("V")},
             {u("Uitvoer EEG"), u("U ")},
             {u("Niet EEG Uitvoer"), u("N ")}}),
      fak(this, "fak", 16, {{u("Weekelijks"), u("W ")}, {u("Maandelijks"), u("M ")}, {u("Halfmaandelijks"), u("H ")}}),
      vznfak(this, "vznfak", 23, {{u("Alle vzn op één faktuur"), u("A")}, {u("Eén vzn per faktuur"), u("E")}}),
      vznpr(this, "vznpr", 16,
            {{u("Bruto prijzen"), u("B ")}, {u("Netto prijzen"), u("N ")}, {u("Geen prijzen"), u("G ")}}),
      betaling(this, "betaling", 15, {{u("Netto"), u("N")}, {u("Einde maand"), u("E")}}),
      fakprj(this, "fakprj", 11, {{u("Direct"), u("D")}, {u("Vordering"), u("V")}}), uursrt(this, "uursrt", 0,
                                                                                            {{u("Type 1"), u("1")},
                                                                                             {u("Type 2"), u("2")},
                                                                                             {u("Type 3"), u("3")},
                                                                                             {u("Type 4"), u("4")},
                                                                                             {u("Type 5"), u("5")}}),
      burg(this, "burg", 9, {{u("Gehuwd"), u("G")}, {u("Ongehuwd"), u("O")}}),
      geslacht(this, "geslacht", 6, {{u("Man"), u("M")}, {u("Vrouw"), u("V")}}),
      ttypeorder(this, "ttypeorder", 0, {{QString(), QString()}}), tstatusorder(this, "tstatusorder", 0,
                                                                                {{u("Niet van toepassing"), u("N")},
                                                                                 {u("Afroep"), u("A")},
                                                                                 {u("Goedgekeurd"), u("G")},
                                                                                 {u("Stop"), u("S")},
                                                                                 {u("Wachten"), u("W")}}),
      tprijs(this, "tprijs", 0, {{u("Gewoon"), u("G")}, {u("All In"), u("A")}}), tMaanden(this, "tMaanden", 0,
                                                                                          {{u("Januari"), u("1")},
                                                                                           {u("Februari"), u("2")},
                                                                                           {u("Maart"), u("3")},
                                                                                           {u("April"), u("4")},
                                                                                           {u("Mei"), u("5")},
                                                                                           {u("Juni"), u("6")},
                                                                                           {u("Juli"), u("7")},
                                                                                           {u("Augustus"), u("8")},
                                                                                           {u("September"), u("9")},
                                                                                           {u("Oktober"), u("10")},
                                                                                           {u("November"), u("11")},
                                                                                           {u("December"), u("12")}}),
      tKwartaal(this, "tKwartaal", 0,
                {{u("1° kwartaal"), u("1")},
                 {u("2° kwartaal"), u("2")},
                 {u("3° kwartaal"), u("3")},
                 {u("4° kwartaal"), u("4")}}),
      tKlantSoort(this, "tKlantSoort", 19,
                  {{u("Belastingsplichtige"), u("B ")},
                   {u("Partikulier"), u("P ")},
                   {u("Vrijgestelde"), u("V")},
                   {u("Uitvoer EEG"), u("U ")},
                   {u("Niet EEG Uitvoer"), u("N ")}}),
      tArtType(this, "tArtType", 0,
               {{u("Courant"), u("C")}, {u("Uitlopend"), u("U")}, {u("Geannuleerd"), u("G")}, {u("Promo"), u("P")}}),
      tBtwInf(this, "tBtwInf", 0,
              {{u("Handelsgoederen"), u("H")},
               {u("Diensten       "), u("D")},
               {u("Investeringen  "), u("I")},
               {u("Buiten aangifte"), u("B")}}),
      tLogTypes(this, "tLogTypes", 0,
                {{u("Brief"), u("B")},
                 {u("Telefoon"), u("F")},
                 {u("Telefax"), u("X")},
                 {u("Document"), u("D")},
                 {u("Bezoek"), u("V")},
                 {u("Vergadering"), u("M")},
                 {u("Int. nota"), u("I")},
                 {u("Verslag"), u("S")},
                 {u("Email"), u("E")},
                 {u("Statuswijziging"), u("W")},
                 {u("Btwnr"), u("T")}}),
      tDocumentOpmaak(this, "tDocumentOpmaak", 0,
                      {{u("Vet"), u("1")},
                       {u("Onderlijnd"), u("2")},
                       {u("Vet, onderlijnd & cursief "), u("3")},
                       {u("Groot"), u("4")},
                       {u("Groot & vet"), u("5")},
                       {u("Groot, Vet & onderlijnd"), u("6")},
                       {u("Groot, Vet, onderlijnd & cursief"), u("7")}}),
      tBetaling_kosten(this, "tBetaling_kosten", 0,
                       {{u("Gedeelde kosten"), u("SHAR")},
                        {u("Alle kosten voor begunstigde"), u("CRED")},
                        {u("Alle kosten voor opdrachtgever"), u("DEBT")}}),
      tStatusOndernemingsnummer(this, "tStatusOndernemingsnummer", 0,
                                {{u("Niet gecontroleerd"), {}}, {u("Geldig"), {}}, {u("Niet Geldig"), {}}}),
      Lades(this, "Lades", 0,
            {{u("Bovenste"), u("1")},
             {u("Onderste"), u("2")},
             {u("Middelste"), u("3")},
             {u("Manuele"), u("4")},
             {u("Enveloppes"), u("5")},
             {u("Manuele Enveloppes"), u("6")},
             {u("Auto Select"), u("7")},
             {u("Kettingpapier"), u("8")},
             {u("Klein formaat"), u("9")},
             {u("Groot formaat"), u("10")},
             {u("Grote hoeveelheid"), u("11")},
             {u("12"), u("12")},
             {u("13"), u("13")},
             {u("Cassette"), u("14")}}),
      ttoeslag(this, "ttoeslag", 0,
               {{u("% toeslag  "), u("P")},
                {u("m² toeslag "), u("M")},
                {u("LM toeslag "), u("L")},
                {u("Vast bedrag"), u("V")},
                {u("Energie toeslag"), u("E")}}),
      tlvstatus(this, "tlvstatus", 0, {{u("Gewone leverancier"), u("G")}, {u("Leverancier buiten gebruik"), u("B")}}),
      tbetwijze(this, "tbetwijze", 0,
                {{u("Bankcheque aan begunstigde"), u("CHC")},
                 {u("Gekruiste cheque aan begunstigde"), u("CDC")},
                 {u("Bankcheque aan opdrachtgever"), u("CHD")},
                 {u("Gekruiste cheque aan opdrachtgever"), u("CDD")},
                 {u("Niet gekruiste bankcheque aan bank opdrachtgever"), u("CHA")},
                 {u("Gekruiste bankcheque aan bank opdrachtgever"), u("CDA")},
                 {u("Betaling per telex"), u("TLX")},
                 {u("Dringende betaling"), u("URG")},
                 {u("Normale verwerking"), u("NOR")},
                 {u("Europese betaling"), u("EUR")}}),
      tbetkost(this, "tbetkost", 0,
               {{u("Gedeelde kosten"), u("SHA")},
                {u("Alle kosten voor begunstigde"), u("BEN")},
                {u("Alle kosten voor opdrachtgever"), u("OUR")}}),
      tbetrubriek(this, "tbetrubriek", 0,
                  {{u("Goederen: invoer/uitvoer"), u("090")},
                   {u("Goederen: terugbetaling invoer/uitvoer"), u("091")},
                   {u("Vervoer van goederen"), u("121")},
                   {u("Commissies"), u("170")},
                   {u("Testen"), u("190")},
                   {u("Juridische diensten"), u("191")},
                   {u("Reclame,marktonderzoek"), u("194")}}),
      tformule(this, "tformule", 0, {{u("Akp    "), u("A")}, {u("Gem Akp"), u("G")}}),
      tfrequentie(this, "tfrequentie", 0,
                  {{u("Geen"), u("1")},
                   {u("Dagelijks"), u("2")},
                   {u("Wekelijks"), u("3")},
                   {u("14 dagelijks"), u("4")},
                   {u("Maandelijks"), u("5")},
                   {u("Eindeloos"), u("6")}}),
      btwinf(this, "btwinf", 0,
             {{u("Handelsgoederen"), u("H")},
              {u("Diensten              "), u("D")},
              {u("Investeringen      "), u("I")},
              {u("Buiten aangifte    "), u("B")}}),
      tsrtkredlim(this, "tsrtkredlim", 0,
                  {{u("Geen limiet"), u("0")},
                   {u("Goedkeuring"), u("1")},
                   {u("Tijdelijke goedkeuring"), u("2")},
                   {u("Weigering"), u("3")},
                   {u("Aanvraag goedkeuring"), u("4")},
                   {u("Aanvraag tijdelijke goedkeuring"), u("5")},
                   {u("Niet werken met factoring"), u("9")}}),
      toffstatus(this, "toffstatus", 0,
                 {{u("Lopend"), u("L")},
                  {u("In order"), u("O")},
                  {u("Vervallen"), u("V")},
                  {u("Prijs"), u("P")},
                  {u("Obsoleet"), u("B")},
                  {u("Andere"), u("A")}}),
      aard(this, "aard", 0,
           {{u("Commissies"), u("C")},
            {u("Erelonen"), u("E")},
            {u("Voordelen in natura"), u("V")},
            {u("Kosten"), u("K")},
            {u("Sportbeoefenaars"), u("S")}}),
      tarttype(this, "tarttype", 0,
               {{u("Courant    "), u("C")}, {u("Uitlopend  "), u("U")}, {u("Geannuleerd"), u("G")}}),
      tbtw(this, "tbtw", 0, {}), tpgk(this, "tpgk", 0, {{QString(), QString()}}), tprinters(this, "tprinters", 0, {}),
      tslave(this, "tslave", 0, {}), tcommands(this, "tcommands", 0, {}), tbadge(this, "tbadge", 0, {})
{ }

} // namespace orv::session
