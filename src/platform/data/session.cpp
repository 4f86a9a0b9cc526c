/*
 * Keeps a session's open areas by alias, one of them current, and tracks the user's turns and the
 * databases opened per dossier. The map owns the areas while the current one is a bare pointer to
 * an area in it, so code that replaces or removes an area must also see to that pointer. The turn
 * number decides when remembered seeks are dropped. Turns and opened databases are shared by all
 * sessions.
 */
#include "platform/data/session.h"

#include "platform/data/cursor.h"

namespace orv::data {

DataSession::DataSession(std::shared_ptr<Database> db) : db_(std::move(db)) { }

DataSession::~DataSession()
{
    // The areas go while the session's other members still stand, as work areas are built on a
    // reference to it.
    areas_.clear();
    if (db_)
        db_->releaseAll(this);
}

WorkArea& DataSession::select(const TableDef& table)
{
    auto it = areas_.find(table.name());
    if (it != areas_.end()) {
        if (auto* w = dynamic_cast<WorkArea*>(it->second.get())) {
            current_ = w;
            return *w;
        }
    }
    return open(table, table.name());
}

Area& DataSession::select(const QString& alias)
{
    if (Area* a = find(alias)) {
        current_ = a;
        return *a;
    }
    if (const TableDef* t = db_->dictionary().find(alias))
        return select(*t);
    throw Error(ErrorKind::Missing, QStringLiteral("Tabel %1 bestaat niet").arg(alias));
}

WorkArea& DataSession::open(const TableDef& table, const QString& alias)
{
    const QString key = alias.toLower();
    auto area = std::make_unique<WorkArea>(*this, db_, table, key);
    WorkArea& ref = *area;
    areas_[key] = std::move(area);
    current_ = &ref;
    return ref;
}

Cursor& DataSession::addCursor(std::unique_ptr<Cursor> cursor)
{
    Cursor& ref = *cursor;
    addArea(std::move(cursor));
    return ref;
}

Area& DataSession::addArea(std::unique_ptr<Area> area)
{
    Area& ref = *area;
    const QString key = area->alias().toLower();
    // The assignment below destroys an area of the same alias, so a current pointer to it is
    // dropped first.
    if (current_ && current_ == find(key))
        current_ = nullptr;
    areas_[key] = std::move(area);
    current_ = &ref;
    return ref;
}

Area* DataSession::find(const QString& alias) const
{
    auto it = areas_.find(alias.toLower());
    return it == areas_.end() ? nullptr : it->second.get();
}

void DataSession::close(const QString& alias)
{
    auto it = areas_.find(alias.toLower());
    if (it == areas_.end())
        return;
    if (current_ == it->second.get())
        current_ = nullptr;
    areas_.erase(it);
}

void DataSession::closeAll()
{
    areas_.clear();
    current_ = nullptr;
    db_->releaseAll(this);
}

std::vector<QString> DataSession::aliases() const
{
    std::vector<QString> out;
    for (const auto& [k, a] : areas_)
        out.push_back(k);
    return out;
}

namespace {
quint64 activeTurn = 0;
quint64 lastTurn = 0;
int turns = 0; // the turns alive
} // namespace

Turn::Turn()
{
    // Only a turn begun when none is alive takes a new number: one nested in turn 7 stays in 7,
    // and the next after both end is 8.
    if (turns++ == 0)
        activeTurn = ++lastTurn;
}

Turn::~Turn()
{
    if (--turns == 0)
        activeTurn = 0;
}

quint64 Turn::current()
{
    return activeTurn;
}

void DataSession::tableWritten(const TableDef& table, const WorkArea* writer)
{
    // Tables are matched by address, not by name. With a null writer no area is passed over.
    for (const auto& [k, a] : areas_)
        if (auto* w = dynamic_cast<WorkArea*>(a.get()); w && w != writer && &w->table() == &table)
            w->refresh(writer);
}

SoughtRow& DataSession::sought(const TableDef& table, int order, const QString& key)
{
    const quint64 turn = Turn::current();
    if (turn != soughtTurn_) {
        sought_.clear();
        soughtTurn_ = turn;
    }
    return sought_[{&table, order, key}];
}

namespace {
std::function<QString(const QString&)>& resolver()
{
    static std::function<QString(const QString&)> r;
    return r;
}
std::map<QString, std::shared_ptr<Database>>& opened()
{
    static std::map<QString, std::shared_ptr<Database>> m;
    return m;
}
} // namespace

void Dossiers::setResolver(std::function<QString(const QString&)> r)
{
    resolver() = std::move(r);
}

std::shared_ptr<Database> Dossiers::open(const QString& dossier, const Dictionary& dictionary)
{
    const QString key = dossier.trimmed().toUpper();
    auto it = opened().find(key);
    // A database already open is returned whatever dictionary is passed: the one given at its
    // opening holds.
    if (it != opened().end())
        return it->second;
    if (!resolver())
        throw Error(ErrorKind::Missing, QStringLiteral("Dossier %1 kan niet gevonden worden").arg(dossier));
    const QString target = resolver()(dossier);
    if (target.isEmpty())
        throw Error(ErrorKind::Missing, QStringLiteral("Dossier %1 kan niet gevonden worden").arg(dossier));
    // Kept only once the opening has succeeded, so after a throw the next call tries again.
    auto db = Database::open(target, dictionary);
    opened()[key] = db;
    return db;
}

void Dossiers::forget()
{
    // Sessions that hold a database keep it alive; the next open by its name makes a new one.
    opened().clear();
}

} // namespace orv::data
