/*
 * Takes in an Informex reply: splits it into records, has them decoded into dossiers, files the
 * photos that came along, runs the resulting letter events and prints the lists.
 * ReplyReader::decode drives this in a fixed order around records_, which read fills and the later
 * steps work on and thin out. The reader also passes itself to the letter step as its link, so
 * getrecord, removerecord and printlist work on the same records. Printed text is gathered in
 * ListPages and laid out by listDocument.
 */
#include "claims/dispatcher.h"

#include "claims/link.h"
#include "office/letterform.h"
#include "platform/data/session.h"
#include "printing/preview_form.h"
#include "printing/printers.h"
#include "routines/host.h"
#include "routines/scoped.h"
#include "schema/claims.h"
#include "session/app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <utility>

namespace orv::claims {

namespace {

// A name taken from outside that stays inside its folder: no separators, no "." or "..".
bool safeName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}

} // namespace

report::Document listDocument(const std::vector<ListLine>& lines)
{
    // The platform's lines are up to 132 characters wide: a fixed-width type that fits them on an A4 page.
    constexpr double margin = 12;
    constexpr double lineHeight = 3.0;
    report::Document doc;
    doc.title = QStringLiteral("Informex lijsten");
    report::Style style;
    style.family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    style.points = 6.5;
    int listPage = -1;
    double y = 0;
    for (const ListLine& l : lines) {
        // A new page starts for the first line, when the list's own page number changes, or when
        // the line would run into the bottom margin. With margin 12 and line height 3 the last
        // line starts no lower than the page height less 15.
        if (doc.pages.empty() || l.page != listPage || y + lineHeight > doc.pages.back().height - margin) {
            report::Page page;
            // Pages are numbered through the whole document, so a list page that overflows takes
            // two numbers.
            page.number = static_cast<int>(doc.pages.size()) + 1;
            doc.pages.push_back(page);
            listPage = l.page;
            y = margin;
        }
        report::TextItem item;
        item.box = QRectF(margin, y, doc.pages.back().width - 2 * margin, lineHeight);
        item.text = l.line;
        item.style = style;
        doc.pages.back().items.emplace_back(std::move(item));
        y += lineHeight;
    }
    return doc;
}

QString printListLines(const std::vector<ListLine>& lines, int output, bool direct)
{
    const report::Document doc = listDocument(lines);
    // Output 2 is the preview on screen; it needs no printer and reports no error.
    if (output == 2) {
        printing::PreviewForm(doc).exec();
        return {};
    }
    printing::Printers& printers = printing::printers();
    report::PrinterOptions options;
    options.printer = printers.current;
    if (!direct) {
        const auto chosen = printers.choosePrinter(nullptr, printers.current);
        if (!chosen)
            return {};
        options.printer = *chosen;
        // The choice becomes the current printer, so a later direct print goes there as well.
        printers.current = *chosen;
    }
    QString error;
    if (!printers.print(doc, options, &error))
        return QStringLiteral("Probleem bij afdrukken van de Informex lijsten : ")
            + (error.isEmpty() ? QStringLiteral("printer is niet beschikbaar.") : error);
    return {};
}

void ListPages::add(const QString& text)
{
    for (QString line : replyLines(text)) {
        // A form feed at the start of a line opens the next page and is itself not printed. Lines
        // are cut at 250 characters.
        if (line.startsWith(QChar(12))) {
            ++page_;
            line.remove(0, 1);
        }
        lines_.push_back({page_, line.left(250)});
    }
}

std::vector<ListLine> ListPages::take()
{
    // Page numbers start over with each batch that is taken, and the exchange leaves lines_ empty
    // for the next one.
    page_ = 1;
    return std::exchange(lines_, {});
}

// Fills the public settings with their defaults; a caller can replace them before calling decode.
// The events_ queue is shared with the decoder, and decode later hands the same queue to letters.
ReplyReader::ReplyReader(data::DataSession& session, FieldMap map, QString dossierFolder)
    : session_(session), dossierFolder_(std::move(dossierFolder)), decoder_(session, std::move(map), events_)
{
    const LinkSettings settings = linkSettings();
    importFile = settings.importBestand;
    printCalculation = settings.printBerekening;
    decoder_.standaardExpert = settings.standaardExpert;
    // The qualifier is needed because the member of the same name hides the function.
    photoRoot = claims::photoRoot(dossierFolder_);
    user = session::app().user;
    letters = [](office::EventQueue& queue, office::ClaimsLink* link) { office::runClaimEvents(queue, link); };
    printLists = printListLines;
}

