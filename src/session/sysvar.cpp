/*
 * Loads the `sv` settings from the table behind `schema::f_sysvar` and saves back those that
 * changed, beside the interest labels kept in a text file. Both directions pick a setting's row by
 * the same route: `who()` reads the application's user and workstation, `scopeFor()` turns that
 * into a scope, and the scope with the upper-case code names the row. `stored_` and `rewrite_`
 * remember what the table holds, so `load()` must run before `save()` for the comparison to mean
 * anything. The current dossier, user and workstation have to be set in `app()` before either is
 * called.
 */
#include "session/sysvar.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/secrets.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/messages.h"

#include <QFile>
#include <QRegularExpression>

namespace orv::session {

namespace {

const SysvarDef& declarations()
{
    static const SysvarDef d;
    return d;
}

// What decides where a setting is kept: the user and whether settings are split at all.
struct Who {
    QString user;
    QString machine;
    bool split = false;
};

Who who()
{
    const App& a = app();
    Who w;
    w.user = a.user.trimmed();
    w.machine = a.workstation.trimmed();
    // Without a user name settings are never split, whatever `userProperties` says.
    w.split = !w.user.isEmpty() && a.userProperties;
    return w;
}

// A setting's declared scope counts only while settings are split; otherwise all of them are read
// from and written to the dossier's rows. Load and save must both go through here, or a value
// would be saved in one row and read from another.
Scope scopeFor(const SettingDef& d, const Who& w)
{
    return w.split ? d.scope : Scope::Dossier;
}

QString rowKey(Scope scope, const QString& code)
{
    return QString::number(static_cast<int>(scope)) + QLatin1Char('|') + code;
}

// The column that holds a value of this type. Each row has one column per type, so changing a
// setting's declared type makes load look in another column than the one filled before.
int valueField(SettingType type)
{
    const schema::FSysvar& t = schema::f_sysvar;
    switch (type) {
    case SettingType::Text:
        return t.sv_valuec.index;
    case SettingType::Number:
        return t.sv_valuen.index;
    case SettingType::Logical:
        return t.sv_valuel.index;
    case SettingType::Date:
        return t.sv_valued.index;
    }
    return -1;
}

QString codeOf(const SettingDef& d)
{
    return text::upper(d.name);
}

} // namespace

// Bound through the function, as the constructor below is, so that a `Sysvar` built during static
// initialisation of another source file still finds the declarations constructed.
const SysvarDef& sv = declarations();

Sysvar::Sysvar() : SettingValues(declarations())
{
    // The defaults count as stored, so a setting nobody changed is not pending and its default is
    // not written to the table.
    stored_ = values_;
    rewrite_.assign(values_.size(), false);
}

Sysvar& sysvar()
{
    static Sysvar s;
    return s;
}

Scope Sysvar::storageScope(int index) const
{
    return scopeFor(defs_->setting(index), who());
}

// A value can equal the stored one and still need writing: a password found in the clear loads as
// unchanged, and only its `rewrite_` mark gets it saved again.
bool Sysvar::pending(int index) const
{
    const auto i = static_cast<size_t>(index);
    return rewrite_.at(i) || !sameValue(values_.at(i), stored_.at(i));
}

void Sysvar::load()
{
    load(app().data());
}

void Sysvar::save()
{
    save(app().data());
}

void Sysvar::load(data::DataSession& session)
{
    const schema::FSysvar& t = schema::f_sysvar;
    const Who w = who();

    // One query brings every row this session can use: the dossier's, and the user's and the workstation's
    // while settings are split.
    data::Query q(session.database());
    auto r = q.from(t);
    data::Cond dossierRows = r.col(t.sv_user) == Value(QString()) && r.col(t.sv_machine) == Value(QString());
    if (w.split)
        q.where(dossierRows || (r.col(t.sv_user) == Value(w.user) && r.col(t.sv_machine) == Value(QString()))
                || (r.col(t.sv_machine) == Value(w.machine) && r.col(t.sv_user) == Value(QString())));
    else
        q.where(dossierRows);
    q.select(r.all());
    auto rows = q.run(QStringLiteral("sysvar_load"));

    QHash<QString, data::Record> found;
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        const data::Record& row = rows->current();
        const QString user = row.value(QStringLiteral("sv_user")).text().trimmed();
        const QString machine = row.value(QStringLiteral("sv_machine")).text().trimmed();
        const Scope scope = !machine.isEmpty() ? Scope::Workstation : !user.isEmpty() ? Scope::User : Scope::Dossier;
        const QString key = rowKey(scope, text::upper(row.value(QStringLiteral("sv_code")).text().trimmed()));
        // With duplicate rows for one scope and code, the first one in the query's order wins.
        if (!found.contains(key))
            found.insert(key, row);
    }

