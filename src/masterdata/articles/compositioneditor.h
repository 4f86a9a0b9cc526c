// The composition editor: the component lines of one composition (a composite article's, or a document
// line's), each with an article or free text, a quantity, a unit and prices; a line can have a
// composition of its own, edited in a second editor. And the dialog that turns a composition into a new
// composite article.
#pragma once

#include "framework/linecontroller.h"
#include "platform/data/session.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/navigation.h"

#include <QDate>
#include <memory>

namespace orv::ui {
class Grid;
}

namespace orv::masterdata {

// Opened with: composition code, header text, language, price date, document kind and number, main
// quantity, and "J" (or empty) when lines may have compositions of their own, "N" when not.
// While it is the active window the toolbar's and the menu's line commands act on its lines.
class CompositionEditor : public ui::FormWindow, public ui::Navigable, private ui::DetailLines {
public:
    CompositionEditor();
    ~CompositionEditor() override;

    [[nodiscard]] framework::LineController& lines() const { return *lines_; }
    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    [[nodiscard]] const QString& code() const { return code_; }

    // The buttons of the editor (the mouse reaches them; tests call them).
    bool newLine();
    bool insertLine();
    bool deleteLine();
    void lineUp() override;
    void lineDown() override;
    // Opens the line's own composition, making its code first.
    void openSub();
    // Deletes the line's own composition with every deeper level.
    void deleteSub();
    // Drops an empty last line, writes the lines and closes; false when the database refused.
    bool save();
    // "Ok": the next line, or a new one after the last.
    void nextLine();

    [[nodiscard]] ui::NavState navState() const override;
    void perform(ui::NavAction action) override;

protected:
    bool init() override;
    bool mayClose() override { return saved_; }
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    [[nodiscard]] bool allowNew() const override { return true; }
    [[nodiscard]] bool allowInsert() const override { return true; }
    [[nodiscard]] bool allowDelete() const override { return true; }
    [[nodiscard]] bool allowUp() const override { return true; }
    [[nodiscard]] bool allowDown() const override { return true; }
    void lineNew() override { newLine(); }
    void lineInsert() override { insertLine(); }
    void lineDelete() override { deleteLine(); }
    void lineSave() override { writebuffer(); }
    void lineReenter() override { }
    [[nodiscard]] bool hasLine() const;
    [[nodiscard]] data::Record line() const;
    void setLine(const data::FieldDef& f, const Value& v);
    void articleChosen();
    Refusal checkArticle(const Value& v);
    void lookupArticle();
    void focusLine();
    void refreshLines();
    void showLine();

    std::unique_ptr<data::DataSession> session_;
    std::unique_ptr<framework::LineController> lines_;
    ui::Grid* grid_ = nullptr;
    QString code_;
    QString language_ = QStringLiteral("N");
    QDate priceDate_;
    QString docKind_;
    QString docNr_;
    Decimal quantity_ = Decimal(1);
    bool nested_ = true;
    bool saved_ = false;
};

// "Copieer Samengesteld artikels": a new composite article with a deep copy of the composition.
// Opened with the composition code and its text.
class CompositionToArticle : public ui::Dialog {
public:
    CompositionToArticle();
    void accept() override;

protected:
    bool init() override;
};

} // namespace orv::masterdata