void ReplyReader::show(const QString& text)
{
    // Kept as well as displayed, so the messages of a run can be looked up afterwards.
    shown_.push_back(text);
    routines::message(text, 1);
}

QString ReplyReader::read(const QString& path, const QString& text)
{
    const QString result = splitReply(path, text, records_);
    // A failed split is returned without being logged, and a reply handed over as text, without a
    // path, is not logged either.
    if (!result.isEmpty() || path.isEmpty())
        return result;
    QFile f(path);
    QString content;
    // Latin-1 gives one character per byte, so the log holds the content without decoding losses.
    // A file that cannot be opened is logged with empty content.
    if (f.open(QIODevice::ReadOnly))
        content = QString::fromLatin1(f.readAll());
    logRead(session_, {{}, QStringLiteral("READ"), content, QDateTime::currentDateTime(), user});
    return {};
}

void ReplyReader::readWaiting()
{
    records_.clear();
    const schema::DossiersWacht& dw = schema::dossiers_wacht;
    routines::PrivateArea own(session_, dw);
    auto& area = *own;
    area.setOrder(-1);
    for (area.goTop(); !area.eof(); area.skip()) {
        const data::Record& r = area.current();
        if (!r[dw.dw_read])
            continue;
        // The S record must come directly before its R record, since decode recognises a pair by
        // that order.
        if (!r[dw.dw_list9s].isEmpty())
            records_.push_back({QStringLiteral("S"), 9, r[dw.dw_list9s], {}, {}});
        records_.push_back({QStringLiteral("R"), 9, r[dw.dw_record], {}, r[dw.dw_id].trimmed()});
    }
}

std::optional<office::ClaimsLink::Read> ReplyReader::getrecord(int n)
{
    // Records are numbered from 1: n = 1 reads records_[0], and a number outside the list gives no
    // value.
    if (n < 1 || n > static_cast<int>(records_.size()))
        return std::nullopt;
    const ReplyRecord& r = records_[static_cast<size_t>(n - 1)];
    return Read {r.dossier, r.data};
}

void ReplyReader::removerecord(int n)
{
    // The records behind it move up, so after removing number 2 the former number 3 is number 2. A
    // number outside the list is ignored.
    if (n >= 1 && n <= static_cast<int>(records_.size()))
        records_.erase(records_.begin() + (n - 1));
}

// With add the text is only collected as a closed list; without it, everything collected so far is
// printed in one go. The destination is the member output, which decode sets.
void ReplyReader::printlist(const QString& text, bool add, bool direct)
{
    lists_.add(text);
    if (add) {
        lists_.closeList();
        return;
    }
    // What is printed is not printed again with the next lists.
    if (const std::vector<ListLine> lines = lists_.take(); !lines.empty() && printLists)
        if (const QString why = printLists(lines, output, direct); !why.isEmpty())
            show(why);
}

void ReplyReader::moveChanges()
{
    // The decoder's changes are taken after each record and appended, so changes_ covers the whole
    // run; decode empties it at the start.
    const std::vector<Change> found = decoder_.takeChanges();
    changes_.insert(changes_.end(), found.begin(), found.end());
}

void ReplyReader::decodePhotos(const QString& replyPath)
{
    const QDir folder = QFileInfo(replyPath).absoluteDir();
    const QDir root(photoRoot);
    routines::PrivateArea d2Area(session_, schema::dossiers2);
    auto& d2 = *d2Area;
    d2.setOrder(schema::dossiers2.Inform);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The folder name carries the order number before the point; the point and the one
        // character after it are dropped. So 4711.1links gives order 4711 and type links, and a
        // name without a point has no type.
        const qsizetype point = name.indexOf(QLatin1Char('.'));
        const long long order = name.left(point < 0 ? name.size() : point).toLongLong();
        const QString type = point < 0 ? QString() : name.mid(point + 2);
        // The type becomes part of the target path, so a name that could lead out of the folder is
        // skipped with all its photos.
        if (!type.isEmpty() && !safeName(type))
            continue;
        QString target;
        data::Record key(schema::dossiers2);
        key.set(schema::dossiers2.ds_uinformopdrnr, order);
        if (order != 0 && d2.seek(d2.keyOf(schema::dossiers2.Inform, key), true))
            target = QStringLiteral("A") + d2.current()[schema::dossiers2.ds_code].trimmed();
        else
            target = QStringLiteral("I") + QString::number(order);
        QString into = root.filePath(target + QStringLiteral("/Informex"));
        if (!type.isEmpty())
            into += QLatin1Char('/') + type;
        QDir().mkpath(into);
        const QDir source(folder.filePath(name));
        for (const QString& photo : source.entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
            const QString to = QDir(into).filePath(QFileInfo(photo).fileName());
            // QFile::copy refuses to overwrite, so an earlier copy has to go first. A photo that
            // fails is reported and the rest still follow.
            QFile::remove(to);
            if (!QFile::copy(source.filePath(photo), to))
                show(QStringLiteral("Probleem bij kopieren van ") + QDir::toNativeSeparators(source.filePath(photo))
                     + QStringLiteral(" naar ") + QDir::toNativeSeparators(to));
        }
    }
}

