// The print run behind OK and the outputs it calls: printer (or the document flow), screen, file, mail.
#include "platform/base/error.h"
#include "platform/os/process.h"
#include "platform/report/engine.h"
#include "platform/report/output.h"
#include "platform/ui/messages.h"
#include "printing/config.h"
#include "printing/docflow.h"
#include "printing/prepare.h"
#include "printing/preview_form.h"
#include "printing/printers.h"
#include "printing/printform.h"
#include "routines/files.h"
#include "routines/registry.h"
#include "routines/workareas.h"
#include "schema/numbering.h"
#include "session/app.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace orv::printing {

namespace {

using schema::nrpx;

// The master row of a counter code: its letterhead and archive flags and its mail texts.
std::optional<data::Record> counterRow(data::DataSession& session, const QString& code)
{
    // A blank code has no master row. Callers then leave their letterhead setting as it was and
    // take the document as not archived.
    if (code.trimmed().isEmpty())
        return std::nullopt;
    auto& n = session.select(nrpx);
    // Taken before the order and the position of the area change, since the lookup walks an area
    // the session shares.
    data::SavedState keep(n);
    n.setOrder(nrpx.NrCod);
    // Several rows can carry the same code, so the walk goes on from the first match until the
    // code changes or a master row turns up. With two rows of one code, the first not flagged and
    // the second flagged nr_master, the second is returned; with neither flagged there is no
    // result.
    for (bool found = n.seek(code.trimmed().toUpper(), true); found && !n.eof(); n.skip(1)) {
        if (n[nrpx.nr_cod].trimmed().compare(code.trimmed(), Qt::CaseInsensitive) != 0)
            break;
        if (n[nrpx.nr_master])
            return n.current();
    }
    return std::nullopt;
}

// One row of an area: the print of the current record only.
class OneRow : public report::RowSource {
public:
    // area_ and rows_ stand on the same work area: first() moves area_ to the record, and rows_
    // then reads its fields there. A record that cannot be found leaves done_ true, so the run has
    // no rows.
    OneRow(data::Area& area, qint64 recno) : area_(area), rows_(area), recno_(recno) { }
    void first() override { done_ = !area_.goTo(recno_); }
    // The end is only marked and the area stays where it is, so the fields of the one row can
    // still be read after it, for instance by a closing band.
    void next() override { done_ = true; }
    [[nodiscard]] bool eof() const override { return done_; }
    [[nodiscard]] std::optional<Value> field(const QString& name) const override { return rows_.field(name); }
    [[nodiscard]] QStringList fieldNames() const override { return rows_.fieldNames(); }
    [[nodiscard]] Value value(int field) const override { return rows_.value(field); }

private:
    data::Area& area_;
    report::AreaRowSource rows_;
    qint64 recno_;
    bool done_ = false;
};

// The comparison ignores case and looks at the last suffix only: with "pdf", "list.PDF" stays as
// it is, while "list.v2" becomes "list.v2.pdf".
QString withExtension(const QString& name, const QString& extension)
{
    if (QFileInfo(name).suffix().compare(extension, Qt::CaseInsensitive) == 0)
        return name;
    return name + u'.' + extension;
}

} // namespace

// The last page counts only together with a first page. van 3 and tot 5 give pages 3 to 5, van 3
// and tot 0 give 3 to 999, and van 0 gives 1 to 9999 whatever tot holds.
std::pair<int, int> PrintForm::pageRange() const
{
    if (van <= 0)
        return {1, 9999};
    if (tot > 0)
        return {van, tot};
    return {van, 999};
}

// Tells whether there is anything to print; no cursor and a cursor without rows count the same. It
// leaves the cursor on its first row. A true result also guarantees printRun a cursor that is not
// null.
bool PrintForm::controle_data(data::Area* cursor)
{
    bool empty = cursor == nullptr;
    if (cursor) {
        cursor->goTop();
        empty = cursor->eof();
    }
    if (!empty)
        return true;
    // A text as first parameter keeps the message away; the false result is then the only sign
    // that nothing was printed.
    if (parameter(1).type() != ValueType::Text) {
        const bool french = session::app().language.toUpper() == u"F";
        ui::showMessage(
            session::app().tr(QStringLiteral("_SYSTEEM.NODATA"),
                              french ? QStringLiteral("Rien à imprimer") : QStringLiteral("Niets af te drukken")));
    }
    if (sluiten)
        requestClose();
    return false;
}

