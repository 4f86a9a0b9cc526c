// The reply of the repair-project edition: the toolbox's result file read into the project that was sent,
// or into waiting replies when no project is known.
#include "claims/link.h"
#include "claims/repairlink.h"
#include "platform/base/error.h"
#include "platform/data/session.h"
#include "routines/files.h"
#include "routines/host.h"
#include "routines/scoped.h"
#include "routines/text.h"
#include "schema/claims.h"
#include "schema/projects.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::claims {

namespace {

const schema::FPjhpx& pj = schema::f_pjhpx;

QString padded(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

// Positions from..to (1-based, inclusive) of a working line.
QString at(const QString& line, int from, int to)
{
    return line.mid(from - 1, to - from + 1);
}

// A text read for a field: converted by the type of the field's present value, flags true for "Y". Nothing
// when the text is there but cannot be read as that type; an empty value when the text is blank.
std::optional<Value> converted(const Value& present, const QString& raw, const QDate& today)
{
    if (present.type() == ValueType::Logical)
        return Value(raw.trimmed() == QLatin1String("Y"));
    return replyValue(present, raw, today);
}

// The relation tables a letter of the field map names: insurers, experts, brokers.
struct RelationKind {
    const data::TableDef* table;
    const data::Tag* byNumber;
    int width;
    int code;
};

std::optional<RelationKind> relationKind(const QString& letter)
{
    if (letter == QLatin1String("V"))
        return RelationKind {&schema::f_vzpx, &schema::f_vzpx.winform, 4,
                             schema::f_vzpx.fieldIndex(QStringLiteral("vz_cod"))};
    if (letter == QLatin1String("E"))
        return RelationKind {&schema::f_expx, &schema::f_expx.winform, 5,
                             schema::f_expx.fieldIndex(QStringLiteral("ex_cod"))};
    if (letter == QLatin1String("M"))
        return RelationKind {&schema::f_makpx, &schema::f_makpx.winform, 5,
                             schema::f_makpx.fieldIndex(QStringLiteral("ma_cod"))};
    return std::nullopt;
}

QString errorText(const FieldMapRow& row, const QString& target, const QString& why)
{
    return QStringLiteral("error in expressie : ") + target + QLatin1Char('/') + row.informnr.trimmed()
        + QStringLiteral("\r\r") + why;
}

} // namespace

void RepairLink::raise(const QString& event, const QString& code)
{
    events_.events.push_back({event, code, Value(code), {}});
}

void RepairLink::decode(const QString& file, bool vin, bool noCalculation)
{
    readReply(file, vin, noCalculation);
    if (!vin && showResult)
        showResult(file);
}

void RepairLink::readReply(const QString& file, bool vin, bool noCalculation)
{
    routines::notice(QStringLiteral("Bezig met inlezen informex"));
    if (file.isEmpty() || !QFile::exists(file)) {
        note(QStringLiteral("Bestand niet gevonden"), dossiernr_);
        return;
    }
    const QString name = QFileInfo(file).fileName();
    const QString kept = makeStampFolder(QDir(dossierFolder_).filePath(QStringLiteral("Informex/Receive")), now(),
                                         name + QStringLiteral("-D"));
    if (!kept.isEmpty())
        QFile::copy(file, QDir(kept).filePath(name));
    if (const QString refused = splitReply(file, {}, records_); !refused.isEmpty()) {
        note(refused + QStringLiteral(" (") + QDir::toNativeSeparators(file) + QLatin1Char(')'), dossiernr_);
        return;
    }
    {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            logRead(session_, {{}, QStringLiteral("READ"), QString::fromLatin1(f.readAll()), now(), user});
    }
    changes_.clear();
    const auto moveChanges = [this] {
        changes_.insert(changes_.end(), recordChanges_.begin(), recordChanges_.end());
        recordChanges_.clear();
    };
    for (size_t i = 0; i < records_.size(); ++i) {
        ReplyRecord& r = records_[i];
        if (isList(r, 9, "S") && i + 1 < records_.size() && isList(records_[i + 1], 9, "R")) {
            ReplyRecord* processing = processingListOf(records_, i + 1);
            const QString code
                = decodeRecord(records_[i + 1], false, r.data, processing ? processing->data : QString());
            if (code.toLongLong() > 0) {
                r.dossier = code;
                records_[i + 1].dossier = code;
                if (processing)
                    processing->dossier = code;
            }
            ++i;
            moveChanges();
        } else if (isList(r, 9, "R")) {
            decodeRecord(r, false, {}, {});
            moveChanges();
        }
        routines::notice(QStringLiteral("Bezig met inlezen informex (%1 %)").arg((i + 1) * 100 / records_.size()));
    }
    for (size_t i = 0; i < records_.size();) {
        const ReplyRecord& r = records_[i];
        if (r.type == QLatin1String("R") || (isList(r, 9, "S") && noCalculation) || identificationOnly(r))
            records_.erase(records_.begin() + static_cast<qsizetype>(i));
        else
            ++i;
    }
}

bool RepairLink::relation(const FieldMapRow& row, const QString& target, const Value& before)
{
    const auto kind = relationKind(row.infrelatie.trimmed().toUpper());
    if (!kind)
        return true;
    Evaluator eval(record_);
    const QString field = fieldOfTarget(target);
    const QString key = padded(record_.text(field), kind->width);
    routines::PrivateArea area(session_, *kind->table);
    area->setOrder(kind->byNumber->index);
    if (!key.trimmed().isEmpty() && area->seek(key, true)) {
        eval.assign(target, area->current().value(kind->code));
        return true;
    }
    if (kind->table == &schema::f_makpx) {
        // A broker met for the first time is added under his number, unless another broker has that code.
        const schema::FMakpx& ma = schema::f_makpx;
        const QString code = zeroPadded(key, 6);
        area->setOrder(ma.code.index);
        if (!key.trimmed().isEmpty() && !area->seek(code, true)) {
            data::Record broker(ma);
            broker.set(ma.ma_cod, code);
            broker.set(ma.ma_nam, blocks_.brokerName);
            broker.set(ma.ma_tel, blocks_.brokerPhone);
            broker.set(ma.ma_nrwinform, key.trimmed());
            area->appendRecord(broker);
            eval.assign(target, code);
            return true;
        }
    }
    eval.assign(target, before);
    recordChanges_.push_back(
        {{}, row.oms, {}, QStringLiteral("ERROR informexnr niet gevonden : ") + key, true, row.informnr.trimmed()});
    return false;
}

QString RepairLink::decodeRecord(ReplyRecord& reply, bool create, const QString& calculationList,
                                 const QString& processingList)
{
    recordChanges_.clear();
    stored_.clear();
    blocks_ = {};
    const size_t firstEvent = events_.events.size();

    // The project the reply belongs to: the one last prepared, or none.
    bool isNew = true;
    QString code = QStringLiteral("-1");
    record_ = ClaimRecord(data::Record(pj));
    if (!dossiernr_.isEmpty()) {
        routines::PrivateArea projects(session_, pj);
        projects->setOrder(pj.code);
        if (!projects->seek(padded(dossiernr_, 8), true)) {
            note(QStringLiteral("Dossier corrupt : ") + dossiernr_, dossiernr_);
            return {};
        }
        record_ = ClaimRecord(projects->current());
        isNew = false;
        code = dossiernr_;
    }
    reply.dossier = code;

    const QStringList lines = replyLines(reply.data);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = fieldLine(lines, i);
        switch (blockNumber(lines[i])) {
        case 1:
            blocks_.received = replyDate(at(line, 12, 17).trimmed(), today);
            break;
        case 4:
            blocks_.brokerName = at(line, 75, 104).trimmed();
            break;
        case 5:
            blocks_.brokerPhone = at(line, 34, 43).trimmed();
            break;
        case 6:
            if (isNew && !at(line, 52, 65).trimmed().isEmpty())
                blocks_.ownNumber = zeroPadded(at(line, 52, 65), 6);
            break;
        case 23:
            blocks_.waiting = replyDate(at(line, 50, 55).trimmed(), today);
            break;
        case 28:
            record_.setValue(QStringLiteral("ph_derde"),
                             replyNumber(at(line, 11, 16)).value_or(Decimal(0)) > Decimal(0));
            break;
        default:
            break;
        }
    }