    for (int i = 0; i < defs_->count(); ++i) {
        const SettingDef& d = defs_->setting(i);
        const auto at = static_cast<size_t>(i);
        rewrite_[at] = false;
        // A setting without a row in its own scope keeps the value it had before the load; a user
        // setting does not fall back to the dossier's row.
        auto it = found.constFind(rowKey(scopeFor(d, w), codeOf(d)));
        if (it != found.cend()) {
            const QString field = t.field(valueField(d.type)).name;
            const Value stored = it->value(field);
            switch (d.type) {
            case SettingType::Text: {
                QString s = text::trimRight(stored.text());
                if (d.secret && !s.isEmpty()) {
                    if (os::isEncrypted(s)) {
                        try {
                            s = os::decryptSecret(s);
                        } catch (const Error& e) {
                            // Encrypted under another installation's key: the password must be typed again.
                            logError(QStringLiteral("Instelling %1: %2").arg(d.name, e.message()));
                            // The empty text also becomes the stored value below, so the setting
                            // is not pending and a save leaves the encrypted row alone until a
                            // password is entered.
                            s.clear();
                        }
                    } else {
                        rewrite_[at] = true; // found in the clear: the next save encrypts it
                    }
                }
                values_[at] = Value(s);
                break;
            }
            case SettingType::Number:
                values_[at] = Value(stored.number());
                break;
            case SettingType::Logical:
                values_[at] = Value(stored.logical());
                break;
            case SettingType::Date:
                values_[at] = Value(stored.date());
                break;
            }
        }
        stored_[at] = values_[at];
    }
    loadInterests();
}

void Sysvar::save(data::DataSession& session)
{
    const schema::FSysvar& t = schema::f_sysvar;
    const Who w = who();

    std::vector<int> toWrite;
    for (int i = 0; i < defs_->count(); ++i)
        if (pending(i) && !(scopeFor(defs_->setting(i), w) == Scope::User && w.user.isEmpty()))
            toWrite.push_back(i);

    if (!toWrite.empty()) {
        // A session of its own, so that the caller's work areas keep their order and position.
        data::DataSession own(session.databasePtr());
        data::WorkArea& area = own.select(t);
        data::Transaction transaction(own.database());
        for (int i : toWrite) {
            const SettingDef& d = defs_->setting(i);
            const Scope scope = scopeFor(d, w);
            data::Record row(t);
            row.set(t.sv_code, codeOf(d));
            if (scope == Scope::User)
                row.set(t.sv_user, w.user);
            if (scope == Scope::Workstation)
                row.set(t.sv_machine, w.machine);
            // Each scope is searched by its own index. The key is taken from `row`, so code, user
            // and machine must be filled in before the seek.
            const data::Tag& tag = scope == Scope::Dossier ? t.code : scope == Scope::User ? t.user : t.usermach;
            // Encryption works on this copy; `values_` keeps the readable text, which is what
            // `pending()` compares.
            Value v = values_[static_cast<size_t>(i)];
            if (d.secret)
                v = Value(os::encryptSecret(v.text()));
            const int field = valueField(d.type);
            if (area.seek(tag, area.keyOf(tag, row), true)) {
                area.setValue(field, v);
            } else {
                row.setValue(field, v);
                area.appendRecord(row);
            }
        }
        transaction.commit();
        // Only after the commit do the values count as stored. If a write throws earlier, the
        // settings stay pending and the next save tries them again.
        for (int i : toWrite) {
            stored_[static_cast<size_t>(i)] = values_[static_cast<size_t>(i)];
            rewrite_[static_cast<size_t>(i)] = false;
        }
    }
    // Runs after the commit, so a label file that cannot be written does not undo the settings
    // just saved.
    saveInterests();
}

// The label file lies in the dossier's folder, or in the program folder when the dossier is blank
// or ".F.". A dossier "D1" without a folder of its own gives the subfolder D1 of the program
// folder. Empty when no folder is known, which callers take as nothing to read or write.
QString Sysvar::interestsFile()
{
    const App& a = app();
    QString folder = a.programFolder;
    if (!a.dossier.isEmpty() && a.dossier != QLatin1StringView(".F."))
        folder = a.dossierFolder.isEmpty() ? os::joinPath(a.programFolder, a.dossier) : a.dossierFolder;
    if (folder.isEmpty())
        return {};
    return os::resolvePath(folder, QStringLiteral("intresses.txt"));
}

void Sysvar::loadInterests()
{
    App& a = app();
    a.interests.clear();
    for (int i = 0; i < App::interestCount; ++i)
        a.interests.append(QString());
    const QString file = interestsFile();
    if (!file.isEmpty() && QFile::exists(file)) {
        QStringList lines = text::fromCp1252(os::readFile(file)).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast(); // the line end of the last line
        // A label's position is its line number. A shorter file leaves the remaining labels blank,
        // and lines past `interestCount` are ignored.
        for (int i = 0; i < lines.size() && i < App::interestCount; ++i)
            a.interests[i] = lines[i];
    }
    storedInterests_ = a.interests;
}

// Rewrites the whole file when at least one label differs, blank labels included, since leaving
// one out would shift those after it. Differences in leading or trailing blanks alone do not cause
// a write. When no file existed and no label was entered, none is created.
void Sysvar::saveInterests()
{
    App& a = app();
    const QString file = interestsFile();
    if (file.isEmpty())
        return;
    bool changed = false;
    QString content;
    for (int i = 0; i < App::interestCount; ++i) {
        const QString label = i < a.interests.size() ? a.interests[i] : QString();
        const QString before = i < storedInterests_.size() ? storedInterests_[i] : QString();
        if (label.trimmed() != before.trimmed())
            changed = true;
        content += label + QStringLiteral("\r\n");
    }
    if (!changed)
        return;
    os::writeFile(file, text::toCp1252(content));
    storedInterests_ = a.interests;
}

// Whether `host` is one of the names in `list`, which may be separated by any run of semicolons,
// commas and white space. Whole names are compared without regard to case: in "PC1; pc2,PC3" the
// host " PC2 " is found, but "PC" is not. A blank host is never listed.
bool hostListed(const QString& list, const QString& host)
{
    const QString wanted = host.trimmed();
    if (wanted.isEmpty())
        return false;
    for (const QString& h : list.split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts))
        if (h.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace orv::session