ReportRequest PrintForm::rapport_command(const QString& layoutFile, int firstPage, int lastPage)
{
    ReportRequest r;
    r.layout = layoutFile;
    r.labels = labels;
    // For labels the page range of the request keeps its defaults, so van and tot have no effect
    // on them.
    if (!labels) {
        r.firstPage = firstPage;
        r.lastPage = lastPage;
    }
    return r;
}

// With into, the pages go to that document and the one returned is empty: the caller then looks
// only at whether there is a result. print_bestand uses this to gather several reports in
// heldDocument_.
std::optional<report::Document> PrintForm::render(const ReportRequest& request, report::Document* into)
{
    report::Document document;
    report::DocumentSink sink(into ? *into : document);
    if (!render(request, sink))
        return std::nullopt;
    return document;
}

// All outputs that use the layout come through here. It loads the prepared layout, gathers rows,
// values and other tables, and lets the engine send pages to the sink. printAlias_ must be set
// beforehand. An Error is caught here, shown unless it is a cancellation, and becomes false, so
// callers just stop.
bool PrintForm::render(const ReportRequest& request, report::PageSink& sink)
{
    try {
        report::Layout layout = loadPreparedLayout(request.layout);
        // A summary keeps its detail bands in the layout but strips them of elements and height,
        // so that they take no room on the page. The change is to the layout in memory, not to the
        // file.
        if (request.summary) {
            for (report::Band& b : layout.bands) {
                if (b.kind == report::BandKind::Detail) {
                    b.elements.clear();
                    b.height = 0;
                }
            }
        }
        report::AreaRowSource allRows(*printAlias_);
        OneRow oneRow(*printAlias_, request.onlyRecord);
        report::RunData data;
        // A positive onlyRecord limits the run to that record; zero or less prints the whole area.
        // The cast gives both branches of the choice one pointer type.
        data.rows = request.onlyRecord > 0 ? static_cast<report::RowSource*>(&oneRow) : &allRows;
        data.alias = printAlias_->alias();
        data.values = runValues();
        // The order of the inserts decides who wins when a name occurs twice: the form's values
        // come after those of runValues, and the copy number comes after both.
        for (auto it = values.begin(); it != values.end(); ++it)
            data.values.insert(it.key(), it.value());
        data.values.insert(QStringLiteral("PV_Copie"), Value(copy_));
        data.arrays = arrays;
        report::ScriptEvaluator evaluator(routines);
        report::Engine engine(&evaluator);
        // The number of the last row takes a walk to the end: it is found for a layout that may show it.
        if (const auto read = engine.names(layout); !read || read->contains(QStringLiteral("pv_lastrec"))) {
            // Found once per run and kept, so further copies and flow rows skip the walk; printRun
            // clears it for a new cursor. It is the record number of the last row in the current
            // order, not a count of rows. The cursor goes back to the top because the walk left it
            // at the end.
            if (!lastRecno_) {
                printAlias_->goBottom();
                lastRecno_ = printAlias_->recno();
                printAlias_->goTop();
            }
            data.values.insert(QStringLiteral("PV_LastRec"), Value(*lastRecno_));
        }
        // The current rows of the form's other work areas, for "alias.field".
        std::vector<std::unique_ptr<report::AreaRowSource>> others;
        // data.tables holds bare pointers, so others has to keep the row sources alive until
        // engine.run has returned. The print cursor itself is left out, as it already supplies the
        // main rows.
        if (ownSession_) {
            for (const QString& alias : session().aliases()) {
                data::Area* a = session().find(alias);
                if (!a || a == printAlias_)
                    continue;
                others.push_back(std::make_unique<report::AreaRowSource>(*a));
                data.tables.insert(alias, others.back().get());
            }
        }
        // What the layout's expressions call may read, not write.
        const routines::ReadOnlyScope readOnly(QFileInfo(request.layout).fileName());
        report::RunOptions options;
        options.copy = copy_;
        options.firstPage = request.firstPage;
        options.lastPage = request.lastPage;
        engine.run(layout, data, sink, options);
    } catch (const Error& e) {
        if (e.kind() != ErrorKind::Cancelled)
            ui::showMessage(e.message(), ui::MessageType::Stop);
        return false;
    }
    return true;
}

