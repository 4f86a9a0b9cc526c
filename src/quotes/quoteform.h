// "Offertes": the firm's quotes. A header with the customer or a free address, texts, cost rates and a
// discount; its rubrics; per rubric its lines, each an article or a free line with its cost build-up, from
// which the form computes the sale price. Rubrics and lines are written as they are left, in code order; a
// composite article's line owns a copy of the composition, which goes with the line, its rubric and its quote.
#pragma once

#include "framework/dataform.h"

#include <QString>
#include <optional>

namespace orv::framework {
class DetailGrid;
class PageFrame;
} // namespace orv::framework

namespace orv::ui {
class ComboBox;
}

namespace orv::quotes {

class QuoteForm : public framework::DataForm {
public:
    QuoteForm();
    ~QuoteForm() override;

    [[nodiscard]] framework::DetailGrid& rubrics() const { return *rubrics_; }
    [[nodiscard]] framework::DetailGrid& lines() const { return *lines_; }
    [[nodiscard]] const data::Record& line() const;
    // The rubric whose lines the line page shows.
    [[nodiscard]] const QString& currentRubric() const { return rubric_; }
    // The composition of the line whose "..." was pressed: its costs are taken again from it.
    void finishComposition();

    static inline const QString refusedLine
        = QStringLiteral("Er dient eerst een rubriek te worden aangemaakt voor u detaillijnen kan toevoegen !");

protected:
    void initValues() override;
    bool storeViews() override;
    void afterUndo(bool created) override;
    void beforeUndo() override;
    void deleteDetails(bool noStockUpdate) override;
    void closing() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    [[nodiscard]] QString number() const;
    void setupRubrics();
    void setupLines();
    ui::layout::Node dataPage();
    ui::layout::Node customerPage();
    ui::layout::Node rubricsPage();
    ui::layout::Node linesPage();
    ui::layout::Node closingPage();
    void takeCustomer();
    void hourCost();
    void showRubrics();
    void showLines();
    void chooseRubric();
    void refreshRubricList();
    void dropBlankLast();
    void flushAll();
    // Writes a changed line into the line grid's current line and shows it.
    void putLine(const data::Record& changed);
    void recompute();
    void articleChosen();
    void materialChosen();
    void editComposition();
    void deleteComposition();
    void compositionToArticle();
    [[nodiscard]] bool hasComposition() const;

    framework::DetailGrid* rubrics_ = nullptr;
    framework::DetailGrid* lines_ = nullptr;
    framework::PageFrame* pages_ = nullptr;
    ui::ComboBox* rubricList_ = nullptr;
    QString rubric_; // the rubric shown on the line page
    QString rubricChoice_;
    QString shownQuote_; // the quote whose rubrics the rubric grid holds
    QString pendingLink_; // the composition of a line being deleted
    QString undone_; // the quote being undone
    // The line whose composition is being edited: quote, rubric, line code.
    struct Mark {
        QString quote, rubric, line;
    };
    std::optional<Mark> compositionMark_;
};

} // namespace orv::quotes