    Evaluator eval(record_);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = fieldLine(lines, i);
        const int block = blockNumber(lines[i]);
        for (const FieldMapRow& row : map_) {
            if (!row.importRow || row.blok != block)
                continue;
            const QString target = row.target();
            try {
                if (!eval.holds(row.impiff))
                    continue;
                const QString field = fieldOfTarget(target);
                if (field.isEmpty() || !record_.has(field))
                    throw Error(ErrorKind::Missing, QStringLiteral("Veld onbekend : ") + target);
                const Value before = record_.value(field);
                const QString raw = at(line, row.vanpos, row.totpos);
                const auto value = converted(before, raw, today);
                if (!value) {
                    // What cannot be read is left as it was; the rest of the record is stored.
                    const QString why = QStringLiteral("Ongeldige waarde voor ") + row.oms.trimmed()
                        + QStringLiteral(" (") + row.informnr.trimmed() + QStringLiteral(") : '") + raw.trimmed()
                        + QLatin1Char('\'');
                    note(why, isNew ? QString() : code);
                    recordChanges_.push_back({{}, row.oms, {}, why, true, row.informnr.trimmed()});
                    continue;
                }
                if (raw.trimmed().isEmpty() && !row.infupdleeg)
                    continue;
                eval.assign(target, *value);
                if (!row.impfunctie.isEmpty()) {
                    QString function = row.impfunctie;
                    if (const qsizetype dollar = function.indexOf(QLatin1Char('$')); dollar >= 0)
                        function.replace(dollar, 1, target);
                    eval.assign(target, eval.evaluate(function));
                }
                if (!relation(row, target, before))
                    continue;
                stored_.insert(field);
                const Value after = record_.value(field);
                if (!isNew && changeText(before) != changeText(after))
                    recordChanges_.push_back(
                        {{}, row.oms, changeText(before), changeText(after), false, row.informnr.trimmed()});
            } catch (const std::exception& e) {
                note(errorText(row, target, QString::fromUtf8(e.what())), isNew ? QString() : code);
            }
        }
    }

    for (Change& c : recordChanges_)
        c.dossier = code;
    if (!isNew) {
        bool changed = false;
        for (const Change& c : recordChanges_) {
            if (c.error)
                continue;
            if (c.informex == QLatin1String("98")) {
                // A text arrives in lower case, a flag as J.
                if (c.newValue.startsWith(QLatin1Char('y')) || c.newValue == QLatin1String("J")) {
                    raise(QStringLiteral("XSL"), code);
                    record_.setValue(QStringLiteral("ph_informex_datum_update"), now());
                }
            } else if (!changed) {
                changed = true;
                record_.setValue(QStringLiteral("ph_informex_datum_update"), now());
                raise(QStringLiteral("XWZ"), code);
            }
        }
    }
    // The platform gives rates; the project keeps hours. Only a rate this record brought is turned into hours.
    const auto hours = [this](const char* rate, const char* amount) {
        const QString field = QString::fromUtf8(rate);
        const Decimal r = record_.value(field).number();
        if (stored_.contains(field) && r != Decimal(0))
            record_.setValue(field, record_.value(QString::fromUtf8(amount)).number() / r);
    };
    hours("ph_uurlkt", "ph_inf_bedrag_divuren");
    hours("ph_uursdw", "ph_inf_bedrag_spuiten");

    if (isNew) {
        try {
            data::Transaction tx(session_.database(), data::Transaction::Whole);
            writeWaiting(reply, calculationList, processingList);
            if (create)
                logRead(session_, {code, QStringLiteral("READ"), reply.data, now(), user});
            tx.commit();
        } catch (const Error& e) {
            note(e.message());
            recordChanges_.clear();
            return {};
        }
        recordChanges_.clear();
        return blocks_.ownNumber.isEmpty() ? code : blocks_.ownNumber;
    }
    if (!storeProject(code, reply, calculationList, processingList)) {
        // Nothing was stored: no letters go out for it.
        events_.events.resize(firstEvent);
        recordChanges_.clear();
        return {};
    }
    return code;
}

