// The filter dialog "Instellen van zoekcriteria": per row a field of a table with a begins-with box and a contains
// box. It searches nothing itself: OK hands back a filter expression over the rows' fields, Cancel (or Esc) the text
// "EXIT", the close box the empty text. A caller that cannot open it (no right to open) takes that as "EXIT" too.
//
// Each table that can be filtered has a small filter form, registered by name: filtklant, filtlev, filtart, filtpj
// and filtbs. The user's text always enters the expression as a quoted literal.
#pragma once

#include "platform/ui/dialogs.h"

#include <array>

namespace orv::controls {

// One row: its caption ("&" before the access key), the field expression it filters on (upper(kl_nam)) and
// whether its boxes select what they hold when the cursor enters them.
struct FilterRow {
    QString caption;
    QString expression;
    bool selectOnEntry = false;
};

class FilterDialog : public ui::Dialog {
public:
    static constexpr int rowCount = 5;
    static constexpr int boxWidth = 18; // characters a box takes

    FilterDialog(QString name, std::vector<FilterRow> rows);

    // The field expressions of the rows (empty: the row is not used) and of the three equals slots.
    std::array<QString, rowCount> var;
    std::array<QString, 3> equalsVar;
    // The values of the equals slots, for boxes a concrete form adds itself.
    std::array<QString, 3> is;

    [[nodiscard]] ui::TextBox* beginsBox(int row) const { return begins_.at(static_cast<size_t>(row)); }
    [[nodiscard]] ui::TextBox* containsBox(int row) const { return contains_.at(static_cast<size_t>(row)); }
    // The expression of what the boxes hold; the empty text when every used box is blank.
    [[nodiscard]] QString expression() const;

    void accept() override;
    void cancel() override;

protected:
    bool init() override;

private:
    void showRows();

    std::array<ui::TextBox*, rowCount> begins_ {};
    std::array<ui::TextBox*, rowCount> contains_ {};
    std::array<QWidget*, rowCount> labels_ {};
};

// The filter form `name` as its callers see it: the expression, or "EXIT" when it was cancelled or could not open.
QString openFilterForm(const QString& name);

// Registers the filter forms.
void registerFilterForms();

} // namespace orv::controls