// The whole document is laid out before the printer is addressed, so an error in the layout or its
// expressions sends no half document to paper.
bool PrintForm::printDocument(const ReportRequest& request, const QString& printer)
{
    auto document = render(request);
    if (!document)
        return false;
    report::PrinterOptions options;
    // A blank name means the default printer. The name is then replaced by the one isPrinter
    // finds; when it finds none, the name stays and the print call below decides.
    options.printer = printer.trimmed().isEmpty() ? printers().defaultPrinter() : printer.trimmed();
    if (const QString installed = isPrinter(options.printer); !installed.isEmpty())
        options.printer = installed;
    QString error;
    if (!printers().print(*document, options, &error)) {
        // An empty error and the standard "not available" text are both turned into the message in
        // the user's language; any other error text is shown as it came. Without announcePrinter_
        // the failure is told by the result alone.
        const QString unavailable = QStringLiteral("Probleem bij afdrukken : printer is niet beschikbaar.");
        if (error.isEmpty() || error == unavailable)
            error = session::app().language.toUpper() == u"F" ? QStringLiteral("Erreur : Imprimante pas dipsonible.")
                                                              : unavailable;
        if (announcePrinter_)
            ui::showMessage(error, ui::MessageType::Warning);
        return false;
    }
    return true;
}

// Prints the document once for each flow row that gets copies, on the printer and tray of that
// row's paper kind. The vectors where, rowCopies, available and counts share the index of
// curPrtDefDc, so none of them may skip a row.
bool PrintForm::printFlow(const ReportRequest& request, const QString& layoutCopy, int copiesToSpread)
{
    std::vector<std::optional<PaperPrinter>> where;
    std::vector<int> rowCopies;
    std::vector<bool> available;
    for (const FlowRow& row : curPrtDefDc) {
        where.push_back(paperKindPrinter(session(), machine(), row.id));
        rowCopies.push_back(row.copies);
        available.push_back(where.back().has_value());
    }
    if (std::none_of(available.begin(), available.end(), [](bool b) { return b; })) {
        ui::showMessage(QStringLiteral("Ongeldige printer"));
        return false;
    }
    // A row without a printer has an empty entry in where, and the loop reads where[i] for every
    // row with a positive count. This relies on spreadCopies giving such rows 0.
    const std::vector<int> counts = spreadCopies(rowCopies, available, copiesToSpread);
    int printed = 0;
    // copy_ numbers the rows that print, not the sheets. With counts 2, 0 and 1 the first row
    // prints as copy 1, the second is skipped and the third prints as copy 2.
    copy_ = 1;
    for (size_t i = 0; i < curPrtDefDc.size(); ++i) {
        if (counts[i] <= 0)
            continue;
        // The previous document has moved the cursor, so each row starts again at the top.
        // RapSetPRT then sets up the same layout copy for this row's printer, and must do so
        // before printDocument loads it. A failing row ends the flow, but what earlier rows
        // printed stays printed.
        printAlias_->goTop();
        if (!RapSetPRT(layoutCopy, where[i]->printer, counts[i], where[i]->tray, curPrtDefDc[i].printheader, false, 0,
                       QStringLiteral("header")))
            return false;
        if (!printDocument(request, where[i]->printer))
            return false;
        ++printed;
        ++copy_;
    }
    return printed > 0;
}

// The code for e-mail goes before the document code. Without a master row printheader keeps the
// form's value; printRun puts the old value back after the run.
void PrintForm::letterheadForFile()
{
    const QString code = bestandscode_email.trimmed().isEmpty() ? bestandscode : bestandscode_email;
    if (const auto row = counterRow(session(), code))
        printheader = (*row)[nrpx.nr_emailheader];
}

