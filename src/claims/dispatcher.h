// The reading of a whole reply file: its dated copy, the records read, every dossier record decoded with
// the calculation and processing lists that belong to it, the received photos filed under their dossiers,
// the letters of the events and the print of the lists that are left.
#pragma once

#include "claims/reply.h"
#include "office/letters.h"
#include "platform/report/document.h"

#include <functional>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::claims {

// One printed line of the platform's lists, with its page.
struct ListLine {
    int page = 1;
    QString line;
};

// The lines of the platform's lists gathered for one print. Each list goes on from the page where the
// last one ended, unless that one was closed; a line that begins with a form feed starts the next page.
class ListPages {
public:
    // Adds the lines of a list, each cut to 250 characters; the form feed is not kept.
    void add(const QString& text);
    // The next list starts on the page after the last one of this list.
    void closeList() { ++page_; }
    // The lines gathered, leaving none: the next print starts on page 1.
    std::vector<ListLine> take();

private:
    std::vector<ListLine> lines_;
    int page_ = 1;
};

// The collected lines as a document: a page per page number (one that runs over the sheet goes on to the
// next), in a fixed-width type.
report::Document listDocument(const std::vector<ListLine>& lines);
// Prints the collected lines: on the screen (output 2), straight to the current printer (direct), or to the
// printer the user chooses (nothing when the choice is cancelled). Why nothing was printed, or empty.
QString printListLines(const std::vector<ListLine>& lines, int output, bool direct);

class ReplyReader : public office::ClaimsLink {
public:
    // The reply file, the automatic print of calculations, the default expert, the photo root and the user
    // come from the dossier's settings and the program.
    ReplyReader(data::DataSession& session, FieldMap map, QString dossierFolder);

    // Reads a file (or, without a path, the given text) into the records; an empty text or why not.
    QString read(const QString& path, const QString& text = {});
    // Fills the records from the waiting replies chosen to be read.
    void readWaiting();
    // The whole reading of a reply file (the setting's file when `path` is empty). `output` 2 is the screen.
    void decode(bool vin, bool noCalculation, const QString& path, const QString& dossierCode, int output);
    // Files the photos in the folders beside the reply file under their dossiers.
    void decodePhotos(const QString& replyPath);

    std::optional<Read> getrecord(int n) override;
    void removerecord(int n) override;
    void printlist(const QString& text, bool add, bool direct) override;

    [[nodiscard]] std::vector<ReplyRecord>& records() { return records_; }
    [[nodiscard]] const std::vector<Change>& changes() const { return changes_; }
    [[nodiscard]] const QStringList& shown() const { return shown_; }
    [[nodiscard]] office::EventQueue& events() { return events_; }
    [[nodiscard]] DossierDecoder& decoder() { return decoder_; }

    QString importFile; // the reply file the transfer leaves
    bool printCalculation = false; // print the calculation list of a reply
    QString photoRoot; // the root of dossier photos
    QString user;
    int output = 1;
    // The letters of the queued events; by default the claim-dossier letters' event run.
    std::function<void(office::EventQueue&, office::ClaimsLink*)> letters;
    // Prints the collected lists (output 2 the screen, else the printer, direct or after the printer choice);
    // why nothing was printed, or empty.
    std::function<QString(const std::vector<ListLine>& lines, int output, bool direct)> printLists;

private:
    void show(const QString& text);
    void moveChanges();

    data::DataSession& session_;
    QString dossierFolder_;
    office::EventQueue events_;
    DossierDecoder decoder_;
    std::vector<ReplyRecord> records_;
    std::vector<Change> changes_;
    ListPages lists_;
    QStringList shown_;
};

} // namespace orv::claims
