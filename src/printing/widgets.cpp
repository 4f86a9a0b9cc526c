#include "printing/widgets.h"

#include "session/sysvar.h"

#include <QGridLayout>
#include <QLabel>

namespace orv::printing {

QWidget* fieldGrid(QWidget* parent, const std::vector<GridRow>& rows)
{
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    int r = 0;
    for (const GridRow& row : rows) {
        if (!row.label.isEmpty()) {
            auto* label = new QLabel(row.label, box);
            label->setBuddy(row.field);
            const bool tall = row.field && row.field->sizeHint().height() > 3 * label->sizeHint().height();
            grid->addWidget(label, r, 0, tall ? Qt::AlignRight | Qt::AlignTop : Qt::AlignRight | Qt::AlignVCenter);
        }
        if (row.field) {
            row.field->setParent(box);
            grid->addWidget(row.field, r, 1);
        }
        ++r;
    }
    grid->setColumnStretch(1, 1);
    return box;
}

std::unique_ptr<ui::Binding> settingBinding(int index, const data::FieldDef* def)
{
    return std::make_unique<ui::FunctionBinding>([index] { return session::sysvar().value(index); },
                                                 [index](const Value& v) { session::sysvar().setValue(index, v); },
                                                 def);
}

} // namespace orv::printing