// Runs one print from check to clean-up: rows are checked, the layout copied and prepared, the
// chosen output made once or per copy, and the form's state restored. The early returns come
// before anything is changed. Later failures only clear ok, so that they still pass through the
// restoring steps.
bool PrintForm::printRun(data::Area* cursor)
{
    Busy busy(*this);
    if (!cursor && ownSession_)
        cursor = session().current();
    if (!controle_data(cursor))
        return false;

    // Every print works on its own copy of the layout in the user's temporary folder.
    QString failed;
    const QString copy = copyLayout(layoutFileName(rapport.trimmed(), labels), tempFolder(), &failed);
    if (copy.isEmpty()) {
        ui::showMessage(QStringLiteral("Error tijdens kopieren rapport : ") + failed, ui::MessageType::Stop);
        return false;
    }

    // The work areas as the run found them come back at its end, whatever the outputs moved.
    const routines::DbfState areas = ownSession_ ? routines::setDBF(session()) : routines::DbfState();
    // What the run changes on the form for its outputs comes back at its end.
    const int workstationCopies = pcopies;
    const bool letterhead = printheader;

    // Copies: separate runs of one copy on paper with printcopies, else one run of all copies. A count of 0
    // is one copy.
    const int wanted = std::max(1, copies.value_or(pcopies));
    int runs = 1;
    int perRun = wanted;
    // With 3 wanted, printcopies gives three printer runs of one copy, so that each can show its
    // own PV_Copie; screen, file and mail get one run of one. Without printcopies, or with
    // docflow, it is one run of 3, which printFlow spreads over its rows.
    if (printcopies && !docflow) {
        runs = output_type == PrinterOutput ? wanted : 1;
        perRun = 1;
    }
    pcopies = perRun;
    announcePrinter_ = output_type == PrinterOutput;

    // Over the document flow each row prepares the layout for its own printer.
    const bool overFlow = output_type == PrinterOutput && docflow && !curPrtDefDc.empty();
    // The order of the tests matters: setprinter is not called without a driver or over the
    // document flow. If it fails, the loop below is skipped while the restoring after it still
    // takes place.
    bool ok = nodriver || overFlow || setprinter(copy);
    const auto [first, last] = pageRange();
    // Set before the first output, because render, printFlow and writeFlat all read printAlias_
    // instead of taking the cursor as an argument. The last record number belongs to the previous
    // cursor and must go with it.
    printAlias_ = cursor;
    lastRecno_.reset();
    cursor->goTop();

    bool made = false;
    // The first failing copy ends the loop: if copy 2 of 3 fails, copy 3 is not tried and the run
    // returns false.
    for (int n = 1; ok && n <= runs; ++n) {
        const ReportRequest request = rapport_command(copy, first, last);
        copy_ = n;
        switch (output_type) {
        case PrinterOutput:
            ok = docflow && !curPrtDefDc.empty() ? printFlow(request, copy, perRun) : printDocument(request, pprinter);
            // Three copies of a document are one document for the archive, so only the first
            // successful run is handed over.
            if (ok && n == 1 && !digitaal_archief_niet_aanmaken)
                log_digitaal_archief(request);
            break;
        case ScreenOutput:
            ok = print_scherm(request);
            break;
        case FileOutput:
            letterheadForFile();
            // An interactive run forgets the earlier file name, so that the chooser is asked
            // again. With a text as first parameter the caller's name is kept and used without
            // asking.
            if (parameter(1).type() != ValueType::Text)
                sel_outputfile.clear();
            // The layout was prepared before the letterhead for files was looked up, so it is
            // prepared once more with printheader as it is now. The mail output does the same.
            ok = setprinter(copy) && print_bestand(request);
            break;
        case MailOutput:
            // A letterhead choice set for mail goes before the one in the master row. Destination
            // and type are then fixed to a mailed PDF, whatever was chosen on the form.
            if (email_printheader)
                printheader = *email_printheader;
            else
                letterheadForFile();
            sel_outputdestination = QStringLiteral("E");
            sel_outputtype = QStringLiteral("PDF");
            ok = setprinter(copy) && print_bestand(request);
            if (ok && n == 1 && !digitaal_archief_niet_aanmaken)
                log_digitaal_archief(request);
            break;
        default:
            ok = false;
        }
        made = made || ok;
    }

    pcopies = workstationCopies;
    printheader = letterhead;
    // The default folder is the dossier's again (a printer driver or a save dialog may have moved it), and
    // the filter a data form handed over has served.
    if (const QString home = session::app().progdir(); !home.isEmpty())
        QDir::setCurrent(home);
    session::app().printFilter.clear();
    announcePrinter_ = true;
    try {
        routines::RestDBF(areas);
    } catch (const Error&) {
        // The area the run started in has gone with its output: nothing to bring back.
    }
    oemail.endRun();
    refreshOptions();
    // What the run held (its rows, pages and fonts) goes back to the system once the caller has let its
    // cursor go, at the next turn of the event loop.
    QTimer::singleShot(0, [] { os::releaseFreeMemory(); });
    // Closed after every run, whatever came of it: each failure has shown its message.
    if (sluiten)
        requestClose();
    return ok && made;
}

