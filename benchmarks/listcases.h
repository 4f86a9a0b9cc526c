// The office's list, print and statistics screens as the bench measures them: each case opens a screen by its
// name, makes the clerk's choices on it and prints it to a PDF file. Each subject's cases live in a file of
// their own (listcases_*.cpp).
#pragma once

#include "platform/base/value.h"
#include "platform/data/dictionary.h"

#include <QString>

#include <functional>
#include <vector>

namespace orv::ui {
class FormWindow;
}

namespace orv::bench {

struct Article {
    QString group, code;
};

// What the large firm holds that a case may choose, and the way a print form is sent to the case's file.
struct ListContext {
    QString customer; // who bought in 2025
    QString ordering; // who placed the last customer order not yet printed
    Article first; // the first article of the firm
    Article moved; // an article with stock movements
    // Prints a print form (a printing::PrintForm) to a PDF file, with the choices made on it.
    std::function<void(ui::FormWindow&)> print;
    // Prints a document range form (a printing::DocRangePrintForm) to a text file of its pages.
    std::function<void(ui::FormWindow&)> printRange;
};

struct ListCase {
    QString form; // the screen's name in the form registry
    std::vector<Value> args; // what it is opened with
    // The clerk's choices and the print; none for a screen that only shows (it is opened and painted).
    std::function<void(ui::FormWindow&)> choose;
    QString key; // list_..._ms, goal 1 s
};

// The first (or the last) value of a field in a table in the field's order, trimmed; empty when the table holds
// no row.
QString firstOf(const data::TableDef& table, const data::TextField& field);
QString lastOf(const data::TableDef& table, const data::TextField& field);

// Leaves the page of a list type (or the first field) for the OK button, as the clerk does before filling in the
// choices.
void backToOk(ui::FormWindow& f);

std::vector<ListCase> masterdataLists(const ListContext& c);
std::vector<ListCase> salesLists(const ListContext& c);
std::vector<ListCase> stockLists(const ListContext& c);
std::vector<ListCase> purchasingLists(const ListContext& c);
std::vector<ListCase> officeLists(const ListContext& c);

} // namespace orv::bench
