// The code lists that combo boxes and routines share: rows of a text shown and a code stored.
//
//     lists().talen.text("F")        // "Frans     "
//     lists().find("tklstatus")      // by name, for stored combo definitions
//
// Each list is declared once with its rows; the system settings rebuild the few that follow them (VAT
// codes, price categories, hour types) and the dossier's tables rebuild the languages and order types.
#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::session {

struct CodeRow {
    QString text; // shown
    QString code; // stored; exact, a trailing blank included
    QString text2; // a third column where a list has one (the French weekday names)
};

class CodeLists;

class CodeList {
public:
    // `width`: every text is padded with blanks to that many characters (0 leaves the texts as written).
    CodeList(CodeLists* owner, const char* name, int width, std::initializer_list<CodeRow> rows);
    CodeList(const CodeList&) = delete;
    CodeList& operator=(const CodeList&) = delete;

    [[nodiscard]] const QString& name() const { return name_; }
    [[nodiscard]] const std::vector<CodeRow>& rows() const { return rows_; }
    [[nodiscard]] int size() const { return static_cast<int>(rows_.size()); }
    [[nodiscard]] const CodeRow& row(int i) const { return rows_.at(static_cast<size_t>(i)); }
    // The text of a code (exact match); empty when no row has it.
    [[nodiscard]] QString text(const QString& code) const;
    // Row index of a code, or -1.
    [[nodiscard]] int indexOf(const QString& code) const;
    [[nodiscard]] bool contains(const QString& code) const { return indexOf(code) >= 0; }
    [[nodiscard]] QStringList texts() const;
    [[nodiscard]] QStringList codes() const;

    void setRows(std::vector<CodeRow> rows);
    // The rows as declared.
    void reset();

private:
    QString name_;
    int width_;
    std::vector<CodeRow> declared_;
    std::vector<CodeRow> rows_;
};

class CodeLists {
public:
    CodeLists();
    CodeLists(const CodeLists&) = delete;
    CodeLists& operator=(const CodeLists&) = delete;

    // By name, any case; null when there is no such list.
    [[nodiscard]] const CodeList* find(const QString& name) const;
    [[nodiscard]] CodeList* find(const QString& name);
    [[nodiscard]] const std::vector<CodeList*>& all() const { return all_; }
    // Every list back to its declared rows.
    void reset();

    // The languages from table `taal` (upper-cased texts and codes), when it holds rows; else the built-in four.
    void loadLanguages(data::DataSession& session);
    // The order types from table `order_type`, in table order.
    void loadOrderTypes(data::DataSession& session);

private:
    friend class CodeList;
    std::vector<CodeList*> all_; // declared before the lists, which register themselves here

public:
    // The start-up lists.
    CodeList tdagen;
    CodeList tklstatus;
    CodeList talen;
    CodeList soort;
    CodeList fak;
    CodeList vznfak;
    CodeList vznpr;
    CodeList betaling;
    CodeList fakprj;
    CodeList uursrt;
    CodeList burg;
    CodeList geslacht;
    CodeList ttypeorder;
    CodeList tstatusorder;
    CodeList tprijs;

    // The application's lists.
    CodeList tMaanden;
    CodeList tKwartaal;
    CodeList tKlantSoort;
    CodeList tArtType;
    CodeList tBtwInf;
    CodeList tLogTypes;
    CodeList tDocumentOpmaak;
    CodeList tBetaling_kosten;
    CodeList tStatusOndernemingsnummer; // texts only
    CodeList Lades; // paper bins: code = the bin number

    // The system settings' lists.
    CodeList ttoeslag;
    CodeList tlvstatus;
    CodeList tbetwijze;
    CodeList tbetkost;
    CodeList tbetrubriek;
    CodeList tformule;
    CodeList tfrequentie;
    CodeList btwinf;
    CodeList tsrtkredlim;
    CodeList toffstatus;
    CodeList aard;
    CodeList tarttype;
    CodeList tbtw; // built from the VAT rates
    CodeList tpgk; // built from the price categories
    CodeList tprinters; // the workstation's printers
    CodeList tslave;
    CodeList tcommands;
    CodeList tbadge;
};

// The lists of this run.
CodeLists& lists();

} // namespace orv::session