// exec holds this method until the preview closes, so the document it shows outlives it. However
// the user leaves the preview, the output counts as made.
bool PrintForm::print_scherm(const ReportRequest& request)
{
    auto document = render(request);
    if (!document)
        return false;
    PreviewForm preview(*document, this);
    preview.exec();
    return true;
}

// Writes the report to a file and delivers it. Destination "O" makes a temporary file and opens
// it, "E" makes a temporary file and mails it, others use a chosen name. There are three ways to
// write: STANDAARD from the fields, PDF page by page, and the rest from a complete document.
bool PrintForm::print_bestand(const ReportRequest& request, bool silent)
{
    // An unknown type falls back to the first entry, so types_ must hold at least one.
    const OutputType* type = &types_.front();
    for (const auto& t : types_)
        if (t.code.compare(sel_outputtype, Qt::CaseInsensitive) == 0)
            type = &t;
    const QString destination = sel_outputdestination.trimmed().toUpper();
    const QString base = QFileInfo(rapport.trimmed()).completeBaseName();
    // The save dialog proposes the document's name, in the folder of the setting or the user's documents.
    const QString folder = !config().filePath.isEmpty() && QDir(config().filePath).exists()
        ? config().filePath
        : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString proposed = QDir(folder).filePath((documentName.trimmed().isEmpty() ? base : documentName.trimmed())
                                                   + u'.' + type->extension);
    const bool quiet = silent || directcloseparameter;
    const auto fail = [&](const QString& error) {
        ui::showMessage(QStringLiteral("Error tijdens aanmaken ") + type->caption + QStringLiteral(" bestand : ")
                            + error,
                        ui::MessageType::Warning);
        return false;
    };
    // A name the user or the caller gave keeps its case; one this method makes is in small letters.
    const auto chosenName = [&]() -> QString {
        // A name already set goes before the chooser. An empty answer, from a cancelled choice or
        // no chooser at all, ends the print with false and no message.
        if (!sel_outputfile.trimmed().isEmpty())
            return sel_outputfile.trimmed();
        return config().chooseFile ? config().chooseFile(proposed, type->extension) : QString();
    };
    const auto replace = [&](const QString& file) {
        if (QFileInfo::exists(file) && !QFile::remove(file))
            return fail(QStringLiteral("%1 is in gebruik of kan niet worden vervangen").arg(file));
        return true;
    };

    // This type does not use the layout or the request: writeFlat puts out the fields of the print
    // cursor.
    if (type->code == u"STANDAARD") {
        QString file;
        if (destination == u"O")
            file = QDir(tempFolder()).filePath(routines::UniqueFileName(base).toLower() + u'.' + type->extension);
        else
            file = chosenName();
        if (file.isEmpty())
            return false;
        file = withExtension(file, type->extension);
        if (!replace(file) || !writeFlat(file))
            return false;
        if (destination == u"O")
            config().openFile(file);
        else if (!quiet)
            ui::showMessage(QStringLiteral("bestand aangemaakt : ") + file);
        return true;
    }

    // While a document is held, the name chosen for its first report stays in use: the user is not
    // asked again and the earlier file has already been removed.
    QString file = heldFile_;
    if (!heldDocument_) {
        if (destination == u"O")
            file = QDir(tempFolder()).filePath(routines::UniqueFileName(base).toLower());
        else if (destination == u"E")
            file = QDir(tempFolder())
                       .filePath(bijlage_naam.trimmed().isEmpty() ? base.toLower() : bijlage_naam.trimmed());
        else
            file = chosenName();
        if (file.isEmpty())
            return false;
        file = withExtension(file, type->extension);
        // Never a file of an earlier print under this name: it goes first, or nothing is written.
        if (!replace(file))
            return false;
    }
    auto output = report::fileOutput(type->code, file);
    if (!output) {
        ui::showMessage(QStringLiteral("Error tijdens aanroepen van ") + type->caption, ui::MessageType::Warning);
        return false;
    }
    // The pages are kept in memory and no file is written yet, though the result is true. Two
    // reports with this flag and a third without it end up as one file holding all three. A
    // failing report drops everything gathered so far.
    if (print_bestand_noeject) {
        if (!heldDocument_) {
            heldDocument_ = std::make_unique<report::Document>();
            heldFile_ = file;
        }
        if (!render(request, heldDocument_.get())) {
            heldDocument_.reset();
            heldFile_.clear();
            return false;
        }
        return true;
    }
    // A PDF file is painted page by page as the pages are laid out, so that a long list is never held whole.
    // One the run leaves unfinished is removed with its output.
    if (auto* pdf = dynamic_cast<report::PdfOutput*>(output.get()); pdf && !heldDocument_) {
        if (!render(request, *pdf))
            return false;
        if (!pdf->finish())
            return fail(pdf->errorText());
    } else {
        report::Document document;
        if (heldDocument_) {
            // The new pages are added to the held ones. The held state is cleared before the
            // result is looked at, so that a failure does not leave old pages for the next file.
            const bool rendered = render(request, heldDocument_.get()).has_value();
            document = std::move(*heldDocument_);
            heldDocument_.reset();
            heldFile_.clear();
            if (!rendered)
                return false;
        } else {
            auto rendered = render(request);
            if (!rendered)
                return false;
            document = std::move(*rendered);
        }
        if (!output->write(document))
            return fail(output->errorText());
    }
    // The mail goes out only after the file is complete, and its sending decides the result: a
    // mail not sent is a print not made.
    if (destination == u"E")
        return set_email(rapport) && oemail.sendMail(file);
    if (destination == u"B" && !quiet)
        ui::showMessage(QStringLiteral("Bestand aangemaakt : ") + file);
    if (destination == u"O")
        config().openFile(file);
    return true;
}

