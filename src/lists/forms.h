// The screens of the office's lists: each binds its selections, builds its cursor (queries.h) and prints it.
//
//   prtstat2   "Afdrukken verkoopsstatistiek"      the sales statistics by month or week
//   prtart2    "Afdrukken artikels"                price, stock, margin, composition and special-price lists
//   prtprijs   "Afdrukken"                         the variants with their surcharge
//   prthist    "Historiek facturen"                the transferred invoice lines
//   bewart     "Voorraadbewegingen artikel"        one article's movements on screen
//   prtbew2    "Afdrukken lijst voorraadbewegingen" movements per article or per supplier
//   prtbew     "Lijst bewegingen artikel"          one article's movements
//   prtartst   "Artikelanalyse  volgens datums"    articles by their date of sale, change or creation
//   conlevb    "Leveringsbons"                     the notes of an order, customer or product
//   confact    "Facturen"                          their invoices and credit notes
#pragma once

#include "lists/queries.h"
#include "lists/variables.h"
#include "platform/ui/dialogs.h"
#include "printing/listprint.h"

namespace orv::ui {
class Grid;
}

namespace orv::lists {

class SalesStatisticsPrint : public printing::ListPrintForm {
public:
    SalesStatisticsPrint();

    QDate sel_dat;
    int sel_week = 0;
    QString sel_grc, sel_art, sel_klt;
    int sel_type = 1;

    [[nodiscard]] StatSelection selection() const;
    bool ok() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

protected:
    bool init() override;

private:
    Variables vars_ {"prtstat2_sel"};
};

class ArticleListPrint : public printing::ListPrintForm {
public:
    ArticleListPrint();

    QString sgroep, sel_artikel, stype, spgk, sel_taal, sel_klt;
    bool sel_minvrr = false;

    [[nodiscard]] ArticleSelection selection() const;
    bool ok() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

protected:
    bool init() override;

private:
    Variables vars_ {"prtart2_sel"};
};

class VariantPricePrint : public printing::ListPrintForm {
public:
    VariantPricePrint();

    QString prijsgroep;

    bool ok() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    Variables vars_ {"prtprijs_sel"};
};

class InvoiceHistoryPrint : public printing::PrintForm {
public:
    InvoiceHistoryPrint();

    QDate sel_dat;
    QString sel_klt, sel_grc, sel_art;

    ui::layout::Node selections() override;
    bool ok() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

protected:
    bool init() override;

private:
    Variables vars_ {"prthist_sel"};
};

class MovementListPrint : public printing::ListPrintForm {
public:
    MovementListPrint();

    QDate PV_DAT;
    QString PV_GRC, PV_ART, PV_LEV;

    bool ok() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

protected:
    bool init() override;

private:
    Variables vars_ {"prtbew2_sel"};
};

class ArticleMovementPrint : public printing::PrintForm {
public:
    ArticleMovementPrint();

    QDate PV_DAT;
    QString PV_GRC, PV_ART;

    ui::layout::Node selections() override;
    bool ok() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

protected:
    bool init() override;

private:
    Variables vars_ {"prtbew_sel"};
};

class ArticleAnalysisPrint : public printing::PrintForm {
public:
    ArticleAnalysisPrint();

    int datum = 1; // AnalysisDate
    QDate van, tot;
    QString groep;
    int volgorde = 1; // AnalysisOrder

    ui::layout::Node selections() override;
    bool ok() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

protected:
    bool init() override;

private:
    Variables vars_ {"prtartst_sel"};
};

// A read-only list of rows of a cursor, opened with its arguments, closed with "Ok".
class CursorList : public ui::Dialog {
public:
    CursorList(const QString& name, const QString& caption);
    ~CursorList() override;

    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    [[nodiscard]] data::Cursor* rows() const { return rows_; }

protected:
    bool init() override;
    // The rows for the form's arguments, and the columns shown with their widths in characters.
    virtual std::unique_ptr<data::Cursor> load(data::Database& db) = 0;
    virtual std::vector<std::pair<QString, int>> columns() const = 0;
    bool captions = true;

private:
    std::unique_ptr<data::DataSession> session_;
    data::Cursor* rows_ = nullptr;
    ui::Grid* grid_ = nullptr;
};

class ArticleMovements : public CursorList {
public:
    ArticleMovements();

protected:
    std::unique_ptr<data::Cursor> load(data::Database& db) override;
    std::vector<std::pair<QString, int>> columns() const override;
};

class ConsultationList : public CursorList {
public:
    explicit ConsultationList(bool invoices);

protected:
    std::unique_ptr<data::Cursor> load(data::Database& db) override;
    std::vector<std::pair<QString, int>> columns() const override;

private:
    bool invoices_;
};

} // namespace orv::lists
