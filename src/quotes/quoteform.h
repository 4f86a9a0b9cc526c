// "Offertes": the firm's quotes. A header with the customer or a free address, texts, cost rates and a
// discount; its rubrics; per rubric its lines, each an article or a free line with its cost build-up, from
// which the form computes the sale price. Rubrics and lines are written as they are left, in code order; a
// composite article's line owns a copy of the composition, which goes with the line, its rubric and its quote.
#pragma once

#include "framework/dataform.h"

#include <QPoint>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace orv::framework {
class DetailGrid;
class DocumentBody;
class PageFrame;
} // namespace orv::framework

namespace orv::quotes {

class QuoteForm : public framework::DataForm {
public:
    QuoteForm();
    ~QuoteForm() override;

    [[nodiscard]] framework::DetailGrid& rubrics() const;
    [[nodiscard]] framework::DetailGrid& lines() const;
    [[nodiscard]] const data::Record& line() const;
    // The composition of the line whose "..." was pressed: its costs are taken again from it.
    void finishComposition();

    static inline const QString refusedLine
        = QStringLiteral("Er dient eerst een rubriek te worden aangemaakt voor u detaillijnen kan toevoegen !");

protected:
    void initValues() override;
    void onCreate() override;
    QString drawKey() override;
    void giveBackKey(const QString& key) override;
    bool beforeSave() override;
    bool storeViews() override;
    void afterSave() override;
    void afterUndo(bool created) override;
    bool beforeUndo() override;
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
    void showLines();
    [[nodiscard]] bool noRubric() const;
    void dropBlankLines();
    // The compositions of the rows just deleted go, except those the copy buffer still names.
    void dropPendingCompositions();
    // Writes a changed line into the line grid's current line and shows it.
    void putLine(const data::Record& changed);
    void recompute();
    void articleChosen();
    void materialChosen();
    void editComposition();
    void deleteComposition();
    void compositionToArticle();
    // The pop-up of the lines list: copy the line, paste it before the chosen line or after the last.
    void lineMenu(const QPoint& at);
    [[nodiscard]] bool hasComposition() const;

    std::unique_ptr<framework::DocumentBody> body_;
    framework::PageFrame* pages_ = nullptr;
    std::vector<QString> pendingLinks_; // the compositions of the lines being deleted
    // The compositions of deleted lines that the copy buffer still names: a paste copies them, and they go when
    // the form closes.
    std::vector<QString> keptForPaste_;
    QString undone_; // the quote being undone
    // The line whose composition is being edited: quote, rubric, line code.
    struct Mark {
        QString quote, rubric, line;
    };
    std::optional<Mark> compositionMark_;
};

} // namespace orv::quotes