// Builds a layout in memory with a title band of field names and a detail band of values, and
// prints it to a workbook.
bool PrintForm::writeFlat(const QString& file)
{
    // One column per field of the print cursor, the field names in the first row.
    const data::TableDef& table = printAlias_->table();
    report::Layout layout;
    layout.name = QFileInfo(file).fileName();
    layout.page.paper = QStringLiteral("custom");
    layout.page.left = layout.page.right = 0;
    // Each field takes 40, with 210 as the least width: 3 fields need 120 and get 210, 10 fields
    // get 400. Without the growth the later columns would lie beyond the page.
    layout.page.width = std::max(210.0, 40.0 * table.fieldCount());
    report::Band title;
    title.kind = report::BandKind::Title;
    title.height = 5;
    report::Band detail;
    detail.kind = report::BandKind::Detail;
    detail.height = 5;
    for (int i = 0; i < table.fieldCount(); ++i) {
        const QString name = table.field(i).name;
        report::Element head;
        head.kind = report::ElementKind::Text;
        head.content = name;
        head.x = 40.0 * i;
        head.width = 38;
        head.height = 4;
        head.label = QStringLiteral("text ") + name;
        title.elements.push_back(head);
        // The copy keeps the content, position and width of the heading, so each value falls in
        // the column of its name. As a Field element the same content is the name of the field to
        // read.
        report::Element field = head;
        field.kind = report::ElementKind::Field;
        field.label = QStringLiteral("field ") + name;
        detail.elements.push_back(field);
    }
    layout.bands = {title, detail};
    report::AreaRowSource rows(*printAlias_);
    report::RunData data;
    data.rows = &rows;
    report::XlsxOutput out(file);
    QString error;
    if (!report::print(layout, data, out, {}, nullptr, &error)) {
        ui::showMessage(QStringLiteral("Error tijdens aanmaken Excel (flat) bestand : ") + error,
                        ui::MessageType::Warning);
        return false;
    }
    return true;
}

