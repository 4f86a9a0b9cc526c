// The invoice form `factuur`: invoices ("F") and credit notes ("K"), one kind per opening. Its pages are
// the header and customer, the sections, the lines of one section, the empties and the closing page with
// the totals and the cash payment, each in a file of its own. Sections, lines and empties are written at
// every change and booked in stock and in the customer's empties balance at once (sales/document).
//
//     ui::FormRegistry::instance().open("factuur", {Value("K"), Value("00000012")});
#pragma once

#include "framework/dataform.h"
#include "sales/document/document.h"

#include <memory>

namespace orv::framework {
class PageFrame;
}
namespace orv::ui {
class ComboBox;
}

namespace orv::sales {

class InvoiceForm : public framework::DataForm {
public:
    InvoiceForm();
    ~InvoiceForm() override;

    [[nodiscard]] const QString& kind() const { return kind_; }
    [[nodiscard]] DocumentCore& core() const { return *core_; }
    [[nodiscard]] framework::PageFrame& pages() const { return *pages_; }
    // Shows a page by its name ("klant", "rubrieken", "detail", "leeggoed", "afsluiting").
    void showPage(const QString& name);
    // The first control of the page shown that takes input gets the focus.
    void focusPage();
    // Computes the totals of the stored lines into the header (the closing page's algorithm).
    void computeTotals();
    void computeTotals(const std::vector<data::Record>& stored);
    // A new invoice is undone: the delivery notes its lines were taken from get them back (the take-over
    // sets it). Runs in the undo's transaction, with the lines that carry a delivery note; their goods
    // stay booked by the note.
    static inline std::function<void(data::DataSession& session, const std::vector<data::Record>& lines)>
        takeOverUndone;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;
    // Ctrl+Tab and Ctrl+Shift+Tab: the next and the previous page that is enabled.
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

    void initValues() override;
    void afterNew() override;
    void onCreate() override;
    QString drawKey() override;
    void giveBackKey(const QString& key) override;
    void afterEdit() override;
    Refusal controleData() override;
    bool beforeSave() override;
    void afterSave() override;
    bool storeViews() override;
    bool beforeDelete() override;
    void deleteDetails(bool noStockUpdate) override;
    bool beforeUndo() override;
    void afterUndo(bool created) override;
    void requeryDetail(bool force) override;

private:
    // --- pages (one file each) ---
    ui::layout::Node customerPage();
    ui::layout::Node sectionsPage();
    ui::layout::Node linesPage();
    ui::layout::Node emptiesPage();
    ui::layout::Node closingPage();

    // --- the header and customer page ---
    void takeOverCustomer();
    [[nodiscard]] bool hasLines() const;
    // --- the sections and lines ---
    void setupLines();
    void quantityLeft();
    void emptiesOfLineLeft();
    void showLines();
    void copyFrom(const QString& form, bool order);
    // --- the closing page ---
    void cashLeft();
    void showClosing();

    [[nodiscard]] const data::Record& line() const;
    [[nodiscard]] const data::Record& emptiesLine() const;
    [[nodiscard]] int decimals() const;

    QString kind_ = QStringLiteral("F");
    std::unique_ptr<DocumentCore> core_;
    framework::PageFrame* pages_ = nullptr;
    bool linesChanged_ = false; // since editing began
    // What the stored lines said for the totals when editing began: a save after any change of them
    // (a price, a discount, a VAT code as much as a quantity) computes the totals again.
    [[nodiscard]] QString totalsPrint() const;
    [[nodiscard]] QString totalsPrint(const std::vector<data::Record>& stored) const;
    [[nodiscard]] bool linesDiffer(const std::vector<data::Record>& stored) const
    {
        return linesChanged_ || totalsPrint(stored) != linesPrint_;
    }
    QString linesPrint_;
    bool reverseOnDelete_ = false;
    // The customer whose balance holds the document's empties while editing: the last one chosen (the
    // code may be emptied on the way to another).
    QString emptiesHolder_;
    bool printAfterOpen_ = false;
};

} // namespace orv::sales
