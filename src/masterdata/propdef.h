// "Definitie artikels prijsopmaak": the article variants of the price-layout groups. Every input is
// always open and written as it is left; a variant is added and deleted at once.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/form.h"

class QListWidget;

namespace orv::masterdata {

class VariantsForm : public ui::FormWindow {
public:
    VariantsForm();
    ~VariantsForm() override;

    [[nodiscard]] QListWidget* groups() const { return groups_; }
    [[nodiscard]] QListWidget* variants() const { return variants_; }
    // Makes a group current (its index in the group list) and shows its variants.
    void chooseGroup(int index);
    void chooseVariant(int index);
    // A variant with the group's highest line code + 20.
    bool newVariant();
    bool deleteVariant();
    [[nodiscard]] QString group() const { return group_; }

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void reloadVariants();

    std::unique_ptr<data::DataSession> session_;
    data::WorkArea* groupArea_ = nullptr;
    data::WorkArea* variantArea_ = nullptr;
    QListWidget* groups_ = nullptr;
    QListWidget* variants_ = nullptr;
    QString group_;
    bool filling_ = false;
};

} // namespace orv::masterdata