bool RepairLink::storeProject(const QString& code, const ReplyRecord& reply, const QString& calculationList,
                              const QString& processingList)
{
    routines::PrivateArea projects(session_, pj);
    projects->setOrder(pj.code);
    if (!projects->seek(padded(code, 8), true) || !projects->tryLock()) {
        note(QStringLiteral("Dossier corrupt : ") + code, code);
        return false;
    }
    raise(QStringLiteral("XOD"), code);
    try {
        data::Transaction tx(session_.database(), data::Transaction::Whole);
        projects->gather(record_.main());
        projects->commit();
        logRead(session_, {code, QStringLiteral("READ"), reply.data, now(), user});
        if (!calculationList.isEmpty())
            logRead(session_, {code, QStringLiteral("LIST 9S"), calculationList, now(), user});
        if (!processingList.isEmpty())
            logRead(session_, {code, QStringLiteral("LIST 99L"), processingList, now(), user});
        tx.commit();
    } catch (const Error& e) {
        projects->revert();
        projects->unlock();
        note(QStringLiteral("Dossier corrupt : ") + code + QStringLiteral(" (") + e.message() + QLatin1Char(')'), code);
        return false;
    }
    projects->unlock();
    return true;
}

void RepairLink::writeWaiting(const ReplyRecord& reply, const QString& calculationList, const QString& processingList)
{
    const schema::DossiersWacht& dw = schema::dossiers_wacht;
    data::Record r(dw);
    const auto text = [this](const char* f) { return record_.text(QString::fromUtf8(f)); };
    const auto value = [this](const char* f) { return record_.value(QString::fromUtf8(f)); };
    r.set(dw.dw_datum_in, blocks_.waiting.isValid() ? blocks_.waiting : blocks_.received);
    r.set(dw.dw_datum, value("ph_dong").date());
    r.set(dw.dw_klant_naam, text("ph_klnam"));
    r.set(dw.dw_wagen_merk, text("ph_merk"));
    r.set(dw.dw_wagen_plaat, text("ph_nrpl"));
    r.set(dw.dw_informex_nr, Decimal(text("ph_inform_nr").toLongLong()));
    // The fields the waiting reply keeps under the project's own names.
    for (const char* same :
         {"wagen_buiten_gebruik", "schade_punten", "btw_6", "btw_terugvorderbaar", "wagen_inbraak",
          "wagen_voorgaande_schade", "foto_expertise", "slepen", "slepen_bedrag", "voorl_herst", "voorl_herst_bedrag"})
        r.setValue(QStringLiteral("dw_") + QString::fromUtf8(same),
                   record_.value(QStringLiteral("ph_") + QString::fromUtf8(same)));
    r.set(dw.dw_technische_controle, text("ph_technische_controle").mid(1));
    r.set(dw.dw_expert_dossiernr, text("ph_expdos"));
    r.set(dw.dw_vzm_dossiernr, text("ph_vzdosnr"));
    r.set(dw.dw_vzm_polisnr, text("ph_polnr"));
    r.set(dw.dw_derde_betaler, value("ph_derde").logical());
    r.set(dw.dw_afgesloten, value("ph_informex_afgesloten").logical());
    r.set(dw.dw_aantal_fotos, value("ph_informex_aantal_fotos").number());
    r.set(dw.dw_bedrag_spuiten, value("ph_inf_bedrag_spuiten").number());
    r.set(dw.dw_bedrag_divuren, value("ph_inf_bedrag_divuren").number());
    r.set(dw.dw_bedrag_wis, value("ph_inf_bedrag_wis").number());
    r.set(dw.dw_bedrag_divmat, value("ph_inf_bedrag_divmat").number());
    r.set(dw.dw_bedrag_totaal, value("ph_off").number());
    r.set(dw.dw_expert, text("ph_expev"));
    r.set(dw.dw_makelaar, text("ph_mak"));
    if (!blocks_.ownNumber.isEmpty()) {
        routines::PrivateArea projects(session_, pj);
        projects->setOrder(pj.code);
        if (projects->seek(padded(blocks_.ownNumber, 8), true))
            r.set(dw.dw_dossier, blocks_.ownNumber);
    }
    {
        routines::PrivateArea insurers(session_, schema::f_vzpx);
        insurers->setOrder(schema::f_vzpx.code);
        if (!text("ph_vzm").isEmpty() && insurers->seek(padded(text("ph_vzm"), 6), true)) {
            r.set(dw.dw_vzm, insurers->current()[schema::f_vzpx.vz_cod]);
            r.set(dw.dw_naam_lastgever, insurers->current()[schema::f_vzpx.vz_nam]);
        } else {
            r.set(dw.dw_naam_lastgever, text("ph_vzm"));
        }
    }
    if (const QString chassis = text("ph_chassis").toUpper(); !chassis.isEmpty()) {
        routines::PrivateArea vehicles(session_, schema::f_plpx);
        vehicles->setOrder(schema::f_plpx.chassis.index);
        if (vehicles->seek(padded(chassis, 20), true)) {
            r.set(dw.dw_wagen, vehicles->current()[schema::f_plpx.pl_code]);
            r.set(dw.dw_klant, vehicles->current()[schema::f_plpx.pl_klt]);
        }
    }
    addWaitingReply(session_, std::move(r), reply.data, calculationList, processingList);
}