void ReplyReader::decode(bool vin, bool noCalculation, const QString& path, const QString& dossierCode, int out)
{
    output = out;
    routines::notice(QStringLiteral("Bezig met inlezen informex"));
    const QString file = path.isEmpty() ? importFile : path;
    if (file.isEmpty() || !QFile::exists(file)) {
        show(QStringLiteral("Bestand niet gevonden"));
        return;
    }
    // The reply is copied to a time-stamped receive folder before it is read, so the copy exists
    // even when reading fails. Without a folder the copy is skipped and reading goes on.
    const QString stamp = makeStampFolder(QDir(dossierFolder_).filePath(QStringLiteral("Informex/Receive")),
                                          QDateTime::currentDateTime());
    if (!stamp.isEmpty())
        QFile::copy(file, QDir(stamp).filePath(QFileInfo(file).fileName()));
    if (const QString bad = read(file); !bad.isEmpty()) {
        show(bad);
        return;
    }
    changes_.clear();
    decoder_.user = user;
    decoder_.photoRoot = photoRoot;
    for (size_t i = 0; i < records_.size(); ++i) {
        ReplyRecord& r = records_[i];
        // An S list 9 directly followed by an R list 9 is handled as one pair. The references and
        // the processing pointer lead into records_, so nothing may be added or removed during
        // this loop.
        if (isList(r, 9, "S") && i + 1 < records_.size() && isList(records_[i + 1], 9, "R")) {
            ReplyRecord* processing = processingListOf(records_, i + 1);
            QString code = dossierCode;
            // A dossier code given by the caller takes the place of decoding for the pair; only a
            // code that reads as a number above 0 is written to the records.
            if (code.isEmpty())
                code = decoder_.decode(records_[i + 1], false, r.data, processing ? processing->data : QString(), vin);
            if (code.toLongLong() > 0) {
                r.dossier = code;
                records_[i + 1].dossier = code;
                if (processing)
                    processing->dossier = code;
            }
            moveChanges();
            // Steps over the R record just handled, which would otherwise be decoded a second time
            // on its own. The percentage follows: a pair at the start of four records shows 50.
            ++i;
        } else if (isList(r, 9, "R")) {
            decoder_.decode(r, false, {}, {}, vin);
            moveChanges();
        }
        routines::notice(QStringLiteral("Bezig met inlezen informex (%1 %)").arg((i + 1) * 100 / records_.size()));
    }
    // The preview shows the calculation regardless of the setting and of noCalculation; other
    // output needs the setting on and noCalculation off.
    const bool printCalc = output == 2 || (printCalculation && !noCalculation);
    for (size_t i = 0; i < records_.size();) {
        const ReplyRecord& r = records_[i];
        const bool calc = isList(r, 9, "S");
        if (r.type == QLatin1String("R") || (calc && !printCalc) || identificationOnly(r))
            records_.erase(records_.begin() + static_cast<qsizetype>(i));
        else
            ++i;
    }
    // A vin run ends here, with changes_ and the remaining records filled but no photos, letters
    // or prints.
    if (vin)
        return;
    decodePhotos(file);
    events_.logWordDocs = true;
    if (letters)
        letters(events_, this);
    bool any = false;
    for (const ReplyRecord& r : records_) {
        printlist(r.data, true, true);
        any = true;
    }
    // The lists were only collected in the loop; this call sends them together as one job, without
    // asking for a printer.
    if (any)
        printlist({}, false, true);
}

} // namespace orv::claims
