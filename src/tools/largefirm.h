// The large firm for benchmarks: the sample dossier grown to 200,000 articles (200 variant groups of five
// variants among them), 50,000 customers and 1,000,000 invoice-history lines (with their 200,000 or so
// invoice headers), and what such a firm holds after three years: 1,000 finished products and 30,000
// customer orders of them with their component lines, 6,000 purchase orders with their lines and receipts,
// price requests for the projects, a year of 50,000 cash tickets, two year-end inventories, a year of hours
// of 28 workers, 15,000 intervention sheets, and the stock movements of receipts and tickets. The rows are
// generated, the same every time, and written in batches of prepared multi-row inserts, one transaction per
// batch.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace orv::tools {

struct LargeFirmOptions {
    QString dossierFolder;
    QString templateFolder;
    QString programFolder;
    QString serverTarget; // "postgres:<conninfo>", or empty for SQLite in DATA
    double scale = 1.0; // a fraction of the full size, for tests: 0.001 gives 200 articles
};

struct LargeFirmStep {
    QString table;
    qint64 rows = 0;
    qint64 milliseconds = 0;
};

struct LargeFirmReport {
    std::vector<LargeFirmStep> steps; // the sample dossier, then each generated table
    qint64 milliseconds = 0;
};

// Makes the dossier; refuses (Error Invalid) a folder that holds one. `progress` gets each step when done.
LargeFirmReport makeLargeFirm(const LargeFirmOptions& options,
                              const std::function<void(const LargeFirmStep&)>& progress = {});

// The full-size counts times `scale`, each at least 1.
struct LargeFirmSize {
    qint64 articles, customers, lines;
};
LargeFirmSize largeFirmSize(double scale);

// The version of what makeLargeFirm writes, raised whenever the rows it makes change: a large firm kept from
// an older version is made again.
int largeFirmVersion();

} // namespace orv::tools
