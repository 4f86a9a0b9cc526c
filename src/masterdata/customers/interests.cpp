#include "masterdata/customers/interests.h"

#include "platform/ui/layout.h"
#include "session/app.h"

#include <QEvent>
#include <QHeaderView>
#include <QSizePolicy>
#include <QTreeWidget>
#include <algorithm>

namespace orv::masterdata::customers {

using namespace ui::layout;

namespace {

// The tooltip of an interest button: the labels of the interests set, one a line, while the mouse is on it.
class InterestTip : public QObject {
public:
    InterestTip(QWidget* button, std::function<std::optional<QString>()> get)
        : QObject(button), get_(std::move(get)) { }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && e->type() == QEvent::Enter)
            w->setToolTip(interestLabels(get_().value_or(QString())));
        else if (w && e->type() == QEvent::Leave)
            w->setToolTip(QString());
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<std::optional<QString>()> get_;
};

} // namespace

QString interestLabels(const QString& flags)
{
    const QStringList& labels = session::app().interests;
    QStringList out;
    for (int i = 0; i < labels.size() && i < flags.size(); ++i)
        if (flags[i] == QLatin1Char('1'))
            out << labels[i].trimmed();
    return out.join(QLatin1Char('\n'));
}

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
    // An empty string counts as no interest set, also when it is handed back unchanged.
    given_ = parameter(0).text();
    if (given_.isEmpty())
        given_ = QString(session::App::interestCount, QLatin1Char('0'));
    const QString flags = given_;
    const QStringList& labels = session::app().interests;
    std::vector<std::pair<QString, int>> rows;
    for (int i = 0; i < std::min<int>(static_cast<int>(labels.size()), session::App::interestCount); ++i)
        if (!labels[i].trimmed().isEmpty())
            rows.push_back({labels[i].trimmed().left(20), i});
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [label, position] : rows) {
        auto* item = new QTreeWidgetItem(list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool on = position < flags.size() && flags[position] == QLatin1Char('1');
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        item->setText(1, label);
        item->setData(1, Qt::UserRole, position);
    }
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    list_->resizeColumnToContents(0);
    list_->setFocus();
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
    return chosen.isNull() ? flags : chosen.text();
}

ui::ControlSpec interestButton(std::function<std::optional<QString>()> get, std::function<void(const QString&)> set)
{
    return ui::button(QStringLiteral("Interesses"),
                      [get, set] {
                          const std::optional<QString> flags = get();
                          if (!flags)
                              return;
                          // Written back also when cancelled: an empty string comes back as no interest set.
                          set(pickInterests(*flags));
                      })
        .name(QStringLiteral("btnInteresses"))
        .configure([get](ui::Control& c) {
            if (QWidget* w = c.widget())
                w->installEventFilter(new InterestTip(w, get));
        });
}

} // namespace orv::masterdata::customers