// Fills oemail for the document code before the mail is sent. The result is true even without a
// master row, so print_bestand goes on to sendMail.
bool PrintForm::set_email(const QString& layoutFile)
{
    (void)layoutFile;
    if (const auto row = counterRow(session(), bestandscode))
        printheader = (*row)[nrpx.nr_emailheader];
    oemail.getEmail(session(), bestandscode);
    return true;
}

// Hands the document to the archive when its master row asks for it and archiveEntry is set. The
// folder is made when it is missing, even for a code that is not archived. Nothing is returned, so
// trouble here does not undo a print that succeeded.
void PrintForm::log_digitaal_archief(const ReportRequest& request)
{
    (void)request;
    digitaal_archief_logging(QStringLiteral("start procedure digitaal archief *** print form"));
    digitaal_archief_logging(QStringLiteral("controle digitaal_archief directory"));
    const auto row = counterRow(session(), bestandscode);
    const bool archived = row && (*row)[nrpx.nr_quorvel_output];
    const QString folder = config().archiveInputDirectory.trimmed();
    if (!folder.isEmpty()) {
        bool ready = true;
        if (!QDir(folder).exists()) {
            digitaal_archief_logging(QStringLiteral("Aanmaken directory digitaal archief"));
            if (!QDir().mkpath(folder)) {
                digitaal_archief_logging(QStringLiteral("Fout tijdens het aanmaken van de directory"));
                ui::showMessage(QStringLiteral("Fout tijdens de creatie van de archief directory"),
                                ui::MessageType::Stop);
                ready = false;
            }
        }
        if (ready) {
            digitaal_archief_logging(QStringLiteral("Ophalen bestandscode"));
            if (archived && archiveEntry)
                archiveCopy(request, folder);
        }
    } else {
        digitaal_archief_logging(QStringLiteral("Document kan niet gearchiveerd worden.  De directory bestaat niet"));
        // Only a document that is to be archived tells that it cannot be.
        if (archived)
            ui::showMessage(QStringLiteral("Document kan niet gearchiveerd worden.  De directory bestaat niet !"));
    }
    digitaal_archief_logging(QStringLiteral("Einde logging"));
}

// Does nothing unless logging is switched on. The file is opened and closed again for each line,
// so the lines so far are on disk if a later step fails. When it cannot be opened the line is
// lost, but the notice is still shown.
void PrintForm::digitaal_archief_logging(const QString& text)
{
    if (!config().archiveLogging)
        return;
    const QString folder = config().archiveLoggingDirectory.trimmed().isEmpty()
        ? tempFolder()
        : config().archiveLoggingDirectory.trimmed();
    if (!QDir().mkpath(folder)) {
        ui::showMessage(QStringLiteral("Problemen tijdens het aanmaken van de log directory"));
        return;
    }
    QFile log(QDir(folder).filePath(QStringLiteral("digitaalArchief.txt")));
    if (log.open(QIODevice::Append)) {
        const QDateTime now = QDateTime::currentDateTime();
        const auto& app = session::app();
        log.write((now.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" - ")
                   + now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ") + app.workstation.trimmed() + u'#'
                   + app.user.trimmed() + QStringLiteral(" - ") + text + QStringLiteral("\r\n"))
                      .toUtf8());
    }
    ui::notice(text);
}

} // namespace orv::printing