std::vector<Change> RepairLink::simulate(const QString& recordText)
{
    recordChanges_.clear();
    record_ = ClaimRecord(data::Record(pj));
    Evaluator eval(record_);
    const QStringList lines = replyLines(recordText);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = fieldLine(lines, i);
        for (const FieldMapRow& row : map_) {
            if (!row.importRow || row.blok != blockNumber(lines[i]))
                continue;
            const QString target = row.target();
            try {
                const QString field = fieldOfTarget(target);
                const auto value = converted(record_.value(field), at(line, row.vanpos, row.totpos), today);
                if (!value)
                    continue;
                eval.assign(target, *value);
                if (!row.impfunctie.isEmpty()) {
                    QString function = row.impfunctie;
                    if (const qsizetype dollar = function.indexOf(QLatin1Char('$')); dollar >= 0)
                        function.replace(dollar, 1, target);
                    eval.assign(target, eval.evaluate(function));
                }
                if (const QString after = changeText(record_.value(field)); !after.isEmpty())
                    recordChanges_.push_back({{}, row.oms, {}, after, false, row.informnr.trimmed()});
            } catch (const std::exception& e) {
                note(errorText(row, target, QString::fromUtf8(e.what())));
            }
        }
    }
    return recordChanges_;
}

void RepairLink::printlist(const QString& text, bool add, bool direct, const QString& dossier)
{
    lists_.add(text);
    if (add) {
        lists_.closeList();
        return;
    }
    // A later print starts from an empty list.
    if (const std::vector<ListLine> lines = lists_.take(); !lines.empty() && printLists)
        if (const QString why = printLists(lines, direct, dossier); !why.isEmpty())
            note(why, dossier);
}

} // namespace orv::claims
