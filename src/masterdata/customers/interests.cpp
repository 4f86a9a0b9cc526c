/*
 * Lets the user tick interests in a modal list and turns the ticks into a string of flags. init()
 * builds the rows from the string passed as parameter, and each row carries its position in that
 * string, so the rows can be sorted freely. accept() rebuilds the string from the rows, cancel()
 * hands back the one received, and both pass it on through the form's result. pickInterests()
 * opens the window by its registered name, and interestButton() wraps that call between a getter
 * and a setter.
 */
#include "masterdata/customers/interests.h"

#include "platform/ui/layout.h"
#include "session/app.h"

#include <QHeaderView>
#include <QSizePolicy>
#include <QTreeWidget>
#include <algorithm>

namespace orv::masterdata::customers {

using namespace ui::layout;

InterestPicker::InterestPicker() : FormWindow(QStringLiteral("kivintresses"))
{
    setCaption(QStringLiteral("Interesses"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    build(Column {
        Widget([this](QWidget* parent) {
            list_ = new QTreeWidget(parent);
            list_->setObjectName(QStringLiteral("interesses"));
            list_->setColumnCount(2);
            list_->setHeaderLabels({QStringLiteral("Selecteren"), QStringLiteral("Omschrijving")});
            list_->setRootIsDecorated(false);
            list_->setMinimumSize(320, 360);
            list_->header()->setStretchLastSection(true);
            return list_;
        }),
        Buttons({{QStringLiteral("OK"), [this] { accept(); }}, {QStringLiteral("Annuleren"), [this] { cancel(); }}}),
    });
}

bool InterestPicker::init()
{
    given_ = parameter(0).text();
    const QString flags = given_.isEmpty() ? QString(session::App::interestCount, QLatin1Char('0')) : given_;
    const QStringList& labels = session::app().interests;
    std::vector<std::pair<QString, int>> rows;
    for (int i = 0; i < std::min<int>(static_cast<int>(labels.size()), session::App::interestCount); ++i)
        if (!labels[i].trimmed().isEmpty())
            rows.push_back({labels[i].trimmed().left(20), i});
    // Labels that are equal after the cut to 20 characters keep their position order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [label, position] : rows) {
        auto* item = new QTreeWidgetItem(list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A position beyond the end of the string counts as not set, so a short string needs no
        // padding first.
        const bool on = position < flags.size() && flags[position] == QLatin1Char('1');
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        item->setText(1, label);
        item->setData(1, Qt::UserRole, position);
    }
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    list_->resizeColumnToContents(0);
    list_->setFocus();
    // Preset, so that the result is the given string until accept() puts another in its place.
    result = Value(given_);
    return true;
}

bool InterestPicker::handleKey(int key, Qt::KeyboardModifiers mods)
{
    if (key == Qt::Key_Escape) {
        cancel();
        return true;
    }
    if (key == Qt::Key_Space && list_->currentItem()) {
        QTreeWidgetItem* item = list_->currentItem();
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        accept();
        return true;
    }
    return FormWindow::handleKey(key, mods);
}

void InterestPicker::accept()
{
    // Starts from all zeros and not from given_: a position whose label is empty has no row and
    // comes out as "0". With ticks at positions 0 and 2 the string begins with "101" and is still
    // 128 long.
    QString flags(session::App::interestCount, QLatin1Char('0'));
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        const int position = item->data(1, Qt::UserRole).toInt();
        if (item->checkState(0) == Qt::Checked && position >= 0 && position < flags.size())
            flags[position] = QLatin1Char('1');
    }
    result = Value(flags);
    requestClose();
}

void InterestPicker::cancel()
{
    result = Value(given_);
    requestClose();
}

QString pickInterests(const QString& flags)
{
    auto& registry = ui::FormRegistry::instance();
    if (!registry.has(QStringLiteral("kivintresses")))
        return flags;
    const Value chosen = registry.openModal(QStringLiteral("kivintresses"), {Value(flags)});
    // A null result counts as no choice and leaves the string as it was.
    return chosen.isNull() ? flags : chosen.text();
}

ui::ControlSpec interestButton(std::function<std::optional<QString>()> get, std::function<void(const QString&)> set)
{
    return ui::button(QStringLiteral("Interesses"),
                      [get, set] {
                          const std::optional<QString> flags = get();
                          if (!flags)
                              return;
                          const QString chosen = pickInterests(*flags);
                          // set() runs only when the string differs. OK without a tick on an empty
                          // string counts as a difference, since it yields 128 zeros.
                          if (chosen != *flags)
                              set(chosen);
                      })
        .name(QStringLiteral("btnInteresses"));
}

} // namespace orv::masterdata::customers
