// "Beheer interventiefiches": one intervention sheet at a time. Its intake (site, contact, defect, project and
// customer), its close-out (repairs, calibration, status), the material used and the hours worked, each line
// written as it is left; "Factureren" turns a closed-out sheet into an invoice, after which it is locked.
#pragma once

#include "framework/dataform.h"

#include <memory>

namespace orv::framework {
class DetailGrid;
class DocumentBody;
class PageFrame;
} // namespace orv::framework

namespace orv::interventions {

class InterventionForm : public framework::DataForm {
public:
    InterventionForm();
    ~InterventionForm() override;

    [[nodiscard]] framework::DetailGrid& material() const;
    [[nodiscard]] framework::DetailGrid& hours() const;
    [[nodiscard]] QString number() const;
    // "Factureren".
    void invoice();

protected:
    bool init() override;
    void initValues() override;
    void onCreate() override;
    QString drawKey() override;
    void giveBackKey(const QString& key) override;
    bool beforeEdit() override;
    Refusal controleData() override;
    bool beforeSave() override;
    bool storeViews() override;
    void afterSave() override;
    bool beforeUndo() override;
    void afterUndo(bool created) override;
    void deleteDetails(bool noStockUpdate) override;
    void requeryDetail(bool force) override;
    void closing() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    ui::layout::Node intakePage();
    ui::layout::Node closeOutPage();
    ui::layout::Node materialPage();
    ui::layout::Node hoursPage();
    void setupMaterial();
    void setupHours();
    void projectChosen();
    void customerChosen();
    void repairChosen(int row);
    void articleChosen();
    void timesChanged();
    void flushLines();

    std::unique_ptr<framework::DocumentBody> body_;
    framework::DetailGrid* hours_ = nullptr;
    framework::PageFrame* pages_ = nullptr;
    QString undone_; // the new sheet being undone
};

} // namespace orv::interventions
