// Search by example, an add-on of a data form that binds to its record object: the form's fields take search
// values (and, by Ctrl+P, Ctrl+M, Ctrl+L, Ctrl+G, compare marks: from, below, empty, the default) in place of
// a record; saving ends the search with the values as a filter for the lookup, a print or an export. The
// form makes it when a search starts (the toolbar's Filter, Ctrl+F2 without a filter form, an opening with
// "-1"); a form that wants the print or the export says so beforehand.
//
//     searchByExample().allowPrintFilter = true;                       // the actions offer "Afdrukken"
//     searchByExample().nvexportfilter = [this](const QString& filter) { exportRows(filter); };
#pragma once

#include "platform/base/refusal.h"
#include "platform/base/value.h"

#include <QString>
#include <Qt>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace orv::framework {

class DataForm;

class SearchByExample {
public:
    explicit SearchByExample(DataForm& form) : form_(form) { }

    bool allowPrintFilter = false; // the search may end in a print
    bool allowExportFilter = false; // the search may end in an export, through nvexportfilter
    // The search ended in an export: the form exports the rows of the filter.
    std::function<void(const QString& filter)> nvexportfilter;
    // The compare marks typed, by field: "+" from, "-" below, "*" empty, "" default.
    std::map<int, QString> compareRec;

    // The fields take search values (a browsing form only).
    void start();
    // Back to browsing without searching.
    void leave();
    // The search values as a filter expression (".T." without any); the form shows its record again.
    QString makefilter();
    // Ends the search with its values as a filter: 1 locate, 2 print, 3 export.
    void nvsavefilter(int how = 1);
    // A compare mark key while a search value is typed: true when it was one.
    bool compareMark(int key, Qt::KeyboardModifiers mods);

private:
    DataForm& form_;
    // The hooks of the controls, put aside while they take search values.
    std::vector<std::pair<std::function<Refusal(const Value&)>, std::function<void()>>> hooks_;
};

} // namespace orv::framework
