/*
 * Finds the text for a language and key by trying built-in texts, the user and standard
 * translation tables, and then other languages until one gives a text. Table rows are read once
 * per language into a process-wide cache that every table lookup goes through. A lookup can also
 * write: keys that are missing may be added to the tables, steered by the shared modes and
 * `noCreate`. loadLanguages fills the language list, switches the tables on or off and drops the
 * cache; after table changes made elsewhere, refreshTranslations must run before they show up.
 */
#include "routines/translation.h"

#include "platform/base/text.h"
#include "platform/data/storage.h"
#include "routines/scoped.h"
#include "routines/translation_texts.h"
#include "schema/codes.h"
#include "schema/translation.h"
#include "session/app.h"

#include <map>

namespace orv::routines {

using schema::TranslationTable;
using schema::vertaal;
using schema::vertaalu;
using schema::vertaalx;

namespace {

// The rows of the user and standard tables for one language: key -> text without trailing blanks.
struct LanguageRows {
    QHash<QString, QString> user;
    QHash<QString, QString> standard;
};

struct Cache {
    const data::Database* db = nullptr;
    // rowsOf hands out references into this map. std::map keeps them valid when another language
    // is added, but clearing the map ends them.
    std::map<QString, LanguageRows> languages;
};

// One instance for the whole process, without a lock, so lookups and refreshes have to stay on one
// thread.
Cache& cache()
{
    static Cache c;
    return c;
}

// Null when the application has no database; callers then fall back on default or built-in texts.
data::Database* database()
{
    auto& app = session::app();
    return app.hasDatabase() ? &app.database() : nullptr;
}

QString currentLanguage()
{
    return session::app().language.left(1);
}

// Encodes through the field's own definition, the counterpart of the decoding in readLanguage, so
// that parameters have the form of the stored values.
data::SqlValue sqlText(data::Database& db, const data::TextField& f, const QString& value)
{
    return data::storage::encode(db.dialect(), f.def(), Value(value));
}

QString column(const TranslationTable& t, const data::TextField& f)
{
    (void)t;
    return data::storage::quoteIdentifier(f.name());
}

QHash<QString, QString> readLanguage(data::Database& db, const TranslationTable& t, const QString& language)
{
    QHash<QString, QString> rows;
    // A missing table counts as one without rows. rowsOf caches that too, so a table created later
    // is noticed after a refresh.
    if (!db.tableExists(t))
        return rows;
    data::Statement& st = db.statement(QStringLiteral("SELECT %1, %2 FROM %3 WHERE rec_deleted = 0 AND %4 = ?")
                                           .arg(column(t, t.vt_code), column(t, t.vt_oms),
                                                data::storage::quoteIdentifier(t.name()), column(t, t.vt_taal)));
    st.execute({sqlText(db, t.vt_taal, language)});
    while (st.next()) {
        const QString key = data::storage::decode(db.dialect(), t.vt_code.def(), st.column(0)).text();
        const QString text = data::storage::decode(db.dialect(), t.vt_oms.def(), st.column(1)).text();
        // Keys are compared exactly as stored, apart from trailing blanks, while the lookups ask
        // for trimmed upper-case keys; a row is found when its key is stored that way. If a key
        // occurs twice, the row read last wins.
        rows.insert(text::trimRight(key), text::trimRight(text));
    }
    st.finish();
    return rows;
}

LanguageRows& rowsOf(data::Database& db, const QString& language)
{
    Cache& c = cache();
    // Rows are kept for one database at a time, recognised by its address; on a switch the rows of
    // all languages are dropped.
    if (c.db != &db) {
        c.languages.clear();
        c.db = &db;
    }
    auto it = c.languages.find(language);
    if (it == c.languages.end()) {
        LanguageRows rows {readLanguage(db, vertaalu, language), readLanguage(db, vertaal, language)};
        it = c.languages.emplace(language, std::move(rows)).first;
    }
    return it->second;
}

// Adds a row of a translation table with an empty text, or, with `replaceDefault`, replaces the default
// of the row that is there. Two workstations may add the same key at once: the second finds it added.
void registerKey(data::Database& db, const TranslationTable& t, const QString& language, const QString& key,
                 const QString& text, const QString& defaultText, bool replaceDefault)
{
    if (!db.tableExists(t))
        return;
    data::Transaction tx(db);
    if (replaceDefault) {
        data::Statement& st
            = db.statement(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rec_deleted = 0 AND %3 = ? AND %4 = ?")
                               .arg(data::storage::quoteIdentifier(t.name()), column(t, t.vt_default),
                                    column(t, t.vt_taal), column(t, t.vt_code)));
        st.execute(
            {sqlText(db, t.vt_default, defaultText), sqlText(db, t.vt_taal, language), sqlText(db, t.vt_code, key)});
        const qint64 changed = st.changes();
        st.finish();
        // The row exists and its text is unchanged, so the cache needs no update and the insert is
        // skipped. With no row changed, control goes on to add one.
        if (changed > 0) {
            tx.commit();
            return;
        }
    }
    data::Record row(t);
    row.set(t.vt_taal, language);
    row.set(t.vt_code, key);
    row.set(t.vt_oms, text);
    row.set(t.vt_default, defaultText);
    try {
        // The insert has a transaction of its own, so a duplicate key leaves just this inner one
        // uncommitted and the outer one can still commit. Errors of another kind go on to the
        // caller.
        data::Transaction insert(db);
        db.insertRow(t, row);
        insert.commit();
    } catch (const Error& e) {
        if (e.kind() != ErrorKind::DuplicateKey)
            throw;
    }
    tx.commit();
    // Keeps the cache in step with the new standard row, so the next lookup finds the key and does
    // not write again. A language not yet loaded is left alone, as rowsOf will read the row from
    // the table.
    if (&t == &vertaal) {
        Cache& c = cache();
        auto it = c.languages.find(language);
        if (c.db == &db && it != c.languages.end() && !it->second.standard.contains(key))
            it->second.standard.insert(key, text::trimRight(text));
    }
}

QString standardStep(data::Database& db, const QString& language, const QString& key, const QString& defaultText,
                     bool noCreate)
{
    LanguageRows& rows = rowsOf(db, language);
    auto it = rows.standard.constFind(key);
    // Being present decides, not having a text: a row with an empty text returns empty and the
    // default is not used.
    if (it != rows.standard.constEnd())
        return it.value();
    if (!noCreate)
        registerKey(db, vertaal, language, key, defaultText, QString(), false);
    return text::trimRight(defaultText);
}

QString tableStep(const QString& language, const QString& key, const QString& defaultText, bool noCreate)
{
    data::Database* db = database();
    if (!translationModes().tables || !db)
        return text::trimRight(defaultText);
    LanguageRows& rows = rowsOf(*db, language);
    // A user row hides the standard row with the same key, even when the user's text is empty.
    auto it = rows.user.constFind(key);
    if (it != rows.user.constEnd())
        return it.value();
    return standardStep(*db, language, key, defaultText, noCreate);
}

QString builtinText(const builtin::Texts& t, const QString& language)
{
    auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
    // Just four languages are passed on, so any other letter gets the Dutch text, as does a
    // language whose own text is missing.
    return Kt(language, text(t.n), text(t.f), text(t.e), text(t.d));
}

QString lookup(const QString& languageArg, const QString& keyArg, bool noCreate, const QString& defaultArg,
               bool skipTables)
{
    const TranslationModes& modes = translationModes();
    const QString language = languageArg.left(1);
    const QString key = text::upper(text::trim(keyArg));
    const QByteArray keyBytes = key.toUtf8();
    // Interface texts come before everything else: the tables cannot override them, and their keys
    // are not registered.
    if (const builtin::Texts* t = builtin::interfaceText(keyBytes.constData()))
        return builtinText(*t, language);

    QString result;
    QString defaultText = defaultArg;
    data::Database* db = database();
    // `skipTables` skips the registering and the first table search. The search in the current
    // language further down still runs, and the retry for "N" passes false.
    if (!skipTables) {
        if (modes.create && db && !key.isEmpty()) {
            QString registered = defaultText;
            if (registered.isEmpty()) {
                auto& rows = rowsOf(*db, currentLanguage()).standard;
                registered = rows.value(key);
            }
            // Each language gets a row with an empty text, or a new default in the row it has.
            // This happens before the search, which then finds the row instead of adding one.
            for (const QString& l : modes.languages)
                registerKey(*db, vertaal, l, key, QString(), registered, true);
        }
        // The default is passed as empty so that a miss stays empty and the later sources get
        // their turn.
        if (!language.isEmpty() && !key.isEmpty())
            result = tableStep(language, key, QString(), noCreate);
        if (modes.create && db && defaultText.isEmpty())
            defaultText = rowsOf(*db, QStringLiteral("N")).standard.value(key);
        // Records a key that has a default but no text yet in the separate table `vertaalx`, under
        // the current language.
        if (modes.create && db && result.isEmpty() && !defaultText.isEmpty() && !key.isEmpty())
            registerKey(*db, vertaalx, currentLanguage(), key, QString(), defaultText, true);
    }
    if (result.isEmpty()) {
        if (const builtin::Texts* t = builtin::documentWord(keyBytes.constData()))
            result = builtinText(*t, language);
    }
    if (result.isEmpty() && !key.isEmpty())
        result = tableStep(currentLanguage(), key, QString(), noCreate);
    // The call for "N" does not come here again, so the recursion is one level deep.
    if (result.isEmpty() && language != QLatin1String("N"))
        result = lookup(QStringLiteral("N"), key, noCreate, defaultArg, false);
    // In setup mode a key without text shows itself. For "save" in language "F" with no text
    // found, the inner call for "N" returns "$SAVE" and the outer call passes it on; IsVertaald
    // recognises the "$".
    if (result.isEmpty() && modes.setup)
        result = QLatin1Char('$') + key;
    return result;
}

} // namespace

TranslationModes& translationModes()
{
    static TranslationModes m;
    return m;
}

QString KiesTaal(const QString& language, const QString& key, bool noCreate, const QString& defaultText,
                 bool skipTables)
{
    return lookup(language, key, noCreate, defaultText, skipTables);
}

QString KiesTaalDBU(const QString& language, const QString& key, const QString& defaultText, bool noCreate)
{
    // Looks at the user table first and obeys the `tables` mode, unlike KiesTaalDB, which reads
    // just the standard table and ignores that mode.
    return tableStep(language.left(1), text::upper(text::trim(key)), defaultText, noCreate);
}

QString KiesTaalDB(const QString& language, const QString& key, const QString& defaultText, bool noCreate)
{
    data::Database* db = database();
    if (!db)
        return text::trimRight(defaultText);
    return standardStep(*db, language.left(1), text::upper(text::trim(key)), defaultText, noCreate);
}

QString Kt(const QString& language, const QString& dutch, const QString& french, const QString& english,
           const QString& german, const QString& spanish, const QString& italian)
{
    // The first letter decides. "N" and unknown letters give Dutch, and so does a chosen language
    // whose text is empty: "F" without a French text returns `dutch`.
    const QString l = language.left(1);
    const QString* chosen = nullptr;
    if (l == QLatin1String("F"))
        chosen = &french;
    else if (l == QLatin1String("E"))
        chosen = &english;
    else if (l == QLatin1String("D"))
        chosen = &german;
    else if (l == QLatin1String("S"))
        chosen = &spanish;
    else if (l == QLatin1String("I"))
        chosen = &italian;
    return chosen && !chosen->isEmpty() ? *chosen : dutch;
}

bool IsVertaald(const QString& text)
{
    return !text::trim(text).isEmpty() && !text.startsWith(QLatin1Char('$'));
}

QString TaalEH(const QString& language, const QString& dutchUnit)
{
    using schema::f_ehpx;
    PrivateArea a(defaultSession(), f_ehpx);
    a->setOrder(f_ehpx.omn);
    // An unknown unit comes back as it was given, as does a known one whose translation is blank.
    // Languages other than F, E and D use the Dutch column.
    if (!a->seek(dutchUnit, true))
        return dutchUnit;
    const QString l = language.left(1);
    const data::TextField& f = l == QLatin1String("F") ? f_ehpx.eh_omf
        : l == QLatin1String("E")                      ? f_ehpx.eh_ome
        : l == QLatin1String("D")                      ? f_ehpx.eh_omd
                                                       : f_ehpx.eh_omn;
    const QString t = text::trimRight(a->current()[f]);
    return t.isEmpty() ? dutchUnit : t;
}

QString BadgeTaal(const QString& badge)
{
    const QString current = session::app().language;
    // Tested before the table is looked up, so a blank badge gives the current language even where
    // the table does not exist; any other badge then raises an error.
    if (text::trim(badge).isEmpty())
        return current;
    data::DataSession& s = defaultSession();
    const data::TableDef* badges = s.database().dictionary().find(QStringLiteral("badges"));
    if (!badges)
        throw Error(ErrorKind::Missing, "Tabel badges bestaat niet");
    PrivateArea a(s, *badges);
    a->setOrder(QStringLiteral("badge"));
    if (!a->seek(badge, true))
        return current;
    // The value is returned whole, not cut to its first letter as the lookups here do themselves.
    const QString l = text::trim(a->value(QStringLiteral("bd_taal")).text());
    return l.isEmpty() ? current : l;
}

void refreshTranslations()
{
    cache().languages.clear();
    // With the pointer cleared, the next lookup counts as a switch of database and reads its rows
    // anew.
    cache().db = nullptr;
}

QString translateCaption(const QString& key, const QString& defaultText)
{
    // `noCreate` is false, so asking for a caption may add its key to the standard table. The "$"
    // form of setup mode is turned into an empty text here.
    const QString t = KiesTaal(session::app().language, key, false, defaultText);
    return IsVertaald(t) ? t : QString();
}

QList<std::pair<QString, QString>> loadLanguages()
{
    using schema::taal;
    QList<std::pair<QString, QString>> out;
    PrivateArea a(defaultSession(), taal);
    for (a->goTop(); !a->eof(); a->skip(1)) {
        const QString letter = text::upper(text::trim(a->current()[taal.tl_taal]));
        // Rows without a language letter are skipped, because the letter is what the lookups
        // search by.
        if (!letter.isEmpty())
            out.append({text::upper(text::trim(a->current()[taal.tl_oms])), letter});
    }
    TranslationModes& m = translationModes();
    // Without languages the table lookups are switched off and the former language list stays.
    // Otherwise the list is cleared before filling, so that repeated calls do not add the letters
    // twice.
    m.tables = !out.isEmpty();
    if (m.tables) {
        m.languages.clear();
        for (const auto& [name, letter] : out)
            m.languages << letter;
    }
    refreshTranslations();
    return out;
}

} // namespace orv::routines
